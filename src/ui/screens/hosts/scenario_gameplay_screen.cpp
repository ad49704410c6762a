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
#include "ui/screens/hosts/host_side_panel.h"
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

constexpr std::uint32_t kTitleBarFill = palette::darkGrey;

QWidget* scenarioPage(const char* name, QStackedWidget* stack) {
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    stack->addWidget(page);
    return page;
}

}  // namespace

ScenarioGameplayScreen::ScenarioGameplayScreen(ScenarioPtr scenario, const ScreenServices& services, QWidget* parent)
    : QWidget(parent), scenario_(std::move(scenario)), services_(services), host_(this) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("scenarioGameplayScreen");
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(hostpage::kPageGround));
    setPalette(colours);
    buildPages();
    initializeScenario();
}

ScenarioGameplayScreen::~ScenarioGameplayScreen() {
    disconnectFullscreenAware();
    host_.stop(matchBody_->body());
}

QString ScenarioGameplayScreen::title() const {
    return QString::fromUtf8(kTitlePrefix) + QString::fromStdString(scenario_ ? scenario_->name : std::string());
}

void ScenarioGameplayScreen::buildPages() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    pages_.stack = new QStackedWidget(this);
    column->addWidget(pages_.stack);

    QWidget* loadingPage = pages_.loading = scenarioPage("loadingPage", pages_.stack);
    auto* loading = new QVBoxLayout(loadingPage);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->setSpacing(16);
    loading->addWidget(hostpage::titleBar(title(), kTitleBarFill, loadingPage));
    loading->addStretch(1);
    loading->addWidget(new ProgressRing(loadingPage), 0, Qt::AlignHCenter);
    statusText_ = hostpage::label({}, 14, fontWeight::regular, palette::lightGreyText, loadingPage, "statusText");
    loading->addWidget(statusText_);
    loading->addStretch(1);

    QWidget* errorPage = pages_.error = scenarioPage("errorPage", pages_.stack);
    auto* error = new QVBoxLayout(errorPage);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(16);
    error->addWidget(hostpage::titleBar(title(), palette::red, errorPage));
    error->addStretch(1);
    error->addWidget(new IconBox(IconId::error, palette::red, 64, errorPage), 0, Qt::AlignHCenter);
    errorText_ = hostpage::label({}, 16, fontWeight::regular, palette::red, errorPage, "errorText");
    errorText_->setWordWrap(true);
    errorText_->setContentsMargins(32, 0, 32, 0);
    error->addWidget(errorText_);
    auto* errorButtons = new QHBoxLayout;
    errorButtons->setSpacing(16);
    errorButtons->addStretch(1);
    auto* retry = hostpage::button(QString::fromUtf8(kRetry), IconId::refresh, palette::blue, "retryButton", errorPage);
    errorButtons->addWidget(retry);
    auto* errorBack = hostpage::backButton(QString::fromUtf8(kBack), errorPage);
    errorButtons->addWidget(errorBack);
    errorButtons->addStretch(1);
    error->addLayout(errorButtons);
    error->addStretch(1);
    connect(retry, &QAbstractButton::clicked, this, [this] { restartScenario(); });
    connect(errorBack, &QAbstractButton::clicked, this, [this] { host_.goBack(); });

    QWidget* gameOverPage = pages_.gameOver = scenarioPage("gameOverPage", pages_.stack);
    auto* over = new QVBoxLayout(gameOverPage);
    over->setContentsMargins(0, 0, 0, 0);
    over->setSpacing(20);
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
    connect(again, &QAbstractButton::clicked, this, [this] { restartScenario(); });
    connect(overBack, &QAbstractButton::clicked, this, [this] { host_.goBack(); });

    // The match keeps the title over the body: the scenario's name stays in view.
    QWidget* matchPage = pages_.match = scenarioPage("matchPage", pages_.stack);
    auto* match = new QVBoxLayout(matchPage);
    match->setContentsMargins(0, 0, 0, 0);
    match->setSpacing(0);
    match->addWidget(hostpage::titleBar(title(), kTitleBarFill, matchPage));
    matchBody_ = std::make_unique<MatchBodySlot>(
        matchPage, services_.settings, [this](QWidget* parent) { return buildActionPanel(parent); },
        [this] {
            if (sidePanel_) sidePanel_->refresh();
        });
}

QWidget* ScenarioGameplayScreen::currentPage() const { return pages_.stack->currentWidget(); }
UnifiedGameScreenBody* ScenarioGameplayScreen::body() const { return matchBody_->body(); }
HostSidePanel* ScenarioGameplayScreen::sidePanel() const { return sidePanel_; }

// ---- the start sequence ----

void ScenarioGameplayScreen::initializeScenario() {
    detach(runStart(host_.token()), kComponent, host_.token());
}

void ScenarioGameplayScreen::restartScenario() {
    host_.stop(matchBody_->body());
    matchBody_->forget();
    sidePanel_ = nullptr;
    start_.error.reset();
    refresh();
    initializeScenario();
}

QCoro::Task<> ScenarioGameplayScreen::runStart(LifetimeToken token) {
    start_.begin();
    refresh();
    // The loading page paints before the synchronous card load.
    co_await YieldToEventLoop{};
    // Nothing of the page is touched once the host has stopped this start.
    token.check();
    try {
        // The controller exists before the cards load, so a failed load
        // leaves one that never initialised: the start error then decides
        // the page.
        UnifiedGameController& made = host_.makeController(GameModeConfig::scenario(scenario_), [this] {
            if (host_.isShown()) refresh();
        });
        made.onStateChanged = [this] {
            if (host_.isShown()) refresh();
        };
        QPointer<UnifiedGameController> controller(&made);
        const std::shared_ptr<const CardCatalogue> catalogue = host_.loadCatalogue();
        co_await made.initialize(*catalogue);
        if (!token.isAlive()) {
            if (controller) controller->dispose();
            co_return;
        }
        start_.started();
        refresh();
        Log::forward(LogLevel::info, kStarted + (scenario_ ? scenario_->name : std::string()));
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        if (start_.fail(host_, std::current_exception(), kFailedToStart, token)) refresh();
    }
}

void ScenarioGameplayScreen::showError(const QString& text) { host_.showNotice(text); }

// ---- pages ----

void ScenarioGameplayScreen::refresh() {
    page_ = start_.page(host_.controller());
    switch (page_) {
        case HostPage::loading: refreshLoading(); break;
        case HostPage::error: refreshError(); break;
        case HostPage::gameOver: refreshGameOver(); break;
        case HostPage::match: refreshMatch(); break;
    }
    pages_.show(page_);
}

void ScenarioGameplayScreen::refreshLoading() {
    statusText_->setText(hostpage::statusText(host_.controller(), kLoading));
}

void ScenarioGameplayScreen::refreshError() { errorText_->setText(hostpage::errorText(start_.error, host_.controller())); }

void ScenarioGameplayScreen::refreshGameOver() {
    UnifiedGameController* c = host_.controller();
    if (!c) return;
    // Player 1 is always the person at the machine here.
    const bool completed = humanWon(*c);
    const std::uint32_t tone = completed ? palette::green : palette::red;
    gameOverTitleBar_->setColors(tone, 0);
    resultPanel_->setColors(palette::atPercent(tone, 25), tone);
    resultMark_->setText(QString::fromUtf8(completed ? kCompletedMark : kFailedMark));
    resultText_->setText(QString::fromUtf8(completed ? kCompleted : kFailed));
    turnsText_->setText(QString::fromUtf8(kTurnsPrefix) + QString::number(c->turnsPlayed));
}

void ScenarioGameplayScreen::refreshMatch() {
    if (UnifiedGameController* c = host_.controller()) matchBody_->follow(*c);
}

QWidget* ScenarioGameplayScreen::buildActionPanel(QWidget* parent) {
    auto* panel = new HostSidePanel(HostSidePanel::Kind::scenario, [this] { return host_.controller(); },
                                    panelCommands(), parent, QString::fromStdString(scenario_ ? scenario_->name : ""));
    sidePanel_ = panel;
    return panel;
}

HostPanelCommands ScenarioGameplayScreen::panelCommands() {
    HostPanelCommands commands;
    commands.endTurn = host_.onController(&UnifiedGameController::endTurn);
    commands.confirmTribute = host_.onController(&UnifiedGameController::confirmTributeSelection);
    commands.cancelTribute = host_.onController(&UnifiedGameController::cancelTributeSelection);
    // These leave the match page that asked for them: after the click.
    commands.newGame = [this] { host_.queue([this] { restartScenario(); }); };
    commands.back = [this] { host_.queue([this] { host_.goBack(); }); };
    return commands;
}

}  // namespace veyra
