#pragma once

class QAbstractButton;
class QWidget;

namespace veyra {

// The one way back of every screen. Every back control is named "backButton"
// (kBackButtonName) and calls goBack(this), which asks the nearest BackStack
// holding the control to go back from its top page. The navigator is the
// BackStack of the program: it pops the page, or, when it is its only page (a
// launch route), replaces it with the main menu, so a page opened directly
// never leaves the window empty.
inline constexpr const char* kBackButtonName = "backButton";

// What holds pages and knows the way back from the top one. A widget that is
// one is found among a back control's ancestors.
class BackStack {
public:
    // Answers false (and changes nothing) when the way back fails.
    virtual bool goBackFromTop() = 0;

protected:
    ~BackStack() = default;
};

// Goes back from the page that holds `from`. Answers false (and changes
// nothing) when `from` is in no BackStack or the way back fails.
bool goBack(QWidget* from);

// The keys of the way back: Escape, Alt+Left and the keyboard's Back key
// press `backControl` while it is on screen in the active window. A layer
// over the page that takes Escape itself (a modal, an overlay) accepts the
// key's shortcut override, so Escape closes that layer and not the page.
void addBackKeys(QAbstractButton* backControl);

}  // namespace veyra
