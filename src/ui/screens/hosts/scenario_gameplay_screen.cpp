/*
 * Runs one scenario as a match page. The constructor builds the fixed pages once, registers them
 * with the base class and starts the match. The overrides then supply what differs from other
 * hosts: the plan to start from, the log line, the result page and the side panel. Restarting,
 * from the result page or the panel, goes through the same restart() as the first start, so the
 * widgets are reused and refreshGameOver() must rewrite everything that depends on the result.
 */
#include "ui/screens/hosts/scenario_gameplay_screen.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "async/detach.h"
#include "base/log.h"
#include "controller/game_mode_config.h"
#include "controller/unified_game_controller.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {

namespace {

// Neutral bar for the loading and match pages; the error page uses red, and the result page takes
// the colour of the outcome.
constexpr std::uint32_t kTitleBarFill = palette::darkGrey;

// The stack is the parent and so owns the page. Pages enter it in call order: loading, error, game
// over, match.
QWidget* scenarioPage(const char* name, QStackedWidget* stack) {
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    stack->addWidget(page);
    return page;
}

}  // namespace

// The order matters: scenario_ is set before buildPages(), whose title bars read it through
// title(), and the pages are registered before restart() begins a start that may need to show one
// of them.
ScenarioGameplayScreen::ScenarioGameplayScreen(ScenarioPtr scenario, const ScreenServices& services, QWidget* parent)
    : MatchHostScreen(services, "scenarioGameplayScreen", {kComponent, kFailedToStart}, parent),
      scenario_(std::move(scenario)) {
    buildPages();
    restart();
}

// A null scenario still gives a usable title, the bare prefix. One named "Ambush" gives "Scenario:
// Ambush".
QString ScenarioGameplayScreen::title() const {
    return QString::fromUtf8(kTitlePrefix) + QString::fromStdString(scenario_ ? scenario_->name : std::string());
}

// Collects the widgets the base class works with in a local Pages record and keeps as members only
// those refreshGameOver() changes. Each widget has a Qt parent, so none of these pointers owns
// anything.
void ScenarioGameplayScreen::buildPages() {
    QStackedWidget* stack = pageStack();
    Pages pages;
    pages.loadingText = QString::fromUtf8(kLoading);

    QWidget* loadingPage = pages.loading = scenarioPage("loadingPage", stack);
    auto* loading = new QVBoxLayout(loadingPage);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->setSpacing(16);
    loading->addWidget(hostpage::titleBar(title(), kTitleBarFill, loadingPage));
    // This stretch and the one after the status text share the spare height equally, which centres
    // the ring and its text below the title bar.
    loading->addStretch(1);
    loading->addWidget(new ProgressRing(loadingPage), 0, Qt::AlignHCenter);
    // Created empty; the words to show travel separately in pages.loadingText.
    pages.loadingStatus =
        hostpage::label({}, 14, fontWeight::regular, palette::lightGreyText, loadingPage, "statusText");
    loading->addWidget(pages.loadingStatus);
    loading->addStretch(1);

    QWidget* errorPage = pages.error = scenarioPage("errorPage", stack);
    auto* error = new QVBoxLayout(errorPage);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(16);
    error->addWidget(hostpage::titleBar(title(), palette::red, errorPage));
    error->addStretch(1);
    error->addWidget(new IconBox(IconId::error, palette::red, 64, errorPage), 0, Qt::AlignHCenter);
    PlainLabel* errorText = pages.errorText =
        hostpage::label({}, 16, fontWeight::regular, palette::red, errorPage, "errorText");
    // The message is set later and can be of any length, so it wraps, and the side margins keep it
    // off the page's edges.
    errorText->setWordWrap(true);
    errorText->setContentsMargins(32, 0, 32, 0);
    error->addWidget(errorText);
    auto* errorButtons = new QHBoxLayout;
    errorButtons->setSpacing(16);
    errorButtons->addStretch(1);
    // This button is only handed over in pages.retry and gets no connection here, unlike its
    // namesake on the result page, which is connected below.
    pages.retry = hostpage::button(QString::fromUtf8(kRetry), IconId::refresh, palette::blue, "retryButton", errorPage);
    errorButtons->addWidget(pages.retry);
    auto* errorBack = hostpage::backButton(QString::fromUtf8(kBack), errorPage);
    errorButtons->addWidget(errorBack);
    errorButtons->addStretch(1);
    error->addLayout(errorButtons);
    error->addStretch(1);

    QWidget* gameOverPage = pages.gameOver = scenarioPage("gameOverPage", stack);
    auto* over = new QVBoxLayout(gameOverPage);
    over->setContentsMargins(0, 0, 0, 0);
    over->setSpacing(20);
    // Green here is just a starting colour; refreshGameOver() sets the real one once the outcome
    // is known.
    gameOverTitleBar_ = hostpage::titleBar(title(), palette::green, gameOverPage);
    over->addWidget(gameOverTitleBar_);
    over->addStretch(1);
    resultPanel_ = new PaintedBox(palette::atPercent(palette::green, 25), palette::green, 2, 16, gameOverPage);
    resultPanel_->setObjectName("resultPanel");
    resultPanel_->setFixedSize(360, 200);
    auto* result = new QVBoxLayout(resultPanel_);
    result->setSpacing(8);
    result->addStretch(1);
    resultMark_ = hostpage::label({}, 64, fontWeight::regular, palette::white, resultPanel_, "resultEmoji");
    result->addWidget(resultMark_);
    resultText_ = hostpage::label({}, 28, fontWeight::bold, palette::white, resultPanel_, "resultText");
    result->addWidget(resultText_);
    result->addStretch(1);
    over->addWidget(resultPanel_, 0, Qt::AlignHCenter);
    turnsText_ = hostpage::label({}, 16, fontWeight::regular, palette::lightGreyText, gameOverPage, "turnsText");
    over->addWidget(turnsText_);
    auto* overButtons = new QHBoxLayout;
    overButtons->setSpacing(16);
    overButtons->addStretch(1);
    auto* again =
        hostpage::button(QString::fromUtf8(kRetry), IconId::refresh, palette::blue, "retryButton", gameOverPage);
    overButtons->addWidget(again);
    auto* overBack = hostpage::backButton(QString::fromUtf8(kBackToScenarios), gameOverPage);
    overButtons->addWidget(overBack);
    overButtons->addStretch(1);
    over->addLayout(overButtons);
    over->addStretch(1);
    // With `this` as context the connection ends with the screen, so a late click cannot reach a
    // destroyed one.
    connect(again, &QAbstractButton::clicked, this, [this] { restartScenario(); });

    // The match keeps the title over the body: the scenario's name stays in view.
    QWidget* matchPage = pages.match = scenarioPage("matchPage", stack);
    auto* match = new QVBoxLayout(matchPage);
    match->setContentsMargins(0, 0, 0, 0);
    match->setSpacing(0);
    match->addWidget(hostpage::titleBar(title(), kTitleBarFill, matchPage));

    // Both back buttons go in one list. setPages() comes last, when every field filled above has
    // its widget.
    pages.back = {errorBack, overBack};
    setPages(pages);
}

// The unchecked cast holds as long as the side panel widget is the one buildSidePanel() returns,
// so the two must change together. A null widget stays null.
HostSidePanel* ScenarioGameplayScreen::sidePanel() const { return static_cast<HostSidePanel*>(sidePanelWidget()); }

// ---- the start sequence ----

void ScenarioGameplayScreen::restartScenario() { restart(); }

QCoro::Task<MatchHostScreen::StartPlan> ScenarioGameplayScreen::startPlan(LifetimeToken) {
    // The cards load once the controller exists, so a failed load leaves
    // one that never initialised: the start error then decides the page.
    co_return StartPlan{GameModeConfig::scenario(scenario_), [this] { return host().loadCatalogue(); }};
}

// kStarted is a plain char pointer, so the right operand has to be a std::string for + to join
// them.
void ScenarioGameplayScreen::started(UnifiedGameController&) {
    Log::forward(LogLevel::info, kStarted + (scenario_ ? scenario_->name : std::string()));
}

// ---- pages ----

void ScenarioGameplayScreen::refreshOwnPage(HostPage page) {
    if (page == HostPage::gameOver) refreshGameOver();
}

// Rewrites every part that depends on the result, since the same widgets serve each run: after a
// failed run and a completed retry, red turns to green and the mark and text follow. Without a
// controller there is no result to read and the page keeps what it had.
void ScenarioGameplayScreen::refreshGameOver() {
    UnifiedGameController* c = controller();
    if (!c) return;
    // Player 1 is always the person at the machine here.
    const bool completed = humanWon(*c);
    const std::uint32_t tone = completed ? palette::green : palette::red;
    // The second colour, 0, is fully transparent, so the bar shows its fill alone.
    gameOverTitleBar_->setColors(tone, 0);
    resultPanel_->setColors(palette::atPercent(tone, 25), tone);
    resultMark_->setText(QString::fromUtf8(completed ? kCompletedMark : kFailedMark));
    resultText_->setText(QString::fromUtf8(completed ? kCompleted : kFailed));
    turnsText_->setText(QString::fromUtf8(kTurnsPrefix) + QString::number(c->course().turnsPlayed));
}

// The panel gets a function that asks for the controller, not a pointer, because a restart can put
// another controller in its place while the panel still holds its commands.
QWidget* ScenarioGameplayScreen::buildSidePanel(QWidget* parent) {
    return new HostSidePanel(HostSidePanel::Kind::scenario, [this] { return controller(); }, panelCommands(), parent,
                             QString::fromStdString(scenario_ ? scenario_->name : ""));
}

// A refresh may come while there is no panel; it then does nothing.
void ScenarioGameplayScreen::refreshSidePanel() {
    if (HostSidePanel* panel = sidePanel()) panel->refresh();
}

// The match actions are given as member functions that the host applies to a controller, so no
// command here stores a controller pointer that a restart could leave dangling.
HostPanelCommands ScenarioGameplayScreen::panelCommands() {
    HostPanelCommands commands;
    commands.endTurn = host().onController(&UnifiedGameController::endTurn);
    commands.confirmTribute = host().onController(&UnifiedGameController::confirmTributeSelection);
    commands.cancelTribute = host().onController(&UnifiedGameController::cancelTributeSelection);
    // These leave the match page that asked for them: after the click.
    commands.newGame = [this] { host().queue([this] { restartScenario(); }); };
    commands.back = [this] { host().queue([this] { host().goBack(); }); };
    return commands;
}

}  // namespace veyra
