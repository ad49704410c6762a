// A match owns its ids and its randomness: with the same seed and a stepped
// clock, the same sequence of rule calls gives the same ids, draws and lines.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "base/match_context.h"
#include "base/random_source.h"
#include "match_fixture.h"
#include "model/unit/shield.h"
#include "rules/battle_ability_system.h"
#include "rules/combat_trigger_system.h"
#include "rules/end_of_battle_phase_system.h"

namespace veyra {
namespace {

// Everything a seeded run produced, in order.
std::vector<std::string> seededRun(std::uint64_t seed) {
    // Local to the call, so a second run starts again from the seed with new ids and draws.
    MatchContext match(seed);
    IdGenerator& ids = match.ids();
    RandomSource& random = match.random();
    std::vector<std::string> out;
    // Log lines go into the same vector as the results, so their place among the results is
    // compared too.
    match.setLog([&out](const std::string& line) { out.push_back("log " + line); });
    const LogSink& sink = match.log();

    auto state = test::newMatch();
    PlayerState& alice = *state->player1;
    for (int i = 0; i < 8; ++i) {
        alice.deck.push_back(test::makeCard(R"({"id": "d)" + std::to_string(i) + R"("})"));
    }
    alice.flow = 1;
    EXPECT_EQ(alice.mulligan(random), std::nullopt);
    // The mulligan was given the match's random source, so the order of the hand makes its draws
    // visible.
    for (const auto& card : alice.hand) out.push_back("hand " + card->id);

    auto hexer = test::put(*state, {.name = "Hexer",
                                    .effects = R"([{"trigger": "battle_ability", "effect": "apply_debuff",
                                                    "value": {"name": "Rot", "duration": 2}},
                                                   {"trigger": "on_hit", "effect": "poison", "value": 1},
                                                   {"trigger": "on_attack", "effect": "curse", "value": 1}])"});
    auto foe = test::put(*state, {.name = "Foe", .owner = Player::player2, .at = {7, 8}});
    // This debuff is read from the target itself, whereas the hit and attack calls below hand
    // theirs back in a result.
    const auto used = BattleAbilitySystem::useBattleAbility(*hexer, *state, nullptr, foe->position, {}, ids, sink);
    out.push_back("use " + used.message);
    for (const auto& debuff : foe->debuffs) out.push_back("debuff " + debuff.id);

    const auto hit = CombatTriggerSystem::processOnHitEffects(*hexer, 1, 1, 3, *foe, ids, sink);
    const auto attack = CombatTriggerSystem::processOnAttackEffects(
        *hexer, [](const Position&) { return true; }, 1, 1, *foe, ids);
    for (const auto* debuffs : {&hit.debuffs, &attack.debuffs}) {
        for (const auto& debuff : *debuffs) out.push_back("debuff " + debuff.id);
    }
    out.push_back("shield " + ShieldInstance::createTimedShield(3, 1, 2, {}, ids).id);
    out.push_back("token " + ids.tokenId("player1"));

    EndOfBattlePhaseSystem endOfBattle(random, sink);
    auto cleric = test::makeUnit(
        {.name = "Cleric", .effects = R"([{"trigger": "end_of_battle_phase", "effect": "heal_lowest_hp_ally", "value": 2}])"});
    // A, B and C tie at 1 HP, so healing the lowest ally has to choose between them, and the
    // system doing it holds the random source.
    const std::vector<std::shared_ptr<UnitOnBoard>> allies = {
        cleric, test::makeUnit({.name = "A", .currentHp = 1, .at = {6, 7}}),
        test::makeUnit({.name = "B", .currentHp = 1, .at = {8, 7}}),
        test::makeUnit({.name = "C", .currentHp = 1, .at = {7, 6}})};
    for (const auto& message : endOfBattle.processEndOfBattlePhaseEffects(allies).messages) {
        out.push_back("heal " + message);
    }
    return out;
}

TEST(DeterminismTest, OneSeedGivesTheSameIdsDrawsAndLines) {
    // Must exist before the runs, or lines they wrote to the console would go unseen.
    LogCapture console;
    const auto first = seededRun(42);
    // Running twice in one process also exposes state that outlives a match, such as a static
    // counter.
    const auto second = seededRun(42);
    EXPECT_EQ(first, second);

    // Every id was drawn from the match's generator, each one different.
    std::set<std::string> idLines;
    std::size_t idCount = 0;
    for (const auto& line : first) {
        if (line.starts_with("debuff ") || line.starts_with("shield ") || line.starts_with("token ")) {
            // The prefix is cut off so that ids of different kinds are compared with each other; a
            // token sharing an id with a shield would shrink the set.
            idLines.insert(line.substr(line.find(' ') + 1));
            ++idCount;
        }
    }
    // Three debuffs, one each from the battle ability, the hit and the attack, plus a shield and a
    // token. The fixed count keeps the next check from passing on an empty list.
    EXPECT_EQ(idCount, 5u) << ::testing::PrintToString(first);
    EXPECT_EQ(idLines.size(), idCount);
    // Nothing went to the process-wide console: the run wrote only to its sink.
    EXPECT_TRUE(console.lines().empty());
}

}  // namespace
}  // namespace veyra
