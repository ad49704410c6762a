#pragma once

#include <cstdint>

#include "ui/kit/widgets/painted_button.h"

namespace veyra {

// The colours of a switch in one state (ARGB).
struct SwitchColors {
    std::uint32_t track;
    std::uint32_t thumb;

    bool operator==(const SwitchColors&) const = default;
};

// On: the thumb in the active colour on a track of it at 50 %; off: a grey
// thumb on white at 30 %; disabled: either at 38 % of its opacity.
SwitchColors switchColors(bool on, std::uint32_t activeColor, bool enabled);

// A painted button drawn as a switch. It shows the state it is given; a click
// (or Space) asks for the opposite through toggleRequested without changing
// itself, so the screen decides what it shows.
class ToggleSwitch : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 28;
    static constexpr double kTrackWidth = 34;
    static constexpr double kTrackHeight = 14;
    static constexpr double kThumbDiameter = 20;

    explicit ToggleSwitch(bool on = false, std::uint32_t activeColor = palette::blue, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }
    void setActiveColor(std::uint32_t color);
    std::uint32_t activeColor() const { return activeColor_; }

    // The thumb's centre in the widget's coordinates.
    QPointF thumbCentre() const;

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    std::uint32_t activeColor_;
};

}  // namespace veyra
