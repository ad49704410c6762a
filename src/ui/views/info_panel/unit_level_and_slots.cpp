/*
 * Turns a unit on the board, or a card's stats, into plain display structs for level, zodiac sign
 * and item slots, with texts, colours and icons already chosen. Units and cards take separate
 * builders that share the same colour, icon and label lookups, so a slot type or hero looks alike
 * in both. The functions keep no state and can be called in any order. A missing card, missing
 * stats or a card without slots gives an empty optional rather than a blank section.
 */
#include "ui/views/info_panel/unit_level_and_slots.h"

#include <algorithm>

#include "base/numeric.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel_utils.h"
#include "ui/views/zodiac_utils.h"

namespace veyra {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::uint32_t levelColor(bool hero) { return hero ? palette::amber : palette::teal; }
IconId levelIcon(bool hero) { return hero ? IconId::medal : IconId::star; }

}  // namespace

// Keep this chain in step with slotTypeIcon: a type added to one of them alone would pair its own
// colour with the outlined box, or its own icon with brown.
std::uint32_t slotTypeColor(std::string_view slotType) {
    if (slotType == "weapon") return palette::orange;
    if (slotType == "armor") return palette::blue;
    if (slotType == "accessory") return palette::purple;
    if (slotType == "consumable") return palette::green;
    return kBrown300;
}

IconId slotTypeIcon(std::string_view slotType) {
    if (slotType == "weapon") return IconId::gavel;
    if (slotType == "armor") return IconId::shield;
    if (slotType == "accessory") return IconId::gem;
    if (slotType == "consumable") return IconId::drinkingGlass;
    return IconId::storageBoxOutline;
}

QString slotTypeLabel(std::string_view slotType) {
    // An empty type has no first letter to raise; it reads as the wildcard.
    if (slotType == kSlotTypeAny || slotType.empty()) return leveltext::kAny;
    return qs(capitalize(slotType));
}

double expFraction(std::int64_t exp, std::int64_t expForNextLevel) {
    // Also keeps the division below away from zero.
    if (expForNextLevel < 1) return 1.0;
    // Dividing as doubles keeps the part below one: 30 of 120 gives 0.25, where integer division
    // would give 0. 150 of 120 is held at 1.0.
    return clampSafe(static_cast<double>(exp) / static_cast<double>(expForNextLevel), 0.0, 1.0);
}

std::optional<LevelSection> buildLevelSection(const UnitOnBoard& unit) {
    if (!unit.card || !unit.card->stats) return std::nullopt;
    const bool hero = unit.card->stats->isHeroUnit;
    LevelSection section;
    section.color = levelColor(hero);
    section.icon = levelIcon(hero);
    section.levelText = leveltext::kLevel + QString::number(unit.level);
    section.hero = hero;
    // Units that are not heroes, and heroes at the top level, keep exp at its default. The text
    // shows the raw numbers while the bar is clamped, so 150 of 120 reads "150 / 120" over a full
    // bar.
    if (hero && unit.level < kMaxUnitLevel) {
        const std::int64_t next = unit.expForNextLevel();
        section.exp = ExpBar{leveltext::kExp, QStringLiteral("%1 / %2").arg(unit.exp).arg(next),
                             expFraction(unit.exp, next), section.color};
    }
    return section;
}

CardLevelDisplay buildCardLevelDisplay(const CardStats& stats) {
    const bool hero = stats.isHeroUnit;
    // A card that states no level is shown as level 1.
    const std::int64_t level = stats.level.value_or(1);
    CardLevelDisplay display;
    display.color = levelColor(hero);
    display.icon = levelIcon(hero);
    display.text = (hero ? leveltext::kStartingLevel : leveltext::kLevel) + QString::number(level);
    display.hero = hero;
    return display;
}

ZodiacBadge buildZodiacBadge(std::string_view sign) {
    return ZodiacBadge{qs(ZodiacUtils::getSymbol(sign)), qs(std::string(sign)).toUpper(), ZodiacUtils::getColor(sign)};
}

SlotIcon buildItemSlotIcon(const EquippedItem* item, std::string_view slotType) {
    SlotIcon icon;
    icon.color = slotTypeColor(slotType);
    icon.icon = slotTypeIcon(slotType);
    icon.label = slotTypeLabel(slotType);
    // An item without a card counts as empty, and the null test must come first. Colour and icon
    // follow the slot type either way; the item changes just the filled flag and the tooltip, such
    // as "Empty Weapon slot".
    icon.filled = item != nullptr && item->card != nullptr;
    icon.tooltip = icon.filled ? qs(item->card->name) + QStringLiteral("\n") + qs(item->card->description)
                               : leveltext::kEmpty + icon.label + leveltext::kSlot;
    return icon;
}

ItemSlotsDisplay buildItemSlotsDisplay(const UnitOnBoard& unit) {
    const std::int64_t slots = unit.itemSlotCount();
    ItemSlotsDisplay display;
    display.title = leveltext::kItems;
    display.count = QStringLiteral("%1/%2").arg(static_cast<qint64>(unit.equippedItems.size())).arg(slots);
    for (std::int64_t i = 0; i < slots; ++i) {
        // The local holds the returned smart pointer while buildItemSlotIcon reads the raw one;
        // the icon copies the texts it needs, so nothing points at the item afterwards.
        const auto item = unit.getEquippedItem(i);
        display.slots.push_back(buildItemSlotIcon(item.get(), unit.getSlotType(i)));
    }
    return display;
}

SlotIcon buildCardSlotIcon(std::string_view slotType) {
    SlotIcon icon;
    icon.color = slotTypeColor(slotType);
    icon.icon = slotTypeIcon(slotType);
    icon.label = slotTypeLabel(slotType);
    icon.tooltip = icon.label;
    return icon;
}

std::optional<ItemSlotsDisplay> buildCardItemSlotsPreview(const CardStats& stats) {
    if (stats.itemSlots < 1) return std::nullopt;
    ItemSlotsDisplay display;
    display.cardPreview = true;
    display.title = leveltext::kItemSlots + QString::number(stats.itemSlots);
    for (std::int64_t i = 0; i < stats.itemSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Slots past the end of the type list accept anything: 3 slots with the one type "weapon"
        // give weapon, any, any. Types beyond the slot count are ignored.
        display.slots.push_back(
            buildCardSlotIcon(index < stats.itemSlotTypes.size() ? std::string_view(stats.itemSlotTypes[index])
                                                                 : std::string_view(kSlotTypeAny)));
    }
    return display;
}

}  // namespace veyra
