/*
 * Puts links through the effect resolver on a fixture board and checks the keyword table, the
 * checks made before a handler runs, and the reporting after one has run. These tests compare the
 * returned result with the log lines the board collected and with the calls to the resolved
 * callback. The remaining tests call the resolver's static helpers directly and use a board only
 * where a unit has to stand somewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::ResolverBoard;

TEST(EffectResolverTest, RegistersThirtyNineKeywordsInOrder) {
    ResolverBoard b;
    ASSERT_EQ(b.resolver.handlers.size(), 39u);
    // In a table sorted by name, damage would come before heal_adjacent, so these two lines fail
    // if the container stops keeping its own order.
    EXPECT_EQ(b.resolver.handlers.begin()->first, "heal_adjacent");
    EXPECT_EQ(std::prev(b.resolver.handlers.end())->first, "prevent_damage_to_defender");
    // Aliases must map to equal values. The comparison needs a mapped type with ==, so wrapping
    // handlers in std::function would not compile here.
    EXPECT_EQ(b.resolver.handlers.at("damage"), b.resolver.handlers.at("deal_damage"));
    EXPECT_EQ(b.resolver.handlers.at("heal_lowest_hp_ally"), b.resolver.handlers.at("heal_lowest_ally"));
}

TEST(EffectResolverTest, FizzlesBeforeAnyHandlerWithoutResultLineOrCallback) {
    struct Case {
        std::string label;
        std::string action;
        bool removeSource;
        std::int64_t sourceHp;
        std::string message;
        std::string lastLine;
    };
    // Lookup is case-sensitive: deal_damage is registered, Deal_damage is not. The second row has
    // both faults at once, and its message proves that the source check comes before the lookup.
    // The third leaves the mage on the board at 0 HP, which counts as gone.
    const std::vector<Case> cases = {
        {"capital keyword", "Deal_damage", false, 5, "Effect fizzled: Unknown effect action: Deal_damage",
         "[EffectResolver] WARNING: No handler for effect action: Deal_damage"},
        {"source gone beats unknown keyword", "no_such_thing", true, 5,
         "Effect fizzled: Source unit no longer on field", "[EffectResolver] Source unit Mage_1 no longer exists - effect fizzles"},
        {"source at 0 HP", "draw_cards", false, 0, "Effect fizzled: Source unit no longer on field",
         "[EffectResolver] Source unit Mage_1 no longer exists - effect fizzles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResolverBoard b;
        auto mage = b.add("Mage", Player::player1, Position(4, 4), c.sourceHp);
        // Only the board entry goes; the link still holds the unit, so the resolver has a source
        // to look for.
        if (c.removeSource) b.state->units.erase(mage->position);
        int calls = 0;
        b.resolver.onEffectResolved = [&](const ChainLink&, const EffectResolutionResult&) { ++calls; };
        auto result = b.run(b.link(c.action, 1, nullptr, mage));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.data.has_value());
        EXPECT_EQ(calls, 0);
        // Exactly two lines, the opening one and the reason. A Result line would make three, so
        // the count also proves that an early exit skips the normal reporting.
        ASSERT_EQ(b.lines.size(), 2u);
        EXPECT_EQ(b.lines[0], "[EffectResolver] Resolving: Source Card - " + c.action + " (action: " + c.action + ")");
        EXPECT_EQ(b.lines[1], c.lastLine);
    }
}

TEST(EffectResolverTest, HandlerResultsAreLoggedAndReported) {
    ResolverBoard b;
    std::vector<std::string> reported;
    b.resolver.onEffectResolved = [&](const ChainLink& link, const EffectResolutionResult& result) {
        reported.push_back(link.effect->action + ": " + result.message);
    };
    b.side(Player::player1).deck = {chaintest::makeCard("c1", "One")};
    // No source unit: nothing to check.
    auto drawn = b.run(b.link("draw_cards", 2));
    EXPECT_TRUE(drawn.success);
    // This fizzle comes from the handler itself, so unlike the early exits it reaches both the
    // callback and the Result line.
    auto fizzled = b.run(b.link("revive_corpse"));
    EXPECT_EQ(fizzled.message, "Effect fizzled: Corpse system not yet implemented");
    EXPECT_EQ(reported, (std::vector<std::string>{"draw_cards: Drew 1 cards",
                                                  "revive_corpse: Effect fizzled: Corpse system not yet implemented"}));
    EXPECT_TRUE(b.logged("[EffectResolver] Result: Drew 1 cards"));
    EXPECT_TRUE(b.logged("[EffectResolver] Result: Effect fizzled: Corpse system not yet implemented"));
}

TEST(EffectResolverHelpersTest, GetIntValue) {
    struct Case {
        std::string json;
        std::optional<std::int64_t> expected;
    };
    // Only JSON integers count, either bare or under amount. 2.0 is stored as a floating number
    // and is refused although it has no fraction.
    const std::vector<Case> cases = {
        {"3", 3}, {"-2", -2}, {R"({"amount": 5})", 5}, {R"({"damage": 5})", std::nullopt},
        {R"("5")", std::nullopt}, {"2.0", std::nullopt}, {R"({"amount": 2.5})", std::nullopt},
        {"[1]", std::nullopt}, {"null", std::nullopt}, {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(EffectResolver::getIntValue(parseJson(c.json)), c.expected);
    }
    EXPECT_EQ(EffectResolver::getIntValue(std::nullopt), std::nullopt);
}

TEST(EffectResolverHelpersTest, NormalizeEnumName) {
    // Underscores vanish and the letter after one is upper-cased. Empty pieces add nothing, so
    // a__b gives aB and a trailing underscore is just dropped, while a leading one turns _x into
    // X.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"permanent", "permanent"}, {"turn_based", "turnBased"}, {"end_of_turn", "endOfTurn"},
        {"until_action", "untilAction"}, {"a__b", "aB"}, {"_x", "X"}, {"a_", "a"}, {"", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(EffectResolver::normalizeEnumName(in), out);
    }
}

TEST(EffectResolverHelpersTest, CheckComparison) {
    struct Case {
        std::int64_t a;
        std::string op;
        std::int64_t b;
        bool expected;
    };
    // The last three rows use unknown spellings, which give false even where the two numbers are
    // equal.
    const std::vector<Case> cases = {
        {3, "lte", 3, true}, {3, "<=", 2, false}, {2, "<", 3, true}, {3, "lt", 3, false},
        {3, ">=", 3, true}, {3, "gte", 4, false}, {4, ">", 3, true}, {3, "gt", 3, false},
        {3, "==", 3, true}, {3, "eq", 4, false}, {3, "!=", 4, true}, {3, "ne", 3, false},
        {3, "=<", 3, false}, {3, "LTE", 3, false}, {3, "", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(EffectResolver::checkComparison(c.a, c.op, c.b), c.expected);
    }
}

TEST(EffectResolverHelpersTest, GetUnitStatReadsBaseValues) {
    ResolverBoard b;
    auto unit = b.add("Knight", Player::player1, Position(3, 3), 7);
    unit->atk = 4;
    unit->def = 2;
    unit->speed = 5;
    unit->move = 3;
    // Had these bonuses been added, ATK would read 14 and def 12 instead of 4 and 2.
    unit->buffAtkBonus = 10;
    unit->socketDefBonus = 10;
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"ATK", 4}, {"attack", 4}, {"def", 2}, {"Defense", 2}, {"hp", 7}, {"HEALTH", 7},
        {"speed", 5}, {"spd", 5}, {"move", 3}, {"range", 0},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EffectResolver::getUnitStat(*unit, name), value);
    }
}

TEST(EffectResolverHelpersTest, GetCurrentUnitAndSourceUnitExists) {
    ResolverBoard b;
    auto standing = b.add("Knight", Player::player1, Position(3, 3), 0);
    auto replaced = b.add("Ghost", Player::player1, Position(5, 5));
    // Takes over the cell that Ghost still records as its position. The lookup must compare the
    // unit found there with the one asked for, or it would return Other for Ghost.
    b.add("Other", Player::player2, Position(5, 5));
    // Standing on the board and being alive are separate questions: at 0 HP the unit is still
    // found but does not count as an existing source.
    EXPECT_EQ(EffectResolver::getCurrentUnit(standing, *b.state), standing);
    EXPECT_FALSE(EffectResolver::sourceUnitExists(standing, *b.state));
    EXPECT_EQ(EffectResolver::getCurrentUnit(replaced, *b.state), nullptr);
    EXPECT_EQ(EffectResolver::getCurrentUnit(nullptr, *b.state), nullptr);
    standing->currentHp = 1;
    EXPECT_TRUE(EffectResolver::sourceUnitExists(standing, *b.state));
}

}  // namespace
}  // namespace veyra
