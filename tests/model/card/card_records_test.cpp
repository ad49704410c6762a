/*
 * Checks two small card records: how a cast cost read from JSON classifies and words itself, and
 * which keys an ability's visual settings write to their map. The cost cases run through one
 * table, while the visual settings are built directly in code. Both are compared with exact text,
 * so wording, plurals and key order are fixed here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/card/cast_cost.h"
#include "model/card/effect_visuals.h"

namespace veyra {
namespace {

// At most one flag is true in a row. An unknown type such as exile_cards has none, since it is not
// free either.
struct CastCostCase {
    const char* json;
    bool hp, discard, sacrifice, free;
    const char* display;
};

// A missing count reads as 1, and the plural starts at 2. A count of 0 or below makes a known type
// free, though its text still shows the number. Type names are case-sensitive, so Pay_HP is
// unknown.
TEST(CastCostTest, FlagsAndDisplayStringFollowTypeAndCount) {
    const std::vector<CastCostCase> cases = {
        {R"({"type": "sacrifice_units"})", false, false, true, false, "Tribute 1 unit"},
        {R"({"type": "sacrifice_units", "count": 2})", false, false, true, false, "Tribute 2 units"},
        {R"({"type": "sacrifice_units", "count": 0})", false, false, false, true, "Tribute 0 unit"},
        {R"({"type": "discard_cards", "count": 1})", false, true, false, false, "Discard 1 card"},
        {R"({"type": "discard_cards", "count": 3})", false, true, false, false, "Discard 3 cards"},
        {R"({"type": "discard_cards", "count": -1})", false, false, false, true, "Discard -1 card"},
        {R"({"type": "pay_hp", "count": 4})", true, false, false, false, "Pay 4 HP"},
        {R"({"type": "pay_hp", "count": 4, "description": "Bleed for it"})", true, false, false, false,
         "Bleed for it"},
        {R"({"type": "none", "count": 3})", false, false, false, true, ""},
        {R"({"type": "none", "description": "Free!"})", false, false, false, true, "Free!"},
        {R"({"type": "exile_cards", "count": 2})", false, false, false, false, "exile_cards: 2"},
        {R"({"type": "Pay_HP", "count": 2})", false, false, false, false, "Pay_HP: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const CastCost cost = CastCost::fromJson(Json::parse(c.json));
        EXPECT_EQ(cost.requiresHpPayment(), c.hp);
        EXPECT_EQ(cost.requiresDiscard(), c.discard);
        EXPECT_EQ(cost.requiresUnitSacrifice(), c.sacrifice);
        EXPECT_EQ(cost.isFreeCost(), c.free);
        EXPECT_EQ(cost.displayString(), c.display);
    }
}

TEST(AbilityVfxConfigTest, VfxConfigMapHoldsPresentSettingsAndAlwaysTheProjectileFlag) {
    // Unset settings leave no key at all, not even a null, but the flag is written although it was
    // not set.
    AbilityVFXConfig onlyTarget{.targetEffectId = "hit_glow"};
    EXPECT_EQ(onlyTarget.toVfxConfigMap().dump(), R"({"targetEffectId":"hit_glow","useProjectile":false})");

    // The flag is declared before delayMs, yet the map writes it last.
    AbilityVFXConfig full{.castEffectId = "cast", .targetEffectId = "hit", .useProjectile = true, .delayMs = 150,
                          .scale = 1.5, .colorTint = "#00ff00"};
    EXPECT_EQ(full.toVfxConfigMap().dump(),
              R"({"castEffectId":"cast","targetEffectId":"hit","delayMs":150,"scale":1.5,"colorTint":"#00ff00",)"
              R"("useProjectile":true})");
}

}  // namespace
}  // namespace veyra
