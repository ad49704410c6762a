/*
 * Switches a window into or out of fullscreen, changing only its state flags while it is hidden.
 */
#include "app/window_fullscreen.h"

#include <stdexcept>

#include <QWidget>

namespace veyra {

void setWindowFullScreen(QWidget* window, bool fullscreen) {
    if (!window) throw std::runtime_error("there is no window to switch");
    if (!window->isVisible()) {
        // Other flags survive: a hidden maximised window stays marked maximised.
        window->setWindowState(fullscreen ? (window->windowState() | Qt::WindowFullScreen)
                                          : (window->windowState() & ~Qt::WindowFullScreen));
        return;
    }
    if (fullscreen) window->showFullScreen();
    else window->showNormal();
}

}  // namespace veyra
