#pragma once

#include <QWidget>
#include <string_view>

class QComboBox;

namespace veyra {

class CardFilterBar;
class CardGrid;
class Clock;
class DeckBuilderController;
class Pacer;
class PaintedButton;
class PlainLabel;

// The card browser: the filter bar, a header row (the count, the
// right-click hint, the sort drop-down and the direction button) and the
// grid of card tiles under them, taking the rest of the height. It keeps no
// card data: every control reads the controller and calls one of its
// operations, and the whole browser refreshes in place on changed().
//
// The pacer times the notices and long presses, the clock the sort buttons'
// highlight; both outlive the panel, as does the controller.
class CardBrowserPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::string_view kRightClickHint = "Right-click to view details";
    static constexpr std::string_view kSortLabel = "Sort: ";
    static constexpr std::string_view kAscendingToolTip = "Ascending";
    static constexpr std::string_view kDescendingToolTip = "Descending";

    CardBrowserPanel(DeckBuilderController& controller, const Pacer& pacer, const Clock& clock,
                     QWidget* parent = nullptr);
    ~CardBrowserPanel() override;

    CardFilterBar& filterBar() const { return *filterBar_; }
    CardGrid& grid() const { return *grid_; }

    void refresh();

private:
    DeckBuilderController& controller_;
    CardFilterBar* filterBar_ = nullptr;
    CardGrid* grid_ = nullptr;
    PlainLabel* headerCount_ = nullptr;
    QComboBox* sortDropdown_ = nullptr;
    PaintedButton* directionButton_ = nullptr;
};

}  // namespace veyra
