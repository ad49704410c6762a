/*
 * Turns the size of a side panel and the state of its match into plain values to draw with. The
 * scale functions map width and height to clamped text sizes and heights. panelMatchView copies
 * what the panels need out of the controller into a value that holds no pointer into the game, and
 * the badge functions turn parts of such a view into a text and two colours. PanelBadge shows the
 * result: setLook stores the look, passes the text to its child label and asks for a repaint of
 * the box behind it.
 */
#include "ui/match_screen/side_panel/host_panel_look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

double scaled(double base, double factor, double lo, double hi) { return clampSafe(base * factor, lo, hi); }
// Rounds after the clamp, so whole-number bounds still hold for the result.
int scaledInt(double base, double factor, double lo, double hi) {
    return static_cast<int>(roundHalfAway(scaled(base, factor, lo, hi)));
}

}  // namespace

DebugPanelScale debugPanelScale(double width, double height) {
    DebugPanelScale s;
    // A width of 150 gives 0.75 and so a turn text of 13.5; a width of 80 gives 0.4, which is
    // raised to 0.5.
    s.h = clampOr(width / 200.0, 0.5, 1, 0.5);
    s.v = clampOr(height / 600.0, 0.5, 1, 0.5);
    s.narrow = width < 150;
    s.isShort = height < 400;
    s.showDebugSection = height >= 300;
    s.inset = scaledInt(12, s.h, 4, 12);
    s.turnText = scaled(18, s.h, 11, 18);
    s.cycleText = scaled(14, s.h, 9, 14);
    s.phaseText = scaled(10, s.h, 7, 10);
    s.turnBadgeText = scaled(12, s.h, 8, 12);
    s.gap = scaledInt(8, s.v, 2, 8);
    // The lower bound can win before v reaches its own: at v = 0.5 the product is 24, and the
    // button stays 28 high.
    s.endTurnHeight = scaledInt(48, s.v, 28, 48);
    s.endTurnLabel = scaled(16, s.h, 10, 16);
    s.endTurnIcon = scaledInt(24, s.h, 14, 24);
    s.debugSectionHeight = scaledInt(160, s.v, 60, 160);
    s.newGameHeight = scaledInt(30, s.v, 20, 30);
    s.backHeight = scaledInt(22, s.v, 16, 24);
    s.counterText = scaled(36, s.h, 18, 36);
    return s;
}

TributeButtonRow tributeButtonRow(double width) {
    TributeButtonRow row;
    // A panel 200 wide gets 50; below 160 the height stays at 40 and above 224 at 56.
    row.height = scaledInt(0.25 * width, 1, 40, 56);
    row.label = scaled(0.08 * width, 1, 11, 14);
    row.icon = scaledInt(0.1 * width, 1, 16, 20);
    return row;
}

PanelMatchView panelMatchView(UnifiedGameController& controller) {
    PanelMatchView view;
    const GameState* game = controller.view().game();
    // Without a game the defaults stand: turn 1, mulligan, and nobody to move.
    if (!game) return view;
    const Player human = controller.selection().humanPlayer;
    view.turnNumber = game->turnNumber;
    view.phase = game->phase;
    view.myTurn = game->currentPlayer == human;
    view.usersMove = view.myTurn || game->phase == GamePhase::mulligan || game->phase == GamePhase::setup;
    view.mainPhase = game->phase == GamePhase::mainPhase;
    view.battlePhase = game->phase == GamePhase::battlePhase;
    // Six turns make a round: turns 1 to 3 give 0 to 2 and are sun, turns 4 to 6 give 3 to 5 and
    // are moon, and turn 7 is sun again.
    view.moonCycle = nonNegativeMod(game->turnNumber - 1, 6) > 2;
    const UnitPtr& unit = controller.currentBattleUnit();
    if (unit && unit->owner == human) {
        // A unit without a card sets an empty name, which still differs from no unit at all.
        view.myBattleUnitName = QString::fromStdString(unit->card ? unit->card->name : std::string());
    }
    return view;
}

BadgeLook cycleBadgeLook(bool moonCycle) {
    if (moonCycle) return {QString::fromUtf8(hostpanel::kMoon), hostpanel::kIndigo, palette::white};
    return {QString::fromUtf8(hostpanel::kSun), palette::amber, 0xDD000000};
}

BadgeLook phaseBadgeLook(GamePhase phase, bool narrow) {
    using namespace hostpanel;
    BadgeLook look{{}, phase == GamePhase::battlePhase ? palette::red : palette::darkGrey, palette::white};
    if (phase == GamePhase::mainPhase) {
        look.text = QString::fromUtf8(narrow ? kMainPhaseNarrow : kMainPhase);
    } else if (phase == GamePhase::battlePhase) {
        look.text = QString::fromUtf8(narrow ? kBattlePhaseNarrow : kBattlePhase);
    } else {
        // The other phases show their enum name in capitals; the std::string copy ends the text
        // with the null that fromUtf8 looks for.
        look.text = QString::fromUtf8(std::string(valueName(phase)).c_str()).toUpper();
    }
    return look;
}

BadgeLook turnBadgeLook(bool usersMove, bool narrow) {
    using namespace hostpanel;
    if (usersMove) return {QString::fromUtf8(kYourTurn), palette::green, palette::white};
    return {QString::fromUtf8(narrow ? kAIThinkingNarrow : kAIThinking), palette::orange, palette::white};
}

// ---- small widgets ----

PanelBadge::PanelBadge(QWidget* parent) : QWidget(parent), label_(new FittedText(FittedText::Fit::shrink, 1, this)) {
    // The label's own text width is ignored, so a long text shrinks to the badge instead of
    // widening the panel.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(label_);
}

QString PanelBadge::text() const { return look_.text; }

void PanelBadge::setLook(const BadgeLook& look, double fontSize, int height) {
    look_ = look;
    label_->setText(look.text);
    label_->setLook(kitFont(KitFamily::sans, fontSize, fontWeight::bold), look.textColor);
    setFixedHeight(height);
    update();
}

// Paints just the box; the label is a child widget and so draws on top of it.
void PanelBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle style;
    style.fill = QBrush(QColor::fromRgba(look_.fill));
    style.radii = CornerRadii::all(6);
    paintBox(painter, QRectF(rect()), style);
}

QWidget* panelDivider(int thickness, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(thickness);
    // A plain child widget does not fill its background by default; with this set, Qt fills it
    // with the palette's Window colour.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(hostpanel::kDivider));
    line->setPalette(colours);
    return line;
}

}  // namespace veyra
