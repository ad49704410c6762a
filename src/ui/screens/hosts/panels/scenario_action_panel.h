#pragma once

#include <QString>
#include <QWidget>

#include "ui/match_screen/side_panel/host_panel_look.h"

namespace veyra {

class PaintedButton;
class PlainLabel;

// The scenario host's action panel, at fixed sizes: the scenario's name on a
// teal badge, the turn, the cycle badge, END TURN while the match waits on
// the person's main phase (a scenario that plays on into the turn loop
// would otherwise stop there), and at the foot "Restart" and the way back to
// the scenario list. It has no phase or turn badge, no log and no debug
// section.
class ScenarioActionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 12;
    static constexpr double kNameText = 13;
    static constexpr double kTurnText = 18;
    static constexpr double kBadgeText = 14;
    static constexpr int kEndTurnHeight = 48;

    ScenarioActionPanel(const QString& scenarioName, ControllerSource controller, HostPanelCommands commands,
                        QWidget* parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControllerSource controller_;
    HostPanelCommands commands_;
    PanelBadge* name_ = nullptr;
    PlainLabel* turnLine_ = nullptr;
    PanelBadge* cycleBadge_ = nullptr;
    PaintedButton* endTurn_ = nullptr;
};

}  // namespace veyra
