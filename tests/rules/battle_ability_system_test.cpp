/*
 * Exercises the rules for battle abilities: whether a unit may use its ability, which cells or
 * units it is offered, and what using it pays, changes and reports. Tests place units whose
 * effects are written as JSON, ask for the check or a target list, and often go on to use the
 * ability and read the result, the player, the units and the captured log. The order they pin down
 * is check, payment, effect: a refused check costs nothing, while a failure in the effect keeps
 * the payment. Tables whose rows spend resources or place units start a new match for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "match_fixture.h"
#include "rules/battle_ability_system.h"

namespace veyra {
namespace {

// Splices keys into the effect object as raw JSON text, so it must hold complete members without a
// leading comma, such as "int_value": 5. An empty string adds nothing, which keeps the object
// valid.
std::string ability(const std::string& effect, const std::string& keys = "") {
    std::string out = R"({"trigger": "battle_ability", "effect": ")" + effect + '"';
    if (!keys.empty()) out += ", " + keys;
    return out + "}";
}

// Keeps the order of the list, so comparing the ids also checks the order in which units are
// offered.
std::vector<std::string> battleIdsOf(const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
    std::vector<std::string> out;
    for (const auto& u : units) out.push_back(u->id);
    return out;
}

// GoogleTest builds a new fixture for each test, but a loop inside one test keeps using the same
// clock, id generator and console. Only the match is replaced there, by assigning state.
class BattleAbilitySystemTest : public ::testing::Test {
protected:
    LogCapture console;
    std::shared_ptr<GameState> state = test::newMatch();
    // Counted in microseconds: divided by 1000 it gives the 1700000000123 that ends the generated
    // ids. It must be declared before ids, which is built from it, because members are initialised
    // in declaration order.
    FakeClock clock{1'700'000'000'123'000};
    IdGenerator ids{clock};
    CardPtr wolf = test::makeCard(R"({"id": "t_wolf", "name": "Wolf", "rarity": "token"})");
    // Knows one token only. Every other id gives null, which is how a test reaches the "Token card
    // not found" failure.
    TokenCardLookup lookup = [this](const std::string& id) -> CardPtr { return id == "t_wolf" ? wolf : nullptr; };

    // Goes through state on each call, so it follows the match after a loop has replaced it. A
    // reference kept from before the replacement would not.
    PlayerState& alice() { return *state->player1; }
    // The effects text is wrapped in brackets here, so callers can pass several effects separated
    // by commas. An empty hp is handed on as it is and leaves the starting health to the fixture.
    std::shared_ptr<UnitOnBoard> caster(const std::string& effects, Position at = {7, 7},
                                        std::optional<std::int64_t> hp = std::nullopt) {
        return test::put(*state, {.name = "Caster", .effects = "[" + effects + "]", .currentHp = hp, .at = at});
    }
    std::vector<CardPtr> deal(int count) { return test::deal(alice(), count); }
    // Passes the printing sink, so the lines written during use can be found in console. A null
    // discard stands for a player who chose no card.
    BattleAbilityResult use(UnitOnBoard& unit, std::optional<Position> target, CardPtr discard = nullptr) {
        return BattleAbilitySystem::useBattleAbility(unit, *state, discard, target, lookup, ids, printingSink());
    }
};

TEST_F(BattleAbilitySystemTest, OnlyTheFirstBattleAbilityCounts) {
    // The first effect has another trigger and must be passed over although it names a summon. Of
    // the two battle abilities after it, the earlier one, heal_target, is the one that counts.
    auto unit = caster(R"({"trigger": "on_attack", "effect": "summon_token"},)" + ability("heal_target") + "," +
                       ability("summon_token"));
    EXPECT_TRUE(BattleAbilitySystem::hasBattleAbility(*unit));
    EXPECT_EQ(BattleAbilitySystem::getBattleAbility(*unit)->effect, "heal_target");
    auto plain = test::put(*state, {.name = "Plain", .at = {0, 0}});
    EXPECT_FALSE(BattleAbilitySystem::hasBattleAbility(*plain));
    EXPECT_EQ(BattleAbilitySystem::canUseBattleAbility(*plain, *state).reason, "Unit has no battle ability");
}

// Each row sets hand size, Flow and health, then expects either a reason or none. The effect
// "rally" has no target rule, so those rows test the cost alone. Health must stay above zero after
// paying: a cost of 3 is refused at 3 HP and accepted at 4. The last row lacks both Flow and a
// target and expects the Flow message, so the cost is checked before the targets.
TEST_F(BattleAbilitySystemTest, CheckRefusesOnCostAndTargets) {
    struct Case {
        std::string effects;
        int cards;
        std::int64_t flow, hp;
        std::optional<std::string> reason;
    };
    const std::vector<Case> cases = {
        {ability("rally", R"("cost": {"type": "discard"})"), 0, 5, 10, "No cards in hand to discard"},
        {ability("rally", R"("cost": {"type": "discard", "count": 2})"), 1, 5, 10,
         "Need 2 cards to discard, only have 1"},
        {ability("rally", R"("cost": {"type": "discard", "count": 2})"), 2, 5, 10, std::nullopt},
        {ability("rally", R"("cost": {"type": "flow", "amount": 2})"), 0, 1, 10, "Need 2 Flow, only have 1"},
        {ability("rally", R"("cost": {"type": "hp", "count": 3})"), 0, 0, 3, "Would kill unit (need 3 HP, have 3)"},
        {ability("rally", R"("cost": {"type": "hp", "count": 3})"), 0, 0, 4, std::nullopt},
        {ability("rally", R"("cost": {"type": "tap"})"), 0, 0, 10, std::nullopt},
        // A structured cost keeps "discard" as written, which names no cost.
        {ability("rally", R"("cost_config": {"type": "discard", "amount": 1})"), 0, 0, 10, std::nullopt},
        {ability("heal_target"), 0, 0, 10, "No valid heal targets in range"},
        {ability("apply_debuff"), 0, 0, 10, "No valid targets in range"},
        {ability("apply_debuff", R"("cost": {"type": "flow", "amount": 2})"), 0, 1, 10, "Need 2 Flow, only have 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        // Without a new match, the caster and cards of the previous row would still be there, and
        // a row expecting an empty hand would find one.
        state = test::newMatch();
        auto unit = caster(c.effects, {7, 7}, c.hp);
        deal(c.cards);
        alice().flow = c.flow;
        auto check = BattleAbilitySystem::canUseBattleAbility(*unit, *state);
        EXPECT_EQ(check.canUse, !c.reason);
        EXPECT_EQ(check.reason, c.reason);
        // Only a summon fills the list of cells; these effects leave it empty even when the check
        // passes.
        EXPECT_TRUE(check.validPlacements.empty());
    }
}

// A position is row, then column, and the board ends at index 14. From (0, 5) with (0, 6)
// occupied, left gives (0, 4), right is taken, up is off the board and down gives (1, 5). The rock
// at (13, 13) is diagonal to (14, 14) and so takes nothing away. The order of the cells is part of
// the expectation.
TEST_F(BattleAbilitySystemTest, TokenCellsAreFreeOrthogonalNeighboursLeftRightUpDown) {
    struct Case {
        Position at;
        std::vector<Position> occupied;
        std::vector<Position> expected;
    };
    const std::vector<Case> cases = {
        {{7, 7}, {}, {{7, 6}, {7, 8}, {6, 7}, {8, 7}}},
        {{0, 5}, {{0, 6}}, {{0, 4}, {1, 5}}},
        {{14, 14}, {{13, 13}}, {{14, 13}, {13, 14}}},
        {{0, 0}, {{0, 1}, {1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.toString());
        state = test::newMatch();
        auto unit = caster(ability("summon_token", R"("value": {"token_id": "t_wolf"})"), c.at);
        // Each rock takes its cell as its id, so the two in the last row do not share one.
        for (const auto& cell : c.occupied) test::put(*state, {.name = "Rock", .at = cell, .id = cell.toString()});
        auto check = BattleAbilitySystem::canUseBattleAbility(*unit, *state);
        EXPECT_EQ(check.validPlacements, c.expected);
        EXPECT_EQ(check.canUse, !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_EQ(check.reason, "No valid placement positions");
        }
    }
}

// Distance is counted in orthogonal steps, so Scout on the diagonal is 2 away, as is Archer. Guard
// is at full health and Corpse at zero, to show which units each list leaves out. The expected ids
// follow the order in which the units were placed.
TEST_F(BattleAbilitySystemTest, HealAndDebuffTargetLists) {
    using test::put;
    auto priest = put(*state, {.name = "Priest", .currentHp = 6});
    put(*state, {.name = "Squire", .currentHp = 5, .at = {7, 8}});
    put(*state, {.name = "Guard", .at = {6, 7}});
    put(*state, {.name = "Foe", .currentHp = 5, .owner = Player::player2, .at = {8, 7}});
    put(*state, {.name = "Scout", .currentHp = 5, .at = {6, 6}});
    put(*state, {.name = "Archer", .currentHp = 5, .at = {7, 9}});
    put(*state, {.name = "Corpse", .currentHp = 0, .at = {7, 6}});
    struct Case {
        bool heal;
        std::string keys;
        std::vector<std::string> expected;
    };
    // Healing offers the caster itself and skips units at full health; a debuff does the reverse
    // on both counts. Corpse appears in neither. Note that "target_ally_unit" narrows the debuff
    // list to allies but leaves the heal list open to Foe.
    const std::vector<Case> cases = {
        {true, "", {"Priest", "Squire", "Foe"}},
        {true, R"("target": "target_ally")", {"Priest", "Squire"}},
        {true, R"("target": "ally_unit")", {"Priest", "Squire"}},
        {true, R"("target": "target_enemy")", {"Foe"}},
        {true, R"("target": "enemy_unit")", {"Foe"}},
        {true, R"("target": "target_ally_unit")", {"Priest", "Squire", "Foe"}},
        {true, R"("value": {"range": 2})", {"Priest", "Squire", "Foe", "Scout", "Archer"}},
        {false, "", {"Squire", "Guard", "Foe"}},
        {false, R"("target": "target_ally")", {"Squire", "Guard"}},
        {false, R"("target": "target_ally_unit")", {"Squire", "Guard"}},
        {false, R"("target": "target_enemy_unit")", {"Foe"}},
        {false, R"("target": "enemy_unit")", {"Foe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.heal ? "heal " : "debuff ") + c.keys);
        const std::string effect = c.heal ? "heal_target" : "apply_debuff";
        auto a = BattleAbility::fromEffect(CardEffect::fromJson(parseJson(ability(effect, c.keys))));
        auto found = c.heal ? BattleAbilitySystem::getValidHealTargets(*priest, *state, a)
                            : BattleAbilitySystem::getValidDebuffTargets(*priest, *state, a);
        EXPECT_EQ(battleIdsOf(found), c.expected);
    }

    // The ability is parsed after this clear, so the empty check below covers the parsing as well
    // as the search without a sink.
    console.clear();
    auto allies = BattleAbility::fromEffect(CardEffect::fromJson(parseJson(ability("heal_target", R"("target": "target_ally")"))));
    BattleAbilitySystem::getValidHealTargets(*priest, *state, allies);
    EXPECT_TRUE(console.lines().empty());  // no sink, no line
    BattleAbilitySystem::getValidHealTargets(*priest, *state, allies, printingSink());
    const std::string prefix = "[BattleAbility.getValidHealTargets] ";
    for (const char* line : {"caster=Priest, range=1, targetType=target_ally", "Priest is valid target (distance=0)",
                             "Guard at full HP, skipping", "Foe is enemy, skipping (target_ally)",
                             "Scout out of range (distance=2, range=1)", "Found 2 valid targets"}) {
        EXPECT_TRUE(console.contains(prefix + line)) << line;
    }
}

// Keep counts as a structure through is_castle in its stats and Tower through its subtype. Both
// lie within the range of 2 taken from the condition, so only the exclusion removes them. Choosing
// Keep still works, because the exclusion shapes the offered list and is not applied again to the
// chosen cell. Foe keeps that list from being empty, which would fail the check.
TEST_F(BattleAbilitySystemTest, ExcludedStructuresAreNotOfferedButCanBeChosen) {
    auto hexer = caster(ability("apply_debuff", R"("value": {"name": "Rot"}, "effect_condition": {"type": "target_in_range", "params": {"range": 2, "exclude_structures": true}})"));
    auto keep = test::put(*state, {.name = "Keep", .owner = Player::player2, .at = {7, 8},
                                   .card = R"({"stats": {"hp": 20, "is_castle": true}})"});
    test::put(*state, {.name = "Tower", .owner = Player::player2, .at = {7, 9}, .card = R"({"subtype": "structure"})"});
    test::put(*state, {.name = "Foe", .owner = Player::player2, .at = {8, 7}});
    auto a = BattleAbilitySystem::getBattleAbility(*hexer);
    EXPECT_EQ(battleIdsOf(BattleAbilitySystem::getValidDebuffTargets(*hexer, *state, *a)), std::vector<std::string>{"Foe"});

    auto result = use(*hexer, Position{7, 8});
    EXPECT_TRUE(result.success);
    ASSERT_EQ(keep->debuffs.size(), 1u);
    EXPECT_EQ(keep->debuffs.front().name, "Rot");
}

// The hurt priest heals itself for 1, so every row has a valid target and differs only in its
// cost.
TEST_F(BattleAbilitySystemTest, PaysTheCostOnce) {
    struct Case {
        std::string cost;
        std::int64_t flowPaid, hpSacrificed;
        std::size_t discarded;
    };
    const std::vector<Case> cases = {
        {R"("cost": {"type": "flow", "amount": 2})", 2, 0, 0},
        {R"("cost": {"type": "hp", "count": 3})", 0, 3, 0},
        // One card goes, whatever the count.
        {R"("cost": {"type": "discard", "count": 2})", 0, 0, 1},
        {R"("cost": {"type": "tap"})", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        state = test::newMatch();
        // The cost member is joined with a comma only when there is one; a trailing comma would
        // break the JSON.
        auto priest = caster(ability("heal_target", R"("int_value": 1)" + (c.cost.empty() ? "" : ", " + c.cost)),
                             {7, 7}, 4);
        auto hand = deal(3);
        alice().flow = 3;
        // The middle card is offered in every row. It may leave the hand only when the cost is a
        // discard, and then it must be this card and not simply the first.
        auto result = use(*priest, Position{7, 7}, hand[1]);
        ASSERT_TRUE(result.success) << result.message;
        EXPECT_EQ(result.flowPaid, c.flowPaid);
        EXPECT_EQ(alice().flow, 3 - c.flowPaid);
        EXPECT_EQ(result.hpSacrificed, c.hpSacrificed);
        // The cost comes off before the healing: 4 - 3 + 1 leaves 2 in the health row, and 4 + 1
        // gives 5 in the others.
        EXPECT_EQ(priest->currentHp, 4 - c.hpSacrificed + 1);
        EXPECT_EQ(result.discardedCards.size(), c.discarded);
        EXPECT_EQ(alice().hand.size(), 3 - c.discarded);
        EXPECT_EQ(alice().graveyard.size(), c.discarded);
        if (c.discarded) {
            EXPECT_EQ(alice().graveyard.front(), hand[1]);
        }
        // Using the ability spends the unit's move and attack but never taps it, not even under
        // the "tap" cost.
        EXPECT_FALSE(priest->isTapped);
        EXPECT_TRUE(priest->hasMoved && priest->hasAttacked);
    }
}

// Two cards in hand and a hurt priest let the check pass, so the refusal comes from the payment
// step. Nothing may have changed by then: the hand, the health and the right to move all stay.
TEST_F(BattleAbilitySystemTest, DiscardRefusalsChangeNothing) {
    auto priest = caster(ability("heal_target", R"("cost": {"type": "discard"})"), {7, 7}, 4);
    deal(2);
    auto stranger = test::makeCard(R"({"id": "stranger"})");
    for (const auto& [card, message] : {std::pair{CardPtr{}, "Must select a card to discard"},
                                        std::pair{stranger, "Card not in hand"}}) {
        auto result = use(*priest, Position{7, 7}, card);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, message);
        EXPECT_TRUE(result.discardedCards.empty());
        EXPECT_EQ(alice().hand.size(), 2u);
        EXPECT_EQ(priest->currentHp, 4);
        EXPECT_FALSE(priest->hasMoved);
    }
}

// The token belongs to the caster's owner, holds the very card the lookup returned and is stored
// on the board under the chosen cell. Its id joins the owner, "token" and the clock in
// milliseconds.
TEST_F(BattleAbilitySystemTest, SummonsTheTokenBesideTheCaster) {
    auto summoner = caster(ability("summon_token", R"("value": {"token_id": "t_wolf"}, "cost": {"type": "flow", "amount": 1})"));
    alice().flow = 2;
    auto result = use(*summoner, Position{7, 6});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, "Caster summoned Wolf at Position(7, 6)");
    ASSERT_TRUE(result.summonedUnit);
    EXPECT_EQ(result.summonedUnit->id, "player1_token_1700000000123");
    EXPECT_EQ(result.summonedUnit->owner, Player::player1);
    EXPECT_EQ(result.summonedUnit->card, wolf);
    EXPECT_EQ(state->units.at(Position(7, 6)), result.summonedUnit);
    EXPECT_EQ(result.flowPaid, 1);
    EXPECT_TRUE(summoner->hasMoved && summoner->hasAttacked);
}

// All rows pass the check and pay 1 of 2 Flow before the summon fails, whether or not the message
// mentions the cost. The caster keeps its move and attack, and the board still holds that one
// unit.
TEST_F(BattleAbilitySystemTest, SummonFailuresAfterPaymentKeepIt) {
    struct Case {
        std::string value;
        std::optional<Position> target;
        std::string message;
        bool blockTarget = false;
    };
    const std::vector<Case> cases = {
        {R"({"token_id": "t_wolf"})", std::nullopt, "No target position selected (cost was still paid)"},
        {R"({"token_id": "t_wolf"})", Position{5, 5}, "Invalid placement position (cost was still paid)"},
        {R"({})", Position{7, 6}, "No token ID specified in ability"},
        {R"({"token_id": "t_bear"})", Position{7, 6}, "Token card not found: t_bear"},
        // Terrain that refuses the token is no summon.
        {R"({"token_id": "t_wolf"})", Position{7, 6}, "Invalid placement position (cost was still paid)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        state = test::newMatch();
        auto summoner = caster(ability("summon_token", R"("value": )" + c.value +
                                                           R"(, "cost": {"type": "flow", "amount": 1})"));
        if (c.blockTarget) state->tiles[*c.target].type = TileType::blocked;
        alice().flow = 2;
        auto result = use(*summoner, c.target);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.flowPaid, 1);
        EXPECT_EQ(alice().flow, 1);
        EXPECT_FALSE(result.summonedUnit);
        EXPECT_EQ(state->units.size(), 1u);
        EXPECT_FALSE(summoner->hasMoved || summoner->hasAttacked);
    }
}

// The "target_ally" setting limits who is offered, not who can be healed, so the chosen Foe is
// healed too. Of the 5 points only 2 count, because health stops at the maximum: 8 becomes 10.
TEST_F(BattleAbilitySystemTest, HealsAnyUnitInReach) {
    auto priest = caster(ability("heal_target", R"("int_value": 5, "target": "target_ally")"));
    auto foe = test::put(*state, {.name = "Foe", .currentHp = 8, .owner = Player::player2, .at = {7, 8}});
    test::put(*state, {.name = "Far", .currentHp = 1, .at = {9, 9}});
    // Only to pass the check: someone in reach must be hurt.
    test::put(*state, {.name = "Ally", .currentHp = 9, .at = {6, 7}});

    auto result = use(*priest, Position{7, 8});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.hpHealed, 2);
    EXPECT_EQ(foe->currentHp, 10);
    EXPECT_EQ(result.message, "Caster healed Foe for 2 HP");
    EXPECT_EQ(result.targetPosition, Position(7, 8));
    EXPECT_EQ(result.targetUnitId, "Foe");
    EXPECT_TRUE(console.contains("[BattleAbility] Caster healed Foe for 2 HP"));

    // Ally is still hurt, so the check keeps passing and each call reaches its own target message.
    // (8, 8) is also out of range, yet the missing unit is reported first. The optionals are
    // spelled out because all pairs in the braced list must have the same type.
    for (const auto& [target, message] :
         {std::pair{std::optional<Position>{}, "No target selected (cost was still paid)"},
          std::pair{std::optional<Position>{Position{8, 8}}, "No unit at target position (cost was still paid)"},
          std::pair{std::optional<Position>{Position{9, 9}}, "Target out of range (cost was still paid)"}}) {
        EXPECT_EQ(use(*priest, target).message, message);
    }
}

// Unknown words fall back instead of failing: the category to magical, the duration mode to turn
// based. The same defaults apply when the key is absent.
TEST_F(BattleAbilitySystemTest, DebuffIsBuiltFromTheAbilityValues) {
    struct Case {
        std::string extra;
        BuffDebuffCategory category;
        DurationMode mode;
    };
    const std::vector<Case> cases = {
        {R"("category": "nonsense", "duration_mode": "battle_based")", BuffDebuffCategory::magical,
         DurationMode::battleBased},
        {R"("category": "curse", "duration_mode": "turn_based")", BuffDebuffCategory::curse, DurationMode::turnBased},
        // Both spellings of every mode are read alike.
        {R"("duration_mode": "end_of_turn")", BuffDebuffCategory::magical, DurationMode::endOfTurn},
        {R"("duration_mode": "endOfTurn")", BuffDebuffCategory::magical, DurationMode::endOfTurn},
        {R"("duration_mode": "forever-ish")", BuffDebuffCategory::magical, DurationMode::turnBased},
        {R"("icon_id": "debuff_slow")", BuffDebuffCategory::magical, DurationMode::turnBased},
    };
    // The clock stands still; each id moves past the last one issued.
    std::int64_t expectedMillis = 1'700'000'000'123;
    // The id generator outlives the rows while the match does not, so the expected milliseconds
    // rise by one per debuff, starting at 1700000000123.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        state = test::newMatch();
        state->turnNumber = 3;
        // The row's extra keys go inside value_map, whose closing brace is added after them.
        auto hexer = caster(ability("apply_debuff", R"("value_map": {"name": "Slow", "duration": 2.5, "stats": {"speed": -1.5}, )" +
                                                        c.extra + "}"));
        auto foe = test::put(*state, {.name = "Foe", .owner = Player::player2, .at = {7, 8}});
        auto result = use(*hexer, Position{7, 8});
        ASSERT_TRUE(result.success) << result.message;
        EXPECT_EQ(result.message, "Caster applied Slow to Foe");
        EXPECT_EQ(result.targetUnitId, "Foe");
        ASSERT_EQ(foe->debuffs.size(), 1u);
        const auto& d = foe->debuffs.front();
        EXPECT_EQ(d.id, "debuff_Caster_" + std::to_string(expectedMillis++));
        EXPECT_EQ(d.type, BuffDebuffType::debuff);
        EXPECT_EQ(d.name, "Slow");
        EXPECT_EQ(d.category, c.category);
        EXPECT_EQ(d.durationMode, c.mode);
        // Fractions are cut toward zero: a duration of 2.5 becomes 2, and the speed change of -1.5
        // becomes -1, not -2.
        EXPECT_EQ(d.remainingDuration, 2);
        EXPECT_EQ(d.maxDuration, 2);
        EXPECT_EQ(d.statModifiers.at("speed"), -1);
        EXPECT_EQ(d.sourceCardId, "Caster");
        EXPECT_EQ(d.iconId, c.extra.find("icon_id") != std::string::npos ? std::optional<std::string>("debuff_slow")
                                                                         : std::nullopt);
        EXPECT_EQ(d.description, std::nullopt);
        EXPECT_EQ(d.appliedTurn, 3);
        EXPECT_EQ(d.appliedBattlePhase, 3);
        // The effective speed may drop below zero; it is not held at a minimum of 0.
        EXPECT_EQ(foe->effectiveSpeedWithItems(), -1);
        // The log says "turns" for every duration mode, the battle-based one included.
        EXPECT_TRUE(console.contains("[BattleAbility] Caster applied Slow to Foe for 2 turns"));
    }
}

// The check knows no rule against an unknown effect name, so the cost is taken first and the name
// is rejected only when the effect is carried out. The unit may still move afterwards.
TEST_F(BattleAbilitySystemTest, UnknownEffectFailsAfterPaying) {
    auto unit = caster(ability("rally", R"("cost": {"type": "flow", "amount": 2})"));
    alice().flow = 2;
    auto result = use(*unit, std::nullopt);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "Unknown battle ability effect: rally");
    EXPECT_EQ(result.flowPaid, 2);
    EXPECT_EQ(alice().flow, 0);
    EXPECT_FALSE(unit->hasMoved);
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// The priest is hurt and 3 Flow covers the cost of 2, so the badly typed value is the only ground
// for refusal. The check turns the card-data error into a reason that names the key's path, and
// use returns that same text before touching the Flow. Even heal_amount, needed only for the
// healing itself, is read this early.
TEST_F(BattleAbilitySystemTest, CardValueOfTheWrongKindIsARefusalBeforeAnythingIsPaid) {
    struct Case {
        std::string keys;
        std::string key;
    };
    const std::vector<Case> cases = {
        {R"("value": {"heal_amount": "lots"})", "$.effects[battle_ability].value.heal_amount"},
        {R"("value": {"range": [2]})", "$.effects[battle_ability].value.range"},
        {R"("effect_condition": {"type": "target_in_range", "params": {"range": "far"}})",
         "$.effects[battle_ability].effect_condition.params.range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state = test::newMatch();
        auto priest = caster(ability("heal_target", R"("cost": {"type": "flow", "amount": 2}, )" + c.keys), {7, 7}, 4);
        alice().flow = 3;
        // Drops lines from earlier rows, which would otherwise satisfy the search for the
        // "Skipping" line below.
        console.clear();
        const auto check = BattleAbilitySystem::canUseBattleAbility(*priest, *state);
        EXPECT_FALSE(check.canUse);
        ASSERT_TRUE(check.reason);
        EXPECT_NE(check.reason->find(c.key), std::string::npos) << *check.reason;

        const auto result = use(*priest, Position{7, 7});
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, *check.reason);
        EXPECT_EQ(alice().flow, 3);
        EXPECT_EQ(result.flowPaid, 0);
        EXPECT_FALSE(priest->hasMoved);
        // One line names the card and the key.
        EXPECT_TRUE(console.containsSubstring("[BattleAbility] Skipping the battle ability of "));
        EXPECT_TRUE(console.containsSubstring(c.key));
    }
}

}  // namespace
}  // namespace veyra
