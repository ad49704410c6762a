#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_tags.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/chip.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

// The scenario browser's looks: how tags and categories are shown.
namespace scenariolook {

inline constexpr std::uint32_t kTopBar = 0xFF4A148C;         // dark purple
inline constexpr std::uint32_t kGroundTop = 0xFF1A0A2E;      // very dark purple
inline constexpr std::uint32_t kGroundBottom = palette::black;
inline constexpr std::uint32_t kFilterPanel = palette::atPercent(palette::black, 40);
inline constexpr std::uint32_t kFilterPanelEdge = palette::atPercent(palette::white, 12);
inline constexpr std::uint32_t kAllChip = palette::deepPurple;
inline constexpr std::uint32_t kChipIdle = palette::darkGrey;     // an unselected category chip
inline constexpr std::uint32_t kTagChipIdle = 0xFF1C1C1C;         // an unselected tag chip, near black
inline constexpr std::uint32_t kCard = 0xFF2C2C2C;                // dark grey
inline constexpr std::uint32_t kHelpDialog = palette::darkGrey;
inline constexpr std::uint32_t kPlay = palette::green;

struct TagLook {
    const char* text;
    std::uint32_t color;
    IconId icon;
};
// Every tag in listing order.
std::span<const ScenarioTag> allTags();
TagLook tagLook(ScenarioTag tag);

// By the exact category text; any other category is teal with a flask.
std::uint32_t getCategoryColor(const std::string& category);
IconId getCategoryIcon(const std::string& category);

// A lightning flash for a scenario that starts in the battle phase, else a flask.
IconId scenarioIcon(const ScenarioDefinition& scenario);

}  // namespace scenariolook

// A category chip in `color`, selected or not.
ChipLook categoryChipLook(std::uint32_t color, bool selected);
// A tag chip in the tag's `color`, selected or not.
ChipLook tagChipLook(std::uint32_t color, bool selected);

// A rounded chip of the filter rows (a kit Chip): a check mark while
// selected, an optional icon, and its text, measured bold so a chip keeps its
// width when it is selected.
Chip* makeFilterChip(const QString& text, std::optional<IconId> icon, QWidget* parent = nullptr);

// One scenario in the list: its icon on a square of its category's colour,
// its name, its description in two lines at most, its tags, and a play mark.
// A click anywhere on it is a click of the card.
class ScenarioCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit ScenarioCard(const ScenarioPtr& scenario, QWidget* parent = nullptr);
    const ScenarioPtr& scenario() const { return scenario_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScenarioPtr scenario_;
};

// A small rounded box of a tag: its icon and text in its colour.
QWidget* tagBadge(ScenarioTag tag, QWidget* parent);

}  // namespace veyra
