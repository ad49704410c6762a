#pragma once

#include <QWidget>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/motion/timeline.h"

class QComboBox;
class QLineEdit;

namespace veyra {

class Clock;
class DeckBuilderController;
class Combo;
class Pacer;
class PlainLabel;

// One filter chip: a drop-down of options (a text each and the value it sets;
// the first option, with no value, clears the filter). It shows the option
// matching the current value, and its label as a placeholder when none
// matches. A set chip is blue, an unset one grey. One class serves text and
// whole-number values: the values are kept as text, and the cost chip's
// owner converts.
class FilterDropdown : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString text;
        std::optional<std::string> value;
    };
    using OnChosen = std::function<void(const std::optional<std::string>& value)>;

    FilterDropdown(QString label, std::vector<Option> options, OnChosen onChosen, QWidget* parent = nullptr);

    // Shows the option of `value` (none: unset) without calling back.
    void setValue(const std::optional<std::string>& value);
    const std::optional<std::string>& value() const { return value_; }
    bool isHighlighted() const { return value_.has_value(); }
    // The text the closed chip shows.
    QString shownText() const;
    QComboBox& comboBox() const;

private:
    void restyle();

    QString label_;
    std::vector<Option> options_;
    OnChosen onChosen_;
    std::optional<std::string> value_;
    Combo* combo_ = nullptr;
};

// One sort button: its label and key, highlighted (blue, bold white, an arrow
// for the direction) while its key is the sort key; the highlight changes
// over 200 ms.
class SortButton : public PaintedButton {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHighlightDuration{200};

    SortButton(const QString& label, std::string key, const Clock& clock, const Pacer& pacer,
               QWidget* parent = nullptr);

    const std::string& key() const { return key_; }
    void setSort(const std::string& sortBy, bool ascending);
    bool isHighlighted() const { return highlighted_; }
    bool isAscending() const { return ascending_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string key_;
    bool highlighted_ = false;
    bool ascending_ = true;
    Timeline highlight_;
    FrameTicker ticker_;
};

// The filter bar over the grid: the search field, the five filter chips with
// the "Clear Filters" chip behind them, and the sort row with the count.
class CardFilterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::string_view kSearchHint = "Search cards by name or description...";
    static constexpr std::string_view kClearFiltersText = "Clear Filters";
    static constexpr std::string_view kSortByText = "Sort by:";
    static constexpr int kChipGap = 8;

    CardFilterBar(DeckBuilderController& controller, const Clock& clock, const Pacer& pacer,
                  QWidget* parent = nullptr);

    void refresh();

    QLineEdit& searchField() const { return *searchField_; }
    FilterDropdown& typeFilter() const { return *chips_[0]; }
    FilterDropdown& karmaFilter() const { return *chips_[1]; }
    FilterDropdown& suitFilter() const { return *chips_[2]; }
    FilterDropdown& costFilter() const { return *chips_[3]; }
    FilterDropdown& rarityFilter() const { return *chips_[4]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleSortTap(const std::string& key);
    void onSearchEdited(const QString& text);

    DeckBuilderController& controller_;
    QLineEdit* searchField_ = nullptr;
    PaintedButton* searchClear_ = nullptr;
    FilterDropdown* chips_[5] = {};
    PaintedButton* clearChip_ = nullptr;
    std::vector<SortButton*> sortButtons_;
    PlainLabel* countLabel_ = nullptr;
};

// "57 cards".
QString cardCountText(std::size_t count);

}  // namespace veyra
