/*
 * Runs the upkeep ticks for damage over time, timed buffs and shields, and compares the log lines,
 * piece state and callbacks they leave. Each test puts pieces into a harness, hangs effects on
 * them, calls a tick on its turn object and reads back what the harness recorded. The expected
 * lines are compared as whole vectors, so their order counts as much as their text. The fixture
 * counts overlay syncs through a callback set before each test body runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"

namespace veyra::matchtest {
namespace {

// The manifest ends up as the damage kind in the log line; with std::nullopt the line says "DOT"
// instead.
BuffDebuffInstance dotDebuff(std::int64_t damage, std::optional<std::string> manifest) {
    BuffDebuffInstance debuff;
    debuff.type = BuffDebuffType::debuff;
    debuff.name = "Rot";
    debuff.dotDamage = damage;
    debuff.dotManifest = std::move(manifest);
    return debuff;
}

BuffDebuffInstance timedBuff(DurationMode mode, std::optional<std::int64_t> remaining) {
    BuffDebuffInstance buff;
    buff.name = "Vigour";
    buff.durationMode = mode;
    buff.remainingDuration = remaining;
    return buff;
}

struct UpkeepFixture : ::testing::Test {
    // The callback captures this, which holds because the harness is a member and does not outlive
    // the fixture.
    UpkeepFixture() {
        h.turns.onSyncOverlays = [this] { ++syncs; };
    }
    LoopHarness h;
    int syncs = 0;
};

// All damage lines come first, then the deaths, then the champion's defeat: Hero's death is logged
// after Imp has taken its damage, although Hero was hit first.
TEST_F(UpkeepFixture, DamageOverTimeKillsAfterAllTicksAndChecksGameOverOnce) {
    auto hero = h.match.add("Hero", Player::player1, {13, 7}, 2, 0, 0, UnitCategory::champion);
    // The champion is registered with its side as well as marked by category.
    h.match.side(Player::player1).championUnit = hero;
    hero->addDebuff(dotDebuff(3, "poison"));
    auto stone = h.match.add("Stone", Player::player1, {12, 7}, 5);
    stone->statuses.push_back("damage_immune");
    stone->addDebuff(dotDebuff(2, std::nullopt));
    auto imp = h.match.add("Imp", Player::player1, {12, 8}, 1);
    imp->addDebuff(dotDebuff(1, "fire"));
    // A piece already at 0 HP takes no tick: it gets no damage line and no second death.
    auto fallen = h.match.add("Fallen", Player::player1, {12, 9}, 0);
    fallen->addDebuff(dotDebuff(1, "fire"));
    auto enemy = h.match.add("Enemy", Player::player2, {2, 7}, 4);
    enemy->addDebuff(dotDebuff(1, "fire"));

    h.turns.processDotDamage(Player::player1);

    EXPECT_EQ(h.lines, (std::vector<std::string>{"Hero takes 3 poison damage", "Stone takes 2 DOT damage",
                                                 "Imp takes 1 fire damage", "Hero was killed by damage over time!",
                                                 "Imp was killed by damage over time!",
                                                 "P1's Champion was defeated!"}));
    EXPECT_EQ(stone->currentHp, 5);  // immune: the line is written all the same
    EXPECT_EQ(fallen->currentHp, 0);
    EXPECT_EQ(enemy->currentHp, 4);
    EXPECT_EQ(h.state().units.count(Position(13, 7)), 0u);
    EXPECT_EQ(h.state().units.count(Position(12, 8)), 0u);
    // Hero (2 HP, 3 damage) and Imp (1 HP, 1 damage) were buried by this tick; Fallen was not.
    EXPECT_EQ(h.match.side(Player::player1).graveyard.size(), 2u);
    EXPECT_EQ(h.state().phase, GamePhase::gameOver);
    EXPECT_EQ(h.phases, std::vector<GamePhase>{GamePhase::gameOver});
}

// A living piece with a buff counts as touched even if the tick does not shorten that buff, so the
// battle-based buff still costs one sync in a turn tick. A piece at 0 HP does not count.
TEST_F(UpkeepFixture, BuffTicksSyncOverlaysOnceWhenAUnitWasTouched) {
    struct Case {
        const char* label;
        bool battle;
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        std::int64_t hp;
        int expectedSyncs;
        std::vector<std::string> expectedLines;
    };
    const Case cases[] = {
        {"turn tick, permanent buff", false, DurationMode::permanent, std::nullopt, 5, 1, {}},
        {"turn tick, expiring buff", false, DurationMode::turnBased, 1, 5, 1, {"Knight: Effect expired"}},
        {"turn tick, battle-based buff", false, DurationMode::battleBased, 1, 5, 1, {}},
        {"turn tick, unit at 0 HP", false, DurationMode::turnBased, 1, 0, 0, {}},
        {"battle tick, expiring buff", true, DurationMode::battleBased, 1, 5, 1, {"Knight: Effect expired"}},
        {"battle tick, turn-based buff", true, DurationMode::turnBased, 2, 5, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Lines and counts pile up in a harness, so each case gets its own; the fixture's harness
        // stays unused for the last check.
        LoopHarness fresh;
        int count = 0;
        fresh.turns.onSyncOverlays = [&] { ++count; };
        fresh.match.add("Bare", Player::player1, {10, 1});
        auto knight = fresh.match.add("Knight", Player::player1, {10, 2}, c.hp);
        knight->addBuff(timedBuff(c.mode, c.remaining));
        if (c.battle) fresh.turns.tickAllUnitBuffsDebuffsBattlePhase();
        else fresh.turns.tickPlayerUnitBuffsDebuffsTurn(Player::player1);
        EXPECT_EQ(count, c.expectedSyncs);
        EXPECT_EQ(fresh.lines, c.expectedLines);
    }
    // No buffs or debuffs anywhere: no call at all.
    h.match.add("Bare", Player::player1, {10, 1});
    h.turns.tickPlayerUnitBuffsDebuffsTurn(Player::player1);
    h.turns.tickAllUnitBuffsDebuffsBattlePhase();
    EXPECT_EQ(syncs, 0);
}

// Expired shields are reported before decayed ones, and within each group the order is the reverse
// of adding: added as plain, timed, fading, ward, they log as fading, timed, then Ward, plain.
TEST_F(UpkeepFixture, ShieldTickReportsExpiredAndDecayedShields) {
    auto knight = h.match.add("Knight", Player::player1, {10, 2});
    ShieldInstance ward;
    ward.id = "ward";
    ward.type = ShieldType::decaying;
    ward.currentValue = ward.maxValue = 3;
    ward.displayName = "Ward";
    // The copy keeps the display name "Ward", yet its expiry line shows the id "fading"; only the
    // decay line uses the display name.
    ShieldInstance fading = ward;
    fading.id = "fading";
    fading.currentValue = 1;
    ShieldInstance timed;
    timed.id = "timed";
    timed.type = ShieldType::timed;
    timed.currentValue = 4;
    // The last turn runs out, so this shield expires with 4 points still on it.
    timed.remainingDuration = 1;
    // Without a display name the decay line falls back to "Shield"; the value goes from 2 to 1.
    ShieldInstance plain;
    plain.id = "plain";
    plain.currentValue = 2;
    plain.type = ShieldType::decaying;
    for (auto* shield : {&plain, &timed, &fading, &ward}) knight->addShield(*shield);
    auto fallen = h.match.add("Fallen", Player::player2, {3, 3}, 0);
    fallen->addShield(ward);

    h.turns.tickAllUnitShields();
    EXPECT_EQ(h.lines, (std::vector<std::string>{"Knight: Shield expired (fading)", "Knight: Shield expired (timed)",
                                                 "Knight: Ward decayed to 2", "Knight: Shield decayed to 1"}));
    // Shields on a piece at 0 HP are not ticked, so the value stays at 3.
    EXPECT_EQ(fallen->shields[0].currentValue, 3);
    EXPECT_EQ(syncs, 0);
}

}  // namespace
}  // namespace veyra::matchtest
