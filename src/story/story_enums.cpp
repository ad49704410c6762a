/*
 * Turns the story enums into text and text back into enums. Each name table is indexed by the
 * enum's numeric value: valueName reads the entry at that index, and the look-ups search for the
 * text and cast the position found. Table order and enum order must therefore agree, with values
 * running from 0 without gaps.
 */
#include "story/story_enums.h"

#include <cctype>

namespace veyra {

namespace {

constexpr std::array<std::string_view, 2> kSceneTypeNames = {"dialogue", "battle"};
constexpr std::array<std::string_view, 10> kBeatTypeNames = {
    "dialogue",        "narrator",       "choice",        "action",    "tutorialHighlight", "waitForAction",
    "sceneTransition", "characterEnter", "characterExit", "effect",
};
// A new value needs its name at the same position and a larger array size. Too few names still
// compile and leave empty entries at the end.
constexpr std::array<std::string_view, 14> kTriggerTypeNames = {
    "sceneStart",  "battleStart", "turnStart",   "turnEnd",       "phaseChange",    "unitSummoned",    "unitDeath",
    "unitHpBelow", "cardPlayed",  "spellCast",   "attackDeclared", "damageDealt",   "playerFlowBelow", "custom",
};
constexpr std::array<std::string_view, 25> kActionTypeNames = {
    "pauseGame",      "resumeGame",  "addCardToHand",  "removeCardFromHand", "drawCard",
    "spawnUnit",      "removeUnit",  "setUnitHp",      "modifyUnitStat",     "moveUnit",
    "setFlow",        "addFlow",     "forcePhase",     "endTurn",            "highlightTile",
    "highlightCard",  "highlightUnit", "clearHighlights", "winBattle",        "loseBattle",
    "setAiBehavior",  "playEffect",  "playSound",      "screenShake",        "showMessage",
};

// Casts 0 to N - 1 in turn, so N must equal the number of enum values.
template <class E, std::size_t N>
constexpr std::array<E, N> enumerate() {
    std::array<E, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<E>(i);
    return out;
}

// Accepts the table's spelling or its snake_case form: "unit_hp_below" becomes "unitHpBelow",
// found at index 7. Case matters otherwise, and missing or unknown text gives none.
template <class E, std::size_t N>
std::optional<E> lookUp(const std::array<std::string_view, N>& names, const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // The result can be dereferenced because snakeToCamel returns none only for missing text,
    // which is ruled out above.
    const std::string camel = *snakeToCamel(text);
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == *text || names[i] == camel) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view valueName(SceneType value) { return kSceneTypeNames[static_cast<std::size_t>(value)]; }
std::string_view valueName(BeatType value) { return kBeatTypeNames[static_cast<std::size_t>(value)]; }
std::string_view valueName(TriggerType value) { return kTriggerTypeNames[static_cast<std::size_t>(value)]; }
std::string_view valueName(StoryActionType value) { return kActionTypeNames[static_cast<std::size_t>(value)]; }

std::string toString(SceneType value) { return "SceneType." + std::string(valueName(value)); }
std::string toString(BeatType value) { return "BeatType." + std::string(valueName(value)); }
std::string toString(TriggerType value) { return "TriggerType." + std::string(valueName(value)); }
std::string toString(StoryActionType value) { return "StoryActionType." + std::string(valueName(value)); }

const std::array<StoryActionType, 25>& allStoryActionTypes() {
    // Static, so the returned reference stays valid after the call.
    static constexpr auto values = enumerate<StoryActionType, 25>();
    return values;
}

// Splits at underscores, keeps the first part as it is and capitalizes the first letter of each
// later one. Text without underscores comes back unchanged.
std::optional<std::string> snakeToCamel(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text->find('_', start);
        std::string part = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts are skipped, so "a__b" gives "aB". The cast to unsigned char is needed
        // because toupper is undefined for negative values other than EOF.
        if (!first && !part.empty()) part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        out += part;
        first = false;
        if (end == std::string::npos) break;
        // After a trailing underscore, start equals the text's length; substr allows that and
        // gives an empty last part, so "draw_" becomes "draw".
        start = end + 1;
    }
    return out;
}

std::optional<BeatType> lookUpBeatType(const std::optional<std::string>& text) {
    return lookUp<BeatType>(kBeatTypeNames, text);
}

std::optional<TriggerType> lookUpTriggerType(const std::optional<std::string>& text) {
    return lookUp<TriggerType>(kTriggerTypeNames, text);
}

}  // namespace veyra
