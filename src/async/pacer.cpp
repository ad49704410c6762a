#include "async/pacer.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <vector>
#include <stdexcept>
#include <utility>

#include "base/clock.h"
#include "base/numeric.h"

namespace veyra {

namespace detail {

struct PacerTimerState {
    std::function<void()> callback;
    // A sleep's node, resumed when there is no callback.
    std::shared_ptr<WaitNode> node;
    bool active = true;
    // Set for waits on virtual time, so that cancelling removes the entry and
    // a cancelled wait never moves virtual now.
    std::weak_ptr<VirtualSchedule> schedule;
    std::pair<std::int64_t, std::uint64_t> key{0, 0};
};

namespace {

// Bumped by Pacer::endInstantBatches; a batch that sees it move ends.
std::uint64_t batchBreaks = 0;

void fire(const std::shared_ptr<PacerTimerState>& state) {
    if (!state->active) return;
    state->active = false;
    // Moved out first: the callback may drop the last handle to the state.
    auto callback = std::move(state->callback);
    state->callback = nullptr;
    auto node = std::move(state->node);
    state->node = nullptr;
    if (callback) callback();
    else if (node) node->settleAndResume();
}

}  // namespace

// The time line of a pacer in instant or manual mode. Shared with the posted
// drain step, so waits started in instant mode still complete when the
// pacer object is gone first (as real timers would).
struct VirtualSchedule : std::enable_shared_from_this<VirtualSchedule> {
    Pacer::Mode mode = Pacer::Mode::instant;
    std::int64_t now = 0;
    std::uint64_t nextSeq = 0;
    using Key = std::pair<std::int64_t, std::uint64_t>;
    using Entry = std::pair<Key, std::shared_ptr<PacerTimerState>>;
    // Keyed by (due time, start sequence): due order, ties in start order.
    // Kept sorted latest first, so the next due entry is taken off the back;
    // only a few waits are pending at once, so a vector beats a tree here
    // (no node to allocate per wait).
    std::vector<Entry> entries;
    static bool laterFirst(const Entry& entry, const Key& key) { return entry.first > key; }

    const Entry& next() const { return entries.back(); }

    void erase(const Key& key) {
        auto it = std::lower_bound(entries.begin(), entries.end(), key, laterFirst);
        if (it != entries.end() && it->first == key) entries.erase(it);
    }
    bool drainPosted = false;
    FakeClock* clock = nullptr;

    void moveTo(std::int64_t when) {
        if (when <= now) return;
        if (clock) clock->advanceMillis(when - now);
        now = when;
    }

    void add(std::int64_t delay, const std::shared_ptr<PacerTimerState>& state) {
        state->key = {now + std::max<std::int64_t>(0, delay), nextSeq++};
        state->schedule = weak_from_this();
        entries.emplace(std::lower_bound(entries.begin(), entries.end(), state->key, laterFirst), state->key, state);
        if (mode == Pacer::Mode::instant) postDrain();
    }

    std::shared_ptr<PacerTimerState> takeFirst() {
        auto state = std::move(entries.back().second);
        const std::int64_t due = entries.back().first.first;
        entries.pop_back();
        moveTo(due);
        return state;
    }

    // One wait per step: the next step runs only after every call posted at
    // normal priority (the resumes of what the previous step woke, and what
    // those post in turn). The first step of a batch is posted at low
    // priority; within the batch each later step posts a low-priority marker
    // and delivers posted events until the marker is reached, which is the
    // same order without a trip through the operating system's event wait
    // per step. A batch hands the loop back after a short slice of real
    // time, so real timers (a hang watch) and deferred deletes still run.
    void postDrain() {
        if (drainPosted || entries.empty()) return;
        drainPosted = true;
        postToEventLoopAfterPending([self = shared_from_this()] { self->drainBatch(); });
    }

    void drainBatch() {
        // drainPosted stays set through the batch: waits added by the steps
        // must not post a second batch.
        const auto until = std::chrono::steady_clock::now() + kBatchSlice;
        const std::uint64_t breaks = batchBreaks;
        const auto goOn = [&] {
            return mode == Pacer::Mode::instant && !entries.empty() && batchBreaks == breaks &&
                   std::chrono::steady_clock::now() < until;
        };
        // Waits cancelled since the batch was posted may have left nothing.
        bool more = mode == Pacer::Mode::instant && !entries.empty();
        while (more) {
            fire(takeFirst());
            if (!goOn()) break;
            const std::uint64_t marker = postMarkerAfterPending();
            while (!markerReached(marker)) QCoreApplication::sendPostedEvents();
            more = goOn();
        }
        drainPosted = false;
        if (mode == Pacer::Mode::instant) postDrain();
    }

    static constexpr std::chrono::milliseconds kBatchSlice{20};
};

}  // namespace detail

using detail::PacerTimerState;
using detail::VirtualSchedule;

PacerTimer& PacerTimer::operator=(PacerTimer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool PacerTimer::isActive() const { return state_ && state_->active; }

void PacerTimer::cancel() {
    if (!state_) return;
    auto state = std::move(state_);
    state_.reset();
    if (!state->active) return;
    state->active = false;
    state->callback = nullptr;
    state->node = nullptr;
    if (auto schedule = state->schedule.lock()) schedule->erase(state->key);
}

Pacer::Pacer(Mode mode) : mode_(mode), schedule_(std::make_shared<VirtualSchedule>()) {
    schedule_->mode = mode;
}

Pacer::~Pacer() { schedule_->clock = nullptr; }

void Pacer::setMode(Mode mode) {
    mode_ = mode;
    schedule_->mode = mode;
    if (mode == Mode::instant) schedule_->postDrain();
}

double Pacer::speedFactor() const { return speedFactor_ ? speedFactor_() : 1.0; }

Pacer::Duration Pacer::scaled(Duration base) const {
    const double factor = speedFactor();
    const double ms = static_cast<double>(base.count()) * (std::isfinite(factor) ? factor : 1.0);
    return Duration(std::max<std::int64_t>(0, roundHalfAway(ms)));
}

std::shared_ptr<PacerTimerState> Pacer::start(Duration delay, std::function<void()> callback,
                                               std::shared_ptr<detail::WaitNode> node) const {
    auto state = std::make_shared<PacerTimerState>();
    state->callback = std::move(callback);
    state->node = std::move(node);
    if (mode_ != Mode::realTime) {
        schedule_->add(delay.count(), state);
        return state;
    }
    if (delay.count() <= 0) {
        postToEventLoop([state] { detail::fire(state); });
        return state;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) throw std::logic_error("Pacer needs a QCoreApplication");
    QTimer::singleShot(delay, Qt::PreciseTimer, app, [state] { detail::fire(state); });
    return state;
}

void Pacer::schedule(Duration delay, std::function<void()> callback) const {
    start(delay, std::move(callback));
}

PacerTimer Pacer::startTimer(Duration delay, std::function<void()> callback) const {
    return PacerTimer(start(delay, std::move(callback)));
}

Pacer::Duration Pacer::virtualNow() const { return Duration(schedule_->now); }

void Pacer::advance(Duration duration) {
    if (mode_ != Mode::manual) return;
    // Kept alive by a local owner: a callback may destroy the pacer.
    auto schedule = schedule_;
    const std::int64_t target = schedule->now + std::max<std::int64_t>(0, duration.count());
    while (!schedule->entries.empty() && schedule->next().first.first <= target) {
        detail::fire(schedule->takeFirst());
        QCoreApplication::sendPostedEvents();
    }
    schedule->moveTo(target);
}

void Pacer::bindClock(FakeClock* clock) { schedule_->clock = clock; }

void Pacer::SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    node_ = std::make_shared<detail::WaitNode>(lifetime_);
    node_->suspend(handle);
    timer_ = PacerTimer(pacer_->start(delay_, nullptr, node_));
}

void Pacer::SleepAwaiter::await_resume() {
    // A wait woken by the end of its match leaves no timer behind.
    timer_.cancel();
    if (node_) node_->finish();
    else lifetime_.check();
    if (observer_) (*observer_)();
}

void Pacer::endInstantBatches() { ++detail::batchBreaks; }

Pacer& Pacer::global() {
    static Pacer pacer;
    return pacer;
}

}  // namespace veyra
