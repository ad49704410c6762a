#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/kit/paint/icons.h"

namespace veyra {

// One kit icon at a fixed size in one colour, as a widget for layouts. A
// size in fractions (a scaled panel's) is rounded to whole pixels.
class IconBox : public QWidget {
public:
    IconBox(IconId icon, std::uint32_t color, double size, QWidget* parent = nullptr);

    IconId icon() const { return icon_; }
    std::uint32_t color() const { return color_; }
    void setIcon(IconId icon, std::uint32_t color);
    void setIconSize(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId icon_;
    std::uint32_t color_;
};

}  // namespace veyra
