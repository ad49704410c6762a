/*
 * Checks how story records (episodes, scenes, beats, triggers, choices) are read from JSON and
 * written back. Small inline documents go through the fromJson readers, and the result is compared
 * with expected values, defaults, captured log lines or the key path carried by a JsonFormatError.
 * The checks move from spelling of types and keys, through defaults and errors, to a full round
 * trip in which toJson output must keep a fixed key order and read back as an equal episode. A
 * LogCapture collects what is logged while it is in scope, so where it is created decides which
 * lines a check sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "story/story_script.h"

namespace veyra {
namespace {

// Lists the keys in the order the object stores them, without sorting. The round-trip test relies
// on this to see the order in which a writer added its keys.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST(StoryScriptTest, TypeSpellingsAndTheWarningLine) {
    // A beat type may be camelCase or snake_case, but its case must match: "character_enter" is
    // accepted while "CharacterEnter" falls back to dialogue. The warns column marks the cases
    // that must log the warning, so a silent fallback fails as well.
    struct BeatCase {
        Json type;
        BeatType expected;
        bool warns;
    };
    const std::vector<BeatCase> beats = {
        {"characterEnter", BeatType::characterEnter, false},
        {"character_enter", BeatType::characterEnter, false},
        {"wait_for_action", BeatType::waitForAction, false},
        {"narrator", BeatType::narrator, false},
        {"CharacterEnter", BeatType::dialogue, true},
        {"Dialogue", BeatType::dialogue, true},
        {nullptr, BeatType::dialogue, true},
    };
    for (const BeatCase& c : beats) {
        SCOPED_TRACE(c.type.dump());
        // A new capture for each case keeps a warning from one row out of the exact comparison
        // made for the next.
        LogCapture log;
        Json json = Json::object();
        // The null row leaves the key out entirely, so it covers a beat with no type. The trigger
        // and scene tables below pass an explicit null instead.
        if (!c.type.is_null()) json["type"] = c.type;
        EXPECT_EQ(StoryBeat::fromJson(JsonReader(json)).type, c.expected);
        // A missing type appears in the warning as the word null inside the quotes, the same form
        // as a wrong spelling.
        const std::string shown = c.type.is_null() ? "null" : c.type.get<std::string>();
        EXPECT_EQ(log.lines(), c.warns ? std::vector<std::string>{"[StoryBeat] WARNING: Unknown beat type \"" + shown +
                                                                  "\", defaulting to dialogue"}
                                       : std::vector<std::string>{});
    }

    struct TriggerCase {
        Json type;
        TriggerType expected;
    };
    // Triggers accept both spellings as well, but an unknown type becomes custom without a log
    // line. "Turn_start" shows that a capital first letter is enough to miss the match.
    const std::vector<TriggerCase> triggers = {
        {"unit_hp_below", TriggerType::unitHpBelow}, {"playerFlowBelow", TriggerType::playerFlowBelow},
        {"Turn_start", TriggerType::custom},         {"nonsense", TriggerType::custom},
        {nullptr, TriggerType::custom},
    };
    for (const TriggerCase& c : triggers) {
        SCOPED_TRACE(c.type.dump());
        LogCapture log;
        EXPECT_EQ(StoryTrigger::fromJson(JsonReader(Json{{"type", c.type}})).type, c.expected);
        EXPECT_TRUE(log.lines().empty());
    }

    struct SceneCase {
        Json type;
        SceneType expected;
    };
    // Scene types have to match exactly too: "Battle" with a capital reads as dialogue, the same
    // result as null.
    for (const SceneCase& c : std::vector<SceneCase>{{"battle", SceneType::battle},
                                                     {"Battle", SceneType::dialogue},
                                                     {"dialogue", SceneType::dialogue},
                                                     {nullptr, SceneType::dialogue}}) {
        SCOPED_TRACE(c.type.dump());
        EXPECT_EQ(StoryScene::fromJson(JsonReader(Json{{"id", "s"}, {"type", c.type}})).type, c.expected);
    }
    // An underscore is dropped and the letter after it is raised. In "a__b_c" the doubled
    // underscore adds nothing, so the pieces a, b and c give "aBC".
    EXPECT_EQ(snakeToCamel(std::string("a__b_c")), "aBC");
    // A leading underscore counts as well, so the first letter of the result can be a capital.
    EXPECT_EQ(snakeToCamel(std::string("_x")), "X");
    // No text in gives no text out, which lets an optional value be converted without a check
    // beforehand.
    EXPECT_EQ(snakeToCamel(std::nullopt), std::nullopt);
}

TEST(StoryScriptTest, CamelCaseKeysWinOverTheirSnakeCaseAliases) {
    // With no camelCase key present, the snake_case aliases alone fill the fields.
    const StoryTrigger snake = StoryTrigger::fromJson(JsonReader(Json::parse(
        R"({"type": "unitDeath", "unit_id": "enemy_any", "card_id": "fool", "condition_id": "c1"})")));
    EXPECT_EQ(snake.unitId, "enemy_any");
    EXPECT_EQ(snake.cardId, "fool");
    EXPECT_EQ(snake.conditionId, "c1");
    // Both spellings are present here. unitId has a value and hides its alias, while the null
    // cardId does not hide card_id.
    const StoryTrigger both = StoryTrigger::fromJson(JsonReader(Json::parse(
        R"({"unitId": "zealot", "unit_id": "enemy_any", "cardId": null, "card_id": "fool"})")));
    EXPECT_EQ(both.unitId, "zealot");
    EXPECT_EQ(both.cardId, "fool");  // a null camelCase key falls through to the alias

    // "flag" is a second name for setFlag when reading. The writer uses setFlag alone, so a choice
    // read from the alias comes out under the main key, with its unset parts as null.
    const StoryChoice flag = StoryChoice::fromJson(JsonReader(Json::parse(R"({"text": "Go", "flag": "met_guide"})")));
    EXPECT_EQ(flag.setFlag, "met_guide");
    EXPECT_EQ(flag.toJson().dump(), R"({"text":"Go","nextBeat":null,"setFlag":"met_guide","condition":null})");
    const StoryChoice bothFlags =
        StoryChoice::fromJson(JsonReader(Json::parse(R"({"text": "Go", "setFlag": "a", "flag": "b"})")));
    EXPECT_EQ(bothFlags.setFlag, "a");
}

TEST(StoryScriptTest, AlmostEmptyRecordsTakeTheirDefaults) {
    // id and title are the two keys an episode must have. The comparison with a designated
    // initializer covers the remaining fields, and the lines after it pin the numeric defaults, so
    // changing a default in the struct alone would still fail.
    const StoryEpisode episode = StoryEpisode::fromJson(Json::parse(R"({"id": "ep", "title": "T"})"));
    EXPECT_EQ(episode, (StoryEpisode{.id = "ep", .title = "T"}));
    EXPECT_EQ(episode.chapter, 1);
    EXPECT_EQ(episode.order, 1);
    EXPECT_TRUE(episode.scenes.empty());

    // The beat below has no type and so logs a warning, which this capture collects.
    LogCapture log;
    EXPECT_EQ(StoryBeat::fromJson(JsonReader(Json::object())), StoryBeat{});
    // The trigger key must be present, but its object may be empty and then equals a default
    // trigger. oneShot is true unless the JSON says otherwise.
    const BattleBeat repeat = BattleBeat::fromJson(JsonReader(Json::parse(R"({"id": "b", "trigger": {}})")));
    EXPECT_TRUE(repeat.oneShot);
    EXPECT_EQ(repeat.trigger, StoryTrigger{});
    EXPECT_FALSE(BattleBeat::fromJson(JsonReader(Json::parse(R"({"id": "b", "trigger": {}, "oneShot": false})")))
                     .oneShot);
    const StoryScene scene = StoryScene::fromJson(JsonReader(Json{{"id", "s"}}));
    EXPECT_EQ(scene, (StoryScene{.id = "s"}));
}

// A reader must name the exact place of a wrong value, counted from the root "$", with object keys
// after dots and list positions in brackets starting at 0.
TEST(StoryScriptTest, WrongKindsNameTheirKeyPath) {
    struct Case {
        const char* name;
        const char* json;
        const char* path;
    };
    // In the nested text case the bad value sits in the second scene, fourth beat, first choice,
    // giving scenes[1].beats[3].choices[0].text. The three empty beats before it are accepted.
    // Integers are judged by how the number is written, so 1.0 is refused for order just as 1.5 is
    // for chapter. For a missing key, the path names the key that was expected.
    const std::vector<Case> cases = {
        {"missing id", R"({"title": "T"})", "$.id"},
        {"missing title", R"({"id": "e"})", "$.title"},
        {"number for a text", R"({"id": "e", "title": "T", "scenes": [{"id": "a"}, {"id": "b", "beats": [{}, {}, {},
            {"type": "choice", "choices": [{"text": 5}]}]}]})",
         "$.scenes[1].beats[3].choices[0].text"},
        {"real for an integer", R"({"id": "e", "title": "T", "chapter": 1.5})", "$.chapter"},
        {"whole real for an integer", R"({"id": "e", "title": "T", "order": 1.0})", "$.order"},
        {"real flow", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "battleConfig":
            {"opponent": "magician", "playerFlow": 2.0}}]})",
         "$.scenes[0].battleConfig.playerFlow"},
        {"scene not an object", R"({"id": "e", "title": "T", "scenes": [5]})", "$.scenes[0]"},
        {"non-text feature", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "battleConfig":
            {"opponent": "magician", "disableFeatures": ["a", 1]}}]})",
         "$.scenes[0].battleConfig.disableFeatures[1]"},
        {"missing opponent", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "battleConfig": {}}]})",
         "$.scenes[0].battleConfig.opponent"},
        {"missing trigger", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "battleBeats": [{"id": "b"}]}]})",
         "$.scenes[0].battleBeats[0].trigger"},
        {"parameters not an object", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "beats":
            [{"type": "action", "action": "draw_card", "actionParams": [1]}]}]})",
         "$.scenes[0].beats[0].actionParams"},
        {"flag not a boolean", R"({"id": "e", "title": "T", "isDemoContent": "yes"})", "$.isDemoContent"},
        {"beat type not a text", R"({"id": "e", "title": "T", "scenes": [{"id": "s", "beats": [{"type": 3}]}]})",
         "$.scenes[0].beats[0].type"},
    };
    LogCapture quiet;  // the untyped beats warn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            StoryEpisode::fromJson(Json::parse(c.json));
            // Reached when the reader accepts the document. The failure is recorded without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            // The message is printed on a mismatch, because the path alone may not show which
            // check raised the error.
            EXPECT_EQ(e.path(), c.path) << e.what();
        }
    }
}

// An episode that sets every field of every record once.
const char* kFullEpisode = R"({
  "id": "ep_full", "title": "Full", "description": "All of it.", "chapter": 2, "order": 3,
  "unlockCondition": "ep_00_test", "isDemoContent": true,
  "scenes": [
    {"id": "talk", "type": "dialogue", "background": "library", "beats": [
      {"id": "b1", "type": "choice", "speaker": "Eris", "expression": "calm", "text": "Pick", "textEffect": "typewriter",
       "choices": [{"text": "A", "nextBeat": "x", "setFlag": "a", "condition": "!flag:b"}], "nextBeat": "b2",
       "action": "add_flow", "actionParams": {"value": 2, "nested": {"k": [1, 2.5]}}, "target": "hand", "filter": "f",
       "waitAction": "w", "background": "void", "character": "eris", "position": "left", "effectType": "glow",
       "effectParams": {"color": "red"}, "pauseGame": true, "condition": "flag:a", "setFlag": "seen"}
    ]},
    {"id": "fight", "type": "battle",
     "battleConfig": {"opponent": "magician", "opponentDeck": "d1", "playerDeck": "d2", "disableFeatures": ["x"],
                      "forceStartingHand": ["fool"], "skipSetup": true, "playerFlow": 3, "opponentFlow": 4},
     "preBattleBeats": [{"type": "narrator", "text": "Begin."}],
     "battleBeats": [{"id": "bb", "trigger": {"type": "unitHpBelow", "turn": 2, "player": "any", "phase": "mainPhase",
                      "unitId": "zealot", "cardId": "fool", "threshold": 3, "conditionId": "c"},
                      "beats": [{"type": "narrator", "text": "Low."}], "oneShot": false}],
     "postBattleBeats": {"victory": [{"type": "narrator", "text": "Won."}], "defeat": []}}
  ]})";

// Reading, writing and reading again must lose nothing. The fixture sets the optional fields to
// values other than their defaults, so a field forgotten by a reader or writer shows up as a
// difference or a missing key.
TEST(StoryScriptTest, WritersKeepTheirKeyOrderAndReadBackUnchanged) {
    const StoryEpisode episode = StoryEpisode::fromJson(Json::parse(kFullEpisode));
    const Json written = episode.toJson();
    // The first check compares records and the second compares JSON. Together they show that a
    // second pass through reader and writer changes nothing.
    EXPECT_EQ(StoryEpisode::fromJson(written), episode);
    EXPECT_EQ(written, StoryEpisode::fromJson(written).toJson());

    using Keys = std::vector<std::string>;
    EXPECT_EQ(keysOf(written),
              (Keys{"id", "title", "description", "chapter", "order", "unlockCondition", "isDemoContent", "scenes"}));
    // This refers into written, which therefore has to stay unchanged and in scope for the checks
    // below.
    const Json& fight = written["scenes"][1];
    // The fixture's fight has no background and no beats, yet both keys are expected at their
    // fixed places. The order and the set of keys come from the writer and not from the input.
    EXPECT_EQ(keysOf(fight), (Keys{"id", "type", "background", "beats", "battleConfig", "preBattleBeats",
                                   "battleBeats", "postBattleBeats"}));
    EXPECT_EQ(keysOf(written["scenes"][0]["beats"][0]),
              (Keys{"id", "type", "speaker", "expression", "text", "textEffect", "choices", "nextBeat", "action",
                    "actionParams", "target", "filter", "waitAction", "background", "character", "position",
                    "effectType", "effectParams", "pauseGame", "condition", "setFlag"}));
    EXPECT_EQ(keysOf(fight["battleConfig"]), (Keys{"opponent", "opponentDeck", "playerDeck", "disableFeatures",
                                                   "forceStartingHand", "skipSetup", "playerFlow", "opponentFlow"}));
    EXPECT_EQ(keysOf(fight["battleBeats"][0]), (Keys{"id", "trigger", "beats", "oneShot"}));
    EXPECT_EQ(keysOf(fight["battleBeats"][0]["trigger"]),
              (Keys{"type", "turn", "player", "phase", "unitId", "cardId", "threshold", "conditionId"}));
    // The defeat list is empty in the fixture and its key is still written.
    EXPECT_EQ(keysOf(fight["postBattleBeats"]), (Keys{"victory", "defeat"}));

    // Absent parts are written as null.
    const Json narrator = fight["preBattleBeats"][0];
    // This beat sets just type and text, so its other fields show how unset values are written.
    EXPECT_EQ(narrator["type"], "narrator");
    EXPECT_TRUE(narrator["choices"].is_null());
    EXPECT_TRUE(narrator["actionParams"].is_null());
    // The first scene is a dialogue without battle settings. Both battle parts are null there, not
    // empty objects.
    EXPECT_TRUE(written["scenes"][0]["battleConfig"].is_null());
    EXPECT_TRUE(written["scenes"][0]["postBattleBeats"].is_null());
    EXPECT_TRUE(fight["background"].is_null());
    // Parameters are carried unchanged, reals included.
    EXPECT_EQ(written["scenes"][0]["beats"][0]["actionParams"].dump(), R"({"value":2,"nested":{"k":[1,2.5]}})");
    EXPECT_EQ(fight["battleBeats"][0]["trigger"]["type"], "unitHpBelow");
}

}  // namespace
}  // namespace veyra
