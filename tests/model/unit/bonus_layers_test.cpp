/*
 * Checks that adding, reading and resetting a bonus by its key reaches the one UnitOnBoard field
 * that belongs to that layer. Each case pairs the key with a pointer to member, so the field can
 * be read directly and compared with the lookup. One unit serves all cases, and the closing checks
 * depend on the resets before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/unit/bonus_layers.h"
#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

TEST(BonusLayersTest, EachKeyLandsInItsLayersOwnField) {
    auto unit = test::unitFrom(test::unitCard(R"({"hp": 10})"));
    UnitOnBoard& u = *unit;
    struct Case {
        const char* layer;
        std::span<const LayerStatField> fields;
        const char* key;
        std::int64_t UnitOnBoard::*field;
    };
    const std::vector<Case> cases = {
        {"socket", BonusLayers::socket(), "visionRange", &UnitOnBoard::socketVisionBonus},
        {"item", BonusLayers::item(), "move", &UnitOnBoard::itemMoveBonus},
        {"shield", BonusLayers::shield(), "def", &UnitOnBoard::shieldDefBonus},
        {"buff", BonusLayers::buff(), "speed", &UnitOnBoard::buffSpeedBonus},
        {"permanent", BonusLayers::permanent(), "hp", &UnitOnBoard::permanentHpBonus},
        {"permanent", BonusLayers::permanent(), "atk", &UnitOnBoard::permanentAtkBonus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + c.key);
        // Amounts add up and may be negative: 3 and then -1 leave 2.
        EXPECT_TRUE(addLayerStat(u, c.fields, c.key, 3));
        EXPECT_TRUE(addLayerStat(u, c.fields, c.key, -1));
        EXPECT_EQ(u.*(c.field), 2);
        EXPECT_EQ(layerStat(u, c.fields, c.key), 2);
        resetLayerStats(u, c.fields);
        EXPECT_EQ(u.*(c.field), 0);
    }
    // Keys a layer has no field for change nothing.
    EXPECT_FALSE(addLayerStat(u, BonusLayers::permanent(), "visionRange", 4));
    EXPECT_FALSE(addLayerStat(u, BonusLayers::item(), "slashAtk", 4));
    EXPECT_EQ(layerStat(u, BonusLayers::buff(), "hp"), 0);
    // The item case raised the move bonus to 2, so this holds only if its reset cleared that
    // again.
    EXPECT_EQ(u.effectiveMoveWithItems(), unit->move);
}

}  // namespace
}  // namespace veyra
