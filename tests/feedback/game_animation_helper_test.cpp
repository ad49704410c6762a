/*
 * Runs GameAnimationHelper against a pacer whose time moves only when told to, or that skips
 * waiting, and checks which effects start, when callbacks fire and when registrations end. Most
 * tests build units from JSON settings, start a helper task, advance the pacer, let Qt process its
 * events and then look at the task. Requested effects are read from the controller's log lines,
 * positions from its live instances, and open animations from the helper's animationQueue. The
 * last tests end the match or destroy the helper in mid-sequence and expect the waiting tasks to
 * finish with the reset message.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/run_task.h"
#include "board_units.h"
#include "feedback/game_animation_helper.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "services/directory_asset_bundle.h"

using namespace std::chrono_literals;

namespace veyra::animation_helper_test {
namespace {

using board_units::cardOf;
using board_units::unitOf;

constexpr const char* kPlayLine = "[VfxController] playEffect: request.effectId=";

// A card with the given vfx_config and stats.
CardPtr animatedCard(const std::string& name, const Json& vfxConfig, const Json& stats = {{"hp", 5}},
                     const std::string& karma = "neutral") {
    Json extra = {{"stats", stats}, {"karma", karma}};
    // Null leaves the key out altogether, so a test can tell a card without settings from one with
    // an empty settings object.
    if (!vfxConfig.is_null()) extra["vfx_config"] = vfxConfig;
    return cardOf(name, extra);
}

// Shared database of the built-in effects (the ids the tests check positions of).
VfxDatabase& builtInEffects() {
    // Both objects are created on the first call and not deleted, so references to the database
    // stay valid in later tests and in static destruction. Loading is run to its end before the
    // first caller gets the reference.
    static DirectoryAssetBundle* bundle = new DirectoryAssetBundle(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
    static VfxDatabase* database = [] {
        auto* db = new VfxDatabase(bundle);
        runTask(db->initialize());
        return db;
    }();
    return *database;
}

// The helper of one match on a manual pacer, with a clock that moves with it.
// Records the helper's lines, the ids of every effect requested (known or
// not) and, through the callbacks, the virtual time of hits.
class HelperFixture : public ::testing::Test {
protected:
    HelperFixture() : vfx(builtInEffects(), pacer, clock), helper(vfx, pacer, lifetime.token()) {
        // Ties the clock given to the controller to the pacer, so advancing the pacer also moves
        // the time the controller sees.
        pacer.bindClock(&clock);
        vfx.onLog = [this](const std::string& line) {
            if (line.starts_with(kPlayLine)) {
                std::string rest = line.substr(std::string(kPlayLine).size());
                // The id ends where the next field begins: "effectId=attack_fire, dbInitialized"
                // yields attack_fire. The result depends on the wording of that log line, so a
                // change there has to be repeated here and in kPlayLine.
                played.push_back(rest.substr(0, rest.find(", dbInitialized")));
            }
        };
        helper.setOnLog([this](const std::string& line) { lines.push_back(line); });
    }
    // The destructor body runs before the members go away, so the binding is undone while pacer
    // and clock both still exist.
    ~HelperFixture() override { pacer.bindClock(nullptr); }

    // Builds a callback that notes its name with the virtual milliseconds at the time it runs, not
    // at the time it is made; a hit after 125 ms is recorded as "hit@125".
    std::function<void()> mark(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(pacer.virtualNow().count())); };
    }
    // The live instance of a built-in effect that was played last.
    const VfxInstance* lastInstanceOf(const std::string& effectId) const {
        // Later matches overwrite earlier ones, so the last one in the controller's order wins,
        // and null means that no such effect is active. The pointer leads to the controller's own
        // entry, so use it while the effect is still active.
        const VfxInstance* found = nullptr;
        for (const auto& [id, instance] : vfx.activeEffects())
            if (instance.definition->id == effectId) found = &instance;
        return found;
    }
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    // Members are built in this order, and the controller and helper are constructed with the
    // clock, pacer and lifetime token, so those three must stay in front.
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    MatchLifetime lifetime;
    VfxController vfx;
    GameAnimationHelper helper;
    std::vector<std::string> lines, played, events;
};

TEST(AnimationFlightTest, FlightTimeFromTheSquaredDistanceWithinBounds) {
    struct Case {
        double speed;
        Position to;
        std::int64_t ms;
    };
    // The rows fit 64000 × squared distance / speed, held between 100 and 2000 ms. At speed 500 a
    // diagonal neighbour has squared distance 2 and takes 256 ms, while (5, 5) would give 6400 and
    // is cut to 2000. Speed 0 gives the upper bound even for the same cell, and a negative speed
    // the lower one. The tiny speed checks that the bound is applied before the value becomes an
    // integer, which could not hold it.
    const std::vector<Case> cases = {
        {500, Position(0, 1), 128},  {500, Position(1, 1), 256}, {500, Position(0, 2), 512},
        {500, Position(0, 0), 100},  {500, Position(5, 5), 2000}, {1000, Position(1, 1), 128},
        {0, Position(1, 1), 2000},   {0, Position(0, 0), 2000},  {-500, Position(1, 1), 100},
        {640, Position(2, 1), 500},  {1e-300, Position(14, 14), 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + c.to.toString());
        EXPECT_EQ(AnimationOrchestrator::flightTimeMs(c.speed, Position(0, 0), c.to), c.ms);
    }
}

TEST_F(HelperFixture, MeleeAttackSplitsItsDurationAroundTheHit) {
    // An odd duration shows the rounding: 251 / 2 gives 125 ms before the hit and 125 ms after it,
    // so the whole attack ends at 250 ms.
    auto attacker = unitOf(animatedCard("Knight", {{"attack", {{"vfx_id", "attack_fire"}, {"duration_ms", 251}}}}),
                           "k", Position(5, 5));
    auto defender = unitOf(animatedCard("Goblin", nullptr), "g", Position(5, 6));
    auto task = helper.playAttackAnimation(attacker, mark("hit"), defender);
    pacer.advance(124ms);
    EXPECT_TRUE(events.empty());
    pacer.advance(1ms);
    EXPECT_EQ(events, std::vector<std::string>{"hit@125"});
    pacer.advance(124ms);
    // At 249 ms the second half still has one millisecond to run.
    EXPECT_FALSE(task.isReady());
    pacer.advance(1ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(played, std::vector<std::string>{"attack_fire"});
    ASSERT_NE(lastInstanceOf("attack_fire"), nullptr);
    EXPECT_EQ(lastInstanceOf("attack_fire")->targetPosition, Position(5, 6));
    // A melee effect is placed on the defender's cell only; a source position is set for effects
    // that travel.
    EXPECT_EQ(lastInstanceOf("attack_fire")->sourcePosition, std::nullopt);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[GameAnimationHelper] playAttackAnimation: Knight → Goblin",
                         "[GameAnimationHelper] [AnimationQueue] Animation registered: attack_Knight_to_Goblin (active: 1)",
                         "[GameAnimationHelper] [AnimationOrchestrator] playAttack: Knight → Goblin",
                         "[GameAnimationHelper] [AnimationOrchestrator] playAttack complete",
                         "[GameAnimationHelper] [AnimationQueue] Animation completed: attack_Knight_to_Goblin (remaining: 0)"}));
}

TEST_F(HelperFixture, ProjectileAttackHitsAfterTheFlightScaledAfterItsBounds) {
    // The factor is applied to the bounded flight time, so a result may fall below the lower
    // bound: the same cell takes 100 ms, halved to 50. Scaling before the bound would give 100
    // again.
    pacer.setSpeedFactor([] { return 0.5; });
    struct Case {
        Position defenderAt;
        std::int64_t hitAt;
    };
    // From (2, 2) at speed 500: same cell 100, neighbour 128, far 2000; all halved.
    const std::vector<Case> cases = {{Position(2, 2), 50}, {Position(2, 3), 64}, {Position(7, 7), 1000}};
    Json settings = {{"attack", {{"vfx_id", "dark_bolt"}, {"projectile", {{"vfx_id", "attack_arrow"}}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defenderAt.toString());
        events.clear();
        auto attacker = unitOf(animatedCard("Archer", settings), "a", Position(2, 2));
        auto defender = unitOf(animatedCard("Goblin", nullptr), "g", c.defenderAt);
        // Virtual time carries on from one case to the next, so the expected hit is counted from
        // this start.
        const auto start = pacer.virtualNow().count();
        auto task = helper.playAttackAnimation(attacker, mark("hit"), defender);
        pacer.advance(2000ms);
        QCoreApplication::processEvents();
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(events, std::vector<std::string>{"hit@" + std::to_string(start + c.hitAt)});
        const VfxInstance* flight = lastInstanceOf("attack_arrow");
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->sourcePosition, Position(2, 2));
        EXPECT_EQ(flight->targetPosition, c.defenderAt);
        // With a projectile the attack's own effect appears on the attacker's cell, while the
        // projectile carries the defender's cell as its target.
        EXPECT_EQ(lastInstanceOf("dark_bolt")->targetPosition, Position(2, 2));
    }
    // The lines are not cleared between cases, so the first match belongs to the same-cell attack,
    // which goes through the projectile phase too.
    EXPECT_EQ(linesWith("Projectile phase").front(),
              "[GameAnimationHelper] [AnimationOrchestrator]   Projectile phase: attack_arrow from Position(2, 2) to Position(2, 2)");
}

TEST_F(HelperFixture, WithoutAnAttackPartOrWithUnreadableSettingsTheHitComesAtOnce) {
    struct Case {
        Json settings;
        std::string errorLine;
    };
    // The second row sets only a death effect, in its short form, so the attack has nothing to
    // show but the death does. The third has an attack part without its required vfx_id: the
    // problem is logged and the hit is still delivered.
    const std::vector<Case> cases = {
        {nullptr, ""},
        {{{"death_vfx", "shadow_nova"}}, ""},
        {{{"attack", {{"duration_ms", 10}}}},
         "[GameAnimationHelper] [AnimationOrchestrator] Animation settings of Knight could not be read: "
         "$.vfx_config.attack.vfx_id: missing required key"},
    };
    auto defender = unitOf(animatedCard("Goblin", nullptr), "g", Position(1, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        lines.clear();
        events.clear();
        auto attacker = unitOf(animatedCard("Knight", c.settings), "k", Position(1, 2));
        auto attack = helper.playAttackAnimation(attacker, mark("hit"), defender);
        auto death = helper.playDeathAnimation(mark("gone"), attacker);
        // Time has not moved yet, so these callbacks ran inside the calls. With a death effect
        // only the hit is there, because the removal waits for that effect; otherwise both have
        // happened.
        EXPECT_EQ(events.size(), c.settings.contains("death_vfx") ? 1u : 2u);
        EXPECT_EQ(events.front(), "hit@" + std::to_string(pacer.virtualNow().count()));
        EXPECT_TRUE(linesWith("playAttack complete").empty());
        if (!c.errorLine.empty()) {
            EXPECT_EQ(linesWith("could not be read").front(), c.errorLine);
        }
        pacer.advance(1000ms);
        QCoreApplication::processEvents();
        EXPECT_TRUE(attack.isReady());
        EXPECT_TRUE(death.isReady());
        // The queue must be empty whichever way the attack went, or a later wait for all
        // animations would be held up by this unit.
        EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
    }
}

TEST_F(HelperFixture, DeathPlaysItsEffectWaitsThenRemovesAndLeavesTheCorpse) {
    for (bool corpse : {false, true}) {
        SCOPED_TRACE(corpse);
        played.clear();
        events.clear();
        lines.clear();
        Json death = {{"vfx_id", "shadow_nova"}, {"duration_ms", 300}};
        // The key is added only in the second round. The corpse effect follows the death effect
        // but adds no waiting time, since the removal and the end of the task stay at 300 ms in
        // both rounds.
        if (corpse) death["corpse_vfx_id"] = "shadow_rise";
        auto unit = unitOf(animatedCard("Wraith", {{"death", death}}), "w", Position(3, 4));
        const auto start = pacer.virtualNow().count();
        auto task = helper.playDeathAnimation(mark("removed"), unit);
        pacer.advance(300ms);
        QCoreApplication::processEvents();
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(events, std::vector<std::string>{"removed@" + std::to_string(start + 300)});
        EXPECT_EQ(played, corpse ? (std::vector<std::string>{"shadow_nova", "shadow_rise"})
                                 : std::vector<std::string>{"shadow_nova"});
        EXPECT_EQ(lines.front(), "[GameAnimationHelper] playDeathAnimation: Wraith at Position(3, 4)");
        EXPECT_EQ(linesWith("Animation registered").front(),
                  "[GameAnimationHelper] [AnimationQueue] Animation registered: death_Wraith_3_4 (active: 1)");
        EXPECT_EQ(linesWith("playDeath").back(), "[GameAnimationHelper] [AnimationOrchestrator] playDeath complete");
    }
}

TEST_F(HelperFixture, SummonAndDeathEffectsHoldTheirRegistrationForTheirDuration) {
    struct Case {
        Json settings;
        bool summon;
        std::string name, effect;
        std::int64_t ms;
    };
    // Without a summon part the effect follows the card's karma, here summon_white, and lasts 600
    // ms. A summon part without vfx_id switches to summon_default instead of the karma effect, and
    // one without a duration keeps the 600. Deaths fall back to death_fade and 500 ms.
    const std::vector<Case> cases = {
        {nullptr, true, "summon_vfx_Imp_2_3", "summon_white", 600},
        {{{"summon", {{"duration_ms", 200}}}}, true, "summon_vfx_Imp_2_3", "summon_default", 200},
        {{{"summon", {{"vfx_id", "holy_light"}}}}, true, "summon_vfx_Imp_2_3", "holy_light", 600},
        {nullptr, false, "death_vfx_Imp_2_3", "death_fade", 500},
        {{{"death", {{"vfx_id", "shadow_nova"}, {"duration_ms", 50}}}}, false, "death_vfx_Imp_2_3", "shadow_nova", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        played.clear();
        auto card = animatedCard("Imp", c.settings, {{"hp", 2}, {"suit", "hearts"}}, "white");
        auto task = c.summon ? helper.playSummonVfx(card, Position(2, 3)) : helper.playDeathVfx(card, Position(2, 3));
        // Checked before time moves: the registration and the effect request both happen inside
        // the call. A single name also shows that the previous case has closed its own.
        EXPECT_EQ(helper.animationQueue.activeAnimations(), std::vector<std::string>{c.name});
        EXPECT_EQ(played, std::vector<std::string>{c.effect});
        // Probes both sides of the end: with 200 ms the registration is still open at 199 and gone
        // at 200.
        pacer.advance(std::chrono::milliseconds(c.ms - 1));
        EXPECT_EQ(helper.animationQueue.activeCount(), 1u);
        pacer.advance(1ms);
        EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
        QCoreApplication::processEvents();
        EXPECT_TRUE(task.isReady());
        if (c.summon && c.effect != "summon_default") {
            EXPECT_EQ(lastInstanceOf(c.effect)->suit, "hearts");
        }
    }
}

// Turns the result of a task into text: empty if it ends normally, otherwise the message of the
// exception. The task is taken by value so that it lives in this coroutine's frame while it is
// suspended; a reference to a temporary would dangle.
QCoro::Task<std::string> errorOf(QCoro::Task<> task) {
    try {
        co_await task;
        co_return "";
    } catch (const std::exception& e) {
        co_return e.what();
    }
}

TEST_F(HelperFixture, SummonAndDeathErrorsLeaveNothingOpen) {
    struct Case {
        Json settings;
        bool summon;
        std::string error;
    };
    // Wrong types are rejected rather than converted, so 1.5 is not rounded to an integer. Unlike
    // playAttackAnimation, which logs unreadable settings and goes on, these two calls pass the
    // error to whoever awaits them.
    const std::vector<Case> cases = {
        {{{"summon", "big"}}, true, "$.vfx_config.summon: expected object, got string"},
        {{{"summon", {{"duration_ms", 1.5}}}}, true, "$.vfx_config.summon.duration_ms: expected integer, got real"},
        {{{"death", {{"vfx_id", 3}}}}, false, "$.vfx_config.death.vfx_id: expected string, got integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        lines.clear();
        auto card = animatedCard("Imp", c.settings);
        auto outcome = errorOf(c.summon ? helper.playSummonVfx(card, Position(1, 1)) : helper.playDeathVfx(card, Position(1, 1)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(outcome.isReady());
        EXPECT_EQ(runTask(std::move(outcome)), c.error);
        // The error path must take back the registration as well, and log the failure exactly
        // once.
        EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
        EXPECT_EQ(linesWith("Animation error").size(), 1u);
    }
    // The next wait therefore ends at once.
    auto wait = helper.waitForAllAnimations();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wait.isReady());
}

TEST_F(HelperFixture, AttackVisualsPlayItemEffectsBySunAndMoon) {
    auto itemCard = [](const std::string& name, const Json& entry) {
        return cardOf(name, {{"type", "item"}, {"vfx_config", {{"on_equipped_unit_attacks", entry}}}});
    };
    struct Case {
        Json entry;
        bool sun;
        std::string effect;
        std::string usingLine;
    };
    // The effect of the current phase is tried first, then the plain vfx_id, then attack_slash. A
    // sun effect alone is therefore not used in the moon phase, and the fourth row ends at
    // attack_slash. The "Using" line appears only when a phase-specific effect was picked.
    const std::vector<Case> cases = {
        {{{"vfx_id", "attack_fire"}, {"vfx_id_sun", "holy_light"}, {"vfx_id_moon", "dark_bolt"}}, true, "holy_light",
         "  Using sun phase item VFX: holy_light"},
        {{{"vfx_id", "attack_fire"}, {"vfx_id_sun", "holy_light"}, {"vfx_id_moon", "dark_bolt"}}, false, "dark_bolt",
         "  Using moon phase item VFX: dark_bolt"},
        {{{"vfx_id", "attack_fire"}, {"vfx_id_moon", "dark_bolt"}}, true, "attack_fire", ""},
        {{{"vfx_id_sun", "holy_light"}}, false, "attack_slash", ""},
        {Json::object(), true, "attack_slash", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump() + (c.sun ? " sun" : " moon"));
        lines.clear();
        played.clear();
        auto archer = unitOf(animatedCard("Archer", nullptr, {{"hp", 3}, {"uses_projectile", true}}), "a", Position(4, 4));
        archer->equippedItems.insert_or_assign(0, std::make_shared<EquippedItem>(itemCard("Bow", c.entry)));
        // An item without effect settings must add nothing, so the list of played effects stays at
        // three with two items equipped.
        archer->equippedItems.insert_or_assign(1, std::make_shared<EquippedItem>(cardOf("Plain", {{"type", "item"}})));
        auto task = helper.playAttackVfx(archer, Position(4, 7), c.sun);
        // For a projectile attacker all three effects are requested before any time passes, the
        // damage effect included; the melee case has to wait for that one.
        EXPECT_EQ(played, (std::vector<std::string>{"attack_generic", c.effect, "damage_received"}));
        const VfxInstance* item = lastInstanceOf(c.effect);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->sourcePosition, Position(4, 4));
        EXPECT_EQ(item->targetPosition, Position(4, 7));
        auto using_ = linesWith("Using");
        if (c.usingLine.empty()) {
            EXPECT_TRUE(using_.empty());
        } else {
            EXPECT_EQ(using_, std::vector<std::string>{"[GameAnimationHelper] " + c.usingLine});
        }
        EXPECT_EQ(linesWith("Playing item").front(), "[GameAnimationHelper]   Playing item attack VFX: Bow -> " + c.effect);
        pacer.advance(200ms);
        QCoreApplication::processEvents();
        EXPECT_TRUE(task.isReady());
    }
    // The lines are cleared at the start of each pass, so this one comes from the last case, which
    // ran in the sun phase.
    EXPECT_EQ(lines.front(), "[GameAnimationHelper] playAttackVfx: Archer -> Position(4, 7) "
                             "(vfx=attack_generic, projectile=true, sunPhase=true)");
}

TEST_F(HelperFixture, MeleeAttackVisualsWaitBeforeAndAfterTheDamageEffect) {
    // The melee_attack_type in the stats selects the effect: stab leads to attack_stab.
    auto knight = unitOf(animatedCard("Knight", nullptr, {{"hp", 3}, {"melee_attack_type", "stab"}}), "k", Position(1, 1));
    auto task = helper.playAttackVfx(knight, Position(1, 2), false);
    EXPECT_EQ(played, std::vector<std::string>{"attack_stab"});
    // The two numbers in the name are the target cell (1, 2), not the attacker's cell (1, 1).
    EXPECT_EQ(helper.animationQueue.activeAnimations(), std::vector<std::string>{"attack_vfx_Knight_1_2"});
    pacer.advance(300ms);
    EXPECT_EQ(played, (std::vector<std::string>{"attack_stab", "damage_received"}));
    // After the 300 ms before the damage effect another 200 follow, so the registration is open at
    // 499 and closed at 500.
    pacer.advance(199ms);
    EXPECT_EQ(helper.animationQueue.activeCount(), 1u);
    pacer.advance(1ms);
    EXPECT_EQ(helper.animationQueue.activeCount(), 0u);

    // A card without stats shows nothing and registers nothing.
    auto statless = unitOf(cardOf("Wall"), "w", Position(0, 0));
    played.clear();
    auto nothing = helper.playAttackVfx(statless, Position(1, 2), false);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
}

TEST_F(HelperFixture, LevelUpEffectBySettingsOrKarma) {
    struct Case {
        Json settings;
        std::string karma;
        std::string effect;
    };
    // A readable vfx_id wins over karma. Karma is compared with its exact case, so "White" falls
    // to the neutral effect. An object without vfx_id gives neutral even for a white card, while a
    // level_up that is not an object counts as absent and karma decides.
    const std::vector<Case> cases = {
        {nullptr, "white", "level_up_white"},
        {nullptr, "black", "level_up_black"},
        {nullptr, "White", "level_up_neutral"},
        {{{"level_up", {{"vfx_id", "holy_light"}}}}, "black", "holy_light"},
        {{{"level_up", Json::object()}}, "white", "level_up_neutral"},
        {{{"level_up", 7}}, "black", "level_up_black"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.dump() + " " + c.karma);
        played.clear();
        lines.clear();
        auto unit = unitOf(animatedCard("Squire", c.settings, {{"hp", 2}}, c.karma), "s", Position(6, 1));
        // This call is not awaited and registers nothing, so the queue is empty as soon as it
        // returns.
        helper.playLevelUpVfx(unit);
        EXPECT_EQ(played, std::vector<std::string>{c.effect});
        EXPECT_EQ(lines.front(), "[GameAnimationHelper] playLevelUpVfx: Squire at Position(6, 1)");
        EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
    }
}

TEST(AnimationInstantPacingTest, AFullAttackEndsWithoutAWarning) {
    FakeClock clock;
    Pacer pacer(Pacer::Mode::instant);
    MatchLifetime lifetime;
    VfxController vfx(builtInEffects(), pacer, clock);
    GameAnimationHelper helper(vfx, pacer, lifetime.token());
    std::vector<std::string> lines;
    helper.setOnLog([&](const std::string& line) { lines.push_back(line); });
    auto knight = unitOf(animatedCard("Knight", {{"attack", {{"vfx_id", "attack_slash"}, {"duration_ms", 400}}}}), "k",
                         Position(1, 1));
    auto goblin = unitOf(animatedCard("Goblin", {{"death", {{"vfx_id", "shadow_nova"}}}}), "g", Position(1, 2));
    // The executors start the visuals without waiting; the turn loop then waits.
    detach(helper.playSummonVfx(goblin->card, goblin->position), "test", lifetime.token());
    detach(helper.playAttackVfx(knight, goblin->position, true), "test", lifetime.token());
    runTask(helper.waitForAllAnimations());
    // The two detached sequences overlap: the summon takes its default 600 ms and the attack
    // visuals end within that time, so the wait finishes at 600 and not at the sum of both.
    EXPECT_EQ(pacer.virtualNow(), 600ms);
    bool removed = false;
    runTask(helper.playAttackAnimation(knight, [] {}, goblin));
    detach(helper.playDeathVfx(goblin->card, goblin->position), "test", lifetime.token());
    runTask(helper.playDeathAnimation([&] { removed = true; }, goblin));
    runTask(helper.waitForAllAnimations());
    EXPECT_TRUE(removed);
    for (const auto& line : lines) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
    // Two waits are made but the line appears once. The first had running animations to wait for;
    // by the second nothing is open, so it returns without the line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "[GameAnimationHelper] [AnimationQueue] waitForAllAnimations: Complete"),
              1);
    EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
}

TEST_F(HelperFixture, EndOfTheMatchMidSequenceClosesEverything) {
    auto knight = unitOf(animatedCard("Knight", {{"attack", {{"vfx_id", "attack_slash"}, {"duration_ms", 400}}}}), "k",
                         Position(1, 1));
    auto goblin = unitOf(animatedCard("Goblin", nullptr), "g", Position(1, 2));
    // Each task is wrapped so that the abort arrives as text to compare instead of an exception
    // thrown into the test.
    auto attack = errorOf(helper.playAttackAnimation(knight, mark("hit"), goblin));
    auto summon = errorOf(helper.playSummonVfx(goblin->card, Position(1, 2)));
    auto wait = errorOf(helper.waitForAllAnimations());
    // The hit of a 400 ms attack is due at 200, so after 100 ms all three tasks are still waiting
    // when the match ends.
    pacer.advance(100ms);
    lifetime.reset();
    QCoreApplication::processEvents();
    ASSERT_TRUE(attack.isReady());
    EXPECT_EQ(runTask(std::move(attack)), GameReset::kMessage);
    EXPECT_EQ(runTask(std::move(summon)), GameReset::kMessage);
    EXPECT_EQ(runTask(std::move(wait)), GameReset::kMessage);
    // The hit callback must not run after the reset, since it would act on a match that is over.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(helper.animationQueue.activeCount(), 0u);
}

TEST(AnimationHelperLifetimeTest, DestroyingTheHelperMidSequenceEndsIt) {
    FakeClock clock;
    Pacer pacer(Pacer::Mode::manual);
    VfxController vfx(builtInEffects(), pacer, clock);
    // No lifetime token is passed here, so only the destruction of the helper can end its tasks.
    auto helper = std::make_unique<GameAnimationHelper>(vfx, pacer);
    auto knight = unitOf(animatedCard("Knight", {{"death", {{"vfx_id", "shadow_nova"}}}}), "k", Position(1, 1));
    bool removed = false;
    auto death = errorOf(helper->playDeathAnimation([&] { removed = true; }, knight));
    auto summon = errorOf(helper->playSummonVfx(knight->card, Position(1, 1)));
    helper.reset();
    // Moves well past the 600 ms of the summon effect: a task that had survived the helper would
    // finish normally or run the removal now. Both must report the reset message instead, and the
    // flag must stay false.
    pacer.advance(1000ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(death.isReady());
    EXPECT_EQ(runTask(std::move(death)), GameReset::kMessage);
    EXPECT_EQ(runTask(std::move(summon)), GameReset::kMessage);
    EXPECT_FALSE(removed);
}

}  // namespace
}  // namespace veyra::animation_helper_test
