/*
 * Works out where the first window goes, in two passes. Before showing, placeFirstWindow() fits it
 * without a frame, as none is known yet; afterwards refitShownWindow() measures the real frame and
 * repeats the fit only if the window sticks out.
 */
#include "app/first_window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace veyra {

QRect fitFirstWindow(QSize wanted, QRect available, QMargins frame) {
    const QRect inner = available.marginsRemoved(frame);
    if (inner.width() <= 0 || inner.height() <= 0) return QRect(QPoint(0, 0), wanted);
    const QSize size(std::min(wanted.width(), inner.width()), std::min(wanted.height(), inner.height()));
    // With 1280x800 wanted in a free area of 1920x1040 at the origin, the window lands at (320,
    // 120). In 1280x720 with a 30-pixel title bar it becomes 1280x690 at (0, 30).
    const QPoint topLeft(inner.x() + (inner.width() - size.width()) / 2,
                         inner.y() + (inner.height() - size.height()) / 2);
    return {topLeft, size};
}

namespace {

QScreen* screenOf(QWidget* window) {
    if (QScreen* screen = window->screen()) return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

void placeFirstWindow(QWidget* window, QSize wanted) {
    if (!window) return;
    QScreen* screen = screenOf(window);
    if (!screen) {
        window->resize(wanted);
        return;
    }
    window->setGeometry(fitFirstWindow(wanted, screen->availableGeometry()));
}

void refitShownWindow(QWidget* window, QSize wanted) {
    if (!window || window->isFullScreen() || window->isMaximized()) return;
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect outer = window->frameGeometry();
    // A window that already fits keeps its place, even if it was moved since it was shown.
    if (available.contains(outer)) return;
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect fitted = fitFirstWindow(wanted, available, frame);
    window->setGeometry(fitted);
}

}  // namespace veyra
