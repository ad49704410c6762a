/*
 * Turns deck totals, costs, karma counts and type, suit or rank keys into the texts, colours and
 * sizes the deck views draw. The functions keep no state, so a result follows from the arguments
 * alone. Both deck size colours rest on one range check, and the karma legend builds on the
 * percentage function. groupDeckCards is the one that walks a whole draft; the four keys it puts
 * first are the ones cardGroupLook knows by name.
 */
#include "ui/screens/decks/deck_panel_look.h"

#include <algorithm>
#include <cctype>

#include "base/numeric.h"
#include "decks/deck_draft.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

// Both bounds are inclusive. The badge and the pill colours share this check, so they always agree
// on whether a size fits.
bool withinDeckSize(std::int64_t total) {
    return total >= DeckDraft::kMinDeckSize && total <= DeckDraft::kMaxDeckSize;
}

// Just a count of exactly 1 drops the "s", so 0 gives "0 issues". It suits only words whose plural
// adds an "s".
std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

// The range is written out here, while the colours take it from DeckDraft's constants; a change to
// those limits has to be repeated in this text.
std::string deckCountBadgeText(std::int64_t total) { return std::to_string(total) + " / 60-100"; }

std::uint32_t getCountColor(std::int64_t total) {
    return withinDeckSize(total) ? deckTone::green700 : deckTone::red700;
}

std::string issuesText(std::size_t errors) { return plural(errors, "issue") + " to fix"; }

std::string warningsText(std::size_t warnings) { return "(" + plural(warnings, "warning") + ")"; }

std::uint32_t deckSizeColor(std::int64_t total) { return withinDeckSize(total) ? palette::green : palette::orange; }

std::string cardsText(std::int64_t total) { return std::to_string(total) + " cards"; }

CardGroupLook cardGroupLook(std::string_view typeKey) {
    if (typeKey == "unit") return {"Units", IconId::person, deckTone::blue300};
    if (typeKey == "spell") return {"Spells", IconId::wand, deckTone::purple300};
    if (typeKey == "veyra_socket") return {"Sockets", IconId::bolt, deckTone::cyan300};
    if (typeKey == "equipment") return {"Equipment", IconId::shield, deckTone::orange300};
    std::string label(typeKey);
    // An unknown type shows its own key in capitals, "relic" as "RELIC". The lambda takes unsigned
    // char because toupper is undefined for negative char values.
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return {label, IconId::helpOutline, deckTone::grey300};
}

std::vector<DeckGroup> groupDeckCards(const DeckDraft& draft) {
    std::vector<DeckGroup> groups;
    // Seeding the known types first fixes their order, whatever order the cards come in.
    for (const char* key : {"unit", "spell", "veyra_socket", "equipment"}) groups.push_back({key, {}, 0});
    for (const auto& [id, copies] : draft.cardCounts()) {
        CardPtr card = draft.getCard(id);
        if (!card) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const DeckGroup& g) { return g.key == card->type; });
        // A new group can move the vector's storage, so the iterator is taken afresh from insert.
        if (group == groups.end()) group = groups.insert(groups.end(), DeckGroup{card->type, {}, 0});
        group->entries.emplace_back(card, copies);
        group->total += copies;
    }
    // Has to wait until all cards are placed, since a seeded group starts out empty.
    std::erase_if(groups, [](const DeckGroup& g) { return g.entries.empty(); });
    for (DeckGroup& group : groups) {
        std::stable_sort(group.entries.begin(), group.entries.end(), [](const auto& a, const auto& b) {
            if (a.first->cost != b.first->cost) return a.first->cost < b.first->cost;
            return a.first->name < b.first->name;
        });
    }
    return groups;
}

std::string removeAllToolTip(std::int64_t copies) { return "Remove all " + std::to_string(copies) + " copies"; }

std::uint32_t getCostColor(std::int64_t cost) {
    switch (cost) {
        case 0: return deckTone::green400;
        case 1: return deckTone::teal400;
        case 2: return deckTone::blue400;
        case 3: return deckTone::indigo400;
        case 4: return deckTone::purple400;
        case 5: return deckTone::pink400;
        default: return palette::grey;
    }
}

// The scale is the count that fills the full height: 3 against a scale of 6 gives 27.5. The guard
// also prevents a division by zero.
double costBarHeight(std::int64_t count, std::int64_t scale) {
    if (scale < 1) return 0;
    return static_cast<double>(count) / static_cast<double>(scale) * kCostBarMaxHeight;
}

std::string costLabel(std::int64_t cost) { return cost >= 5 ? "5+" : std::to_string(cost); }

// 1 of 8 is 12.5 and gives 13. Shares are rounded one by one, so they need not add up to 100:
// three equal thirds show 33 each.
std::int64_t karmaPercent(std::int64_t count, std::int64_t total) {
    if (total < 1) return 0;
    // Halves up: counts and totals are never negative here.
    return roundHalfAway(static_cast<double>(count) * 100.0 / static_cast<double>(total));
}

std::string karmaLegendText(std::int64_t count, std::int64_t total) {
    return std::to_string(count) + " (" + std::to_string(karmaPercent(count, total)) + "%)";
}

// The returned view points at a string literal, so it stays valid after the argument is gone. Keys
// match in lower case only.
std::string_view suitSign(std::string_view suit) {
    if (suit == "diamonds") return "♦";
    if (suit == "clubs") return "♣";
    if (suit == "spades") return "♠";
    if (suit == "hearts") return "♥";
    return "?";
}

std::string_view suitName(std::string_view suit) {
    if (suit == "diamonds") return "Diamonds";
    if (suit == "clubs") return "Clubs";
    if (suit == "spades") return "Spades";
    if (suit == "hearts") return "Hearts";
    return "Unknown";
}

std::string_view heroRankText(std::string_view rank) {
    if (rank == "king") return "King";
    if (rank == "queen") return "Queen";
    if (rank == "jack") return "Jack";
    return "?";
}

}  // namespace veyra
