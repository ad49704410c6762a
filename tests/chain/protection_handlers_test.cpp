/*
 * Tests the keywords that guard a unit or strip its effects: shields, damage prevention and
 * immunity, cleansing and dispelling. Each case pairs a setup, which prepares a board and returns
 * a link, with the expected message and data, and some then inspect the board. One helper places a
 * Knight at a fixed cell and another finds it there again. Expected shield, buff and unit ids are
 * literals, so they hold only while the fixture produces repeatable ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::HandlerCase;
using chaintest::j;
using chaintest::ResolverBoard;
using chaintest::runHandlerCases;

// Uses the same cell as knightAt below. The two must change together, because a check gets just
// the board and no pointer to the unit.
UnitPtr guarded(ResolverBoard& b) { return b.add("Knight", Player::player1, Position(3, 3), 10); }
UnitPtr knightAt(ResolverBoard& b) { return b.state->units.at(Position(3, 3)); }

TEST(ProtectionHandlersTest, Shields) {
    auto shield = [](const std::string& value) {
        // The returned setup owns a copy of value, so it does not depend on the string passed to
        // shield staying alive.
        return [value](ResolverBoard& b) { return b.link("apply_shield", j(value), guarded(b)); };
    };
    // The amount loses its fraction and must be positive, so 0 fizzles and leaves no shield. A
    // timed shield also needs a duration. An unknown shield_type such as wall falls back to
    // permanent. Only texts survive in manifest_filter, so the 3 between fire and shock is
    // dropped.
    runHandlerCases({
        {"permanent by default, amount cut toward zero, display name from the card", shield(R"({"amount": 3.9})"),
         "Applied permanent shield (3) to Knight",
         R"({"shieldId": "shield_1700000000000_0", "shieldValue": 3, "shieldType": "permanent", "manifestFilter": null, "hasBonuses": false})",
         [](ResolverBoard& b) {
             const auto& s = knightAt(b)->shields.at(0);
             EXPECT_EQ(s.maxValue, 3);
             // The value has no display_name, so the shield takes the source card's name; the
             // Aegis case below overrides it.
             EXPECT_EQ(s.displayName, "Source Card");
             EXPECT_EQ(s.sourceCardId, "src_card");
             EXPECT_TRUE(b.logged("[EffectResolver] Applied permanent shield (3) to Knight"));
         }},
        {"timed with its blocks part", shield(R"({"amount": 5, "shield_type": "timed", "duration": 2, "manifest_filter": ["fire", 3, "shock"]})"),
         "Applied timed shield (5 for 2 phases) to Knight [blocks: fire, shock]",
         R"({"shieldId": "shield_1700000000000_0", "shieldValue": 5, "shieldType": "timed", "manifestFilter": ["fire", "shock"], "hasBonuses": false})",
         [](ResolverBoard& b) { EXPECT_EQ(knightAt(b)->shields.at(0).remainingDuration, 2); }},
        {"decaying with bonuses listed", shield(R"({"amount": 2, "shield_type": "decaying", "display_name": "Aegis",
             "granted_stats": {"def": 1}, "granted_abilities": ["flying"], "granted_manifest_atk": {"fire": 1}})"),
         "Applied decaying shield (2, -1/phase) to Knight (+1 def; grants: flying)",
         R"({"shieldId": "shield_1700000000000_0", "shieldValue": 2, "shieldType": "decaying", "manifestFilter": null, "hasBonuses": true})",
         [](ResolverBoard& b) {
             // The granted def is already in the unit's shield bonus when the handler returns.
             // Manifest bonuses set hasBonuses but stay out of the message, as the next case shows
             // with nothing else granted.
             EXPECT_EQ(knightAt(b)->shieldDefBonus, 1);
             EXPECT_EQ(knightAt(b)->shields.at(0).displayName, "Aegis");
         }},
        {"manifest bonuses alone are not listed", shield(R"({"amount": 1, "shield_type": "wall", "granted_manifest_def": {"fire": 2}})"),
         "Applied permanent shield (1) to Knight",
         R"({"shieldId": "shield_1700000000000_0", "shieldValue": 1, "shieldType": "permanent", "manifestFilter": null, "hasBonuses": true})"},
        {"amount 0", shield(R"({"amount": 0})"), "Effect fizzled: Shield amount must be positive", "",
         [](ResolverBoard& b) { EXPECT_TRUE(knightAt(b)->shields.empty()); }},
        {"timed without duration", shield(R"({"amount": 4, "shield_type": "timed"})"),
         "Effect fizzled: Timed shield requires positive duration", ""},
        {"not a map", shield("4"), "Effect fizzled: Invalid shield effect value", ""},
    });
}

TEST(ProtectionHandlersTest, PreventionAndImmunity) {
    // reduce_damage sets preventDamage for both numbers tried: the 2 and the default 999 are only
    // reported, and the message says 0 either way.
    runHandlerCases({
        {"reduce_damage prevents it all", [](ResolverBoard& b) { return b.link("reduce_damage", 2); }, "Damage reduced to 0",
         R"({"reduceDamage": 2, "preventDamage": true})"},
        {"reduce_damage default", [](ResolverBoard& b) { return b.link("reduce_damage"); }, "Damage reduced to 0",
         R"({"reduceDamage": 999, "preventDamage": true})"},
        {"defender from the context",
         [](ResolverBoard& b) {
             EventContext context;
             // Chained calls are evaluated from left to right, so Orc is added first and Knight
             // second, which gives the expected id Knight_2.
             context.set("attacker", b.add("Orc", Player::player2, Position(2, 3))).set("defender", guarded(b));
             // Other is the link's target and must lose to the defender named in the context.
             return b.link("prevent_damage_to_defender", std::nullopt, b.add("Other", Player::player1, Position(9, 9)), nullptr,
                           context);
         },
         "Holy Barrier protected Knight from damage", R"({"preventDamage": true, "protectedUnitId": "Knight_2"})",
         [](ResolverBoard& b) { EXPECT_TRUE(b.logged("[EffectResolver]   Current defender on board: Knight")); }},
        {"defender gone: the link's target",
         [](ResolverBoard& b) {
             auto knight = guarded(b);
             // The context still holds the Knight, but it is off the board now, so the handler
             // turns to the link's target. That id ends in 2 because the Knight was added first.
             b.state->units.erase(knight->position);
             EventContext context;
             context.set("defender", knight);
             return b.link("prevent_damage_to_defender", std::nullopt, b.add("Champion", Player::player1, Position(9, 9)), nullptr,
                           context);
         },
         "Holy Barrier protected Champion from damage", R"({"preventDamage": true, "protectedUnitId": "Champion_2"})",
         [](ResolverBoard& b) {
             EXPECT_TRUE(b.logged("[EffectResolver]   Current defender on board: null (not found)"));
             EXPECT_TRUE(b.logged("[EffectResolver]   Fallback defender: Champion"));
         }},
        {"no defender at all", [](ResolverBoard& b) { return b.link("prevent_damage_to_defender"); },
         "Effect fizzled: Defender no longer exists", "",
         [](ResolverBoard& b) {
             EXPECT_TRUE(b.logged("[EffectResolver]   No defender in context data"));
             EXPECT_TRUE(b.logged("[EffectResolver]   ERROR: No defender found - effect fizzles"));
         }},
        {"divine protection, merged on a second grant",
         [](ResolverBoard& b) {
             auto knight = guarded(b);
             b.state->turnNumber = 5;
             // Resolves the first grant here on the same board; the second is returned for the
             // table to run.
             b.resolver.resolve(b.link("grant_damage_immunity", std::nullopt, knight), *b.state);
             return b.link("grant_damage_immunity", std::nullopt, knight);
         },
         "Granted Divine Protection to Knight (immune to damage until end of cycle)",
         R"({"buffId": "bd_1700000000000_0", "immunity": true})",
         [](ResolverBoard& b) {
             auto knight = knightAt(b);
             // The second grant merges into the first, leaving one buff with 2 stacks rather than
             // two buffs side by side.
             ASSERT_EQ(knight->buffs.size(), 1u);
             const auto& buff = knight->buffs[0];
             EXPECT_EQ(buff.stacks, 2);
             EXPECT_EQ(buff.description, "Cannot take damage until end of cycle");
             EXPECT_EQ(buff.durationMode, DurationMode::battleBased);
             EXPECT_EQ(buff.remainingDuration, 1);
             EXPECT_FALSE(buff.canBeDispelled);
             EXPECT_EQ(buff.applyVfxId, "divine_intervention");
             EXPECT_EQ(buff.appliedTurn, 5);
             // Asks the unit itself, so a buff with the right fields is not enough; the unit must
             // also regard itself as immune.
             EXPECT_TRUE(knight->isDamageImmune());
         }},
    });
}

TEST(ProtectionHandlersTest, CleanseAndDispel) {
    auto loaded = [](ResolverBoard& b) {
        auto knight = guarded(b);
        using C = BuffDebuffCategory;
        // Added first on purpose of order: a limit of 1 must skip this locked curse and not spend
        // its one removal on it.
        knight->addDebuff(BuffDebuffInstance{.id = "locked", .type = BuffDebuffType::debuff, .category = C::curse,
                                             .name = "Locked", .canBeDispelled = false});
        knight->addDebuff(BuffDebuffInstance{.id = "curse1", .type = BuffDebuffType::debuff, .category = C::curse, .name = "Hex"});
        knight->addDebuff(BuffDebuffInstance{.id = "poison1", .type = BuffDebuffType::debuff, .category = C::poison, .name = "Venom"});
        // This -2 and the +1 from Glow sum to -1. Once the curses are gone a recalculation gives
        // +1, so a stale bonus would show.
        knight->addDebuff(BuffDebuffInstance{.id = "curse2", .type = BuffDebuffType::debuff, .category = C::curse, .name = "Doom",
                                             .statModifiers = {{"atk", -2}}});
        knight->addBuff(BuffDebuffInstance{.id = "magic1", .category = C::magical, .name = "Glow", .statModifiers = {{"atk", 1}}});
        knight->addBuff(BuffDebuffInstance{.id = "spirit1", .category = C::spiritual, .name = "Aura"});
        // Shares the spiritual category with Aura, so only canBeDispelled keeps it in place when
        // that category is dispelled.
        knight->addBuff(BuffDebuffInstance{.id = "divine", .category = C::spiritual, .name = "Divine Protection", .canBeDispelled = false});
        return knight;
    };
    // Keeps list order, so the comparisons also prove that a removal does not reorder what
    // remains.
    auto ids = [](const std::vector<BuffDebuffInstance>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r.id);
        return out;
    };
    // The limit takes curse1 and leaves the later curse2. The name hex is no category and counts
    // as curse; it is not matched against the debuff named Hex, since Doom goes as well. An empty
    // list means every category, so Hex, Venom and Doom go, 3 in all, and Locked stays. A bare
    // number in place of a map does not make the cleanse fizzle.
    runHandlerCases({
        {"limit 1 takes the oldest dispellable curse",
         [&](ResolverBoard& b) { return b.link("cleanse_debuffs", j(R"({"categories": ["curse"], "max_removed": 1})"), loaded(b)); },
         "Cleansed 1 debuff(s) from Knight", R"({"removed": 1})",
         [&](ResolverBoard& b) { EXPECT_EQ(ids(knightAt(b)->debuffs), (std::vector<std::string>{"locked", "poison1", "curse2"})); }},
        {"unknown names count as curse; every one removed and bonuses recalculated",
         [&](ResolverBoard& b) { return b.link("cleanse_debuffs", j(R"({"categories": ["hex"]})"), loaded(b)); },
         "Cleansed 2 debuff(s) from Knight", R"({"removed": 2})",
         [&](ResolverBoard& b) {
             EXPECT_EQ(ids(knightAt(b)->debuffs), (std::vector<std::string>{"locked", "poison1"}));
             EXPECT_EQ(knightAt(b)->buffAtkBonus, 1);
         }},
        {"all categories when none are named",
         [&](ResolverBoard& b) { return b.link("cleanse_debuffs", j(R"({"categories": []})"), loaded(b)); },
         "Cleansed 3 debuff(s) from Knight", R"({"removed": 3})"},
        {"dispel spiritual spares magical and divine protection",
         [&](ResolverBoard& b) { return b.link("dispel_buffs", j(R"({"categories": ["spiritual"]})"), loaded(b)); },
         "Dispelled 1 buff(s) from Knight", R"({"removed": 1})",
         [&](ResolverBoard& b) { EXPECT_EQ(ids(knightAt(b)->buffs), (std::vector<std::string>{"magic1", "divine"})); }},
        {"nothing to dispel", [](ResolverBoard& b) { return b.link("dispel_buffs", std::nullopt, guarded(b)); },
         "No buffs to dispel from Knight", ""},
        {"nothing to cleanse", [](ResolverBoard& b) { return b.link("cleanse_debuffs", 3, guarded(b)); },
         "No debuffs to cleanse from Knight", ""},
        {"target gone", [](ResolverBoard& b) { return b.link("cleanse_debuffs"); }, "Effect fizzled: Target no longer exists", ""},
    });
}

}  // namespace
}  // namespace veyra
