/*
 * Checks the way from a story trigger or action beat to a call on the game, one stage at a time.
 * TriggerMatcher is given triggers and events, StoryAction::fromBeat turns a beat's word and
 * parameters into a typed action, and StoryActionExecutor runs such a beat against a
 * RecordingBridge, whose recorded text is compared whole. Most checks are table rows run in a loop
 * under SCOPED_TRACE, so a failure names its row and the later rows still run. The last test fixes
 * the event factories and the text forms that the other expectations and the logs rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "story/story_action.h"
#include "story/trigger_matcher.h"
#include "recording_bridge.h"

namespace veyra {
namespace {

using storytest::RecordingBridge;

// A null `params` leaves actionParams untouched, so a row can stand for a beat that gives no
// parameters at all.
StoryBeat actionBeat(const std::string& word, const Json& params = nullptr) {
    StoryBeat beat;
    beat.type = BeatType::action;
    beat.action = word;
    if (!params.is_null()) beat.actionParams = params;
    return beat;
}

// A trigger matches when its type agrees and each condition it sets holds; a condition left out
// restricts nothing. Most rows change one condition against a shared event, so a failing row
// points at the test that broke.
TEST(TriggerMatcherTest, EachTestInOrder) {
    // Triggers are read from JSON, not built by hand, so the words an episode uses for players,
    // phases and units are covered along with the matching.
    const auto trigger = [](const char* json) { return StoryTrigger::fromJson(JsonReader(Json::parse(json))); };
    const StoryGameEvent p1Turn2 = StoryGameEvent::turnStart(Player::player1, 2);
    const StoryGameEvent p2Turn2 = StoryGameEvent::turnStart(Player::player2, 2);
    // unitDeath takes two pairs of player and unit, and the second pair is the one triggers are
    // matched against: this event answers to "zealot" and "ally_any", not to "titan".
    const StoryGameEvent p1Death = StoryGameEvent::unitDeath(Player::player2, "titan", Player::player1, "zealot");
    // The first pair may be unset. The event still counts as an enemy death through the second
    // pair, player 2's titan.
    const StoryGameEvent p2Death = StoryGameEvent::unitDeath(std::nullopt, std::nullopt, Player::player2, "titan");
    const StoryGameEvent battle = StoryGameEvent::phaseChange(GamePhase::battlePhase, Player::player1);
    // Builds an event whose value is the unit's remaining hp. The threshold is strict: with 3, a
    // value of 2 matches and 3 does not.
    const auto hp = [](std::int64_t value) {
        return StoryGameEvent{.type = TriggerType::unitHpBelow, .player = Player::player1, .unitId = "zealot",
                              .value = value};
    };
    const StoryGameEvent spell = StoryGameEvent::spellCast("bolt", Player::player2);
    const StoryGameEvent summon = StoryGameEvent::unitSummoned("zealot", Player::player1, "zealot");

    struct Case {
        const char* trigger;
        StoryGameEvent event;
        bool matches;
    };
    // Words are compared exactly, so "Player" and "battle_phase" fail. An absent field is not
    // treated alike everywhere: an event without a phase fails a phase condition, but an event
    // without a value passes a threshold. In "boss_any" the prefix names neither side, and the
    // trigger takes a player 1 death.
    const std::vector<Case> cases = {
        {R"({"type": "turnStart"})", p1Turn2, true},
        {R"({"type": "turnEnd"})", p1Turn2, false},
        {R"({"type": "turnStart", "turn": 2, "player": "player"})", p1Turn2, true},
        {R"({"type": "turnStart", "turn": 2, "player": "player"})", p2Turn2, false},
        {R"({"type": "turnStart", "turn": 3})", p1Turn2, false},
        {R"({"type": "turnStart", "player": "opponent"})", p2Turn2, true},
        {R"({"type": "turnStart", "player": "any"})", p2Turn2, true},
        {R"({"type": "turnStart", "player": "Player"})", p1Turn2, false},
        {R"({"type": "phaseChange", "phase": "battlePhase"})", battle, true},
        {R"({"type": "phaseChange", "phase": "battle_phase"})", battle, false},
        {R"({"type": "turnStart", "phase": "mainPhase"})", p1Turn2, false},  // an event without a phase
        {R"({"type": "unitDeath", "unitId": "enemy_any"})", p2Death, true},
        {R"({"type": "unitDeath", "unitId": "enemy_any"})", p1Death, false},
        {R"({"type": "unitDeath", "unitId": "ally_any"})", p1Death, true},
        {R"({"type": "unitDeath", "unitId": "ally_any"})", p2Death, false},
        {R"({"type": "unitDeath", "unitId": "enemy_any_any"})", p1Death, false},
        {R"({"type": "unitDeath", "unitId": "boss_any"})", p1Death, true},
        {R"({"type": "unitDeath", "unitId": "any"})", p1Death, true},
        {R"({"type": "unitDeath", "unitId": "zealot"})", p1Death, true},
        {R"({"type": "unitDeath", "unitId": "titan"})", p1Death, false},
        {R"({"type": "spellCast", "cardId": "bolt"})", spell, true},
        {R"({"type": "spellCast", "cardId": "hex"})", spell, false},
        {R"({"type": "unitSummoned", "cardId": "zealot", "unitId": "zealot", "player": "player"})", summon, true},
        {R"({"type": "unitHpBelow", "threshold": 3})", hp(2), true},
        {R"({"type": "unitHpBelow", "threshold": 3})", hp(3), false},
        {R"({"type": "unitHpBelow"})", hp(30), true},
        {R"({"type": "unitHpBelow", "threshold": 3})", StoryGameEvent{.type = TriggerType::unitHpBelow}, true},
        // A threshold on a kind without one restricts nothing.
        {R"({"type": "turnStart", "threshold": 1})", StoryGameEvent{.type = TriggerType::turnStart, .value = 9}, true},
        {R"({"type": "playerFlowBelow", "threshold": 2, "player": "player"})",
         StoryGameEvent{.type = TriggerType::playerFlowBelow, .player = Player::player1, .value = 1}, true},
        {R"({"type": "custom"})", StoryGameEvent{.type = TriggerType::custom}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " vs " + c.event.toString());
        EXPECT_EQ(TriggerMatcher::matches(trigger(c.trigger), c.event), c.matches);
    }
}

// Parsing is lenient about spelling and strict about kinds: odd words and incomplete positions
// become defaults or null, while a parameter of the wrong JSON type throws.
TEST(StoryActionTest, ParsingWordsAndParameters) {
    struct Case {
        const char* word;
        Json params;
        std::string expected;  // the action's text form
    };
    // Case and underscores in the action word do not matter, and keys may be written cardId or
    // card_id. "AI" and "opponent" give player 2, "P1" gives player 1, and "enemy" gives no
    // player. A position may be an object or an array, where entries after the second are ignored;
    // a missing col or a fractional row makes the whole position null. `amount` fills the value
    // only when `value` is absent, so 2 wins over 9 in the add_flow row.
    const std::vector<Case> cases = {
        {"spawn_unit", {{"cardId", "zealot"}, {"position", {{"row", 3}, {"col", 4}}}, {"player", "AI"}},
         "StoryAction(type: spawnUnit, player: Player.player2, cardId: zealot, unitId: null, position: Position(3, 4), "
         "value: null)"},
        {"Spawn_Unit", {{"card_id", "titan"}, {"position", {5, 6, 7}}, {"player", "P1"}},
         "StoryAction(type: spawnUnit, player: Player.player1, cardId: titan, unitId: null, position: Position(5, 6), "
         "value: null)"},
        {"SPAWNUNIT", {{"position", {{"row", 3}}}, {"player", "enemy"}},
         "StoryAction(type: spawnUnit, player: null, cardId: null, unitId: null, position: null, value: null)"},
        {"set_unit_hp", {{"unit_id", "u"}, {"amount", 4}, {"position", {1.5, 2}}},
         "StoryAction(type: setUnitHp, player: null, cardId: null, unitId: u, position: null, value: 4)"},
        {"add_flow", {{"value", 2}, {"amount", 9}, {"player", "opponent"}},
         "StoryAction(type: addFlow, player: Player.player2, cardId: null, unitId: null, position: null, value: 2)"},
        {"draw_card", nullptr,
         "StoryAction(type: drawCard, player: null, cardId: null, unitId: null, position: null, value: null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(StoryAction::fromBeat(actionBeat(c.word, c.params)).toString(), c.expected);
    }

    // effect_type and stat do not appear in the text form compared above, so they are checked
    // field by field.
    const StoryAction effect =
        StoryAction::fromBeat(actionBeat("play_effect", {{"effect_type", "heal"}, {"stat", "atk"}}));
    EXPECT_EQ(effect.effectType, "heal");
    EXPECT_EQ(effect.stat, "atk");
    // The raw parameters are kept with the keys as written, even where a field was also filled
    // from them. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(effect.params, (Json{{"effect_type", "heal"}, {"stat", "atk"}}));

    // Declared only here, after the table, so that the exact comparison sees just the one line
    // logged for the unknown word.
    LogCapture log;
    // The whole word must match: one extra letter makes it unknown, and it then falls back to
    // showMessage without throwing.
    EXPECT_EQ(StoryAction::fromBeat(actionBeat("spawnunits")).type, StoryActionType::showMessage);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[StoryAction] Unknown action type: spawnunits"});

    // EXPECT_THROW checks only the type, so the inner catch compares the message and rethrows.
    // Without the rethrow the outer macro would report that nothing was thrown.
    EXPECT_THROW(
        {
            try {
                StoryAction::fromBeat(StoryBeat{});
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Beat has no action");
                throw;
            }
        },
        std::invalid_argument);
    // `path` is where the error must say the bad value sits, counted from the beat's actionParams.
    struct WrongKind {
        Json params;
        const char* path;
    };
    // Numbers are not converted: 2.0 is refused for `amount` although it is a whole number. No row
    // uses a malformed position, since that is read as null and does not throw.
    for (const WrongKind& c : std::vector<WrongKind>{{{{"value", "two"}}, "actionParams.value"},
                                                     {{{"amount", 2.0}}, "actionParams.amount"},
                                                     {{{"player", 1}}, "actionParams.player"},
                                                     {{{"cardId", true}}, "actionParams.cardId"}}) {
        SCOPED_TRACE(c.path);
        try {
            StoryAction::fromBeat(actionBeat("add_flow", c.params));
            // Reached only when parsing succeeds. Without it, a row that raised no error would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

// `calls` and `result` are checked apart because an empty call list can go with either answer:
// false when a needed parameter is missing, true when the action has nothing to ask of the bridge.
TEST(StoryActionTest, ExecutionCallsTheBridgeOrAnswersFalse) {
    struct Case {
        const char* word;
        Json params;
        std::vector<std::string> calls;
        bool result;
    };
    // Shared by the rows that need a position and nothing else, or that show a position alone is
    // not enough.
    const Json at34 = {{"position", {3, 4}}};
    // Left-out parameters take defaults: player 1, hand index 0, stat amount 0, behavior "normal",
    // effect and sound "default", intensity 1. Others are required: a card to spawn or add, a
    // position for unit actions, `to` for a move, the value for set_unit_hp and the stat for
    // modify_unit_stat. An unknown phase such as "combat" becomes mainPhase, while no phase at all
    // makes no call yet still answers true. "shout" is an unknown word and so runs as showMessage.
    const std::vector<Case> cases = {
        {"pause_game", nullptr, {"pauseGame()"}, true},
        {"resume_game", nullptr, {"resumeGame()"}, true},
        {"add_card_to_hand", {{"cardId", "fool"}, {"player", "opponent"}}, {"addCardToHand(Player.player2, fool)"},
         true},
        {"add_card_to_hand", nullptr, {}, false},
        {"remove_card_from_hand", nullptr, {"removeCardFromHand(Player.player1, 0)"}, true},
        {"draw_card", {{"player", "p2"}}, {"drawCard(Player.player2)"}, true},
        {"spawn_unit", {{"cardId", "zealot"}, {"position", {3, 4}}}, {"spawnUnit(zealot, Position(3, 4), Player.player1)"},
         true},
        {"spawn_unit", {{"cardId", "zealot"}, {"position", {{"row", 3}}}}, {}, false},
        {"spawn_unit", at34, {}, false},
        {"remove_unit", at34, {"removeUnit(Position(3, 4))"}, true},
        {"remove_unit", nullptr, {}, false},
        {"set_unit_hp", {{"position", {3, 4}}, {"value", 2}}, {"setUnitHp(Position(3, 4), 2)"}, true},
        {"set_unit_hp", at34, {}, false},
        {"modify_unit_stat", {{"position", {3, 4}}, {"stat", "ATK"}}, {"modifyUnitStat(Position(3, 4), ATK, 0)"}, true},
        {"modify_unit_stat", {{"position", {3, 4}}, {"value", 1}}, {}, false},
        {"move_unit", {{"position", {3, 4}}, {"to", {{"row", 5}, {"col", 4}}}},
         {"moveUnit(Position(3, 4), Position(5, 4))"}, true},
        {"move_unit", at34, {}, false},
        {"set_flow", {{"value", 7}}, {"setFlow(Player.player1, 7)"}, true},
        {"add_flow", {{"player", "player"}, {"amount", 1}}, {"addFlow(Player.player1, 1)"}, true},
        {"force_phase", {{"phase", "battlePhase"}}, {"forcePhase(GamePhase.battlePhase)"}, true},
        {"force_phase", {{"phase", "combat"}}, {"forcePhase(GamePhase.mainPhase)"}, true},
        {"force_phase", nullptr, {}, true},
        {"end_turn", nullptr, {"endTurn()"}, true},
        {"highlight_tile", {{"position", {3, 4}}, {"color", "gold"}}, {"highlightTile(Position(3, 4))"}, true},
        {"highlight_tile", nullptr, {}, false},
        {"highlight_card", {{"value", 2}}, {"highlightCard(Player.player1, 2)"}, true},
        {"highlight_unit", at34, {"highlightUnit(Position(3, 4))"}, true},
        {"highlight_unit", nullptr, {}, false},
        {"clear_highlights", nullptr, {"clearHighlights()"}, true},
        {"win_battle", nullptr, {"winBattle()"}, true},
        {"lose_battle", nullptr, {"loseBattle()"}, true},
        {"set_ai_behavior", nullptr, {"setAiBehavior(normal)"}, true},
        {"set_ai_behavior", {{"behavior", "passive"}}, {"setAiBehavior(passive)"}, true},
        {"play_effect", nullptr, {"playEffect(default, null)"}, true},
        {"play_effect", {{"effectType", "heal"}, {"position", {1, 2}}}, {"playEffect(heal, Position(1, 2))"}, true},
        {"play_sound", {{"sound_id", "bell"}}, {"playSound(bell)"}, true},
        {"play_sound", nullptr, {"playSound(default)"}, true},
        {"screen_shake", {{"intensity", 2}, {"duration", 300}}, {"screenShake(2.000000)"}, true},
        {"screen_shake", nullptr, {"screenShake(1.000000)"}, true},
        {"show_message", nullptr, {}, true},
        {"shout", nullptr, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.params.dump());
        // A new bridge for each row, so `calls` holds nothing from the rows before.
        RecordingBridge bridge;
        StoryActionExecutor executor(bridge);
        LogCapture log;
        EXPECT_EQ(executor.executeFromBeat(actionBeat(c.word, c.params)), c.result);
        EXPECT_EQ(bridge.calls, c.calls);
        // The last line is checked, not the only one, because an unknown word such as "shout"
        // first logs a line from parsing. rfind with position 0 tests for a prefix.
        EXPECT_EQ(log.lines().back().rfind("[StoryActionExecutor] Executing: ", 0), 0u);
    }

    // The bridge's own answer is passed on.
    RecordingBridge refusing;
    refusing.answer = false;
    StoryActionExecutor executor(refusing);
    LogCapture log;
    // The false can come only from the bridge: draw_card needs no parameters, and the single
    // recorded call shows that it got through.
    EXPECT_FALSE(executor.executeFromBeat(actionBeat("draw_card")));
    // The exact list shows that the executor adds no line of its own about the refusal.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[StoryActionExecutor] Executing: drawCard"});
    // A beat without an action word is passed over, unparsed.
    EXPECT_FALSE(executor.executeFromBeat(StoryBeat{}));
    // Still the one call from draw_card. The empty beat reached neither the bridge nor fromBeat,
    // which would have thrown on it.
    EXPECT_EQ(refusing.calls.size(), 1u);
    // Parameters of the wrong kind read at execution throw too.
    EXPECT_THROW(executor.executeFromBeat(actionBeat("screen_shake", {{"intensity", "hard"}})), JsonFormatError);
    // A phase of the wrong kind throws, unlike an unknown phase word, which falls back to
    // mainPhase.
    EXPECT_THROW(executor.executeFromBeat(actionBeat("force_phase", {{"phase", 4}})), JsonFormatError);
}

// Unset fields are written as null. The text form has no entry for the phase, so phase events are
// compared as whole values instead.
TEST(StoryEventTest, FactoriesAndTextForm) {
    EXPECT_EQ(StoryGameEvent::turnStart(Player::player1, 2).toString(),
              "StoryGameEvent(type: turnStart, turn: 2, player: Player.player1, unitId: null, cardId: null, value: null)");
    // The factory takes the card first and the unit last, while the text lists the unit before the
    // card. Different ids are used so that a swap would show.
    EXPECT_EQ(StoryGameEvent::unitSummoned("zealot", Player::player2, "u7").toString(),
              "StoryGameEvent(type: unitSummoned, turn: null, player: Player.player2, unitId: u7, cardId: zealot, "
              "value: null)");
    // Only the attacker is kept: the second pair, player 1's zealot, leaves nothing in the event.
    EXPECT_EQ(StoryGameEvent::attackDeclared(Player::player2, "titan", Player::player1, "zealot"),
              (StoryGameEvent{.type = TriggerType::attackDeclared, .player = Player::player2, .unitId = "titan"}));
    EXPECT_EQ(StoryGameEvent::phaseChange(GamePhase::endPhase, Player::player2),
              (StoryGameEvent{.type = TriggerType::phaseChange, .player = Player::player2, .phase = GamePhase::endPhase}));
    // The enum texts carry their type name as a prefix, in the same form as "Player.player1" in
    // the event text.
    EXPECT_EQ(toString(TriggerType::turnStart), "TriggerType.turnStart");
    EXPECT_EQ(toString(StoryActionType::spawnUnit), "StoryActionType.spawnUnit");
    EXPECT_EQ(toString(BeatType::tutorialHighlight), "BeatType.tutorialHighlight");
    EXPECT_EQ(toString(SceneType::battle), "SceneType.battle");
}

}  // namespace
}  // namespace veyra
