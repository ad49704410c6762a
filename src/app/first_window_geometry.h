#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace veyra {

// The size the first window asks for when the screen has room for it.
inline constexpr QSize kFirstWindowSize{1280, 800};

// Where the first window goes on a screen whose free area (without panels
// and docks) is `available`: the wanted size where it fits, else as much of
// it as fits once the window manager's frame (`frame`, none without one) is
// counted, centred in the free area. A degenerate area leaves the wanted size.
QRect fitFirstWindow(QSize wanted, QRect available, QMargins frame = {});

// Sizes and places the not-yet-shown `window` on its screen by fitFirstWindow.
void placeFirstWindow(QWidget* window, QSize wanted = kFirstWindowSize);

// Once shown, the window manager's frame is known: a window whose frame
// reaches past its screen's free area is fitted again with that frame.
void refitShownWindow(QWidget* window, QSize wanted = kFirstWindowSize);

}  // namespace veyra
