/*
 * Hosts one debug match as a stack of four pages: loading, error, game over and match. The pages
 * are built once; runStart() then loads the cards and personalities, makes the controller through
 * host_ and initializes it. Its progress is kept in loading_ and startError_, and refresh()
 * derives the visible page from these two and the controller. A new game stops the host first and
 * then runs the same start again, with the lifetime token ending whatever the old start still had
 * to do.
 */
#include "ui/hosts/debug_gameplay_screen.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "async/detach.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "controller/game_mode_config.h"
#include "controller/unified_game_controller.h"
#include "services/app_mode_config.h"
#include "ui/hosts/host_pages.h"
#include "ui/hosts/host_side_panel.h"
#include "ui/kit/fonts.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/painted_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/plain_label.h"
#include "ui/screen/unified_game_screen_body.h"

namespace veyra {

// buildPages() must come before startGame(): the start coroutine runs at once up to its first
// suspension, and its first refresh() already writes to the loading page.
DebugGameplayScreen::DebugGameplayScreen(const ScreenServices& services, std::optional<GameModeSelection> selection,
                                         QWidget* parent)
    : QWidget(parent), services_(services), selection_(std::move(selection)), host_(this) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("debugGameplayScreen");
    setHostPageGround(this);
    buildPages();
    startGame();
}

// The settings connection goes first, so no change can call refresh() while the host is being
// stopped.
DebugGameplayScreen::~DebugGameplayScreen() {
    disconnectFullscreenAware();
    host_.stop(body_);
}

// Builds each page once and adds it to the stack; later refreshes only change texts and colours.
// The match page is the exception, as its body is made when a controller exists.
void DebugGameplayScreen::buildPages() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    column->addWidget(pages_);

    const HostLoadingPage loading = buildHostLoadingPage(QString::fromUtf8(kTitle), pages_);
    loadingPage_ = loading.page;
    statusText_ = loading.status;
    pages_->addWidget(loadingPage_);

    const HostErrorPage error = buildHostErrorPage(QString::fromUtf8(kErrorTitle), QString::fromUtf8(kRetry),
                                                   QString::fromUtf8(kBackToMenu), pages_);
    errorPage_ = error.page;
    errorText_ = error.text;
    pages_->addWidget(errorPage_);
    // The error and game-over pages outlive a restart, so their buttons may call newGame()
    // directly, unlike the commands of the match panel.
    connect(error.retry, &QAbstractButton::clicked, this, [this] { newGame(); });
    connect(error.back, &QAbstractButton::clicked, this, [this] { host_.goBack(); });

    gameOverPage_ = new QWidget(pages_);
    gameOverPage_->setObjectName("gameOverPage");
    auto* over = new QVBoxLayout(gameOverPage_);
    over->setContentsMargins(0, 0, 0, 0);
    over->setSpacing(20);
    // Title, colours and result texts are placeholders here; refreshGameOver() sets them before
    // the page is shown. The title label comes back through the last argument.
    gameOverTitleBar_ = hostTitleBar({}, palette::green, gameOverPage_, &gameOverTitle_);
    over->addWidget(gameOverTitleBar_);
    over->addStretch(1);
    resultPanel_ = new PaintedBox(palette::atPercent(palette::green, 25), palette::green, 2, 16, gameOverPage_);
    resultPanel_->setObjectName("resultPanel");
    resultPanel_->setFixedSize(320, 200);
    auto* result = new QVBoxLayout(resultPanel_);
    result->setSpacing(8);
    result->addStretch(1);
    resultEmoji_ = hostPageLabel({}, 64, fontWeight::regular, palette::white, resultPanel_, "resultEmoji");
    result->addWidget(resultEmoji_);
    resultText_ = hostPageLabel({}, 28, fontWeight::bold, palette::white, resultPanel_, "resultText");
    result->addWidget(resultText_);
    result->addStretch(1);
    over->addWidget(resultPanel_, 0, Qt::AlignHCenter);
    turnsText_ = hostPageLabel({}, 16, fontWeight::regular, palette::lightGreyText, gameOverPage_, "turnsText");
    over->addWidget(turnsText_);
    auto* overButtons = new QHBoxLayout;
    overButtons->setSpacing(16);
    overButtons->addStretch(1);
    auto* again = hostPageButton(QString::fromUtf8(kNewGame), IconId::refresh, palette::blue, "newGameButton", gameOverPage_);
    overButtons->addWidget(again);
    auto* overBack = hostBackButton(QString::fromUtf8(kBackToMenu), gameOverPage_);
    overButtons->addWidget(overBack);
    overButtons->addStretch(1);
    over->addLayout(overButtons);
    over->addStretch(1);
    pages_->addWidget(gameOverPage_);
    connect(again, &QAbstractButton::clicked, this, [this] { newGame(); });
    connect(overBack, &QAbstractButton::clicked, this, [this] { host_.goBack(); });

    matchPage_ = new QWidget(pages_);
    matchPage_->setObjectName("matchPage");
    // Only the empty layout is made now; refreshMatch() adds the body to it.
    auto* match = new QVBoxLayout(matchPage_);
    match->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(matchPage_);
}

QWidget* DebugGameplayScreen::currentPage() const { return pages_->currentWidget(); }
UnifiedGameScreenBody* DebugGameplayScreen::body() const { return body_; }
HostSidePanel* DebugGameplayScreen::sidePanel() const { return sidePanel_; }

// ---- the start sequence ----

void DebugGameplayScreen::startGame() { detach(runStart(host_.token()), kComponent, host_.token()); }

// Stopping must come before startGame(), which takes the token for the new run. Clearing the
// pointers makes refreshMatch() build a new body, even if the next controller should land at the
// same address.
void DebugGameplayScreen::newGame() {
    host_.stop(body_);
    body_ = nullptr;
    bodyController_ = nullptr;
    sidePanel_ = nullptr;
    startGame();
}

// Runs one start from loading page to match. Each wait may outlast the host's interest in this
// start, so the token is tested after every co_await before members are touched. A failure ends on
// the error page, while a stopped start ends without changing the page.
QCoro::Task<> DebugGameplayScreen::runStart(LifetimeToken token) {
    loading_ = true;
    startError_.reset();
    refresh();
    // The loading page paints before the synchronous card load.
    co_await YieldToEventLoop{};
    // Nothing of the page is touched once the host has stopped this start.
    token.check();
    try {
        // This local pointer keeps the catalogue alive across the wait in initialize(), which
        // receives it by reference.
        const std::shared_ptr<const CardCatalogue> catalogue = host_.loadCatalogue();
        AIPersonalityManager& personalities = host_.services().personalities();
        co_await personalities.loadAll();
        token.check();
        GameModeConfig config = debugGameplayConfigFor(selection_, personalities.enabled(), host_.random());
        // The human takes seat 1 if the config says so, otherwise seat 2, and the opponent is read
        // from the other seat.
        const Player human = config.player1Human() ? Player::player1 : Player::player2;
        const AIPersonalityPtr& opponent =
            human == Player::player1 ? config.player2Personality() : config.player1Personality();
        // The name is copied now because config is moved into the controller below and is still
        // needed for the log line after the start.
        const std::string opponentName = opponent ? opponent->character.name : std::string();

        // Both callbacks look at isShown() first, so a change in the match does no page work while
        // the host is hidden.
        UnifiedGameController& made = host_.makeController(std::move(config), [this] {
            if (host_.isShown()) refresh();
        });
        made.onStateChanged = [this] {
            if (host_.isShown()) refresh();
        };
        // The controller may be destroyed during the wait. The QPointer then turns null, whereas
        // the reference would dangle.
        QPointer<UnifiedGameController> controller(&made);
        co_await made.initialize(*catalogue);
        // isAlive() is used here instead of check() because there is something left to do: a
        // controller that still exists is disposed before leaving.
        if (!token.isAlive()) {
            if (controller) controller->dispose();
            co_return;
        }
        // Must be cleared before refresh(), which chooses the page from it.
        loading_ = false;
        refresh();
        Log::forward(LogLevel::info, kGameStarted + toString(human) + kGameStartedAI + opponentName);
    } catch (const GameReset&) {
        // A reset is not a failed start, so it is passed on and never reaches the error page.
        throw;
    } catch (...) {
        // The text is taken first, into a local, while the exception is still the current one;
        // members are touched only after the token test below.
        const std::string error = describeError(std::current_exception());
        if (!token.isAlive()) co_return;
        Log::print(kFailedToStart + error);
        Log::forward(LogLevel::error, kFailedToStart + error);
        loading_ = false;
        startError_ = QString::fromStdString(error);
        refresh();
    }
}

void DebugGameplayScreen::showError(const QString& text) { host_.showNotice(text); }

// ---- pages ----

void DebugGameplayScreen::refresh() {
    // The page is worked out anew on each call, so no caller has to name one. Each case fills its
    // page before showing it, so old text does not appear.
    page_ = chooseHostPage(hostPageInputs(loading_, startError_.has_value(), host_.controller()));
    switch (page_) {
        case HostPage::loading:
            refreshLoading();
            pages_->setCurrentWidget(loadingPage_);
            break;
        case HostPage::error:
            refreshError();
            pages_->setCurrentWidget(errorPage_);
            break;
        case HostPage::gameOver:
            refreshGameOver();
            pages_->setCurrentWidget(gameOverPage_);
            break;
        case HostPage::match:
            refreshMatch();
            pages_->setCurrentWidget(matchPage_);
            break;
    }
}

void DebugGameplayScreen::refreshLoading() { statusText_->setText(hostStatusText(host_.controller(), QString::fromUtf8(kLoading))); }

void DebugGameplayScreen::refreshError() { errorText_->setText(hostErrorText(startError_, host_.controller(), QString::fromUtf8(kUnknownError))); }

// A single flag drives title, tone, emoji and text, so they cannot disagree; anything but a human
// win is shown as a defeat.
void DebugGameplayScreen::refreshGameOver() {
    UnifiedGameController* c = host_.controller();
    if (!c) return;
    const bool won = humanWon(*c);
    const std::uint32_t tone = won ? palette::green : palette::red;
    gameOverTitle_->setText(QString::fromUtf8(won ? kVictory : kDefeat));
    gameOverTitleBar_->setColors(tone, 0);
    resultPanel_->setColors(palette::atPercent(tone, 25), tone);
    resultEmoji_->setText(QString::fromUtf8(won ? kTrophy : kSkull));
    resultText_->setText(QString::fromUtf8(won ? kYouWin : kYouLose));
    turnsText_->setText(QString::fromUtf8(kGameEndedAfter) + QString::number(c->turnsPlayed) +
                        QString::fromUtf8(kTurnsSuffix));
}

// Runs on every refresh() of the match page, so it returns early while the body already belongs to
// the current controller. An old body goes through deleteLater(), which keeps it valid until
// control is back in the event loop, in case the call came from one of its own handlers.
void DebugGameplayScreen::refreshMatch() {
    UnifiedGameController* c = host_.controller();
    if (!c || (body_ && bodyController_ == c)) return;
    // A body is made for one controller.
    if (body_) body_->deleteLater();
    bodyController_ = c;
    // The body calls the builder with the parent it wants, and buildActionPanel() records the
    // panel in sidePanel_ for the rebuilt handler below.
    body_ = new UnifiedGameScreenBody(
        *c, [this](QWidget* parent) { return buildActionPanel(parent); }, &services_.settings, matchPage_);
    matchPage_->layout()->addWidget(body_);
    connect(body_.data(), &UnifiedGameScreenBody::rebuilt, this, [this] {
        if (sidePanel_) sidePanel_->refresh();
    });
}

// The panel is given a getter, not a pointer, so it asks for the host's current controller each
// time it needs one.
QWidget* DebugGameplayScreen::buildActionPanel(QWidget* parent) {
    auto* panel = new HostSidePanel(HostSidePanel::Kind::debug, [this] { return host_.controller(); }, panelCommands(),
                                    parent);
    sidePanel_ = panel;
    return panel;
}

HostPanelCommands DebugGameplayScreen::panelCommands() {
    HostPanelCommands commands;
    // Wraps a controller method as a command. The controller is looked up when the command runs,
    // so without one the click does nothing. The method pointer is captured by value because the
    // parameter is gone by then.
    const auto onController = [this](void (UnifiedGameController::*command)()) {
        return [this, command] {
            if (UnifiedGameController* c = host_.controller()) (c->*command)();
        };
    };
    commands.endTurn = onController(&UnifiedGameController::endTurn);
    commands.drawCard = onController(&UnifiedGameController::debugDrawCard);
    commands.addFlow = onController(&UnifiedGameController::debugAddFlow);
    commands.confirmTribute = onController(&UnifiedGameController::confirmTributeSelection);
    commands.cancelTribute = onController(&UnifiedGameController::cancelTributeSelection);
    // These leave the match page that asked for them: after the click.
    commands.newGame = [this] { host_.queue([this] { newGame(); }); };
    commands.back = [this] { host_.queue([this] { host_.goBack(); }); };
    // Read when the panel is built, so a later change of the mode shows only in the next panel.
    commands.debugAidsAllowed = AppModeConfig::showDebugSection();
    return commands;
}

}  // namespace veyra
