#pragma once

#include <QWidget>

#include "ui/match_screen/side_panel/host_panel_look.h"

class QVBoxLayout;

namespace veyra {

class DebugSectionWidget;
class InlineActionLogWidget;
class PaintedBox;
class PaintedButton;
class PlainLabel;

// The debug host's action panel: the turn, the cycle, the phase and whose
// move it is at the top; END TURN on the human's main phase; the acting unit
// when it is the human's; the match's action log filling the middle; the
// debug section, "New Game" and the way back below. It lays itself out from
// the space it is given and reads everything from the controller at each
// refresh, keeping no match state of its own.
class DebugActionPanel : public QWidget {
    Q_OBJECT
public:
    // The log and the debug section are made over the controller running
    // now; the body makes a new panel for each controller.
    DebugActionPanel(ControllerSource controller, HostPanelCommands commands, QWidget* parent = nullptr);

    void refresh();
    const DebugPanelScale& scale() const { return scale_; }
    DebugSectionWidget* debugSection() const { return debugSection_; }
    InlineActionLogWidget* actionLog() const { return log_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    ControllerSource controller_;
    HostPanelCommands commands_;
    DebugPanelScale scale_;

    QVBoxLayout* column_ = nullptr;
    PlainLabel* turnLine_ = nullptr;
    PlainLabel* cycleLine_ = nullptr;
    PanelBadge* cycleBadge_ = nullptr;
    PanelBadge* phaseBadge_ = nullptr;
    PanelBadge* turnBadge_ = nullptr;
    QWidget* topDivider_ = nullptr;
    PaintedButton* endTurn_ = nullptr;
    PaintedBox* battleUnitBox_ = nullptr;
    FittedText* battleUnitName_ = nullptr;
    PlainLabel* battleUnitHint_ = nullptr;
    InlineActionLogWidget* log_ = nullptr;
    QWidget* logSpace_ = nullptr;
    DebugSectionWidget* debugSection_ = nullptr;
    PaintedButton* newGame_ = nullptr;
    PaintedButton* back_ = nullptr;
};

}  // namespace veyra
