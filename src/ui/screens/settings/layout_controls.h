#pragma once

#include <QSlider>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/slider.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"

namespace veyra {

// The objectName stem of a control labelled `label`: its words joined in
// lower camel case ("Info Panel" -> "infoPanel").
QString controlNameStem(const QString& label);

// A value in white bold 12 on a rounded tag of the slider's colour at 0.3.
class ValueBadge : public PlainLabel {
    Q_OBJECT
public:
    ValueBadge(std::uint32_t color, QWidget* parent = nullptr);
    std::uint32_t color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t color_;
};

// One value of the layout editor, as its binding describes it: a header with the colour swatch, the label
// (bold when highlighted) and the value badge, and under it a continuous
// slider at 0.01 resolution in the colour, thicker when highlighted. A move
// of the slider asks for its value through valueRequested; what it shows is
// set by the screen (setValue), so a value the settings refuse snaps back.
// A value outside the range pins the thumb at the nearer end while the badge
// shows the value as it is.
class LayoutSliderRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResolution = 100;  // slider steps per unit
    static constexpr int kSwatchSize = 12;
    static constexpr int kSwatchGap = 8;

    explicit LayoutSliderRow(const LayoutSliderBinding& binding, QWidget* parent = nullptr);

    const LayoutSliderBinding& binding() const { return binding_; }
    // Shows `value` on the badge and the thumb, without asking for it.
    void setValue(double value);
    double value() const { return value_; }
    QSlider* slider() const { return slider_; }
    ValueBadge* badge() const { return badge_; }
    PlainLabel* label() const { return label_; }
    // The track's thickness: 6 when highlighted, else 4.
    int trackThickness() const { return binding_.highlighted ? 6 : 4; }

Q_SIGNALS:
    void valueRequested(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LayoutSliderBinding& binding_;
    double value_ = 0;
    PlainLabel* label_;
    ValueBadge* badge_;
    Slider* slider_;
};

}  // namespace veyra
