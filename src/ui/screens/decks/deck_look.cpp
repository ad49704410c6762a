/*
 * Turns card ids, counts and optional figures into the texts, colours, icons and option tables the
 * deck builder shows. The functions keep no changing state and paint nothing, so they can be
 * called in any order. Ids are compared exactly, case included, and each id lookup ends in a
 * fallback, so an unknown id still gets a look. The option tables are static arrays, which keeps
 * the returned spans valid for the whole run.
 */
#include "ui/screens/decks/deck_look.h"

#include <algorithm>
#include <cctype>

#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

// Works byte by byte. The unsigned char parameter matters because toupper is undefined for
// negative values, which plain char can hold for bytes above 127.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

}  // namespace

std::uint32_t deckKarmaColor(std::string_view karma) {
    if (karma == "white") return palette::amber;
    if (karma == "black") return palette::purple;
    if (karma == "neutral") return palette::grey;
    return palette::blue;
}

// Whole-number division drops a partial column: width 799 gives 4 and 800 gives 5. A width of 100
// gives 0, raised to 2, and 1200 gives 7, cut to 6.
int cardGridColumnCount(int width) {
    // Negative widths (a view not laid out yet) fall to the minimum.
    const int columns = width > 0 ? width / kCardGridColumnWidth : 0;
    return std::clamp(columns, kCardGridMinColumns, kCardGridMaxColumns);
}

bool tileShowsCopyBadge(int copies) { return copies > 0; }

std::string tileCopyBadgeText(int copies, int limit) {
    return std::to_string(copies) + "/" + std::to_string(limit);
}

// A count above the limit is red too: with limit 3, two copies are green, three and four are red.
std::uint32_t tileCopyBadgeColor(int copies, int limit) {
    return copies >= limit ? palette::red : palette::green;
}

// Uses the same test as tileCopyBadgeColor, so the strip and the badge switch at the same count.
std::string_view tileHoverStripText(int copies, int limit) {
    return copies >= limit ? kTileMaxCopiesText : kTileClickToAddText;
}

std::string maxCopiesNoticeText(std::string_view cardName) {
    return "Maximum copies of " + std::string(cardName) + " reached";
}

// "item" and "equipment" share one badge here, in typeBadgeColor and in previewTypeIcon; a new
// type needs a case in all three. Without one its id is shown in capitals, so "trap" reads "TRAP"
// on grey.
std::string typeBadgeText(std::string_view type) {
    if (type == "unit") return "UNIT";
    if (type == "spell") return "SPELL";
    if (type == "veyra_socket") return "SOCKET";
    if (type == "item" || type == "equipment") return "ITEM";
    return upperAscii(type);
}

std::uint32_t typeBadgeColor(std::string_view type) {
    if (type == "unit") return palette::blue;
    if (type == "spell") return palette::purple;
    if (type == "veyra_socket") return palette::cyan;
    if (type == "item" || type == "equipment") return palette::brown;
    return palette::grey;
}

// Only the first byte changes: "dark elf" becomes "Dark elf".
std::string formatSubtype(std::string_view subtype) {
    // An empty subtype stays empty: there is no first letter to capitalise.
    std::string out(subtype);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Neutral and unknown karma share the scales here, whereas deckKarmaColor tells them apart as grey
// and blue.
std::string_view karmaBadgeIcon(std::string_view karma) {
    if (karma == "white") return "☀️";
    if (karma == "black") return "🌙";
    return "⚖️";
}

std::string karmaBadgeText(std::string_view karma) { return upperAscii(karma); }

std::string_view suitBadgeText(std::string_view suit) {
    if (suit == "diamonds") return "♦";
    if (suit == "clubs") return "♣";
    if (suit == "spades") return "♠";
    if (suit == "hearts") return "♥";
    return "?";
}

std::string_view manifestIcon(std::string_view id) {
    if (id == "slash") return "⚔️";
    if (id == "stab") return "🗡️";
    if (id == "crush") return "🔨";
    if (id == "fire") return "🔥";
    if (id == "shock") return "⚡";
    if (id == "magic") return "✨";
    if (id == "psychic") return "🧠";
    if (id == "void") return "🌀";
    if (id == "poison") return "☠️";
    return "❓";
}

// The values are the type ids that typeBadgeText tests for, not the labels: "Socket" sets
// "veyra_socket".
std::span<const FilterChipOption> typeFilterOptions() {
    static constexpr FilterChipOption kOptions[] = {
        {"All Types", ""}, {"Unit", "unit"}, {"Spell", "spell"},
        {"Socket", "veyra_socket"}, {"Item", "item"},
    };
    return kOptions;
}

std::span<const FilterChipOption> karmaFilterOptions() {
    static constexpr FilterChipOption kOptions[] = {
        {"All Karma", ""}, {"☀️ White", "white"}, {"🌙 Black", "black"}, {"⚖️ Neutral", "neutral"},
    };
    return kOptions;
}

std::span<const FilterChipOption> suitFilterOptions() {
    static constexpr FilterChipOption kOptions[] = {
        {"All Suits", ""},      {"♦ Diamonds", "diamonds"}, {"♣ Clubs", "clubs"},
        {"♠ Spades", "spades"}, {"♥ Hearts", "hearts"},
    };
    return kOptions;
}

std::span<const FilterChipOption> rarityFilterOptions() {
    static constexpr FilterChipOption kOptions[] = {
        {"All Rarities", ""}, {"Common", "common"}, {"Uncommon", "uncommon"},
        {"Rare", "rare"},     {"Epic", "epic"},     {"Legendary", "legendary"},
    };
    return kOptions;
}

// Unlike the filter tables, this one has no empty first entry, as there is no "unsorted" choice.
std::span<const FilterChipOption> sortKeyOptions() {
    static constexpr FilterChipOption kOptions[] = {
        {"Cost", "cost"}, {"Name", "name"}, {"Type", "type"}, {"Rarity", "rarity"},
    };
    return kOptions;
}

// "All Costs" holds no value instead of 0, because 0 is a cost that can be picked.
std::span<const CostChipOption> costFilterOptions() {
    static const CostChipOption kOptions[] = {
        {"All Costs", std::nullopt}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5+", 5},
    };
    return kOptions;
}

std::span<const std::string_view> manifestChipOrder() {
    static constexpr std::string_view kOrder[] = {"slash",  "stab",    "crush", "fire",  "shock",
                                                  "magic", "psychic", "void",  "poison"};
    return kOrder;
}

// "fire" with 3 and no range gives "🔥 fire: 3"; "slash" with 2 and range 1 gives "⚔️ slash: 2
// (Range 1)". The range depends on being present, not on its size, so a range of 0 is still
// printed.
std::string manifestChipText(std::string_view id, int value, std::optional<int> attackRange) {
    std::string text = std::string(manifestIcon(id)) + " " + std::string(id) + ": " + std::to_string(value);
    if (attackRange) text += " (Range " + std::to_string(*attackRange) + ")";
    return text;
}

IconId previewTypeIcon(std::string_view type) {
    if (type == "unit") return IconId::person;
    if (type == "spell") return IconId::wand;
    if (type == "veyra_socket") return IconId::bolt;
    if (type == "item" || type == "equipment") return IconId::storageBox;
    return IconId::helpOutline;
}

SectionLook castCostLook(std::string_view costType) {
    if (costType == "sacrifice_units") return {palette::red, IconId::personRemove};
    if (costType == "discard_cards") return {palette::orange, IconId::binOutline};
    if (costType == "pay_hp") return {palette::pink, IconId::heart};
    return {palette::yellow, IconId::warning};
}

// "any" has no case of its own and takes the outlined box at the end, as does an unknown type.
SlotLook slotLook(std::string_view slotType) {
    if (slotType == "weapon") return {IconId::gavel, palette::orange};
    if (slotType == "armor") return {IconId::shield, palette::blue};
    if (slotType == "accessory") return {IconId::gem, palette::purple};
    if (slotType == "consumable") return {IconId::drinkingGlass, palette::green};
    return {IconId::storageBoxOutline, deckTone::lightBrown};
}

std::string slotToolTip(std::string_view slotType) {
    if (slotType == "any") return "Any";
    return formatSubtype(slotType);
}

// The slot count decides the length, not the list: 3 slots with only "weapon" listed give
// "weapon", "any", "any". Surplus listed types are dropped, and a count of 0 or less gives an
// empty result.
std::vector<std::string> itemSlotTypes(std::int64_t slots, const std::vector<std::string>& listed) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < slots; ++i)
        out.push_back(static_cast<std::size_t>(i) < listed.size() ? listed[static_cast<std::size_t>(i)] : "any");
    return out;
}

// A present 0 prints as "0"; only a missing value gives the dash.
std::string statValueText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "-";
}

// An empty optional equals none of the strings, so a missing rank reaches "?" without a separate
// check.
std::string heroRankText(const std::optional<std::string>& rank) {
    if (rank == "jack") return "Jack";
    if (rank == "queen") return "Queen";
    if (rank == "king") return "King";
    return "?";
}

std::string heroBoxText(const std::optional<std::string>& rank) { return "Hero Unit (" + heroRankText(rank) + ")"; }

// A missing level still gives a full text, such as "Level: -".
std::string levelBoxText(bool hero, const std::optional<std::int64_t>& level) {
    return std::string(hero ? "Starting Level: " : "Level: ") + statValueText(level);
}

std::string inDeckText(std::int64_t copies, std::int64_t limit) {
    return "In deck: " + std::to_string(copies) + " / " + std::to_string(limit);
}

// value_or(false) folds "no setting" into "not one-shot", so both get the continuous look.
SocketKindLook socketKindLook(std::optional<bool> oneShot) {
    if (oneShot.value_or(false))
        return {IconId::flash, "Trigger Socket", "Activates once when condition is met"};
    return {IconId::loop, "Continuous Socket", "Provides ongoing effect while socketed"};
}

}  // namespace veyra
