#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/match_screen/popups/selection_popup_builders.h"
#include "ui/match_screen/popups/selection_popup_placement.h"

namespace veyra {

class UnifiedGameController;
class UISettings;

// What a popup was built for: two builds with equal looks show the same
// thing only when they were built for the same selection.
struct PopupSelectionKey {
    enum class Kind { none, unit, handCard, socketSlot };
    Kind kind = Kind::none;
    std::string unitId;
    std::int64_t index = -1;
    bool operator==(const PopupSelectionKey&) const = default;
};

struct SelectionPopupChoice {
    PopupLook look;
    PopupSelectionKey key;
};

// Picks the popup for the current selection; the first rule that applies:
// a battle ability choosing its target shows nothing; an enemy unit shows
// its enemy popup on any turn; an own unit its own popup on the user's turn
// only; a hand card and then a socket slot chosen for casting their popups
// on the user's turn only; anything else nothing.
class SelectionActionPopup {
public:
    // `context`: the widget over whose window the card popups' slot dialog opens.
    SelectionActionPopup(const MatchSelection& state, MatchView view, SelectionPopupCallbacks callbacks,
                         QWidget* context = nullptr)
        : state_(state), view_(view), callbacks_(std::move(callbacks)), context_(context) {}

    SelectionPopupChoice build() const;

private:
    const MatchSelection& state_;
    const MatchView view_;
    SelectionPopupCallbacks callbacks_;
    QWidget* context_;
};

// The callbacks bound to the controller's commands; once the
// controller is disposed or gone they do nothing. Dismissing drops the
// popup's anchor and notifies; the selection stays.
SelectionPopupCallbacks controllerPopupCallbacks(UnifiedGameController& controller);

// Shows the selection popup as a child of `parent` (the body's popup layer),
// placed beside the anchor the board or hand reported, on each refresh()
// (the body calls it on every rebuild). The widget shown stays while
// rebuilds give the same look for the same selection, so hover and tooltips
// survive rebuilds that change nothing. A controller that is disposed or
// gone shows nothing.
class SelectionPopupHost {
public:
    SelectionPopupHost(UnifiedGameController& controller, const UISettings& settings, QWidget* parent);
    SelectionPopupHost(const SelectionPopupHost&) = delete;
    SelectionPopupHost& operator=(const SelectionPopupHost&) = delete;
    ~SelectionPopupHost();

    void refresh();
    // Lets go of the controller for good (it is going away) and removes the popup.
    void release();
    // The popup on screen, or null.
    QWidget* popup() const { return shown_; }
    // The placement inputs for the parent's present size.
    PopupPlacementInput placementInput(const QRectF& anchor) const;

private:
    void clear();

    QPointer<UnifiedGameController> controller_;
    const UISettings& settings_;
    QPointer<QWidget> parent_;
    QPointer<QWidget> shown_;
    std::optional<SelectionPopupChoice> shownChoice_;
};

// The body's popup layer: it covers the body, but takes the pointer only
// where the popup is, so the board beneath stays tappable around it.
class SelectionPopupLayer : public QWidget {
    Q_OBJECT
public:
    SelectionPopupLayer(UnifiedGameController& controller, const UISettings& settings, QWidget* parent = nullptr);

    void refresh();
    void release();
    QWidget* popup() const { return host_.popup(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateInputArea();

    SelectionPopupHost host_;
};

}  // namespace veyra
