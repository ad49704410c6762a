#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <array>
#include <cstddef>
#include <optional>

#include "ui/match_screen/banners/banner_looks.h"
#include "ui/kit/layers/announcement_overlay.h"

namespace veyra {

// The panel's scale (0.5 to 1) and opacity (0 to 1) at a progress of its
// 800 ms entrance; both linear.
double shiftPanelScaleAt(double progress);
double shiftPanelOpacityAt(double progress);

// The announcement of a change between sun and moon: one panel in the new
// cycle's colours grows and fades in at the centre and stays while the host
// keeps the overlay. It has no background and lets all input through; its
// entrance plays once, when it is made.
class VeyraShiftOverlay : public AnnouncementOverlay {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "shiftOverlay";
    static constexpr Timeline::Duration kEntrance{800};

    // The clock and pacer are the match's and must outlive the overlay.
    VeyraShiftOverlay(bool sun, std::int64_t turnNumber, const Clock& clock, const Pacer& pacer,
                      QWidget* parent = nullptr);

    // A later notification may carry another cycle number.
    void setTurnNumber(std::int64_t turnNumber);
    const ShiftOverlayLook& look() const { return look_; }
    bool isSun() const { return sun_; }
    double scale() const { return shiftPanelScaleAt(progress()); }
    double opacity() const { return shiftPanelOpacityAt(progress()); }
    // The panel at full size, centred.
    QRectF panelRect() const;
    // The panel's picture with its shadow: the entrance only shrinks and
    // fades it about the panel's centre, so nothing is drawn outside.
    QRect frameArea() const override;

    static QString titleText();
    // How many times the panel's picture has been drawn: once per look,
    // size and pixel ratio, however many frames show it.
    std::size_t panelPictureBuilds() const { return pictureBuilds_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The panel at full size with its shadow, drawn into `painter`.
    void paintPanel(QPainter& painter, const QRectF& panel) const;
    // The picture of the panel for the device `painter` paints on, made when
    // what it shows has changed.
    const QImage& panelPicture(const QPainter& painter, const QRectF& panel);

    bool sun_;
    ShiftOverlayLook look_;
    // One picture, for the current look, panel rect and pixel ratio; the
    // entrance only scales and fades it.
    QImage picture_;
    QRect pictureRect_;  // the picture's place, in device pixels
    ShiftOverlayLook pictureLook_;
    QRectF picturePanel_;
    std::size_t pictureBuilds_ = 0;
    // The panel's size at full scale, measured once per look and fonts:
    // laying out its texts costs more than copying its picture.
    struct Measure {
        ShiftOverlayLook look;
        std::array<QFont, 3> fonts;
        QSizeF size;
    };
    mutable std::optional<Measure> measure_;
};

}  // namespace veyra
