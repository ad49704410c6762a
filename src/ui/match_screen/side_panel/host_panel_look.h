#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "model/board/board_enums.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/text/fitted_text.h"

namespace veyra {

class UnifiedGameController;

// The commands a host hands its side panel. Any may be empty.
struct HostPanelCommands {
    std::function<void()> endTurn;
    std::function<void()> drawCard;
    std::function<void()> addFlow;
    std::function<void()> confirmTribute;
    std::function<void()> cancelTribute;
    // "New Game" of the debug panel, "Restart" of the scenario panel.
    std::function<void()> newGame;
    std::function<void()> back;
};

// Where the side panel reads its match: the host's controller while it runs,
// else null.
using ControllerSource = std::function<UnifiedGameController*()>;

namespace hostpanel {

inline constexpr const char* kTurnPrefix = "Turn ";
inline constexpr const char* kCyclePrefix = "Cycle ";
inline constexpr const char* kMoon = "🌙 MOON";
inline constexpr const char* kSun = "☀️ SUN";
inline constexpr const char* kMainPhase = "MAIN PHASE";
inline constexpr const char* kMainPhaseNarrow = "MAIN";
inline constexpr const char* kBattlePhase = "⚔️ BATTLE PHASE";
inline constexpr const char* kBattlePhaseNarrow = "BATTLE";
inline constexpr const char* kYourTurn = "YOUR TURN";
inline constexpr const char* kAIThinking = "AI THINKING...";
inline constexpr const char* kAIThinkingNarrow = "AI...";
inline constexpr const char* kEndTurn = "END TURN";
inline constexpr const char* kEndTurnNarrow = "END";
inline constexpr const char* kSelectAction = "Select action from popup";
inline constexpr const char* kNewGame = "New Game";
inline constexpr const char* kNewGameNarrow = "New";
inline constexpr const char* kBackToMenu = "Back to Menu";
inline constexpr const char* kBackNarrow = "Back";
inline constexpr const char* kRestart = "Restart";
inline constexpr const char* kBackToScenarios = "Back to Scenarios";
inline constexpr const char* kTributeSummon = "TRIBUTE SUMMON";
inline constexpr const char* kUnitsSelected = "units selected";
inline constexpr const char* kTributeHint = "Click units on the board to select them for sacrifice";
inline constexpr const char* kSelectedForSacrifice = "Selected for Sacrifice:";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kSummon = "Summon";

inline constexpr std::uint32_t kIndigo = palette::indigo;
inline constexpr std::uint32_t kPanelGround = palette::panelGround;
inline constexpr std::uint32_t kDivider = palette::atPercent(palette::white, 20);
inline constexpr std::uint32_t kBattleUnitBlue = palette::blueDeep;
inline constexpr std::uint32_t kReadyBox = palette::greenDeep;
inline constexpr std::uint32_t kReadyDigits = palette::lightGreen;
inline constexpr std::uint32_t kWaitingBox = palette::greyDark;
inline constexpr std::uint32_t kTributeRed = palette::redDeep;

}  // namespace hostpanel

// The debug panels' sizes for the space they are given (width W, height H):
// h = clamp(W / 200, 0.5, 1) and v = clamp(H / 600, 0.5, 1) scale every size
// within its bounds; narrow below 150 wide, short below 400 high, and no
// debug section below 300 high.
struct DebugPanelScale {
    double h = 1;
    double v = 1;
    bool narrow = false;
    bool isShort = false;
    bool showDebugSection = true;
    int inset = 12;
    double turnText = 18;
    double cycleText = 14;
    double phaseText = 10;
    double turnBadgeText = 12;
    int gap = 8;
    int endTurnHeight = 48;
    double endTurnLabel = 16;
    int endTurnIcon = 24;
    int debugSectionHeight = 160;
    int newGameHeight = 30;
    int backHeight = 22;
    double counterText = 36;
};
DebugPanelScale debugPanelScale(double width, double height);

// The tribute panel's button row, sized by the panel's width.
struct TributeButtonRow {
    int height = 40;
    double label = 11;
    int icon = 16;
};
TributeButtonRow tributeButtonRow(double width);

// What the action panels read of the match, decided once per refresh.
struct PanelMatchView {
    std::int64_t turnNumber = 1;
    GamePhase phase = GamePhase::mulligan;
    bool myTurn = false;
    // The user has the next move: on their turn, and also while the hand is
    // kept or redrawn and the pieces are placed, whichever side is current.
    bool usersMove = false;
    bool mainPhase = false;
    bool battlePhase = false;
    bool moonCycle = false;
    // The acting unit's card name when it is the human's.
    std::optional<QString> myBattleUnitName;
};
PanelMatchView panelMatchView(UnifiedGameController& controller);

// A text on a coloured box.
struct BadgeLook {
    QString text;
    std::uint32_t fill = 0;
    std::uint32_t textColor = 0;
};
BadgeLook cycleBadgeLook(bool moonCycle);
BadgeLook phaseBadgeLook(GamePhase phase, bool narrow);
BadgeLook turnBadgeLook(bool usersMove, bool narrow);

// A badge: a FittedText on a rounded box in its fill colour.
class PanelBadge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit PanelBadge(QWidget* parent = nullptr);
    QString text() const;
    void setLook(const BadgeLook& look, double fontSize, int height);
    const BadgeLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BadgeLook look_;
    FittedText* label_;
};

// A thin horizontal line across the panel.
QWidget* panelDivider(int thickness, QWidget* parent);

}  // namespace veyra
