/*
 * Turns an effect id and a board cell into a live instance and announces it on event streams. The
 * play helpers choose an id or a source cell and all end in playEffect, which stores the instance,
 * emits it and then emits or schedules the screen reactions of its layers. A repeating timer,
 * started by initialize, later drops the instances whose time is up. The sequences are coroutines
 * that play a cast effect, pause, play a target effect and return a wait in milliseconds. Timers
 * and pauses are tied to a lifetime token, and a second token guards sequences against the
 * controller's own destruction.
 */
#include "feedback/vfx_controller.h"

#include <QTimer>
#include <cmath>

#include "async/async_errors.h"
#include "base/clock.h"
#include "base/numeric.h"
#include "feedback/vfx_database.h"

namespace veyra {

namespace {

// Log lines (after kLogPrefix).
constexpr const char* kPlayEffect = "playEffect: request.effectId=";
constexpr const char* kDbInitialized = ", dbInitialized=";
constexpr const char* kNotFound = "VFX not found: ";
constexpr const char* kAvailable = "Available VFX: ";
constexpr const char* kAvailableEnd = "...";
constexpr const char* kPlaying = "Playing VFX: ";
constexpr const char* kPlayDamage = "playDamage called: effectId=";
constexpr const char* kPosition = ", position=";
constexpr const char* kPlayDamageFailed = "playDamage failed - no instance created";
constexpr const char* kAbilitySequence = "playAbilitySequence: caster=";
constexpr const char* kHealSequence = "playHealAbilitySequence: caster=";
constexpr const char* kCustomSequence = "playCustomAbilitySequence: caster=";
constexpr const char* kTarget = ", target=";
constexpr const char* kKarma = ", karma=";
constexpr const char* kEffect = ", effect=";
constexpr const char* kSize = ", size=";
constexpr const char* kConfig = ", config=";
constexpr const char* kTargetNotFound = "Warning: Target effect not found: ";
constexpr const char* kCustomNotFound = "Warning: Custom effect not found: ";
constexpr const char* kUsingDefault = ", using default";

// Limits the "not found" log line to ten ids, however many the database holds.
constexpr std::size_t kAvailableShown = 10;
// Fixed waits in milliseconds, returned where a sequence does not compute one from the target
// effect's playing time.
constexpr std::int64_t kUnknownTargetWait = 500;
constexpr std::int64_t kUnknownCustomWait = 900;
constexpr std::int64_t kHealSequenceWait = 1000;

// The match is exact; any other size is treated as an effect that plays in place.
bool travelsFromCaster(const std::string& size) { return size == "beam" || size == "projectile"; }

// Rounds instead of truncating, so a product that floating point leaves just under a whole number
// does not lose a millisecond. A duration of 0.25 s gives 250.
std::int64_t playingMillis(const VfxDefinition& definition) {
    return roundHalfAway(definition.calculatedDuration() * 1000);
}

}  // namespace

// Integer division drops the part below a millisecond: 1,234,567 microseconds become 1234 ms and
// then 1.234 s. An instance without a clock is measured on the system clock.
double VfxInstance::elapsed() const {
    const Clock& now = clock ? *clock : Clock::system();
    const std::int64_t millis = (now.nowMicros() - startTime) / 1000;
    return static_cast<double>(millis) / 1000.0;
}

// The copy keeps startTime and clock, so its elapsed time runs on in step with the original.
VfxInstance VfxInstance::withScreenPositions(std::optional<QPointF> source, std::optional<QPointF> target) const {
    VfxInstance copy = *this;
    copy.sourceScreenPos = source ? source : sourceScreenPos;
    copy.targetScreenPos = target ? target : targetScreenPos;
    copy.params = Json::object();
    return copy;
}

// Only references are kept, so the database, pacer and clock must outlive the controller.
VfxController::VfxController(VfxDatabase& database, const Pacer& pacer, const Clock& clock)
    : database_(database), pacer_(pacer), clock_(clock) {}

VfxController::VfxController() : VfxController(VfxDatabase::instance(), Pacer::global(), Clock::system()) {}

// Unsubscribing comes first because the lifetime callback holds this pointer and must not fire on
// a destroyed controller.
VfxController::~VfxController() {
    lifetime_.unsubscribe(lifetimeSubscription_);
    stopTimers();
}

// Takes a builder, not a finished line, and hands it on to logLazy. The result is wrapped in
// std::string, so a builder may return a plain literal, as the one in playDamage does.
template <class Build>
void VfxController::log(Build&& build) const {
    logLazy(onLog, [&] { return kLogPrefix + std::string(build()); });
}

// Runs from the destructor and when the lifetime ends, and copes with a controller that was never
// initialised. The stopped timer object is kept, so a later initialize still returns early and the
// clean-up cannot be restarted. Live effects stay in the map.
void VfxController::stopTimers() {
    if (cleanupTimer_) cleanupTimer_->stop();
    screenTimers_.clear();  // each handle cancels its timer
}

// A token that has already ended leaves the controller untouched, with no timer and no
// subscription.
void VfxController::initialize(LifetimeToken lifetime) {
    if (cleanupTimer_ || !lifetime.isAlive()) return;
    lifetime_ = std::move(lifetime);
    cleanupTimer_ = std::make_unique<QTimer>();
    cleanupTimer_->setInterval(kCleanupInterval);
    // The lambda may capture this because the controller owns the timer, and the connection goes
    // when the timer does.
    QObject::connect(cleanupTimer_.get(), &QTimer::timeout, [this] { cleanupCompletedEffects(); });
    cleanupTimer_->start();
    lifetimeSubscription_ = lifetime_.subscribe([this] { stopTimers(); });
}

bool VfxController::isCleanupActive() const { return cleanupTimer_ && cleanupTimer_->isActive(); }

// Ids are collected first and erased in a second pass, so the map is not changed while it is being
// walked. An effect of 0.3 s goes at the first tick that finds 300 ms or more elapsed.
void VfxController::cleanupCompletedEffects() {
    std::vector<std::string> finished;
    for (const auto& [id, instance] : effects_) {
        if (instance.elapsed() >= instance.definition->calculatedDuration()) finished.push_back(id);
    }
    for (const auto& id : finished) {
        // Erased before the event is emitted, so a listener no longer finds the id among the
        // active effects.
        effects_.erase(id);
        effectEnded_.emit(id);
    }
}

std::optional<VfxInstance> VfxController::play(const std::string& effectId, Position target,
                                               std::optional<Position> source) {
    VfxPlayRequest request;
    request.effectId = effectId;
    request.sourcePosition = source;
    request.targetPosition = target;
    return playEffect(request);
}

// Returns a copy of the stored instance, or nullopt for an unknown id, in which case nothing is
// stored or emitted and the counter does not move.
std::optional<VfxInstance> VfxController::playEffect(const VfxPlayRequest& request) {
    log([&] {
        return kPlayEffect + request.effectId + kDbInitialized + (database_.isInitialized() ? "true" : "false");
    });
    VfxDefinitionPtr definition = database_.getVfx(request.effectId);
    if (!definition) {
        log([&] { return kNotFound + request.effectId; });
        log([&] {
            std::string ids;
            std::size_t shown = 0;
            for (const auto& [id, unused] : database_.allVfx()) {
                // The test uses the count before the increment, so ten ids are added and the
                // eleventh ends the loop.
                if (shown++ == kAvailableShown) break;
                if (!ids.empty()) ids += ", ";
                ids += id;
            }
            return kAvailable + ids + kAvailableEnd;
        });
        return std::nullopt;
    }

    VfxInstance instance;
    // Numbering starts at vfx_0 and is unique within one controller only; two controllers can hand
    // out the same id.
    instance.id = "vfx_" + std::to_string(counter_++);
    instance.definition = definition;
    instance.startTime = clock_.nowMicros();
    instance.sourcePosition = request.sourcePosition;
    instance.targetPosition = request.targetPosition;
    instance.suit = request.suit;
    instance.clock = &clock_;
    effects_.insert_or_assign(instance.id, instance);
    effectStarted_.emit(instance);

    // A layer's screen reaction is due when the layer starts, whether or not
    // the effect is still playing by then.
    std::erase_if(screenTimers_, [](const PacerTimer& t) { return !t.isActive(); });
    for (const auto& layer : definition->layers) {
        if (!layer.screen) continue;
        // A delay of zero, a negative one, NaN or infinity takes the else branch and emits at
        // once. Only a finite positive delay is converted to milliseconds, such as 0.5 s to 500.
        if (std::isfinite(layer.delay) && layer.delay > 0) {
            // Once the lifetime has ended, delayed reactions are dropped, while those without a
            // delay are still emitted.
            if (!lifetime_.isAlive()) continue;
            const auto delay = std::chrono::milliseconds(roundHalfAway(layer.delay * 1000));
            // The screen record is copied into the callback, so it does not depend on the instance
            // still being there. The handle must be kept in screenTimers_, since dropping it
            // cancels the timer.
            screenTimers_.push_back(
                pacer_.startTimer(delay, [this, config = *layer.screen] { screenEffect_.emit(config); }));
        } else {
            screenEffect_.emit(*layer.screen);
        }
    }

    log([&] { return kPlaying + request.effectId + " (" + instance.id + ")"; });
    return instance;
}

std::optional<VfxInstance> VfxController::playDamage(const std::string& effectId, Position target,
                                                     std::optional<Position> sourcePosition) {
    log([&] { return kPlayDamage + effectId + kPosition + target.toString(); });
    auto instance = play(effectId, target, sourcePosition);
    if (!instance) log([] { return kPlayDamageFailed; });
    return instance;
}

// Builds the request itself because play has no way to pass a suit. The definition found by karma
// is looked up again by its id in playEffect, so it must be registered under that id.
std::optional<VfxInstance> VfxController::playSummon(Position target, const std::string& karma,
                                                     std::optional<std::string> suit) {
    VfxDefinitionPtr definition = database_.getSummonEffect(karma);
    if (!definition) return std::nullopt;
    VfxPlayRequest request;
    request.effectId = definition->id;
    request.targetPosition = target;
    request.suit = std::move(suit);
    return playEffect(request);
}

std::optional<VfxInstance> VfxController::playAbilityCast(Position caster, const std::string& karma) {
    VfxDefinitionPtr definition = database_.getAbilityCastEffect(karma);
    if (!definition) return std::nullopt;
    return play(definition->id, caster);
}

// The caster becomes the source for travelling sizes even when it stands on the target cell,
// unlike in the sequences, which compare the two.
std::optional<VfxInstance> VfxController::playAbilityHeal(Position target, Position caster, const std::string& size) {
    VfxDefinitionPtr definition = database_.getHealEffect(size);
    if (!definition) return std::nullopt;
    if (travelsFromCaster(size)) return play(definition->id, target, caster);
    return play(definition->id, target);
}

std::optional<VfxInstance> VfxController::playAbilityDamage(Position target, Position /*caster*/) {
    VfxDefinitionPtr definition = database_.getDamageEffect();
    if (!definition) return std::nullopt;
    return play(definition->id, target);
}

std::optional<VfxInstance> VfxController::playDamageReceived(Position target) {
    return play("damage_received", target);
}

// After the sleep the code reads only the local token, never a member, until check has passed. Its
// exception travels through the caller's co_await, so the rest of the sequence does not touch a
// destroyed controller.
QCoro::Task<> VfxController::pause() {
    // A copy: the controller may be gone when the sleep ends.
    const LifetimeToken own = own_.token();
    co_await pacer_.sleep(kSequencePause, lifetime_);
    own.check();
}

// The strings are taken by value because the coroutine still needs them after the pause, when a
// caller's own strings may be gone.
QCoro::Task<std::int64_t> VfxController::playAbilitySequence(Position caster, std::string karma,
                                                             std::string effectId, Position target) {
    log([&] {
        return kAbilitySequence + caster.toString() + kTarget + target.toString() + kKarma + karma + kEffect +
               effectId;
    });
    playAbilityCast(caster, karma);
    co_await pause();

    VfxDefinitionPtr definition = database_.getVfx(effectId);
    // By now the cast effect has played and the pause is over; only the target effect is skipped.
    if (!definition) {
        log([&] { return kTargetNotFound + effectId; });
        co_return kUnknownTargetWait;
    }
    // A caster that targets its own cell gets no source, as there is no distance to travel.
    if (definition->requiresSource && caster != target) play(definition->id, target, caster);
    else play(definition->id, target);
    // A playing time of 1.1 s gives 1100 + 500 = 1600.
    co_return playingMillis(*definition) + kSequencePause.count();
}

QCoro::Task<std::int64_t> VfxController::playHealAbilitySequence(Position caster, std::string size,
                                                                 std::string karma, Position target) {
    const std::string effectId = "ability_heal_" + size;
    // Travelling sizes go through the general sequence, which looks up an id such as
    // ability_heal_beam. Other sizes let getHealEffect choose the definition and return a fixed
    // wait.
    if (travelsFromCaster(size)) co_return co_await playAbilitySequence(caster, karma, effectId, target);

    log([&] {
        return kHealSequence + caster.toString() + kTarget + target.toString() + kKarma + karma + kSize + size;
    });
    playAbilityCast(caster, karma);
    co_await pause();
    playAbilityHeal(target, caster, size);
    co_return kHealSequenceWait;
}

QCoro::Task<std::int64_t> VfxController::playCustomAbilitySequence(Position caster, std::string defaultEffectId,
                                                                   std::string karma, Position target, Json config) {
    log([&] {
        return kCustomSequence + caster.toString() + kTarget + target.toString() + kConfig + config.dump();
    });
    const JsonReader reader(config);

    // A missing or unknown cast id falls back to the cast effect for the karma, without a log
    // line. This key is read before anything plays, whereas the other two are read after the
    // pause, so a bad value there throws once the cast effect has already started.
    const std::optional<std::string> castEffectId = reader.optString("castEffectId");
    VfxDefinitionPtr castEffect = castEffectId ? database_.getVfx(*castEffectId) : nullptr;
    if (castEffect) play(castEffect->id, caster);
    else playAbilityCast(caster, karma);
    co_await pause();

    const std::string targetEffectId = reader.optString("targetEffectId").value_or(defaultEffectId);
    VfxDefinitionPtr definition = database_.getVfx(targetEffectId);
    if (!definition) {
        log([&] { return kCustomNotFound + targetEffectId + kUsingDefault; });
        // The fallback is the database's general damage effect, not defaultEffectId, which only
        // stands in when the config names no target effect.
        playAbilityDamage(target, caster);
        co_return kUnknownCustomWait;
    }
    const bool useProjectile = reader.getBool("useProjectile", false);
    // useProjectile can add a source to an effect that does not require one; setting it to false
    // does not remove a required source.
    if ((definition->requiresSource || useProjectile) && caster != target) play(definition->id, target, caster);
    else play(definition->id, target);
    co_return playingMillis(*definition) + kSequencePause.count();
}

// Created on the first call. Its destructor never runs, so no timer is torn down during program
// exit.
VfxController& vfxController() {
    // Never released: its timer runs for the program's life.
    static VfxController* controller = new VfxController();
    return *controller;
}

}  // namespace veyra
