/*
 * Builds one column of labels, badges and buttons in the constructor, then keeps it current in two
 * passes. applyScale() turns the panel's width and height into margins, fonts, heights and short
 * or long button wording; refresh() asks the controller source for the match and sets the turn
 * text, badges and visibility. A resize runs both, with applyScale() first, because refresh()
 * reads the sizes it leaves in scale_. Clicks leave through the command callbacks, and the panel
 * does not refresh itself after one, so the host has to call refresh() when the match changes.
 */
#include "ui/screens/hosts/panels/debug_action_panel.h"

#include <QPainter>
#include <QVBoxLayout>

#include "controller/unified_game_controller.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/side_panel/debug_section.h"
#include "ui/match_screen/side_panel/inline_action_log.h"

namespace veyra {

namespace {

// The parent owns the label, so callers keep only a plain pointer. It starts with no text; the
// caller, applyScale() or refresh() supplies it.
PlainLabel* panelLabel(const char* name, QWidget* parent) {
    auto* label = new PlainLabel({}, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Every child except the log, its placeholder and the debug section is made unconditionally, and
// applyScale() and refresh() use those without a null check. A new child that they touch must
// therefore be created before the two calls at the end.
DebugActionPanel::DebugActionPanel(ControllerSource controller, HostPanelCommands commands, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), commands_(std::move(commands)) {
    setObjectName("debugActionPanel");
    // It fills all of itself with the panel's ground: nothing beneath it
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    column_ = new QVBoxLayout(this);
    column_->setSpacing(8);
    // The body decides the panel's size; the panel fits itself into it.
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    turnLine_ = panelLabel("turnLine", this);
    turnLine_->setTextColor(palette::white);
    column_->addWidget(turnLine_);
    cycleLine_ = panelLabel("cycleLine", this);
    cycleLine_->setTextColor(palette::grey);
    column_->addWidget(cycleLine_);
    cycleBadge_ = new PanelBadge(this);
    cycleBadge_->setObjectName("cycleBadge");
    column_->addWidget(cycleBadge_);
    phaseBadge_ = new PanelBadge(this);
    phaseBadge_->setObjectName("phaseBadge");
    column_->addWidget(phaseBadge_);
    turnBadge_ = new PanelBadge(this);
    turnBadge_->setObjectName("turnBadge");
    column_->addWidget(turnBadge_);
    topDivider_ = panelDivider(1, this);
    column_->addWidget(topDivider_);

    ButtonLook endLook;
    endLook.fill = palette::green;
    endLook.fontWeight = fontWeight::bold;
    endLook.icon = IconId::skip;
    endLook.padding = QMargins(4, 2, 4, 2);
    endTurn_ = new PaintedButton({}, endLook, this);
    endTurn_->setObjectName("endTurnButton");
    // The command is tested at the click because a host may leave it empty, and calling an empty
    // std::function throws. The other two buttons follow the same rule.
    connect(endTurn_, &QAbstractButton::clicked, this, [this] {
        if (commands_.endTurn) commands_.endTurn();
    });
    column_->addWidget(endTurn_);

    battleUnitBox_ = new PaintedBox(hostpanel::kBattleUnitBlue, palette::atPercent(palette::blue, 60), 1, 6, this);
    battleUnitBox_->setObjectName("battleUnitBox");
    auto* unitColumn = new QVBoxLayout(battleUnitBox_);
    unitColumn->setContentsMargins(6, 4, 6, 4);
    unitColumn->setSpacing(2);
    battleUnitName_ = new FittedText(FittedText::Fit::elide, 1, battleUnitBox_);
    // The ignored width policy keeps a long unit name from asking the column for more room; the
    // text is elided to the width it gets.
    battleUnitName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    battleUnitName_->setObjectName("battleUnitName");
    unitColumn->addWidget(battleUnitName_);
    battleUnitHint_ = panelLabel("battleUnitHint", battleUnitBox_);
    battleUnitHint_->setText(QString::fromUtf8(hostpanel::kSelectAction));
    battleUnitHint_->setWordWrap(true);
    battleUnitHint_->setTextColor(palette::dimmedWhite);
    unitColumn->addWidget(battleUnitHint_);
    column_->addWidget(battleUnitBox_);

    // The choice is made once. With no controller at this moment the panel has neither log nor
    // debug section for its whole life, since refresh() updates them but never creates them.
    if (UnifiedGameController* c = controller_ ? controller_() : nullptr) {
        log_ = new InlineActionLogWidget(
            c->selection().actionLog, c->selection(),
            [get = controller_](CardPtr card, std::optional<std::string> owner) {
                // The callback holds a copy of the source and asks for the controller at each
                // call, so it keeps no pointer to a match that may have ended, and does nothing
                // when there is none.
                if (UnifiedGameController* match = get ? get() : nullptr)
                    match->viewCard(std::move(card), std::move(owner));
            },
            c->clock(), c->pacer(), this);
        // This is the only kind of item given a stretch factor, so the log takes the height the
        // other items leave over.
        column_->addWidget(log_, 1);
        column_->addWidget(panelDivider(1, this));
        debugSection_ = new DebugSectionWidget(c->selection(), nullptr, nullptr, nullptr, this);
        column_->addWidget(debugSection_);
    } else {
        // An empty widget with the same stretch stands in for the log and keeps the buttons below
        // at the foot of the column.
        logSpace_ = new QWidget(this);
        column_->addWidget(logSpace_, 1);
    }

    ButtonLook newLook;
    newLook.fill = palette::greyDark;
    newLook.icon = IconId::refresh;
    newLook.padding = QMargins(4, 2, 4, 2);
    newGame_ = new PaintedButton({}, newLook, this);
    newGame_->setObjectName("newGameButton");
    connect(newGame_, &QAbstractButton::clicked, this, [this] {
        if (commands_.newGame) commands_.newGame();
    });
    column_->addWidget(newGame_);

    ButtonLook backLook;
    backLook.fill = palette::transparent;
    backLook.textColor = palette::grey;
    backLook.padding = QMargins(4, 0, 4, 0);
    back_ = new PaintedButton({}, backLook, this);
    back_->setObjectName("backButton");
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (commands_.back) commands_.back();
    });
    column_->addWidget(back_);

    applyScale();
    refresh();
}

void DebugActionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyScale();
    refresh();
}

// Applies all that depends on size alone and needs no controller, so it also works on a panel
// without a match.
void DebugActionPanel::applyScale() {
    scale_ = debugPanelScale(width(), height());
    const DebugPanelScale& s = scale_;
    column_->setContentsMargins(s.inset, s.inset, s.inset, s.inset);
    column_->setSpacing(s.gap);
    turnLine_->setFont(kitFont(KitFamily::sans, s.turnText, fontWeight::bold));
    cycleLine_->setFont(kitFont(KitFamily::sans, s.cycleText));

    // The current look is copied, changed and set back, so the fill, icon and padding chosen in
    // the constructor survive each resize.
    ButtonLook endLook = endTurn_->look();
    endLook.fontPixelSize = s.endTurnLabel;
    endLook.iconSize = s.endTurnIcon;
    endLook.iconGap = s.narrow ? 4 : 8;
    endTurn_->setLook(endLook);
    endTurn_->setFixedHeight(s.endTurnHeight);
    endTurn_->setText(QString::fromUtf8(s.narrow ? hostpanel::kEndTurnNarrow : hostpanel::kEndTurn));

    battleUnitName_->setLook(kitFont(KitFamily::sans, s.cycleText, fontWeight::bold), palette::white);
    battleUnitHint_->setFont(kitFont(KitFamily::sans, std::max(8.0, s.phaseText)));

    if (debugSection_) debugSection_->setFixedHeight(s.debugSectionHeight);

    ButtonLook newLook = newGame_->look();
    // The lower bounds keep the button readable in a small panel: a badge text of 10 gives a label
    // of 10 and an icon of 14, while 7 gives 9 and 12.
    newLook.fontPixelSize = std::max(9.0, s.turnBadgeText);
    newLook.iconSize = std::max(12.0, s.turnBadgeText + 4);
    newGame_->setLook(newLook);
    newGame_->setFixedHeight(s.newGameHeight);
    newGame_->setText(QString::fromUtf8(s.narrow ? hostpanel::kNewGameNarrow : hostpanel::kNewGame));

    ButtonLook backLook = back_->look();
    backLook.fontPixelSize = std::max(9.0, s.turnBadgeText);
    back_->setLook(backLook);
    back_->setFixedHeight(s.backHeight);
    back_->setText(QString::fromUtf8(s.narrow ? hostpanel::kBackNarrow : hostpanel::kBackToMenu));
}

// Without a controller it returns early and leaves the last shown values in place. Otherwise all
// match values come from one view taken at the start, so the parts agree with each other.
void DebugActionPanel::refresh() {
    UnifiedGameController* c = controller_ ? controller_() : nullptr;
    if (!c) return;
    const PanelMatchView view = panelMatchView(*c);
    const DebugPanelScale& s = scale_;
    // The height follows the text but stops at 16, and the fraction is cut off: text of 12 gives
    // 22.8 and so 22, text of 8 gives 15.2 and so 16.
    const int badgeHeight = static_cast<int>(std::max(16.0, s.cycleText * 1.9));

    turnLine_->setText(QString::fromUtf8(hostpanel::kTurnPrefix) + QString::number(view.turnNumber));
    cycleLine_->setText(QString::fromUtf8(hostpanel::kCyclePrefix) + QString::number(view.turnNumber));
    cycleLine_->setVisible(!s.isShort);
    cycleBadge_->setLook(cycleBadgeLook(view.moonCycle), s.cycleText, badgeHeight);
    phaseBadge_->setLook(phaseBadgeLook(view.phase, s.narrow), s.phaseText, static_cast<int>(s.phaseText * 2.2));
    turnBadge_->setLook(turnBadgeLook(view.usersMove, s.narrow), s.turnBadgeText,
                        static_cast<int>(s.turnBadgeText * 2.1));
    topDivider_->setVisible(!s.isShort);
    // Both conditions must hold: the button is hidden in the other phases of the human's turn as
    // well as during the opponent's turn.
    endTurn_->setVisible(view.myTurn && view.mainPhase);

    // The has_value() test also guards the dereference below; the name is only read when showUnit
    // is true.
    const bool showUnit = view.battlePhase && view.myBattleUnitName.has_value();
    battleUnitBox_->setVisible(showUnit);
    if (showUnit) battleUnitName_->setText(*view.myBattleUnitName);
    battleUnitHint_->setVisible(!s.isShort);

    // The log is handed the selection state again on each pass, so it follows the controller the
    // source returns now, not the one seen at construction.
    if (log_) log_->setSources(c->selection().actionLog, c->selection());
    if (debugSection_) {
        debugSection_->setVisible(s.showDebugSection);
        debugSection_->setState(c->selection());
        // The draw and flow aids act on the human's own turn, in every build
        // that shows the section.
        const bool aids = view.myTurn;
        debugSection_->setCallbacks(aids ? commands_.drawCard : nullptr, aids ? commands_.addFlow : nullptr);
        debugSection_->refresh();
    }
}

// The opaque-paint attribute promises Qt that each pixel gets drawn here, so the fill must cover
// the whole rectangle or old pixels could remain.
void DebugActionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(hostpanel::kPanelGround));
}

}  // namespace veyra
