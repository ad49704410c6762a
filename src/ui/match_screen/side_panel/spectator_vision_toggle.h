#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "controller/match_selection.h"
#include "ui/kit/widgets/painted_button.h"

namespace veyra {

// One of the toggle's choices and how it looks now.
struct VisionChoiceLook {
    QString label;
    SpectatorVisionMode mode = SpectatorVisionMode::showAll;
    bool isSelected = false;
    ButtonLook button;
};

// The three choices, "All", "P1" and "P2", for the mode shown now: the
// selected one filled in its side's dark shade with a white bold label, the
// others dark grey with grey labels.
std::vector<VisionChoiceLook> visionChoiceLooks(SpectatorVisionMode current);

// Lets a spectator of two AI players choose whose fog of war the board shows.
// Outside spectator mode it has zero size. It reads the mode from the
// selection state; a tap sends the chosen mode, also when it is already the
// one shown: the controller reports the change and the host refreshes.
class SpectatorVisionToggle : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Vision";
    static constexpr std::uint32_t kAccent = 0xFFBA68C8;

    using Choose = std::function<void(SpectatorVisionMode)>;

    // The state must outlive the toggle, or be replaced through setState
    // first (a new match gives a new state).
    SpectatorVisionToggle(const MatchSelection& state, Choose choose, QWidget* parent = nullptr);

    void setState(const MatchSelection& state);
    // Reads the spectator flag and the mode anew.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const MatchSelection* state_;
    Choose choose_;
    QWidget* panel_ = nullptr;
    std::vector<PaintedButton*> buttons_;
};

}  // namespace veyra
