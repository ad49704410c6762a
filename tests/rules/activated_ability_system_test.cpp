/*
 * Drives ActivatedAbilitySystem through its two main calls: canUseAbility, which answers yes or
 * gives a reason, and useAbility, which pays the cost, applies the effect and counts the use.
 * Tests write a unit's effects as JSON text, place the unit in a new match, set hand, flow, HP or
 * tap state, and compare reasons, results and log lines. Table tests replace the match for each
 * case, but the system with its usage counts and the log last for the whole test, so they are
 * reset or cleared where a case depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"
#include "rules/activated_ability_system.h"

namespace veyra {
namespace {

// `keys` is raw JSON members without a leading comma or outer braces. With "tap_for_buff" and
// `"cost": "tap"` the result is {"trigger": "activated_ability", "effect": "tap_for_buff", "cost":
// "tap"}.
std::string activated(const std::string& effect, const std::string& keys = "") {
    std::string out = R"({"trigger": "activated_ability", "effect": ")" + effect + '"';
    if (!keys.empty()) out += ", " + keys;
    return out + "}";
}

class ActivatedAbilitySystemTest : public ::testing::Test {
protected:
    std::shared_ptr<GameState> state = test::newMatch();
    test::LogLines log;
    // Members are initialised in declaration order, so `log` has to stay above this one: its
    // callback is taken here.
    ActivatedAbilitySystem system{AbilityUsageTracker{}, log.callback()};

    // Looks the player up through `state` on each call, so it stays right after a test swaps in a
    // new match. A reference kept across the swap would belong to the old one.
    PlayerState& alice() { return *state->player1; }
    // `effects` holds one or more effect objects joined by commas; the list brackets are added
    // here.
    std::shared_ptr<UnitOnBoard> unit(const std::string& effects, std::optional<std::int64_t> hp = std::nullopt,
                                      Player owner = Player::player1) {
        return test::put(*state, {.name = "Adept", .effects = "[" + effects + "]", .currentHp = hp, .owner = owner});
    }
    std::vector<CardPtr> deal(int count) { return test::deal(alice(), count); }
    // Returns the reason for a refusal, or nullopt when the ability may be used. Each call also
    // checks that canUse and the reason agree, so a refusal without a reason fails whichever test
    // meets it.
    std::optional<std::string> refusal(const UnitOnBoard& u, std::int64_t index = 0,
                                       GamePhase phase = GamePhase::mainPhase) {
        auto check = system.canUseAbility(u, index, *state, phase);
        EXPECT_EQ(check.canUse, !check.reason);
        return check.reason;
    }
};

TEST_F(ActivatedAbilitySystemTest, AbilitiesAreIndexedAmongActivatedEffectsOnly) {
    // The activated effect is second of three in the card's list, yet its ability index is 0,
    // because passive and triggered effects are not counted.
    auto adept = unit(R"({"trigger": "passive", "effect": "flying"},)" + activated("discard_for_flow") +
                      R"(,{"trigger": "on_kill", "effect": "rampage"})");
    EXPECT_TRUE(ActivatedAbilitySystem::hasActivatedAbilities(*adept));
    ASSERT_EQ(ActivatedAbilitySystem::getActivatedAbilities(*adept).size(), 1u);
    EXPECT_EQ(refusal(*adept, 0), std::nullopt);
    EXPECT_EQ(refusal(*adept, 1), "Invalid ability index");
    EXPECT_EQ(refusal(*adept, -1), "Invalid ability index");
    // useAbility checks the index itself, so a caller that skipped canUseAbility gets a failed
    // result with the same message.
    EXPECT_EQ(system.useAbility(*adept, 1, *state, nullptr).message, "Invalid ability index");
}

TEST_F(ActivatedAbilitySystemTest, FrequencyLimitsUsesBetweenResets) {
    struct Case {
        std::string frequency;
        int allowed;
    };
    // "unlimited" is really a cap of 999, so the refusal after the loop is met on the thousandth
    // try.
    for (const auto& c : std::vector<Case>{{"once_per_turn", 1}, {"once_per_main_phase", 1}, {"3_per_turn", 3},
                                           {"unlimited", 999}}) {
        SCOPED_TRACE(c.frequency);
        state = test::newMatch();
        // Both abilities have the same effect, so only their index can keep their counts apart.
        auto adept = unit(activated("tap_for_buff", R"("frequency": ")" + c.frequency + '"') + "," +
                          activated("tap_for_buff"));
        for (int i = 0; i < c.allowed; ++i) {
            ASSERT_EQ(refusal(*adept), std::nullopt) << "use " << i + 1;
            ASSERT_TRUE(system.useAbility(*adept, 0, *state, nullptr).success);
        }
        EXPECT_EQ(refusal(*adept), "Already used this ability this turn");
        // The second ability of the same card is counted apart.
        EXPECT_EQ(refusal(*adept, 1), std::nullopt);
        // Clearing the counts makes the first ability usable again without a new unit or a new
        // match.
        system.resetTurnUsage();
        EXPECT_EQ(refusal(*adept), std::nullopt);
    }
    EXPECT_EQ(log.lines.back(), "[ActivatedAbility] Reset all ability usage for new turn");
}

TEST_F(ActivatedAbilitySystemTest, MainPhaseAbilitiesOutsideTheMainPhase) {
    struct Case {
        std::string frequency;
        GamePhase phase;
        std::optional<std::string> reason;
    };
    // An empty frequency and "twice_per_turn", which has no digit to read, both fall back to once
    // per main phase, so they are refused in battle. The per-turn and unlimited ones are not tied
    // to a phase.
    const std::vector<Case> cases = {
        {"", GamePhase::battlePhase, "Can only use during Main Phase"},
        {"once_per_main_phase", GamePhase::endPhase, "Can only use during Main Phase"},
        {"twice_per_turn", GamePhase::battlePhase, "Can only use during Main Phase"},
        {"once_per_turn", GamePhase::battlePhase, std::nullopt},
        {"2_per_turn", GamePhase::battlePhase, std::nullopt},
        {"unlimited", GamePhase::standbyPhase, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        state = test::newMatch();
        // An unaffordable cost: the phase refusal comes first.
        std::string keys = R"("cost": {"type": "flow", "amount": 9})";
        if (!c.frequency.empty()) keys += R"(, "frequency": ")" + c.frequency + '"';
        auto adept = unit(activated("tap_for_buff", keys));
        // With the 9 flow in hand the cost is covered, which leaves the phase as the only possible
        // ground for refusal.
        alice().flow = 9;
        EXPECT_EQ(refusal(*adept, 0, c.phase), c.reason);
        alice().flow = 0;
        // Without flow, an ability free of the phase rule gets as far as the cost check and is
        // refused there, while a main phase ability still reports the phase.
        if (!c.reason) {
            EXPECT_EQ(refusal(*adept, 0, c.phase), "Need 9 flow (have 0)");
        } else {
            EXPECT_EQ(refusal(*adept, 0, c.phase), c.reason);
        }
    }
}

TEST_F(ActivatedAbilitySystemTest, CostAndOwnershipChecks) {
    struct Case {
        std::string cost;
        int cards;
        std::int64_t flow, hp;
        bool tapped;
        Player owner;
        std::optional<std::string> reason;
    };
    const auto p1 = Player::player1;
    // A sacrifice must leave at least 1 HP: paying 2 from 2 is refused, paying 2 from 3 is
    // allowed. The last row breaks two rules at once, a tapped unit and the wrong owner, and fixes
    // their order: the tap reason is the one reported.
    const std::vector<Case> cases = {
        {R"("cost": "discard")", 0, 0, 5, false, p1, "Need 1 card(s) to discard"},
        {R"("cost": {"type": "discard", "count": 2})", 1, 0, 5, false, p1, "Need 2 card(s) to discard"},
        {R"("cost": {"type": "discard", "count": 2})", 2, 0, 5, false, p1, std::nullopt},
        {R"("cost": {"type": "flow", "amount": 2})", 0, 1, 5, false, p1, "Need 2 flow (have 1)"},
        {R"("cost": {"type": "hp", "count": 2})", 0, 0, 2, false, p1, "Not enough HP to sacrifice (would kill unit)"},
        {R"("cost": {"type": "hp", "count": 2})", 0, 0, 3, false, p1, std::nullopt},
        {R"("cost": "tap")", 0, 0, 5, true, p1, "Unit is already tapped"},
        {R"("cost": "tap")", 0, 0, 0, false, p1, "Unit is dead"},
        {"", 0, 0, 5, false, Player::player2, "Not your unit"},
        {R"("cost": "tap")", 0, 0, 5, true, Player::player2, "Unit is already tapped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        state = test::newMatch();
        auto adept = unit(activated("discard_for_flow", c.cost), c.hp, c.owner);
        adept->isTapped = c.tapped;
        deal(c.cards);
        // Flow goes to whoever owns the unit, while the cards dealt above always go to player 1.
        state->playerState(c.owner).flow = c.flow;
        EXPECT_EQ(refusal(*adept), c.reason);
    }
}

TEST_F(ActivatedAbilitySystemTest, DiscardForFlowGainsPastTheCap) {
    struct Case {
        std::string keys;
        std::int64_t gain;
    };
    // `flow_gain` wins over `value`, fractions are cut off (2.8 gives 2), and a missing or
    // non-numeric amount gives 1.
    const std::vector<Case> cases = {
        {R"("int_value": 2)", 2}, {"", 1}, {R"("value": {"flow_gain": 3, "value": 1})", 3},
        {R"("value": {"value": 2.8})", 2}, {R"("value": {"flow_gain": "lots"})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        state = test::newMatch();
        log.lines.clear();
        auto adept = unit(activated("discard_for_flow", R"("cost": "discard", "description": "Trade for flow")" +
                                                            (c.keys.empty() ? "" : ", " + c.keys)));
        // Two cards are dealt and the second is handed in, so taking the first card of the hand by
        // mistake would show.
        auto hand = deal(2);
        // Flow starts at its maximum, so the whole gain lies above the cap: a gain of 3 ends at 8.
        alice().flow = 5;
        alice().maxFlow = 5;
        auto result = system.useAbility(*adept, 0, *state, hand[1]);
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.message, "Adept: Trade for flow");
        EXPECT_EQ(result.flowGained, c.gain);
        EXPECT_EQ(alice().flow, 5 + c.gain);
        EXPECT_EQ(alice().hand, std::vector<CardPtr>{hand[0]});
        EXPECT_EQ(alice().graveyard, std::vector<CardPtr>{hand[1]});
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "[ActivatedAbility] Adept using ability: discard_for_flow",
                                 "[ActivatedAbility]   Discarded: Card 1",
                                 "[ActivatedAbility]   Gained " + std::to_string(c.gain) + " flow",
                             }));
    }
}

TEST_F(ActivatedAbilitySystemTest, DiscardFailuresChangeNothingAndCountNoUse) {
    // The two cards dealt below cover the cost of 2, so the failures come from the card handed in
    // and not from the size of the hand.
    auto adept = unit(activated("discard_for_flow", R"("cost": {"type": "discard", "count": 2})"));
    deal(2);
    alice().flow = 1;
    auto stranger = test::makeCard(R"({"id": "stranger"})");
    for (const auto& [card, message] :
         {std::pair{CardPtr{}, "Must select a card to discard"}, std::pair{stranger, "Card not in hand"}}) {
        auto result = system.useAbility(*adept, 0, *state, card);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, message);
        EXPECT_EQ(result.flowGained, 0);
        EXPECT_EQ(alice().hand.size(), 2u);
        EXPECT_EQ(alice().flow, 1);
        // The default frequency allows one use, so a failed attempt that was counted would be
        // refused here.
        EXPECT_EQ(refusal(*adept), std::nullopt);
    }
}

TEST_F(ActivatedAbilitySystemTest, OtherCostsAndEffects) {
    struct Case {
        std::string effect, cost;
        std::int64_t hpAfter, flowAfter, hpSacrificed;
        bool tapped;
        std::vector<std::string> lines;
    };
    // Every case starts with 3 HP and 3 flow. The damage and buff effects only log what they would
    // do, so the cost is what changes the unit or player. In the last row a cost of 5 against 3
    // flow ends at 0 and still succeeds: whether a cost can be met is for canUseAbility to answer
    // beforehand.
    const std::vector<Case> cases = {
        {"sacrifice_for_damage", R"("cost": {"type": "hp", "count": 2}, "value": {"damage": 4})", 1, 3, 2, false,
         {"  Sacrificed 2 HP", "  Would deal 4 damage (needs target selection)"}},
        {"sacrifice_for_damage", R"("cost": {"type": "hp", "count": 1})", 2, 3, 1, false,
         {"  Sacrificed 1 HP", "  Would deal 0 damage (needs target selection)"}},
        {"tap_for_buff", R"("cost": "tap")", 3, 3, 0, true, {"  Unit tapped", "  Would apply buff (needs buff system)"}},
        // Flow is spent within its limits; an unknown effect still pays and counts.
        {"summon_storm", R"("cost": {"type": "flow", "amount": 5})", 3, 0, 0, false,
         {"  Paid 5 flow", "  Unknown effect type: summon_storm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        state = test::newMatch();
        system.resetTurnUsage();
        log.lines.clear();
        // A once per turn limit keeps the phase rule out of the battle phase check at the end of
        // the loop.
        auto adept = unit(activated(c.effect, c.cost + R"(, "frequency": "once_per_turn")"), 3);
        alice().flow = 3;
        alice().maxFlow = 3;
        auto result = system.useAbility(*adept, 0, *state, nullptr);
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.hpSacrificed, c.hpSacrificed);
        EXPECT_EQ(result.flowGained, 0);
        EXPECT_EQ(adept->currentHp, c.hpAfter);
        EXPECT_EQ(alice().flow, c.flowAfter);
        EXPECT_EQ(adept->isTapped, c.tapped);
        std::vector<std::string> expected{"[ActivatedAbility] Adept using ability: " + c.effect};
        for (const auto& line : c.lines) expected.push_back("[ActivatedAbility] " + line);
        EXPECT_EQ(log.lines, expected);
        // The usage limit is checked before the cost: by now the tapped unit and the player
        // without flow could not pay again, yet the reason given is the earlier use.
        EXPECT_EQ(refusal(*adept, 0, GamePhase::battlePhase), "Already used this ability this turn");
    }
}

TEST_F(ActivatedAbilitySystemTest, TapCostBlocksTheUnitsOtherTapAbilities) {
    // The two abilities are counted separately, so the second is still unused and only the tapped
    // unit can block it.
    auto adept = unit(activated("tap_for_buff", R"("cost": "tap")") + "," + activated("tap_for_buff", R"("cost": "tap")"));
    ASSERT_TRUE(system.useAbility(*adept, 0, *state, nullptr).success);
    EXPECT_EQ(refusal(*adept, 1), "Unit is already tapped");
}

TEST_F(ActivatedAbilitySystemTest, WithoutCallbackNothingIsLogged) {
    // Has no callback at all, so each logging step must cope with an empty one. `log` is wired to
    // the fixture's own system, which this test leaves alone.
    ActivatedAbilitySystem silent;
    auto adept = unit(activated("discard_for_flow"));
    EXPECT_TRUE(silent.useAbility(*adept, 0, *state, nullptr).success);
    silent.resetTurnUsage();
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace veyra
