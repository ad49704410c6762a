/*
 * Runs a match between two AI players, from the choice of personalities to the result. The
 * constructor builds the pages and detaches a coroutine that loads the personalities; the choices
 * then gather in player1_, player2_ and speed_. startGame() clears setup_ and restarts the host,
 * which takes its configuration from startPlan() and hands the new controller to started(), where
 * the mulligan ends, the pieces are placed and the turns begin. The page is worked out from
 * personalitiesLoading_, setup_ and the state of the match, so a change to either flag has to be
 * followed by refresh() or a restart.
 */
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "ai/ai_personality_manager.h"
#include "async/async_errors.h"
#include "async/detach.h"
#include "services/animation_config.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "controller/game_mode_config.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/screens/hosts/panels/ai_control_panel.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/screens/hosts/personality_selector.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/kit/widgets/slider.h"

namespace veyra {

namespace {

constexpr std::uint32_t kTitleFill = palette::darkGrey;
constexpr std::uint32_t kPlayer1Color = palette::player1;
constexpr std::uint32_t kPlayer2Color = palette::player2;
constexpr std::uint32_t kSpeedColor = palette::purpleAccent;
constexpr std::uint32_t kStartGreen = palette::green;
constexpr std::uint32_t kResultPurple = palette::purple;

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Falls back to the front of the list when no entry has the id. An empty list gives null, which
// leaves that side without a personality and so keeps canStart() false.
AIPersonalityPtr firstWithId(const std::vector<AIPersonalityPtr>& personalities, const char* id) {
    for (const AIPersonalityPtr& personality : personalities) {
        if (personality && personality->id == id) return personality;
    }
    return personalities.empty() ? nullptr : personalities.front();
}

}  // namespace

// While either flag holds, the match inputs are not looked at, so an error or result left by an
// earlier match cannot cover the loading or set-up page.
AIvsAIPage chooseAIvsAIPage(bool personalitiesLoading, bool setup, const HostPageInputs& match) {
    if (personalitiesLoading) return AIvsAIPage::loading;
    if (setup) return AIvsAIPage::setup;
    return chooseHostPage(match);
}

// The sides are looked up independently and may end up equal: a list with a single entry gives it
// to both. A list of some other personality followed by "arcana_07_the_chariot" gives the first to
// player 1, by fallback, and the second to player 2, by id.
AIvsAIChoices defaultAIvsAIChoices(const std::vector<AIPersonalityPtr>& personalities) {
    return {firstWithId(personalities, AIvsAIUnifiedScreen::kPlayer1Default),
            firstWithId(personalities, AIvsAIUnifiedScreen::kPlayer2Default)};
}

// The manager is held by reference across the wait, so it has to outlive the load.
QCoro::Task<std::vector<AIPersonalityPtr>> AIvsAIUnifiedScreen::loadEnabledPersonalities(
    AIPersonalityManager& manager) {
    co_await manager.loadAll();
    co_return manager.enabled();
}

// The castle is tried only once the champion has been accepted. An empty answer means that neither
// placement was refused.
std::optional<std::string> AIvsAIUnifiedScreen::placePlayer1Pieces(UnifiedGameController& controller) {
    if (auto refusal = controller.placeChampionInSetup()) return refusal;
    return controller.placeCastleInSetup(kPlayer1CastleCell);
}

AIvsAIUnifiedScreen::AIvsAIUnifiedScreen(const ScreenServices& services, QWidget* parent)
    : AIvsAIUnifiedScreen(services, Steps{}, parent) {}

AIvsAIUnifiedScreen::AIvsAIUnifiedScreen(const ScreenServices& services, Steps steps, QWidget* parent)
    : MatchHostScreen(services, "aiVsAiScreen", {kComponent, kFailedToStart}, parent), steps_(std::move(steps)) {
    // Empty steps are filled in before the load is detached, because the coroutine calls
    // steps_.loadPersonalities without testing it. The default captures the manager and not the
    // screen.
    if (!steps_.loadPersonalities) {
        AIPersonalityManager* manager = &host().services().personalities();
        steps_.loadPersonalities = [manager] { return loadEnabledPersonalities(*manager); };
    }
    if (!steps_.placePlayer1) steps_.placePlayer1 = placePlayer1Pieces;
    // The order matters: a QCoro task runs at once up to its first suspension, so the refresh() at
    // the top of runLoadPersonalities() happens inside this constructor and needs the pages in
    // place.
    buildPages();
    detach(runLoadPersonalities(host().token()), kComponent, host().token());
}

// ---- the pages ----

void AIvsAIUnifiedScreen::buildPages() {
    QStackedWidget* stack = pageStack();
    Pages pages;
    pages.loadingText = utf8(kLoading);

    const hostpage::LoadingPage loading = hostpage::loadingPage(utf8(kTitle), stack);
    pages.loading = loading.page;
    pages.loadingStatus = loading.status;

    pages.setup = buildSetupPage(stack);

    const hostpage::ErrorPage error = hostpage::errorPage(utf8(kErrorTitle), utf8(kRetry), utf8(kBackToMenu), stack);
    pages.error = error.page;
    pages.errorText = error.text;
    pages.retry = error.retry;
    // This is the one back button handed over in the list; the game-over page connects its own in
    // buildGameOverPage().
    pages.back.push_back(error.back);

    pages.gameOver = buildGameOverPage(stack);

    // Just an empty page with a margin-free layout, so that what is put into it for a match can
    // reach the edges.
    pages.match = new QWidget(stack);
    pages.match->setObjectName("matchPage");
    auto* match = new QVBoxLayout(pages.match);
    match->setContentsMargins(0, 0, 0, 0);
    setPages(pages);
}

QWidget* AIvsAIUnifiedScreen::buildSetupPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName("setupPage");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(hostpage::titleBarWithBack(utf8(kSetupTitle), kTitleFill, page));

    // A centred column at most 600 wide that scrolls when the window is low.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName("setupScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setStyleSheet(slimScrollBarStyle());
    outer->addWidget(scroll, 1);
    auto* content = new QWidget(scroll);
    content->setObjectName("setupContent");
    scroll->setWidget(content);
    // The page's ground shows through (setWidget turns the fill on).
    content->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* columnWidget = new QWidget(content);
    columnWidget->setObjectName("setupColumn");
    columnWidget->setMaximumWidth(kSetupMaxWidth);
    columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the room up to its limit; the sides share the rest.
    centring->addStretch(1);
    // With 1002 px to share, the stretches 1, 1000 and 1 would give the column 1000; its maximum
    // caps it at 600 and each side gets 201. With 400 px the column stays below its limit and
    // keeps nearly all of the width.
    centring->addWidget(columnWidget, 1000);
    centring->addStretch(1);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* banner = new QHBoxLayout;
    banner->setSpacing(12);
    banner->addStretch(1);
    banner->addWidget(hostpage::label(utf8(kRobot), 32, fontWeight::regular, palette::white, columnWidget, "bannerLeft"));
    banner->addWidget(hostpage::label(utf8(kBanner), 28, fontWeight::bold, palette::white, columnWidget, "bannerTitle"));
    banner->addWidget(hostpage::label(utf8(kRobot), 32, fontWeight::regular, palette::white, columnWidget, "bannerRight"));
    banner->addStretch(1);
    column->addLayout(banner);

    player1Selector_ = new PersonalitySelector(utf8(kPlayer1Label), kPlayer1Color, columnWidget);
    player1Selector_->setObjectName("player1Selector");
    // The choice lives in player1_, not in the selector. The refresh then passes it back to the
    // selector through refreshSetup() and sets whether the start button is enabled.
    player1Selector_->onChosen = [this](const AIPersonalityPtr& chosen) {
        player1_ = chosen;
        refresh();
    };
    column->addWidget(player1Selector_);
    column->addWidget(hostpage::label(utf8(kVersus), 24, fontWeight::bold, palette::grey, columnWidget, "versusText"));
    player2Selector_ = new PersonalitySelector(utf8(kPlayer2Label), kPlayer2Color, columnWidget);
    player2Selector_->setObjectName("player2Selector");
    // Handled like player 1's choice; nothing here keeps the two sides from having the same
    // personality.
    player2Selector_->onChosen = [this](const AIPersonalityPtr& chosen) {
        player2_ = chosen;
        refresh();
    };
    column->addWidget(player2Selector_);
    column->addWidget(buildSpeedControl(columnWidget));

    ButtonLook startLook;
    startLook.fill = kStartGreen;
    startLook.icon = IconId::play;
    startLook.iconSize = 28;
    startLook.fontPixelSize = 20;
    startLook.fontWeight = fontWeight::bold;
    startLook.radius = 12;
    startLook.padding = QMargins(32, 16, 32, 16);
    startBattle_ = new PaintedButton(utf8(kStartBattle), startLook, columnWidget);
    startBattle_->setObjectName("startBattleButton");
    connect(startBattle_, &QAbstractButton::clicked, this, [this] { startGame(); });
    column->addSpacing(8);
    column->addWidget(startBattle_);
    column->addStretch(1);
    return page;
}

QWidget* AIvsAIUnifiedScreen::buildSpeedControl(QWidget* parent) {
    auto* box = new PaintedBox(palette::atPercent(kSpeedColor, 10), palette::atPercent(kSpeedColor, 40), 1, 12, parent);
    box->setObjectName("speedControl");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* heading = hostpage::label(utf8(kGameSpeed), 16, fontWeight::bold, palette::white, box, "gameSpeedHeading");
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(hostpage::label(utf8(kSlowestLabel), 12, fontWeight::regular, palette::grey, box, "slowestLabel"));
    auto* slider = new Slider(box);
    gameSpeedSlider_ = slider;
    slider->setObjectName("gameSpeedSlider");
    // The slider counts whole positions from 0 to kSpeedPositions, both ends included, while
    // speed_ holds the speed itself; speedAtPosition() and positionNearestSpeed() convert between
    // the two.
    slider->setRange(0, aipanel::kSpeedPositions);
    slider->setPageStep(1);
    slider->setLook(kSpeedColor, 4);
    // Set before the signal is connected: otherwise a change of value here would call refresh()
    // while gameSpeedValue_ and startBattle_ are still null.
    slider->setValue(positionNearestSpeed(speed_));
    // Dragging stores the speed that belongs to the position, so from here speed_ takes only the
    // slider's own steps. The refresh brings the figure below and the tool tip in line.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        speed_ = speedAtPosition(position);
        refresh();
    });
    row->addWidget(slider, 1);
    row->addWidget(hostpage::label(utf8(kFastestLabel), 12, fontWeight::regular, palette::grey, box, "fastestLabel"));
    column->addLayout(row);
    // Starts empty; refreshSetup() writes the speed whenever the set-up page is refreshed.
    gameSpeedValue_ = hostpage::label({}, 28, fontWeight::bold, kSpeedColor, box, "gameSpeedValue");
    column->addWidget(gameSpeedValue_);
    return box;
}

QWidget* AIvsAIUnifiedScreen::buildGameOverPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName("gameOverPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(hostpage::titleBar(utf8(kGameOverTitle), kTitleFill, page));
    column->addStretch(1);

    auto* panel = new PaintedBox(palette::atPercent(kResultPurple, 25), kResultPurple, 2, 16, page);
    panel->setObjectName("resultPanel");
    panel->setMinimumSize(360, 260);
    auto* result = new QVBoxLayout(panel);
    result->setContentsMargins(24, 20, 24, 20);
    result->setSpacing(10);
    result->addWidget(hostpage::label(utf8(kTrophy), 64, fontWeight::regular, palette::white, panel, "resultEmoji"));
    // The winner and the turn count are unknown when the page is built, so both labels start empty
    // and refreshGameOver() fills them in.
    winnerText_ = hostpage::label({}, 28, fontWeight::bold, palette::white, panel, "winnerText");
    result->addWidget(winnerText_);
    turnsText_ = hostpage::label({}, 16, fontWeight::regular, palette::lightGreyText, panel, "turnsText");
    result->addWidget(turnsText_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    auto* again = hostpage::button(utf8(kNewGame), IconId::refresh, palette::green, "newGameButton", panel);
    buttons->addWidget(again);
    auto* back = hostpage::backButton(utf8(kBackToMenu), panel);
    buttons->addWidget(back);
    buttons->addStretch(1);
    result->addLayout(buttons);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // newGame() can run straight from the click because this page is built once with the screen
    // and does not go away with the match.
    connect(again, &QAbstractButton::clicked, this, [this] { newGame(); });
    connect(back, &QAbstractButton::clicked, this, [this] { host().goBack(); });
    return page;
}

// The cast holds because buildSidePanel() makes nothing but an AIControlPanel; another type there
// would need a change here. With no panel the answer is null, so callers have to test it.
AIControlPanel* AIvsAIUnifiedScreen::controlPanel() const { return static_cast<AIControlPanel*>(sidePanelWidget()); }

// ---- the personalities ----

QCoro::Task<> AIvsAIUnifiedScreen::runLoadPersonalities(LifetimeToken token) {
    // Both lines run before the first suspension, so the loading page is already chosen when
    // control goes back to the event loop.
    personalitiesLoading_ = true;
    refresh();
    // The loading page paints before the files are read.
    co_await YieldToEventLoop{};
    // The screen may be closed during a wait. The token is therefore checked after each one,
    // before steps_ or another member is touched.
    token.check();
    try {
        std::vector<AIPersonalityPtr> enabled = co_await steps_.loadPersonalities();
        token.check();
        // With nothing enabled the built-in default stands in. Without it both choices would be
        // null and the start button would stay disabled.
        if (enabled.empty()) {
            enabled.push_back(std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality()));
        }
        // The list is stored before the defaults are picked from it, so the chosen pointers share
        // their personalities with the entries the selectors offer.
        personalities_ = std::move(enabled);
        const AIvsAIChoices choices = defaultAIvsAIChoices(personalities_);
        player1_ = choices.player1;
        player2_ = choices.player2;
    } catch (const GameReset&) {
        // A cancelled load is not a failed one: it has to pass on from here, or the handler below
        // would log it as an error.
        throw;
    } catch (...) {
        const std::string error = describeError(std::current_exception());
        // A load can also fail after the screen has gone. The members must then be left alone, so
        // the coroutine ends here without logging or falling back.
        if (!token.isAlive()) co_return;
        Log::print(kFailedToLoadPersonalities + error);
        Log::forward(LogLevel::error, kFailedToLoadPersonalities + error);
        // A failed load does not lead to the error page. The set-up page opens with the built-in
        // default as the single entry, chosen for both sides, so a battle can still be started.
        auto fallback = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
        personalities_ = {fallback};
        player1_ = fallback;
        player2_ = fallback;
    }
    // Reached after a good load and after the fallback alike; until the flag falls, choosePage()
    // answers the loading page whatever else has changed.
    personalitiesLoading_ = false;
    refresh();
}

// ---- the start ----

void AIvsAIUnifiedScreen::startGame() {
    if (!canStart()) return;
    // Cleared before restart(), since choosePage() answers the set-up page for as long as it is
    // set. It stays false when a start fails, which lets the error page show.
    setup_ = false;
    // One speed: the set-up's game speed is also the pace of the match's
    // animations, which the control panel's slider shows and changes.
    AnimationConfig::instance().setSpeedMultiplier(multiplierForSpeed(speed_));
    // The match of a failed start goes first, in the host's order.
    restart();
}

// The configuration is built from the members at each start, so a retry uses the current
// personalities and a speed that the control panel may have changed in the meantime.
QCoro::Task<MatchHostScreen::StartPlan> AIvsAIUnifiedScreen::startPlan(LifetimeToken) {
    // Every start reloads the whole stored catalogue from the card files.
    co_return StartPlan{GameModeConfig::aiVsAi(player1_, player2_, speed_), [this] { return host().loadCatalogue(true); }};
}

// A controller that already carries an error gets no pieces and no turn loop; its error is left
// for the page choice to show.
void AIvsAIUnifiedScreen::started(UnifiedGameController& controller) {
    if (!controller.errorMessage()) runSetupAndStart();
}

void AIvsAIUnifiedScreen::runSetupAndStart() {
    UnifiedGameController* c = controller();
    // Without a controller or a game there is nothing to set up, and the method returns without
    // reporting an error.
    if (!c) return;
    const GameState* game = c->view().game();
    if (!game) return;
    c->skipMulligans();
    // With two AI sides the match places player 2's pieces itself and hands
    // the set-up to player 1, whose squares these are.
    c->endMulliganPhase();
    // The phase is read only now because ending the mulligan can change it. In any phase but the
    // set-up no piece is placed and the turn loop starts directly.
    if (game->phase == GamePhase::setup) {
        if (const std::optional<std::string> refusal = steps_.placePlayer1(*c)) {
            // A refusal becomes a failed start. The return matters: without it the turns would
            // begin on a board that lacks player 1's champion or castle.
            failStart(*refusal);
            return;
        }
    }
    c->startTurnProcessing();
    refresh();
}

void AIvsAIUnifiedScreen::newGame() {
    // The match is stopped before the set-up page is chosen. The personalities, both choices and
    // speed_ are left as they are, so the page comes back without another load.
    stopMatch();
    setup_ = true;
    refresh();
}

// ---- refresh ----

HostPage AIvsAIUnifiedScreen::choosePage() const {
    return chooseAIvsAIPage(personalitiesLoading_, setup_,
                            hostPageInputs(false, startState().error.has_value(), controller()));
}

// Fills just the page being shown. The widgets of the others may hold old values until their page
// is chosen and refreshed in turn.
void AIvsAIUnifiedScreen::refreshOwnPage(HostPage page) {
    if (page == HostPage::setup) refreshSetup();
    if (page == HostPage::gameOver) refreshGameOver();
}

void AIvsAIUnifiedScreen::refreshSetup() {
    player1Selector_->setPersonalities(personalities_, player1_);
    player2Selector_->setPersonalities(personalities_, player2_);
    {
        // Without the blocker, moving the slider would run its valueChanged handler, which calls
        // refresh() again from inside this one. It would also replace a speed lying between two
        // positions, as the control panel may set, with that of the nearest position.
        const QSignalBlocker quiet(gameSpeedSlider_);
        gameSpeedSlider_->setValue(positionNearestSpeed(speed_));
    }
    const QString label = speedLabel(speed_);
    setPlainToolTip(gameSpeedSlider_, label);
    gameSpeedValue_->setText(label);
    // The same condition as canStart(), which startGame() tests again for itself.
    startBattle_->setEnabled(player1_ && player2_);
}

void AIvsAIUnifiedScreen::refreshGameOver() {
    UnifiedGameController* c = controller();
    if (!c) return;
    std::string winner;
    // The name recorded in the match's course comes first; only without one is the winner worked
    // out from the game state and its player name looked up.
    if (c->course().winnerName) {
        winner = *c->course().winnerName;
    } else if (const GameState* game = c->view().game()) {
        winner = c->view().playerName(winnerOf(*game));
    }
    winnerText_->setText(QString::fromStdString(winner) + utf8(kWinsSuffix));
    // A match of 12 turns won by "Justice" reads "Justice Wins!" and "Game ended after 12 turns".
    turnsText_->setText(utf8(kGameEndedAfter) + QString::number(c->course().turnsPlayed) + utf8(kTurnsSuffix));
}

QWidget* AIvsAIUnifiedScreen::buildSidePanel(QWidget* parent) {
    AIControlCommands commands;
    // These leave the match page that asked for them: after the click.
    commands.newGame = [this] { host().queue([this] { newGame(); }); };
    commands.back = [this] { host().queue([this] { host().goBack(); }); };
    // Kept so that the next set-up page and the next start take over the speed chosen during the
    // match. The set-up slider needs no update here, as refreshSetup() moves it when its page
    // returns.
    commands.speedChanged = [this](double speed) { speed_ = speed; };
    // The panel gets a function and not a pointer, so it asks for the controller when it needs one
    // and holds none from a match that has ended.
    return new AIControlPanel([this] { return controller(); }, std::move(commands), parent);
}

void AIvsAIUnifiedScreen::refreshSidePanel() {
    // Refreshes also come while no match is shown, when there may be no panel yet.
    if (AIControlPanel* panel = controlPanel()) panel->refresh();
}

}  // namespace veyra
