/*
 * Lays out a fixed-size column once and afterwards changes only three things in it: the turn text,
 * the cycle badge and whether END TURN is visible. refresh() takes these from the controller
 * source, while clicks go out through the command callbacks. Nothing here reacts to a resize or a
 * click by refreshing, so the owner must call refresh() when the match moves on.
 */
#include "ui/screens/hosts/panels/scenario_action_panel.h"

#include <QPainter>
#include <QVBoxLayout>

#include "controller/unified_game_controller.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

ScenarioActionPanel::ScenarioActionPanel(const QString& scenarioName, ControllerSource controller,
                                         HostPanelCommands commands, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), commands_(std::move(commands)) {
    setObjectName("scenarioActionPanel");
    // It fills all of itself with the panel's ground: nothing beneath it
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(8);
    // The body decides the panel's size; the panel fits itself into it.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    name_ = new PanelBadge(this);
    name_->setObjectName("scenarioNameBadge");
    // The scenario name is set here once; refresh() does not touch it, so another scenario needs
    // another panel.
    name_->setLook({scenarioName, palette::teal, palette::white}, kNameText, 28);
    column->addWidget(name_);
    turnLine_ = new PlainLabel({}, this);
    turnLine_->setObjectName("turnLine");
    turnLine_->setAlignment(Qt::AlignCenter);
    turnLine_->setFont(kitFont(KitFamily::sans, kTurnText, fontWeight::bold));
    turnLine_->setTextColor(palette::white);
    column->addWidget(turnLine_);
    cycleBadge_ = new PanelBadge(this);
    cycleBadge_->setObjectName("cycleBadge");
    column->addWidget(cycleBadge_);
    column->addWidget(panelDivider(1, this));

    ButtonLook endLook;
    endLook.fill = palette::green;
    endLook.fontWeight = fontWeight::bold;
    endLook.fontPixelSize = 16;
    endLook.icon = IconId::skip;
    endLook.iconSize = 24;
    endLook.padding = QMargins(4, 2, 4, 2);
    endTurn_ = new PaintedButton(QString::fromUtf8(hostpanel::kEndTurn), endLook, this);
    endTurn_->setObjectName("endTurnButton");
    endTurn_->setFixedHeight(kEndTurnHeight);
    // The button starts hidden because refresh() returns early without a controller, and would
    // then leave it showing with no match to act on.
    endTurn_->hide();
    connect(endTurn_, &QAbstractButton::clicked, this, [this] {
        if (commands_.endTurn) commands_.endTurn();
    });
    column->addWidget(endTurn_);
    // The stretch takes all spare height, which holds the two buttons below at the foot whether or
    // not END TURN is visible.
    column->addStretch(1);

    ButtonLook restartLook;
    restartLook.fill = palette::teal;
    restartLook.icon = IconId::refresh;
    restartLook.padding = QMargins(4, 6, 4, 6);
    // This button and the back button stay local: the layout's widget owns them and nothing
    // changes them later.
    auto* restart = new PaintedButton(QString::fromUtf8(hostpanel::kRestart), restartLook, this);
    restart->setObjectName("restartButton");
    connect(restart, &QAbstractButton::clicked, this, [this] {
        // Restart has no command of its own; it uses newGame, and the host decides what that
        // starts.
        if (commands_.newGame) commands_.newGame();
    });
    column->addWidget(restart);

    ButtonLook backLook;
    backLook.fill = palette::transparent;
    backLook.textColor = palette::grey;
    backLook.fontPixelSize = 12;
    backLook.padding = QMargins(4, 2, 4, 2);
    auto* back = new PaintedButton(QString::fromUtf8(hostpanel::kBackToScenarios), backLook, this);
    back->setObjectName("backButton");
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (commands_.back) commands_.back();
    });
    column->addWidget(back);
    refresh();
}

void ScenarioActionPanel::refresh() {
    UnifiedGameController* c = controller_ ? controller_() : nullptr;
    if (!c) return;
    const PanelMatchView view = panelMatchView(*c);
    turnLine_->setText(QString::fromUtf8(hostpanel::kTurnPrefix) + QString::number(view.turnNumber));
    cycleBadge_->setLook(cycleBadgeLook(view.moonCycle), kBadgeText, 28);
    // Visibility follows what the match is waiting for, not the turn and phase in the view, so the
    // button goes away as soon as a refresh finds another wait or none.
    endTurn_->setVisible(c->humanWait() == HumanWait::mainPhase);
}

// The whole rectangle is filled because the opaque-paint attribute tells Qt not to clear anything
// beneath.
void ScenarioActionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(hostpanel::kPanelGround));
}

}  // namespace veyra
