/*
 * Drives a match on virtual time and hosts its screen body for click-through stories. Constructing
 * a TestMatch wires settings and controller to one manual pacer, then pumps events so
 * initialisation can finish. playUntil and advance alternate a pacer step of at most 16 ms with a
 * burst of event processing, so queued work catches up before time moves again. TestMatchHost
 * takes an initialised controller, gives the body a side panel whose widgets call back into it,
 * and refreshes that panel when the body reports a rebuild.
 */
#include "screen_fixture/test_match_host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QResizeEvent>
#include <sstream>
#include <stdexcept>

#include "headless_match/headless_match.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/side_panel/debug_section.h"
#include "ui/match_screen/side_panel/inline_action_log.h"
#include "ui/match_screen/side_panel/spectator_vision_toggle.h"

namespace veyra {
namespace {

constexpr int kSidePanelWidth = 260;
constexpr int kEventRounds = 30;

// One pass can queue work for the next, so a chain of resumptions needs several. What is still
// queued after the 30th pass waits for a later call.
void runEvents() {
    for (int i = 0; i < kEventRounds; ++i) QApplication::processEvents();
}

AIPersonalityPtr fixedPersonality() {
    AIPersonalityPtr personality = headless::MatchAssets::shared().personalities->getPersonality(TestMatch::kPersonality);
    if (!personality) throw std::runtime_error(std::string("TestMatch: no personality ") + TestMatch::kPersonality);
    return personality;
}

}  // namespace

GameModeConfig TestMatch::debugMatch(bool humanIsPlayer1) {
    return GameModeConfig::debugGameplay(fixedPersonality(), humanIsPlayer1);
}

GameModeConfig TestMatch::aiVsAiMatch() { return GameModeConfig::aiVsAi(fixedPersonality(), fixedPersonality(), 1.0); }

TestMatch::TestMatch(GameModeConfig config, std::uint64_t seed) : console(true) {
    headless::MatchAssets& assets = headless::MatchAssets::shared();
    pacer.bindClock(&clock);
    const QString path = settingsDir.filePath("preferences.ini");
    // The opener keeps its own copy of the path, because it may run after this constructor's local
    // is gone.
    settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
    settings.setPacer(pacer);

    ControllerServices controllerServices;
    controllerServices.seed = seed;
    controllerServices.pacer = &pacer;
    controllerServices.ids = &ids;
    controllerServices.clock = &clock;
    controllerServices.personalities = assets.personalities.get();
    controller = std::make_unique<UnifiedGameController>(std::move(config), controllerServices);
    // Nothing awaits this task; it is kept in tasks_ while runEvents gives it 30 passes. The
    // checks below then turn a reported error or a still absent game state into an exception.
    tasks_.push_back(controller->initialize(assets.catalogue));
    runEvents();
    if (controller->errorMessage()) throw std::runtime_error("TestMatch: " + *controller->errorMessage());
    if (!controller->gameManagerForTesting().gameState()) throw std::runtime_error("TestMatch: the match did not initialise");
}

TestMatch::~TestMatch() {
    // Disposal comes while the controller still exists, so work that resumes in the next passes
    // can still reach it. The second run handles what destroying it queued.
    if (controller) controller->dispose();
    runEvents();
    controller.reset();
    runEvents();
    pacer.bindClock(nullptr);
}

GameState& TestMatch::game() { return *controller->gameManagerForTesting().gameState(); }

PlayerState& TestMatch::human() { return game().playerState(selection().humanPlayer); }

TestMatch::Outcome TestMatch::playUntil(const std::function<bool()>& condition, std::chrono::milliseconds budget,
                                        std::string_view story) {
    runEvents();
    std::chrono::milliseconds waited{0};
    while (!condition()) {
        // The condition is tested before the budget, so one met by the last frame still counts.
        // Time moves in whole frames: a 40 ms budget gives up at 48 ms, and a zero budget tests
        // once without moving time.
        if (waited >= budget) {
            std::ostringstream report;
            report << "story \"" << story << "\": not reached after " << waited.count()
                   << " ms of match time; the console ends with:\n"
                   << lastConsoleLines();
            return {false, report.str()};
        }
        pacer.advance(kFrame);
        waited += kFrame;
        runEvents();
    }
    return {true, {}};
}

void TestMatch::advance(std::chrono::milliseconds span) {
    runEvents();
    while (span > std::chrono::milliseconds::zero()) {
        // The last step is cut short to keep the total exact: 40 ms goes as 16, 16 and 8.
        const auto step = std::min(span, kFrame);
        pacer.advance(step);
        span -= step;
        runEvents();
    }
}

std::string TestMatch::lastConsoleLines(std::size_t count) const {
    const auto& lines = console.lines();
    std::string text;
    // Comparing first keeps the unsigned subtraction from wrapping when few lines exist; 20 lines
    // with count 15 start at index 5.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

TestMatchHost::TestMatchHost(UnifiedGameController& controller, UISettings& settings, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("testMatchHost"));
    body_ = new UnifiedGameScreenBody(
        controller, [this](QWidget* panelParent) { return buildSidePanel(panelParent); }, &settings, this);
    connect(body_, &UnifiedGameScreenBody::rebuilt, this, [this] { refreshSidePanel(); });
}

TestMatchHost::~TestMatchHost() = default;

QWidget* TestMatchHost::buildSidePanel(QWidget* parent) {
    const MatchSelection& state = controller_.selection();
    // The callbacks below hold this guarded pointer, which turns null when the controller is
    // destroyed, so a late click does nothing.
    const QPointer<UnifiedGameController> guarded(&controller_);
    sidePanel_ = new QWidget(parent);
    sidePanel_->setObjectName(QStringLiteral("testMatchSidePanel"));
    auto* column = new QVBoxLayout(sidePanel_);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);

    visionToggle_ = new SpectatorVisionToggle(
        state,
        [guarded](SpectatorVisionMode mode) {
            if (guarded) guarded->setSpectatorVision(mode);
        },
        sidePanel_);
    column->addWidget(visionToggle_);

    ButtonLook endTurnLook;
    endTurnLook.fill = palette::blueDark;
    endTurn_ = new PaintedButton(kEndTurnText, endTurnLook, sidePanel_);
    endTurn_->setObjectName(QStringLiteral("endTurnButton"));
    connect(endTurn_, &QAbstractButton::clicked, this, [guarded] {
        if (guarded) guarded->endTurn();
    });
    column->addWidget(endTurn_);

    debugSection_ = new DebugSectionWidget(
        state,
        [guarded] {
            if (guarded) guarded->debugDrawCard();
        },
        [guarded] {
            if (guarded) guarded->debugAddFlow();
        },
        nullptr, sidePanel_);
    column->addWidget(debugSection_);

    actionLog_ = new InlineActionLogWidget(
        state.actionLog, state,
        [guarded](CardPtr card, std::optional<std::string> owner) {
            if (guarded) guarded->viewCard(std::move(card), std::move(owner));
        },
        controller_.clock(), controller_.pacer(), sidePanel_);
    column->addWidget(actionLog_, 1);
    return sidePanel_;
}

void TestMatchHost::refreshSidePanel() {
    // Before a panel is built there are no widgets to refresh.
    if (!sidePanel_ || controller_.isDisposed()) return;
    visionToggle_->refresh();
    debugSection_->refresh();
}

void TestMatchHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The host sets no layout, so the body is fitted to it by hand.
    body_->setGeometry(rect());
}

}  // namespace veyra
