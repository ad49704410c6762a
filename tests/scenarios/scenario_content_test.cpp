/*
 * Checks the scenario table against the card JSON under assets/cards, so a scenario that names an
 * absent card or an item that does not fit fails here. Both tests share one catalogue, built on
 * first use. The first test inspects the definitions directly and tries cells, cards and items one
 * by one, which pins down the faulty entry. The second sends the same definitions through
 * applyScenarioToState on a board that already has its starting walls and expects an empty report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "model/board/board_layout.h"
#include "model/match_test_support.h"
#include "scenarios/scenario_library.h"
#include "scenarios/scenario_setup.h"

namespace veyra {
namespace {

// The shipped card files, read straight from the repository in file-name
// order (the scenarios layer does not reach the asset services).
const CardCatalogue& shippedCards() {
    // The lambda runs once per process, so a card that fails to parse is reported in whichever
    // test calls this first. The card is then left out, and later lookups of its id come back as
    // missing.
    static const CardCatalogue catalogue = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(VEYRA_SOURCE_DIR) / "assets" / "cards"))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory iteration has no specified order; sorting keeps the catalogue and its failure
        // messages the same on every machine.
        std::sort(files.begin(), files.end());
        CardCatalogue cards;
        for (const auto& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            try {
                cards.add(std::make_shared<const CardModel>(CardModel::fromJson(parseJson(text.str()))));
            } catch (const std::exception& e) {
                ADD_FAILURE() << file << ": " << e.what();
            }
        }
        return cards;
    }();
    return catalogue;
}

TEST(ScenarioContentTest, EveryNamedCardExistsAndFits) {
    const CardCatalogue& cards = shippedCards();
    // Stops early when few cards were loaded, instead of reporting nearly every scenario as
    // broken.
    ASSERT_GT(cards.size(), 50u);
    for (const auto& scenario : ScenarioLibrary::scenarios()) {
        SCOPED_TRACE(scenario->id);
        for (const auto* hand : {&scenario->player1Hand, &scenario->player2Hand})
            for (const auto& id : *hand) EXPECT_TRUE(cards.contains(id)) << "hand card " << id;

        // Starts empty for each scenario, since two scenarios may use the same cell but two units
        // of one scenario may not.
        std::set<std::pair<std::int64_t, std::int64_t>> cells;
        for (const auto& unit : scenario->units) {
            const Position& at = unit.position;
            SCOPED_TRACE(unit.cardId + " at " + at.toString());
            EXPECT_TRUE(isOnBoard(at));
            const Tile tile{at, getTileTypeForPosition(at.row, at.col)};
            EXPECT_TRUE(tile.canBeEntered());
            EXPECT_FALSE(isWallPosition(at.row, at.col));
            EXPECT_TRUE(cells.insert({at.row, at.col}).second) << "cell taken twice";
            // A unit without an override counts as 1 and passes; an explicit 0 or less fails.
            EXPECT_GE(unit.hpOverride.value_or(1), 1);

            const CardPtr card = cards.find(unit.cardId);
            ASSERT_NE(card, nullptr) << "unknown unit card";
            EXPECT_TRUE(card->isUnit());
            // The probe keeps the items it has been given, so each later item must fit beside the
            // earlier ones.
            UnitOnBoard probe(card, "probe", unit.owner, at);
            for (const auto& itemId : unit.equippedItems) {
                const CardPtr item = cards.find(itemId);
                ASSERT_NE(item, nullptr) << "unknown item " << itemId;
                EXPECT_TRUE(item->isItem()) << itemId;
                // A refused item gets slot -1, and the check below then short-circuits before
                // equipItem sees a negative slot.
                const std::int64_t slot = probe.canEquipItem(*item) ? probe.findSlotForItem(*item) : -1;
                EXPECT_TRUE(slot >= 0 && probe.equipItem(item, slot)) << itemId << " does not fit";
            }
        }
    }
}

TEST(ScenarioContentTest, EveryScenarioAppliesWithoutSkips) {
    LogCapture quiet;
    FakeClock clock;
    IdGenerator ids(clock);
    for (const auto& scenario : ScenarioLibrary::scenarios()) {
        SCOPED_TRACE(scenario->id);
        auto state = test_support::newGame();
        state->placeStartingWalls();
        // Counted before applying, so the sum below holds only if no unit is refused for landing
        // on a wall or on another unit.
        const std::size_t walls = state->units.size();
        const auto report = applyScenarioToState(*scenario, shippedCards(), *state, ids);
        EXPECT_TRUE(report.empty());
        EXPECT_EQ(state->units.size(), walls + scenario->units.size());
        EXPECT_EQ(state->player1->hand.size(), scenario->player1Hand.size());
        for (const auto& unit : scenario->units) {
            const auto it = state->units.find(unit.position);
            ASSERT_NE(it, state->units.end());
            EXPECT_EQ(it->second->equippedItems.size(), unit.equippedItems.size()) << unit.cardId;
        }
    }
}

}  // namespace
}  // namespace veyra
