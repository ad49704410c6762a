#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <cstdint>

#include "ui/kit/paint/palette.h"

class QPainter;

// The "TEMP" mark over a picture whose art is a temporary stand-in.
namespace veyra {

struct TempMarkStyle {
    double opacity = 0.08;  // of the label box's background
    std::uint32_t textColor = palette::white;
    std::uint32_t badgeColor = 0xFFE53935;
    double sizeFactor = 0.15;  // of the area's shorter side: the text size
};

// The mark's text size over an area: sizeFactor x its shorter side.
double tempMarkFontSize(QSizeF area, double sizeFactor);

// Draws the mark centred over `area`, turned by -0.3 rad. An empty area draws
// nothing.
void paintTempMark(QPainter& painter, const QRectF& area, const TempMarkStyle& style = {});

// Wraps `child`, which keeps its size and fills this widget. With `isTemp`
// false this is the child alone; with it true a transparent layer over the
// child, which lets input through, paints the mark.
class TempArtOverlay : public QWidget {
public:
    TempArtOverlay(QWidget* child, bool isTemp, const TempMarkStyle& style = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool isTemp() const { return mark_ != nullptr; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    QWidget* mark_ = nullptr;
};

}  // namespace veyra
