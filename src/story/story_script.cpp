/*
 * Converts episode data between JSON and plain records, one reader and one writer per record.
 * Reading runs top down from the episode through its scenes to battle settings, triggers, beats
 * and choices, with each level calling the reader of the level below. Writing follows the same
 * tree. An error thrown at any depth leaves through all the callers, so no half-filled episode is
 * returned. Some fields are lenient instead: unknown type names turn into a default, and a few
 * keys have a second spelling.
 */
#include "story/story_script.h"

#include "base/log.h"

namespace veyra {

namespace {

// A camelCase key, and its snake_case spelling only when the first is absent or null.
std::optional<std::string> optStringEither(const JsonReader& r, std::string_view camel, std::string_view snake) {
    return r.has(camel) ? r.optString(camel) : r.optString(snake);
}

// Works for any record that has a toJson() member. An empty list gives an empty array, not null,
// which keeps it distinct from an absent optional list.
template <class T>
Json listToJson(const std::vector<T>& items) {
    Json out = Json::array();
    for (const auto& item : items) out.push_back(item.toJson());
    return out;
}

// Shared by the scene, battle and post-battle readers, so beats follow the same rules wherever
// they occur.
std::vector<StoryBeat> readBeats(const JsonReader& r, std::string_view key) {
    return r.getObjectList(key, [](const JsonReader& e) { return StoryBeat::fromJson(e); });
}

}  // namespace

StoryChoice StoryChoice::fromJson(const JsonReader& r) {
    StoryChoice c;
    c.text = r.requireString("text");
    c.nextBeat = r.optString("nextBeat");
    // Either spelling is accepted, but the writer below uses "setFlag" alone: a choice read with
    // "flag": "x" is written back as "setFlag": "x".
    c.setFlag = optStringEither(r, "setFlag", "flag");
    c.condition = r.optString("condition");
    return c;
}

Json StoryChoice::toJson() const {
    Json out = Json::object();
    out["text"] = text;
    putOptional(out, "nextBeat", nextBeat);
    putOptional(out, "setFlag", setFlag);
    putOptional(out, "condition", condition);
    return out;
}

StoryBeat StoryBeat::fromJson(const JsonReader& r) {
    StoryBeat b;
    b.id = r.optString("id");
    const std::optional<std::string> typeText = r.optString("type");
    // A missing type takes the else branch as well, and the warning then shows it as "null".
    if (const auto type = lookUpBeatType(typeText)) {
        b.type = *type;
    } else {
        Log::write("StoryBeat", "WARNING: Unknown beat type \"" + typeText.value_or("null") +
                                    "\", defaulting to dialogue");
        b.type = BeatType::dialogue;
    }
    b.speaker = r.optString("speaker");
    b.expression = r.optString("expression");
    b.text = r.optString("text");
    b.textEffect = r.optString("textEffect");
    // Stays optional so that an absent list and an empty one remain different; the writer gives
    // null for the first and [] for the second.
    b.choices = r.optObjectList("choices", [](const JsonReader& e) { return StoryChoice::fromJson(e); });
    b.nextBeat = r.optString("nextBeat");
    b.action = r.optString("action");
    b.actionParams = r.optObject("actionParams");
    b.target = r.optString("target");
    b.filter = r.optString("filter");
    b.waitAction = r.optString("waitAction");
    b.background = r.optString("background");
    b.character = r.optString("character");
    b.position = r.optString("position");
    b.effectType = r.optString("effectType");
    b.effectParams = r.optObject("effectParams");
    b.pauseGame = r.getBool("pauseGame", false);
    b.condition = r.optString("condition");
    b.setFlag = r.optString("setFlag");
    return b;
}

Json StoryBeat::toJson() const {
    Json out = Json::object();
    putOptional(out, "id", id);
    // An unknown type was replaced while reading, so the name of dialogue is written here and the
    // original text is not kept.
    out["type"] = std::string(valueName(type));
    putOptional(out, "speaker", speaker);
    putOptional(out, "expression", expression);
    putOptional(out, "text", text);
    putOptional(out, "textEffect", textEffect);
    out["choices"] = choices ? listToJson(*choices) : Json();
    putOptional(out, "nextBeat", nextBeat);
    putOptional(out, "action", action);
    putOptional(out, "actionParams", actionParams);
    putOptional(out, "target", target);
    putOptional(out, "filter", filter);
    putOptional(out, "waitAction", waitAction);
    putOptional(out, "background", background);
    putOptional(out, "character", character);
    putOptional(out, "position", position);
    putOptional(out, "effectType", effectType);
    putOptional(out, "effectParams", effectParams);
    out["pauseGame"] = pauseGame;
    putOptional(out, "condition", condition);
    putOptional(out, "setFlag", setFlag);
    return out;
}

BattleConfig BattleConfig::fromJson(const JsonReader& r) {
    BattleConfig c;
    // The one required key of a battle configuration; every other key has a default or stays
    // absent.
    c.opponent = r.requireString("opponent");
    c.opponentDeck = r.optString("opponentDeck");
    c.playerDeck = r.optString("playerDeck");
    c.disableFeatures = r.getStringList("disableFeatures");
    // Unlike disableFeatures, this list is optional, so having no forced hand differs from forcing
    // an empty one.
    c.forceStartingHand = r.optStringList("forceStartingHand");
    c.skipSetup = r.getBool("skipSetup", false);
    // Absent flows stay unset instead of becoming 0, so code using them can tell "not given" from
    // a real zero.
    c.playerFlow = r.optStrictInt("playerFlow");
    c.opponentFlow = r.optStrictInt("opponentFlow");
    return c;
}

Json BattleConfig::toJson() const {
    Json out = Json::object();
    out["opponent"] = opponent;
    putOptional(out, "opponentDeck", opponentDeck);
    putOptional(out, "playerDeck", playerDeck);
    out["disableFeatures"] = disableFeatures;
    putOptional(out, "forceStartingHand", forceStartingHand);
    out["skipSetup"] = skipSetup;
    putOptional(out, "playerFlow", playerFlow);
    putOptional(out, "opponentFlow", opponentFlow);
    return out;
}

StoryTrigger StoryTrigger::fromJson(const JsonReader& r) {
    StoryTrigger t;
    // A missing type and an unknown one both end up as custom. No warning is printed, unlike for a
    // beat type.
    t.type = lookUpTriggerType(r.optString("type")).value_or(TriggerType::custom);
    t.turn = r.optStrictInt("turn");
    t.player = r.optString("player");
    t.phase = r.optString("phase");
    // The three id fields also accept snake_case keys, so "unit_id" fills unitId when "unitId" is
    // absent or null. The writer uses the camelCase names.
    t.unitId = optStringEither(r, "unitId", "unit_id");
    t.cardId = optStringEither(r, "cardId", "card_id");
    t.threshold = r.optStrictInt("threshold");
    t.conditionId = optStringEither(r, "conditionId", "condition_id");
    return t;
}

Json StoryTrigger::toJson() const {
    Json out = Json::object();
    out["type"] = std::string(valueName(type));
    putOptional(out, "turn", turn);
    putOptional(out, "player", player);
    putOptional(out, "phase", phase);
    putOptional(out, "unitId", unitId);
    putOptional(out, "cardId", cardId);
    putOptional(out, "threshold", threshold);
    putOptional(out, "conditionId", conditionId);
    return out;
}

BattleBeat BattleBeat::fromJson(const JsonReader& r) {
    BattleBeat b;
    b.id = r.requireString("id");
    // The trigger object must be present, although its own fields may all be missing; {} reads as
    // a custom trigger with no limits.
    b.trigger = StoryTrigger::fromJson(r.requireChild("trigger"));
    b.beats = readBeats(r, "beats");
    // Defaults to true, while the other boolean keys read here default to false. A beat meant to
    // repeat has to say "oneShot": false.
    b.oneShot = r.getBool("oneShot", true);
    return b;
}

Json BattleBeat::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["trigger"] = trigger.toJson();
    out["beats"] = listToJson(beats);
    out["oneShot"] = oneShot;
    return out;
}

PostBattleBeats PostBattleBeats::fromJson(const JsonReader& r) {
    // The values are matched by position, so their order must follow the member order in the
    // struct: victory first, then defeat.
    return PostBattleBeats{readBeats(r, "victory"), readBeats(r, "defeat")};
}

Json PostBattleBeats::toJson() const {
    Json out = Json::object();
    out["victory"] = listToJson(victory);
    out["defeat"] = listToJson(defeat);
    return out;
}

StoryScene StoryScene::fromJson(const JsonReader& r) {
    StoryScene s;
    s.id = r.requireString("id");
    // An absent type compares unequal to "battle", so it reads as dialogue, as does any other
    // spelling such as "Battle".
    s.type = r.optString("type") == "battle" ? SceneType::battle : SceneType::dialogue;
    s.background = r.optString("background");
    s.beats = readBeats(r, "beats");
    // Read whatever the scene type is. A battle scene without this object is accepted and leaves
    // battleConfig empty, so users of the scene must check it.
    if (const auto config = r.child("battleConfig")) s.battleConfig = BattleConfig::fromJson(*config);
    s.preBattleBeats = readBeats(r, "preBattleBeats");
    s.battleBeats = r.getObjectList("battleBeats", [](const JsonReader& e) { return BattleBeat::fromJson(e); });
    if (const auto post = r.child("postBattleBeats")) s.postBattleBeats = PostBattleBeats::fromJson(*post);
    return s;
}

Json StoryScene::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["type"] = std::string(valueName(type));
    putOptional(out, "background", background);
    out["beats"] = listToJson(beats);
    out["battleConfig"] = battleConfig ? battleConfig->toJson() : Json();
    out["preBattleBeats"] = listToJson(preBattleBeats);
    out["battleBeats"] = listToJson(battleBeats);
    out["postBattleBeats"] = postBattleBeats ? postBattleBeats->toJson() : Json();
    return out;
}

StoryEpisode StoryEpisode::fromJson(const JsonReader& r) {
    StoryEpisode e;
    e.id = r.requireString("id");
    e.title = r.requireString("title");
    e.description = r.getString("description", "");
    // Chapter and order are the loader's sort key. Two episodes that omit both tie at (1, 1) and
    // keep their manifest order.
    e.chapter = r.getStrictInt("chapter", 1);
    e.order = r.getStrictInt("order", 1);
    e.unlockCondition = r.optString("unlockCondition");
    e.isDemoContent = r.getBool("isDemoContent", false);
    e.scenes = r.getObjectList("scenes", [](const JsonReader& s) { return StoryScene::fromJson(s); });
    return e;
}

Json StoryEpisode::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["title"] = title;
    out["description"] = description;
    out["chapter"] = chapter;
    out["order"] = order;
    putOptional(out, "unlockCondition", unlockCondition);
    out["isDemoContent"] = isDemoContent;
    out["scenes"] = listToJson(scenes);
    return out;
}

}  // namespace veyra
