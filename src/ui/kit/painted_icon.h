#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/kit/icons.h"

namespace veyra {

// An icon as a widget of its own in a layout: a fixed square of `size`
// pixels with the icon painted in `color` (ARGB).
class PaintedIcon : public QWidget {
public:
    PaintedIcon(IconId icon, std::uint32_t color, int size, QWidget* parent = nullptr);

    IconId icon() const { return icon_; }
    std::uint32_t color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId icon_;
    std::uint32_t color_;
};

}  // namespace veyra
