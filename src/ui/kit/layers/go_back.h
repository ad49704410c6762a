#pragma once

class QWidget;

namespace veyra {

// The one way back of every screen. Every back control is named "backButton"
// (kBackButtonName) and calls goBack(this): the page is popped, or, when it is
// the navigator's only page (a launch route), replaced by the main menu, so a
// page opened directly never leaves the window empty.
inline constexpr const char* kBackButtonName = "backButton";
inline constexpr const char* kBackFallbackRoute = "/main-menu";

// Goes back from the page that holds `from`. Answers false (and changes
// nothing) when `from` is in no navigator or the way back fails.
bool goBack(QWidget* from);

}  // namespace veyra
