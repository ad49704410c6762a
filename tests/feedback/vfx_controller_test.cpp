/*
 * Drives a VfxController by hand-moved time and checks which effects it starts, when it ends them,
 * and what it logs and streams. ControllerRig writes an effect file to a temporary bundle, loads
 * the database from it and builds the controller on top. Stream events wait in Qt's posted-event
 * queue, so a test calls deliver() before reading what it recorded. Ability sequences are tasks
 * that pause on the pacer: a test starts one, advances the pacer past the pause and then takes the
 * result with runTask.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/clock.h"
#include "base/log.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "vfx_test_bundle.h"

using namespace std::chrono_literals;

namespace veyra {
namespace {

// Effects the built-ins do not offer: no playing time, a screen reaction
// that falls due after its effect ended, and a 1.2 s travelling effect.
constexpr const char* kControllerEffects = R"({"effects": [
    {"id": "zero", "total_duration": 0, "layers": [{"duration": 0}]},
    {"id": "late_flash", "layers": [{"delay": 0.25, "duration": -0.2, "screen": {"flash": true}}]},
    {"id": "travel_1200", "requires_source": true, "layers": [{"duration": 1.2}]}]})";

// Members are built in declaration order and destroyed in reverse, so the controller goes before
// the clock, pacer and database it was given references to. The callback set in the constructor
// holds the rig's address, so a rig has to stay where it was built.
struct ControllerRig {
    vfxtest::TempVfxBundle files;
    VfxDatabase database{&files.bundle()};
    // A start other than 0 lets a test tell a start time read from the clock from a default value.
    FakeClock clock{5'000'000};
    Pacer pacer{Pacer::Mode::manual};
    std::unique_ptr<VfxController> controller;
    std::vector<std::string> lines;

    ControllerRig() {
        // The file must be in place before initialize(), which is when the database reads it.
        files.write("assets/vfx/effects/misc.json", kControllerEffects);
        LogCapture quiet;
        runTask(database.initialize());
        // Once bound, pacer.advance() moves the clock as well, so timers and elapsed playing times
        // stay in step: advancing 500 ms adds 500,000 to the clock. Moving the clock directly
        // leaves the pacer's timers alone.
        pacer.bindClock(&clock);
        controller = std::make_unique<VfxController>(database, pacer, clock);
        controller->onLog = [this](const std::string& line) { lines.push_back(line); };
    }

    // Lets the streams deliver what was emitted.
    static void deliver() { QCoreApplication::sendPostedEvents(); }
};

// Writes the three streams into one list, so that their relative order can be compared. The
// callbacks hold a reference to out, and the caller keeps the subscriptions; callers declare the
// list before the subscriptions so that it is destroyed after them. A screen event with both
// reactions reads "screen flashshake".
void recordIds(VfxController& c, std::vector<std::string>& out, std::vector<Subscription>& subs) {
    subs.push_back(c.onEffectStarted().subscribe([&out](const VfxInstance& i) { out.push_back("started " + i.id); }));
    subs.push_back(c.onEffectEnded().subscribe([&out](const std::string& id) { out.push_back("ended " + id); }));
    subs.push_back(c.onScreenEffect().subscribe([&out](const VfxScreenConfig& s) {
        out.push_back(std::string("screen ") + (s.flash ? "flash" : "") + (s.shake ? "shake" : ""));
    }));
}

TEST(VfxControllerTest, NumbersInstancesAndLeavesTheCounterForUnknownIds) {
    ControllerRig rig;
    auto& c = *rig.controller;
    // The target position comes before the source position in play().
    const auto first = c.play("damage_received", Position(3, 4), Position(1, 1));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, "vfx_0");
    EXPECT_EQ(first->definition->id, "damage_received");
    EXPECT_EQ(first->startTime, 5'000'000);
    EXPECT_EQ(first->sourcePosition, Position(1, 1));
    EXPECT_EQ(first->targetPosition, Position(3, 4));
    EXPECT_EQ(first->params, Json::object());

    // An unknown id gives an empty result and uses up no number, which is why the next instance is
    // vfx_1 and not vfx_2.
    EXPECT_FALSE(c.play("no_such_effect", Position(0, 0)).has_value());
    // A karma without a summon effect of its own falls back to the neutral one, while the suit is
    // passed through to the instance.
    const auto second = c.playSummon(Position(2, 2), "grey", "hearts");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->id, "vfx_1");
    EXPECT_EQ(second->definition->id, "summon_neutral");
    EXPECT_EQ(second->suit, "hearts");
    EXPECT_EQ(c.activeEffects().size(), 2u);

    // The request line is logged before the lookup, so it appears for the unknown id too. The list
    // of available ids stops after ten names and starts with the three file effects, so adding an
    // effect to kControllerEffects changes this expected text.
    EXPECT_EQ(rig.lines, (std::vector<std::string>{
                             "[VfxController] playEffect: request.effectId=damage_received, dbInitialized=true",
                             "[VfxController] Playing VFX: damage_received (vfx_0)",
                             "[VfxController] playEffect: request.effectId=no_such_effect, dbInitialized=true",
                             "[VfxController] VFX not found: no_such_effect",
                             "[VfxController] Available VFX: zero, late_flash, travel_1200, default_damage, "
                             "default_heal, default_projectile, dark_bolt, holy_light, shadow_nova, attack_slash...",
                             "[VfxController] playEffect: request.effectId=summon_neutral, dbInitialized=true",
                             "[VfxController] Playing VFX: summon_neutral (vfx_1)",
                         }));

    rig.lines.clear();
    EXPECT_FALSE(c.playDamage("nope", Position(5, 6)).has_value());
    // playDamage() logs its own lines around those of the general play call, hence the look at the
    // first and the last line.
    EXPECT_EQ(rig.lines.front(), "[VfxController] playDamage called: effectId=nope, position=Position(5, 6)");
    EXPECT_EQ(rig.lines.back(), "[VfxController] playDamage failed - no instance created");

    // Copies for the renderer carry screen offsets; the live instance does not change.
    const VfxInstance placed = first->withScreenPositions(QPointF(10, 20), std::nullopt);
    EXPECT_EQ(placed.sourceScreenPos, QPointF(10, 20));
    EXPECT_FALSE(placed.targetScreenPos.has_value());
    // Passing nullopt keeps the offset already set: the source stays at (10, 20) while the target
    // is filled in.
    EXPECT_EQ(placed.withScreenPositions(std::nullopt, QPointF(1, 2)).sourceScreenPos, QPointF(10, 20));
    EXPECT_FALSE(c.activeEffects().at("vfx_0").sourceScreenPos.has_value());
}

TEST(VfxControllerTest, SimplePlayersPickTheirEffectsAndSources) {
    ControllerRig rig;
    auto& c = *rig.controller;
    const Position caster(7, 7), target(7, 9);
    // One call already made, with what it should have produced. An empty source means the instance
    // must have none, even where a caster was passed to the call.
    struct Case {
        std::optional<VfxInstance> played;
        const char* effect;
        Position at;
        std::optional<Position> source;
    };
    // Elements of a braced list are evaluated in order, so the calls run from top to bottom and
    // entry i receives the id "vfx_i". The beam and projectile heals keep the caster as their
    // source, while the large heal drops it, and the unlisted size "giant" ends up as the small
    // heal.
    const std::vector<Case> cases = {
        {c.playAbilityCast(caster, "white"), "ability_cast_white", caster, std::nullopt},
        {c.playAbilityCast(caster, ""), "ability_cast_neutral", caster, std::nullopt},
        {c.playAbilityHeal(target, caster, "beam"), "ability_heal_beam", target, caster},
        {c.playAbilityHeal(target, caster, "projectile"), "ability_heal_projectile", target, caster},
        {c.playAbilityHeal(target, caster, "large"), "ability_heal_large", target, std::nullopt},
        {c.playAbilityHeal(target, caster, "giant"), "ability_heal_small", target, std::nullopt},
        {c.playAbilityDamage(target, caster), "ability_damage_small", target, std::nullopt},
        {c.playDamageReceived(target), "damage_received", target, std::nullopt},
        {c.playDamage("attack_arrow", target, caster), "attack_arrow", target, caster},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].effect);
        // The checks below dereference the result, so an empty one has to end the test here.
        ASSERT_TRUE(cases[i].played.has_value());
        EXPECT_EQ(cases[i].played->id, "vfx_" + std::to_string(i));
        EXPECT_EQ(cases[i].played->definition->id, cases[i].effect);
        EXPECT_EQ(cases[i].played->targetPosition, cases[i].at);
        EXPECT_EQ(cases[i].played->sourcePosition, cases[i].source);
    }
}

TEST(VfxControllerTest, StreamEventsArriveOnlyAfterTheCallReturned) {
    ControllerRig rig;
    auto& c = *rig.controller;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    recordIds(c, events, subs);
    c.playDamageReceived(Position(1, 1));  // its shake is sent at once
    c.play("zero", Position(1, 1));
    c.cleanupCompletedEffects();
    // Even the ending of "zero", already found by the cleanup, is still queued at this point. A
    // listener can therefore not run in the middle of a controller call.
    EXPECT_TRUE(events.empty());
    ControllerRig::deliver();
    // Events come out in the order they were sent. vfx_0 has no ending because the clock has not
    // moved and its 0.25 s are not over.
    EXPECT_EQ(events, (std::vector<std::string>{"started vfx_0", "screen shake", "started vfx_1", "ended vfx_1"}));
}

TEST(VfxControllerTest, CleanupRemovesFinishedEffectsInMapOrderOnceTheirTimeIsUp) {
    ControllerRig rig;
    auto& c = *rig.controller;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    recordIds(c, events, subs);
    c.play("default_damage", Position(0, 0));   // vfx_0: 0.3 s
    c.play("zero", Position(0, 0));             // vfx_1: 0 s
    c.play("attack_stab", Position(0, 0));      // vfx_2: 0.2 s
    c.play("damage_received", Position(0, 0));  // vfx_3: 0.25 s
    ControllerRig::deliver();
    events.clear();

    // One move of the clock and the endings that the cleanup after it should report.
    struct Step {
        std::int64_t advanceMicros;
        std::vector<std::string> ended;
    };
    // Elapsed time is cut to whole milliseconds: 199,999 µs reads as 0.199 s and is short of 0.2
    // s, and one more microsecond makes it due. In the last step 0.3 s have passed, so vfx_0 is
    // reported ahead of vfx_3 although vfx_3 was due earlier, at 0.25 s.
    const std::vector<Step> steps = {
        {0, {"ended vfx_1"}},
        {199'999, {}},                             // elapsed reads 0.199 s
        {1, {"ended vfx_2"}},                      // 0.2 s
        {0, {}},
        {100'000, {"ended vfx_0", "ended vfx_3"}},  // 0.3 s: both due, in map order
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // The clock is moved without the pacer, so no timer fires and effects end where this test
        // calls the cleanup itself.
        rig.clock.advanceMicros(steps[i].advanceMicros);
        events.clear();
        c.cleanupCompletedEffects();
        ControllerRig::deliver();
        EXPECT_EQ(events, steps[i].ended);
    }
    EXPECT_TRUE(c.activeEffects().empty());
}

TEST(VfxControllerTest, ScreenReactionsFireAtTheirLayerDelaysEvenAfterTheEffectEnded) {
    ControllerRig rig;
    auto& c = *rig.controller;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    recordIds(c, events, subs);
    c.play("shadow_nova", Position(4, 4));  // flash and shake at 0.5 s
    c.play("late_flash", Position(4, 4));   // plays 0.05 s, flashes at 0.25 s
    ControllerRig::deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"started vfx_0", "started vfx_1"}));

    events.clear();
    // At 100 ms late_flash is over, since 0.25 - 0.2 gives 0.05 s, and the cleanup removes it. Its
    // flash is still to come.
    rig.pacer.advance(100ms);
    c.cleanupCompletedEffects();
    ControllerRig::deliver();
    EXPECT_EQ(events, std::vector<std::string>{"ended vfx_1"});

    events.clear();
    // 100 + 149 = 249 ms, one short of the flash. The next millisecond brings it, although its
    // effect is no longer active.
    rig.pacer.advance(149ms);
    ControllerRig::deliver();
    EXPECT_TRUE(events.empty());
    rig.pacer.advance(1ms);
    ControllerRig::deliver();
    EXPECT_EQ(events, std::vector<std::string>{"screen flash"});
    events.clear();
    // 250 + 249 = 499 ms, again one short, this time of shadow_nova's reaction. Flash and shake
    // then arrive as a single event.
    rig.pacer.advance(249ms);
    ControllerRig::deliver();
    EXPECT_TRUE(events.empty());
    rig.pacer.advance(1ms);
    ControllerRig::deliver();
    EXPECT_EQ(events, std::vector<std::string>{"screen flashshake"});
    // The advances add up to 500 ms, which shows that the bound clock followed the pacer.
    EXPECT_EQ(rig.clock.nowMicros(), 5'500'000);
}

TEST(VfxControllerTest, AbilitySequencesPauseThenAnswerTheirWait) {
    const Position caster(2, 2), target(2, 5);
    // The run function starts the sequence on a given controller, and wait is the number of
    // milliseconds the task answers with. The task does not sit that time out itself: it is ready
    // after 500 ms even when it answers 1700.
    struct Case {
        const char* name;
        std::function<QCoro::Task<std::int64_t>(VfxController&)> run;
        std::int64_t wait;
        std::vector<std::string> played;  // effect@row,col<-source
    };
    // Gives the lambdas one common std::function type, so they fit in the same table.
    const auto task = [](auto f) { return std::function<QCoro::Task<std::int64_t>(VfxController&)>(f); };
    // The answer for travel_1200 is the 500 ms pause plus its 1.2 s, which makes 1700. An unknown
    // target effect adds nothing, which leaves 500. When caster and target are the same cell, the
    // effect plays without a source although its definition asks for one.
    const std::vector<Case> cases = {
        {"target effect with source",
         task([&](VfxController& c) { return c.playAbilitySequence(caster, "black", "travel_1200", target); }),
         1700, {"ability_cast_black@2,2", "travel_1200@2,5<-2,2"}},
        {"own cell plays without source",
         task([&](VfxController& c) { return c.playAbilitySequence(caster, "white", "travel_1200", caster); }),
         1700, {"ability_cast_white@2,2", "travel_1200@2,2"}},
        {"unknown target effect",
         task([&](VfxController& c) { return c.playAbilitySequence(caster, "", "nope", target); }), 500,
         {"ability_cast_neutral@2,2"}},
        {"small heal",
         task([&](VfxController& c) { return c.playHealAbilitySequence(caster, "small", "white", target); }), 1000,
         {"ability_cast_white@2,2", "ability_heal_small@2,5"}},
        {"heal beam goes through the ability sequence",
         task([&](VfxController& c) { return c.playHealAbilitySequence(caster, "beam", "white", target); }), 1300,
         {"ability_cast_white@2,2", "ability_heal_beam@2,5<-2,2"}},
        {"custom: projectile forces a source",
         task([&](VfxController& c) {
             // Both effects come from the config here, so the ability name "x" is not looked up as
             // an effect. The flag useProjectile is what gives the target effect its source.
             return c.playCustomAbilitySequence(caster, "x", "black", target,
                                                parseJson(R"({"castEffectId": "attack_windup",
                                                  "targetEffectId": "ability_damage_large", "useProjectile": true})"));
         }),
         1100, {"attack_windup@2,2", "ability_damage_large@2,5<-2,2"}},
        {"custom: unknown cast id falls back to the karma cast, default target effect",
         task([&](VfxController& c) {
             // Without a targetEffectId the ability name itself serves as the effect id.
             // ability_drain still gets a source with useProjectile false, so the flag is not the
             // only thing that adds one.
             return c.playCustomAbilitySequence(caster, "ability_drain", "white", target,
                                                parseJson(R"({"castEffectId": "nope", "useProjectile": false})"));
         }),
         1400, {"ability_cast_white@2,2", "ability_drain@2,5<-2,2"}},
        {"custom: unknown target effect plays the damage effect",
         task([&](VfxController& c) {
             // Neither the config nor the ability name leads to a known effect, so a small damage
             // effect is played on the target. This differs from playAbilitySequence(), which
             // plays nothing more for an unknown id.
             return c.playCustomAbilitySequence(caster, "nope", "white", target, parseJson(R"({"useProjectile": false})"));
         }),
         900, {"ability_cast_white@2,2", "ability_damage_small@2,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case keeps the active effects and the elapsed time of one sequence out
        // of the next.
        ControllerRig rig;
        std::vector<std::string> played;
        auto sub = rig.controller->onEffectStarted().subscribe([&](const VfxInstance& i) {
            std::string text = i.definition->id + "@" + std::to_string(i.targetPosition.row) + "," +
                               std::to_string(i.targetPosition.col);
            if (i.sourcePosition) {
                text += "<-" + std::to_string(i.sourcePosition->row) + "," + std::to_string(i.sourcePosition->col);
            }
            played.push_back(text);
        });
        auto sequence = c.run(*rig.controller);
        // One millisecond before the pause ends, just the cast effect is active. It was played
        // when the sequence started, before any time had passed.
        rig.pacer.advance(499ms);
        EXPECT_FALSE(sequence.isReady());
        EXPECT_EQ(rig.controller->activeEffects().size(), 1u);
        rig.pacer.advance(1ms);
        // Nothing but this test moves the pacer, so a task that is not ready here has to stop the
        // test before runTask is asked for its result.
        ASSERT_TRUE(sequence.isReady());
        EXPECT_EQ(runTask(std::move(sequence)), c.wait);
        // The effects were started during the sequence, but their start events reach the list
        // above only now.
        ControllerRig::deliver();
        EXPECT_EQ(played, c.played);
    }
}

TEST(VfxControllerTest, SequenceLogLinesAndWrongConfigKinds) {
    ControllerRig rig;
    auto& c = *rig.controller;
    // The task is held in a variable while the pacer moves. Taking its result first would leave
    // nobody to advance past the pause.
    auto unknown = c.playAbilitySequence(Position(1, 2), "black", "nope", Position(3, 4));
    rig.pacer.advance(500ms);
    EXPECT_EQ(runTask(std::move(unknown)), 500);
    EXPECT_EQ(rig.lines.front(),
              "[VfxController] playAbilitySequence: caster=Position(1, 2), target=Position(3, 4), karma=black, "
              "effect=nope");
    EXPECT_EQ(rig.lines.back(), "[VfxController] Warning: Target effect not found: nope");

    rig.lines.clear();
    auto heal = c.playHealAbilitySequence(Position(1, 2), "small", "white", Position(1, 2));
    rig.pacer.advance(500ms);
    runTask(std::move(heal));
    EXPECT_EQ(rig.lines.front(),
              "[VfxController] playHealAbilitySequence: caster=Position(1, 2), target=Position(1, 2), karma=white, "
              "size=small");

    rig.lines.clear();
    // targetEffectId takes precedence over the ability name, so the warning below names "gone" and
    // not "nope". The answer of 900 is the same as for the damage fallback in the table of
    // sequences.
    auto custom = c.playCustomAbilitySequence(Position(1, 2), "nope", "white", Position(3, 4),
                                              parseJson(R"({"targetEffectId": "gone", "useProjectile": false})"));
    rig.pacer.advance(500ms);
    EXPECT_EQ(runTask(std::move(custom)), 900);
    // The config is logged as compact JSON, without the space after the colon that the input had.
    EXPECT_EQ(rig.lines.front(),
              "[VfxController] playCustomAbilitySequence: caster=Position(1, 2), target=Position(3, 4), "
              R"(config={"targetEffectId":"gone","useProjectile":false})");
    EXPECT_NE(std::find(rig.lines.begin(), rig.lines.end(),
                        "[VfxController] Warning: Custom effect not found: gone, using default"),
              rig.lines.end());

    // Each config has one value of the wrong kind: a number, a list and a text in place of a
    // boolean. The ability name is a known effect, so the config is the only cause of the failure.
    for (const char* config : {R"({"castEffectId": 3})", R"({"targetEffectId": ["a"]})", R"({"useProjectile": "yes"})"}) {
        SCOPED_TRACE(config);
        auto bad = c.playCustomAbilitySequence(Position(1, 2), "travel_1200", "white", Position(3, 4),
                                               parseJson(config));
        rig.pacer.advance(500ms);
        // The call itself does not throw. The task carries the exception, and it surfaces when
        // runTask takes the result.
        EXPECT_THROW(runTask(std::move(bad)), JsonFormatError);
    }
}

TEST(VfxControllerTest, AnEndedMatchOrADestroyedControllerStopsEveryTimer) {
    ControllerRig rig;
    MatchLifetime match;
    auto& c = *rig.controller;
    c.initialize(match.token());
    c.initialize(match.token());  // no second timer
    // Clean-up is tied to the match token: it starts with initialize() and stops when the match is
    // reset.
    EXPECT_TRUE(c.isCleanupActive());
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    recordIds(c, events, subs);
    c.play("shadow_nova", Position(0, 0));
    // The cast effect starts at once as vfx_1. holy_light is due after the 500 ms pause, which the
    // reset below comes before.
    auto sequence = c.playAbilitySequence(Position(0, 0), "white", "holy_light", Position(0, 1));

    match.reset();
    EXPECT_FALSE(c.isCleanupActive());
    // 1000 ms is well past both the screen reaction at 0.5 s and the end of the pause, so anything
    // still armed would have fired.
    rig.pacer.advance(1000ms);
    ControllerRig::deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"started vfx_0", "started vfx_1"}));  // no screen reaction
    // The paused sequence is not left hanging: it ends with GameReset, which its caller has to
    // expect.
    EXPECT_THROW(runTask(std::move(sequence)), GameReset);

    // A destroyed controller's pending timers and paused sequences never touch it again.
    ControllerRig other;
    // This match stays alive to the end of the test, so it is the controller's destruction alone
    // that has to stop the timers.
    MatchLifetime otherMatch;
    other.controller->initialize(otherMatch.token());
    other.controller->play("shadow_nova", Position(0, 0));
    auto paused = other.controller->playAbilitySequence(Position(0, 0), "white", "holy_light", Position(0, 1));
    other.controller.reset();
    // The pacer outlives the controller, so its timers come due with no controller left. The
    // paused task must still end, again with GameReset, instead of going on to play holy_light.
    other.pacer.advance(1000ms);
    EXPECT_THROW(runTask(std::move(paused)), GameReset);
}

TEST(VfxControllerTest, TheProcessWideControllerLogsNothing) {
    // With no callback set, the shared controller has nowhere to send its log lines. Code that
    // wants them has to assign onLog itself.
    EXPECT_FALSE(static_cast<bool>(vfxController().onLog));
    // Both calls must return the same object, not a new controller each time.
    EXPECT_EQ(&vfxController(), &vfxController());
}

}  // namespace
}  // namespace veyra
