/*
 * Switches one area between three pages built up front: an empty one, an action panel whose class
 * depends on the kind, and a tribute panel. refresh() picks the page from the controller and its
 * selection state, and updates only the page about to be shown, so a hidden page may hold old
 * values until it is chosen.
 */
#include "ui/screens/hosts/panels/host_side_panel.h"

#include <QStackedWidget>

#include "controller/unified_game_controller.h"
#include "ui/screens/hosts/panels/debug_action_panel.h"
#include "ui/screens/hosts/panels/scenario_action_panel.h"
#include "ui/match_screen/side_panel/tribute_selection_panel.h"

namespace veyra {

HostSidePanel::HostSidePanel(Kind kind, ControllerSource controller, HostPanelCommands commands, QWidget* parent,
                             const QString& scenarioName)
    : QWidget(parent), controller_(std::move(controller)) {
    setObjectName("hostSidePanel");
    // Placed by hand: the body decides the panel's size, whatever its pages
    // would like.
    stack_ = new QStackedWidget(this);
    empty_ = new QWidget(stack_);
    stack_->addWidget(empty_);
    if (kind == Kind::debug) {
        action_ = new DebugActionPanel(controller_, commands, stack_);
    } else {
        action_ = new ScenarioActionPanel(scenarioName, controller_, commands, stack_);
    }
    stack_->addWidget(action_);
    tribute_ = new TributeSelectionPanel(
        kind == Kind::debug ? TributeSelectionPanel::Form::debug : TributeSelectionPanel::Form::scenario, controller_,
        commands, stack_);
    stack_->addWidget(tribute_);
    refresh();
}

QWidget* HostSidePanel::current() const { return stack_->currentWidget(); }

void HostSidePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stack_->setGeometry(rect());
    refresh();
}

void HostSidePanel::refresh() {
    ++refreshes_;
    UnifiedGameController* c = controller_ ? controller_() : nullptr;
    if (!c) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    // The tribute card is tested first, so it takes precedence over the action panel.
    if (c->selection().tributeCard) {
        tribute_->refresh();
        stack_->setCurrentWidget(tribute_);
        return;
    }
    // action_ is kept as a plain QWidget. Each cast yields null for the other class, so just one
    // of these two refreshes runs.
    if (auto* debug = qobject_cast<DebugActionPanel*>(action_)) debug->refresh();
    if (auto* scenario = qobject_cast<ScenarioActionPanel*>(action_)) scenario->refresh();
    stack_->setCurrentWidget(action_);
}

}  // namespace veyra
