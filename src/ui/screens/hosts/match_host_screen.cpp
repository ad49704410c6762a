/*
 * Runs a match page from its start to its closing. restart() stops whatever runs and detaches
 * runStart(), which shows the loading page, waits for the host's plan, has the MatchHost make the
 * controller and then shows the match or the error. Refreshes go through the MatchHost, whose
 * callback is refreshPage(); that picks the page, fills it and only then brings it up. A lifetime
 * token ties a start to its match, so a stopped start leaves the page alone.
 */
#include "ui/screens/hosts/match_host_screen.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "async/detach.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {

// Begins no match: the pages don't exist yet and startPlan() is pure virtual, so a start has to
// wait for setPages() and the derived constructor.
MatchHostScreen::MatchHostScreen(const ScreenServices& services, const char* objectName, Naming naming,
                                 QWidget* parent)
    : QWidget(parent), services_(services), naming_(naming), host_(this, [this] { refreshPage(); }) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName(objectName);
    hostpage::setGround(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_);
}

MatchHostScreen::~MatchHostScreen() {
    // The host's own parts are gone by now: nothing refreshes them.
    tearingDown_ = true;
    disconnectFullscreenAware();
    // Stopped here because body() needs matchBody_, and members go in reverse order: matchBody_
    // would be destroyed before host_.
    host_.stop(body());
}

void MatchHostScreen::setPages(const Pages& pages) {
    pages_ = pages;
    // Pages a host leaves null are skipped. A stacked widget shows the first page it gets, so the
    // loading page, when given, opens.
    for (QWidget* page : {pages_.loading, pages_.setup, pages_.error, pages_.gameOver, pages_.match}) {
        if (page) stack_->addWidget(page);
    }
    if (pages_.retry) connect(pages_.retry, &QAbstractButton::clicked, this, [this] { restart(); });
    for (QAbstractButton* back : pages_.back) {
        connect(back, &QAbstractButton::clicked, this, [this] { host_.goBack(); });
    }
    matchBody_ = std::make_unique<MatchBodySlot>(
        pages_.match, services_.settings,
        [this](QWidget* parent) {
            sidePanel_ = buildSidePanel(parent);
            return sidePanel_.data();
        },
        [this] {
            if (sidePanel_) refreshSidePanel();
        });
}

QWidget* MatchHostScreen::currentPage() const { return stack_->currentWidget(); }

UnifiedGameScreenBody* MatchHostScreen::body() const { return matchBody_ ? matchBody_->body() : nullptr; }

void MatchHostScreen::showError(const QString& text) { host_.showNotice(text); }

// ---- the start sequence ----

void MatchHostScreen::restart() {
    if (!canStart()) return;
    stopMatch();
    // The token is fetched after stopMatch(), as stopping ends the one an earlier start holds.
    detach(runStart(host_.token()), naming_.component, host_.token());
}

void MatchHostScreen::stopMatch() {
    // The body has to be read before forget() drops it.
    host_.stop(body());
    if (matchBody_) matchBody_->forget();
    sidePanel_ = nullptr;
}

QCoro::Task<> MatchHostScreen::runStart(LifetimeToken token) {
    start_.begin();
    refresh();
    // The loading page paints before the synchronous card load.
    co_await YieldToEventLoop{};
    // Nothing of the page is touched once the host has stopped this start.
    token.check();
    try {
        StartPlan plan = co_await startPlan(token);
        // The match, or the page itself, may have gone during the wait. The token is the
        // coroutine's own copy, so it can be checked before any member is used.
        token.check();
        UnifiedGameController* made =
            co_await host_.startController(std::move(plan.config), std::move(plan.cards), token);
        if (!made) co_return;
        start_.started();
        started(*made);
        refresh();
    } catch (const GameReset&) {
        // A stopped start is no failure: start_ is left alone, as it may already belong to a newer
        // start. This handler must stay ahead of the catch-all.
        throw;
    } catch (...) {
        if (start_.fail(host_, std::current_exception(), naming_.failedToStart, token)) refresh();
    }
}

void MatchHostScreen::failStart(const std::string& reason) {
    Log::print(naming_.failedToStart + reason);
    Log::forward(LogLevel::error, naming_.failedToStart + reason);
    // The log lines carry the prefix; the error page gets the bare reason.
    start_.loading = false;
    start_.error = QString::fromStdString(reason);
    refresh();
}

// ---- the page ----

HostPage MatchHostScreen::choosePage() const { return start_.page(host_.controller()); }

void MatchHostScreen::refresh() { host_.refresh(); }

void MatchHostScreen::refreshPage() {
    if (tearingDown_) return;
    page_ = choosePage();
    UnifiedGameController* c = host_.controller();
    switch (page_) {
        case HostPage::loading:
            if (pages_.loadingStatus) pages_.loadingStatus->setText(hostpage::statusText(c, pages_.loadingText));
            break;
        case HostPage::error:
            if (pages_.errorText) pages_.errorText->setText(hostpage::errorText(start_.error, c));
            break;
        case HostPage::match:
            // Needs setPages() to have run, since that creates matchBody_.
            if (c) matchBody_->follow(*c);
            break;
        case HostPage::setup:
        case HostPage::gameOver:
            break;
    }
    refreshOwnPage(page_);
    QWidget* shown = nullptr;
    switch (page_) {
        case HostPage::loading: shown = pages_.loading; break;
        case HostPage::setup: shown = pages_.setup; break;
        case HostPage::error: shown = pages_.error; break;
        case HostPage::gameOver: shown = pages_.gameOver; break;
        case HostPage::match: shown = pages_.match; break;
    }
    // A choice the host supplied no page for leaves the previous page showing.
    if (shown) stack_->setCurrentWidget(shown);
}

}  // namespace veyra
