#pragma once

class QWidget;

namespace veyra {

// Asks the window manager to enter (true) or leave (false) fullscreen. A window
// not shown yet keeps the state for its first show. Throws when there is no window.
void setWindowFullScreen(QWidget* window, bool fullscreen);

}  // namespace veyra
