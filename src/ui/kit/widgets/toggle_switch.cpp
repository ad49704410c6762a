/*
 * Draws a switch from a stored state and active colour, and turns a click into a request for the
 * opposite state. The click leaves on_ alone: the owner answers toggleRequested with setOn, so a
 * request nobody answers leaves the picture as it was. Each paint works out the colours and the
 * thumb's place afresh from the stored state and the widget's size.
 */
#include "ui/kit/widgets/toggle_switch.h"

#include <QPainter>

#include "ui/kit/paint/box_painter.h"

namespace veyra {

namespace {

constexpr int kTrackPercent = 50;
constexpr int kOffTrackPercent = 30;

}  // namespace

SwitchColors switchColors(bool on, std::uint32_t activeColor, bool enabled) {
    SwitchColors colors = on ? SwitchColors{palette::atPercent(activeColor, kTrackPercent), activeColor}
                             : SwitchColors{palette::atPercent(palette::white, kOffTrackPercent), palette::grey};
    // Comes last so that it fades whichever pair was chosen: the on track at 50 % ends at about 19
    // %.
    if (!enabled) colors = {fadedTo(colors.track, kDisabledOpacityPercent), fadedTo(colors.thumb, kDisabledOpacityPercent)};
    return colors;
}

ToggleSwitch::ToggleSwitch(bool on, std::uint32_t activeColor, QWidget* parent)
    : PaintedButton({}, {}, parent), on_(on), activeColor_(activeColor) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads on_ when the click arrives, so the request follows the latest setOn.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT toggleRequested(!on_); });
}

void ToggleSwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

void ToggleSwitch::setActiveColor(std::uint32_t color) {
    activeColor_ = color;
    update();
}

QPointF ToggleSwitch::thumbCentre() const {
    const double travel = kTrackWidth - kTrackHeight;
    // In a widget 44 wide the track starts at 5, so the centre is 5 + 7 = 12 when off and 12 + 20
    // = 32 when on.
    const double left = (width() - kTrackWidth) / 2 + kTrackHeight / 2;
    return {left + (on_ ? travel : 0), height() / 2.0};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SwitchColors colors = switchColors(on_, activeColor_, isEnabled());
    const QRectF track((width() - kTrackWidth) / 2, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
    paintBox(painter, track, {.fill = argbColor(colors.track), .radii = CornerRadii::all(kTrackHeight / 2), .shadows = {}});
    const QPointF centre = thumbCentre();
    const double r = kThumbDiameter / 2;
    paintBox(painter, QRectF(centre.x() - r, centre.y() - r, kThumbDiameter, kThumbDiameter),
             {.fill = argbColor(colors.thumb), .radii = CornerRadii::all(r), .shadows = {}});
    // The pressed and hover looks, as on every painted button.
    const std::uint32_t overlay = currentColors().overlay;
    // The top byte is the alpha; a fully transparent overlay needs no halo.
    if (overlay >> 24) {
        const double halo = r + 4;
        paintBox(painter, QRectF(centre.x() - halo, centre.y() - halo, 2 * halo, 2 * halo),
                 {.fill = argbColor(overlay), .radii = CornerRadii::all(halo), .shadows = {}});
    }
}

}  // namespace veyra
