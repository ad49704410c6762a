/*
 * Turns the action word and JSON parameters of a story beat into a StoryAction and carries it out
 * on the story bridge. executeFromBeat chains the two halves: fromBeat picks out the fields that
 * several actions share, then execute switches on the type, checks what that action needs and
 * forwards it. Parameters that a single action uses, such as "to", "phase" or "behavior", stay in
 * params and are read only when that action runs. An error in one of those therefore shows up in
 * execute, not in fromBeat.
 */
#include "story/story_action.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "base/log.h"
#include "base/text.h"

namespace veyra {

namespace {

// "spawn_unit", "spawnUnit" and "SPAWN_UNIT" all come out as "spawnunit", the form fromBeat
// compares with the lowercased type names.
std::string withoutUnderscoresLower(const std::string& word) {
    std::string out;
    for (const char c : word)
        if (c != '_') out += c;
    return lowerAscii(out);
}

// An unknown word gives none, exactly like an absent one, and execute then acts for player1.
std::optional<Player> playerFrom(const std::optional<std::string>& word) {
    if (!word) return std::nullopt;
    const std::string w = lowerAscii(*word);
    if (w == "player" || w == "player1" || w == "p1") return Player::player1;
    if (w == "opponent" || w == "player2" || w == "p2" || w == "ai") return Player::player2;
    return std::nullopt;
}

// The second spelling is read only when has() denies the first, so with both present the first one
// decides.
std::optional<std::string> optStringEither(const JsonReader& r, std::string_view first, std::string_view second) {
    return r.has(first) ? r.optString(first) : r.optString(second);
}

// Walks the enum from 0 to gameOver, so the phases must stay contiguous and gameOver must stay
// last, or later ones are never found. The match is exact, case included, unlike that of action
// words.
std::optional<GamePhase> phaseNamed(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(GamePhase::gameOver); ++i)
        if (valueName(static_cast<GamePhase>(i)) == name) return static_cast<GamePhase>(i);
    return std::nullopt;
}

template <class T>
std::string orNull(const std::optional<T>& value) {
    // The branch is picked at compile time; a field type not listed here must have its own
    // toString().
    if (!value) return "null";
    if constexpr (std::is_same_v<T, std::string>) return *value;
    else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(*value);
    else if constexpr (std::is_same_v<T, Player>) return veyra::toString(*value);
    else return value->toString();
}

}  // namespace

// Extra list elements are ignored: [3, 4, 9] gives Position(3, 4). No board bounds are checked
// here.
std::optional<Position> StoryAction::positionFrom(const Json& value) {
    if (value.is_object()) {
        const auto row = value.contains("row") ? jsonStrictInteger(value["row"]) : std::nullopt;
        const auto col = value.contains("col") ? jsonStrictInteger(value["col"]) : std::nullopt;
        if (row && col) return Position(*row, *col);
        return std::nullopt;
    }
    if (value.is_array() && value.size() >= 2) {
        const auto row = jsonStrictInteger(value[0]);
        const auto col = jsonStrictInteger(value[1]);
        if (row && col) return Position(*row, *col);
    }
    return std::nullopt;
}

StoryAction StoryAction::fromBeat(const StoryBeat& beat) {
    if (!beat.action) throw std::invalid_argument("Beat has no action");
    StoryAction a;
    // With no parameters an empty object stands in, so the lookups below simply find nothing.
    a.params = beat.actionParams.value_or(Json::object());
    const JsonReader r(a.params, "actionParams");

    const std::string wanted = withoutUnderscoresLower(*beat.action);
    const auto& types = allStoryActionTypes();
    const auto found = std::find_if(types.begin(), types.end(), [&](StoryActionType t) {
        // Only the beat's word is stripped of underscores, so a type whose name contained one
        // would never match.
        return lowerAscii(valueName(t)) == wanted;
    });
    if (found != types.end()) {
        a.type = *found;
    } else {
        Log::write("StoryAction", "Unknown action type: " + *beat.action);
        // execute answers true for showMessage without calling the bridge, so an unknown word
        // passes as a step that does nothing.
        a.type = StoryActionType::showMessage;
    }

    a.player = playerFrom(r.optString("player"));
    a.cardId = optStringEither(r, "cardId", "card_id");
    a.unitId = optStringEither(r, "unitId", "unit_id");
    // A malformed position becomes none instead of throwing; the actions that need one then answer
    // false.
    if (a.params.contains("position")) a.position = positionFrom(a.params["position"]);
    // {"value": 2, "amount": 5} gives 2.
    a.value = r.has("value") ? r.optStrictInt("value") : r.optStrictInt("amount");
    a.stat = r.optString("stat");
    a.effectType = optStringEither(r, "effectType", "effect_type");
    return a;
}

// stat, effectType and params are left out, so two actions that compare unequal can print the same
// text.
std::string StoryAction::toString() const {
    return "StoryAction(type: " + std::string(valueName(type)) + ", player: " + orNull(player) +
           ", cardId: " + orNull(cardId) + ", unitId: " + orNull(unitId) + ", position: " + orNull(position) +
           ", value: " + orNull(value) + ")";
}

bool StoryActionExecutor::executeFromBeat(const StoryBeat& beat) {
    // Tested first because fromBeat throws on such a beat. Its errors about parameters of the
    // wrong kind still reach the caller.
    if (!beat.action) return false;
    return execute(StoryAction::fromBeat(beat));
}

// Where the bridge call answers a bool, that answer is returned; where it returns nothing, true
// means only that the call was made.
bool StoryActionExecutor::execute(const StoryAction& action) {
    Log::write("StoryActionExecutor", "Executing: " + std::string(valueName(action.type)));
    StoryBridgeActions& bridge = *bridge_;
    const JsonReader params(action.params, "actionParams");
    const Player player = action.player.value_or(Player::player1);
    const auto& position = action.position;

    switch (action.type) {
        case StoryActionType::pauseGame:
            bridge.pauseGame();
            return true;
        case StoryActionType::resumeGame:
            bridge.resumeGame();
            return true;
        case StoryActionType::addCardToHand:
            // The field test stands left of the call, so the optional is dereferenced only when it
            // is set.
            return action.cardId && bridge.addCardToHand(player, *action.cardId);
        case StoryActionType::removeCardFromHand:
            return bridge.removeCardFromHand(player, action.value.value_or(0));
        case StoryActionType::drawCard:
            return bridge.drawCard(player);
        case StoryActionType::spawnUnit:
            return action.cardId && position && bridge.spawnUnit(*action.cardId, *position, player);
        case StoryActionType::removeUnit:
            return position && bridge.removeUnit(*position);
        case StoryActionType::setUnitHp:
            return position && action.value && bridge.setUnitHp(*position, *action.value);
        case StoryActionType::modifyUnitStat:
            // A missing value is sent as 0 here, whereas setUnitHp refuses to act without one.
            return position && action.stat && bridge.modifyUnitStat(*position, *action.stat, action.value.value_or(0));
        case StoryActionType::moveUnit: {
            // StoryAction holds one position, the starting tile, so the target is parsed from
            // params here.
            const auto to = action.params.contains("to") ? StoryAction::positionFrom(action.params["to"]) : std::nullopt;
            return position && to && bridge.moveUnit(*position, *to);
        }
        case StoryActionType::setFlow:
            bridge.setFlow(player, action.value.value_or(0));
            return true;
        case StoryActionType::addFlow:
            bridge.addFlow(player, action.value.value_or(0));
            return true;
        case StoryActionType::forcePhase:
            // Without "phase" nothing is forced and the answer is still true; a name that matches
            // no phase forces mainPhase.
            if (const auto phase = params.optString("phase"))
                bridge.forcePhase(phaseNamed(*phase).value_or(GamePhase::mainPhase));
            return true;
        case StoryActionType::endTurn:
            bridge.endTurn();
            return true;
        case StoryActionType::highlightTile:
            // Read before the position test, so a colour of the wrong kind throws even when the
            // position is missing too.
            params.optString("color");  // read for its kind only; highlights have one look
            if (!position) return false;
            bridge.highlightTile(*position);
            return true;
        case StoryActionType::highlightCard:
            params.optString("color");
            bridge.highlightCard(player, action.value.value_or(0));
            return true;
        case StoryActionType::highlightUnit:
            params.optString("color");
            if (!position) return false;
            bridge.highlightUnit(*position);
            return true;
        case StoryActionType::clearHighlights:
            bridge.clearHighlights();
            return true;
        case StoryActionType::winBattle:
            bridge.winBattle();
            return true;
        case StoryActionType::loseBattle:
            bridge.loseBattle();
            return true;
        case StoryActionType::setAiBehavior:
            bridge.setAiBehavior(params.getString("behavior", "normal"));
            return true;
        case StoryActionType::playEffect:
            // The position is handed on as an optional, so an effect without one is still played.
            bridge.playEffect(action.effectType.value_or("default"), position);
            return true;
        case StoryActionType::playSound:
            bridge.playSound(optStringEither(params, "soundId", "sound_id").value_or("default"));
            return true;
        case StoryActionType::screenShake:
            params.optStrictInt("duration");  // read for its kind only
            bridge.screenShake(params.getDouble("intensity", 1.0));
            return true;
        case StoryActionType::showMessage:
            return true;
    }
    // The switch has no default, so a type added without a case ends here and reports success.
    return true;
}

}  // namespace veyra
