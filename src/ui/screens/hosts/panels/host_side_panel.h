#pragma once

#include <QString>
#include <QWidget>

#include "ui/match_screen/side_panel/host_panel_look.h"

class QStackedWidget;

namespace veyra {

class DebugActionPanel;
class ScenarioActionPanel;
class TributeSelectionPanel;

// What a host's body builder returns: a small stack that shows the tribute
// panel while the selection state holds a tribute card, the action panel
// otherwise, and an empty widget while there is no controller. It refreshes
// when the host tells it (the body's rebuilt()) and when its size changes.
class HostSidePanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { debug, scenario };

    // `scenarioName` is shown by the scenario form only.
    HostSidePanel(Kind kind, ControllerSource controller, HostPanelCommands commands, QWidget* parent = nullptr,
                  const QString& scenarioName = {});

    void refresh();
    // The page in view: the empty page, the action panel or the tribute panel.
    QWidget* current() const;
    QWidget* actionPanel() const { return action_; }
    TributeSelectionPanel* tributePanel() const { return tribute_; }
    int refreshCount() const { return refreshes_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ControllerSource controller_;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* action_ = nullptr;
    TributeSelectionPanel* tribute_ = nullptr;
    int refreshes_ = 0;
};

}  // namespace veyra
