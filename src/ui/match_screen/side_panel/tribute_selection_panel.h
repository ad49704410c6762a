#pragma once

#include <QWidget>

#include "ui/match_screen/side_panel/host_panel_look.h"

class QVBoxLayout;

namespace veyra {

class IconBox;
class PaintedBox;
class PaintedButton;
class PlainLabel;

// Takes the action panel's place while a tribute summon waits for its units:
// the card in a red header, the count chosen of the count required, the hint
// to pick units on the board, and "Cancel" and "Summon" (enabled once enough
// are chosen). The debug form scales with its space and also shows the card's
// cast cost and the units chosen; the scenario form has fixed sizes and
// neither.
class TributeSelectionPanel : public QWidget {
    Q_OBJECT
public:
    enum class Form { debug, scenario };

    TributeSelectionPanel(Form form, ControllerSource controller, HostPanelCommands commands,
                          QWidget* parent = nullptr);

    void refresh();
    bool isReady() const { return ready_; }
    // The counter box's fill now.
    std::uint32_t counterFill() const;
    QWidget* counterBox() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySizes();

    Form form_;
    ControllerSource controller_;
    HostPanelCommands commands_;
    bool ready_ = false;

    QVBoxLayout* column_ = nullptr;
    PaintedBox* header_ = nullptr;
    IconBox* headerIcon_ = nullptr;
    FittedText* headerTitle_ = nullptr;
    FittedText* cardName_ = nullptr;
    PaintedBox* counter_ = nullptr;
    PlainLabel* counterText_ = nullptr;
    PlainLabel* counterCaption_ = nullptr;
    PaintedBox* hint_ = nullptr;
    IconBox* hintIcon_ = nullptr;
    PlainLabel* hintText_ = nullptr;
    PlainLabel* costLine_ = nullptr;
    PlainLabel* listTitle_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listRows_ = nullptr;
    std::vector<std::string> listedIds_;
    PaintedButton* cancel_ = nullptr;
    PaintedButton* summon_ = nullptr;
};

}  // namespace veyra
