#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/kit/paint/box_painter.h"

namespace veyra {

// A rounded box painted behind its children: a fill, an optional border
// inside its edge, one corner radius. Its colours are look values that tests
// read.
class PaintedBox : public QWidget {
    Q_OBJECT
public:
    PaintedBox(std::uint32_t fill, std::uint32_t border = 0, double borderWidth = 0, double radius = 0,
               QWidget* parent = nullptr);

    void setColors(std::uint32_t fill, std::uint32_t border);
    void setShape(double borderWidth, double radius);
    std::uint32_t fill() const { return fill_; }
    std::uint32_t border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t fill_;
    std::uint32_t border_;
    double borderWidth_;
    double radius_;
};

// A box in a whole box style (a brush, borders, corner radii, shadows)
// painted behind its layout.
class BoxFrame : public QWidget {
public:
    explicit BoxFrame(BoxStyle style, QWidget* parent = nullptr);
    const BoxStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoxStyle style_;
};

}  // namespace veyra
