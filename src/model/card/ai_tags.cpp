/*
 * Turns the AI hint records of a card into JSON and back, and hint texts into enumeration values.
 * AITags keeps role, movement, cast timing and target preferences as the raw card texts; its enum
 * accessors parse them on every call, so an unknown word becomes a default only in the answer and
 * not in the record. Each fromJson taking a Json wraps it in a JsonReader and passes it to the
 * reader overload. AITags nests the other two records, and the keys of each fromJson must stay
 * equal to those of its toJson for a record to survive the round trip.
 */
#include "model/card/ai_tags.h"

#include <ostream>

#include <cctype>

#include "model/card/record_json.h"
#include "base/text.h"

namespace veyra {

// These names are also the vocabulary parseExact compares hint texts with, so changing one changes
// which card texts are recognised as that role.
std::string_view valueName(AIRole value) {
    switch (value) {
        case AIRole::attacker: return "attacker";
        case AIRole::defender: return "defender";
        case AIRole::support: return "support";
        case AIRole::control: return "control";
        case AIRole::finisher: return "finisher";
        case AIRole::utility: return "utility";
        case AIRole::equipment: return "equipment";
        case AIRole::consumable: return "consumable";
    }
    // Reached only by a number cast to the enumeration that matches no enumerator. The answer is
    // the name of the value AIRoleExtension::fromString falls back to.
    return "attacker";
}

std::string_view valueName(AIMovementStyle value) {
    switch (value) {
        case AIMovementStyle::aggressive: return "aggressive";
        case AIMovementStyle::defensive: return "defensive";
        case AIMovementStyle::cautious: return "cautious";
        case AIMovementStyle::flanking: return "flanking";
        case AIMovementStyle::stationary: return "stationary";
    }
    return "aggressive";
}

std::string_view valueName(AICastTiming value) {
    switch (value) {
        case AICastTiming::early: return "early";
        case AICastTiming::midgame: return "midgame";
        case AICastTiming::late: return "late";
        case AICastTiming::emergency: return "emergency";
        case AICastTiming::reactive: return "reactive";
        case AICastTiming::proactive: return "proactive";
        case AICastTiming::any: return "any";
    }
    return "any";
}

// These names are not the words card data uses: "allyUnit" put through targetPreferenceFromText
// becomes "allyunit", matches no branch and yields `any`, whereas "ally_unit" is understood.
std::string_view valueName(AITargetPreference value) {
    switch (value) {
        case AITargetPreference::any: return "any";
        case AITargetPreference::champion: return "champion";
        case AITargetPreference::castle: return "castle";
        case AITargetPreference::unit: return "unit";
        case AITargetPreference::building: return "building";
        case AITargetPreference::allyUnit: return "allyUnit";
        case AITargetPreference::allyChampion: return "allyChampion";
    }
    return "any";
}

// The prefixed form cannot be parsed back: "AIRole.finisher" equals no value name, so fromString
// answers attacker for it. Use valueName where the text has to be read again.
std::string toString(AIRole value) { return "AIRole." + std::string(valueName(value)); }
std::string toString(AIMovementStyle value) { return "AIMovementStyle." + std::string(valueName(value)); }
std::string toString(AICastTiming value) { return "AICastTiming." + std::string(valueName(value)); }
std::string toString(AITargetPreference value) { return "AITargetPreference." + std::string(valueName(value)); }

namespace {

// The first value in enumeration order whose name equals the text exactly.
template <class E, std::size_t N>
E parseExact(std::string_view text, const std::array<E, N>& values, E fallback) {
    // Each type brings its own valueName overload, and names within one enumeration are distinct,
    // so at most one value can match. A value left out of the array could never be parsed, even
    // with a name of its own.
    for (E v : values) {
        if (valueName(v) == text) return v;
    }
    return fallback;
}

}  // namespace

// "finisher" gives finisher, but "Finisher" and "finisher " both give attacker, with no sign that
// the text was unknown.
AIRole AIRoleExtension::fromString(std::string_view text) {
    return parseExact(text, kAIRoleValues, AIRole::attacker);
}

AIMovementStyle AIMovementStyleExtension::fromString(std::string_view text) {
    return parseExact(text, kAIMovementStyleValues, AIMovementStyle::aggressive);
}

AICastTiming AICastTimingExtension::fromString(std::string_view text) {
    return parseExact(text, kAICastTimingValues, AICastTiming::any);
}

AITargetPreference targetPreferenceFromText(std::string_view text) {
    // Lowering once lets every comparison below use plain lower-case words: "Ally_King" becomes
    // "ally_king" and yields allyChampion. Blanks are not trimmed.
    const std::string lower = lowerAscii(text);
    if (lower == "champion" || lower == "king") return AITargetPreference::champion;
    if (lower == "castle") return AITargetPreference::castle;
    if (lower == "unit") return AITargetPreference::unit;
    if (lower == "building") return AITargetPreference::building;
    if (lower == "ally_unit") return AITargetPreference::allyUnit;
    if (lower == "ally_champion" || lower == "ally_king") return AITargetPreference::allyChampion;
    // The word "any" has no branch of its own; it ends here together with unknown and empty texts.
    return AITargetPreference::any;
}

AIConditions AIConditions::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

AIConditions AIConditions::fromJson(const JsonReader& r) {
    // Every field starts absent and stays optional, so a condition that was not given can be told
    // from one given as 0 or false.
    AIConditions c;
    c.minEnemiesNearby = r.optInt("min_enemies_nearby");
    c.maxFriendlyHpPercent = r.optDouble("max_friendly_hp_percent");
    c.enemyKingHpPercentBelow = r.optDouble("enemy_king_hp_percent_below");
    c.hasAllyInRange = r.optBool("has_ally_in_range");
    c.ownHpPercentBelow = r.optDouble("own_hp_percent_below");
    c.minFlow = r.optInt("min_flow");
    c.minAllies = r.optInt("min_allies");
    c.maxAllies = r.optInt("max_allies");
    return c;
}

Json AIConditions::toJson() const {
    Json out = Json::object();
    putOptional(out, "min_enemies_nearby", minEnemiesNearby);
    putOptional(out, "max_friendly_hp_percent", maxFriendlyHpPercent);
    putOptional(out, "enemy_king_hp_percent_below", enemyKingHpPercentBelow);
    putOptional(out, "has_ally_in_range", hasAllyInRange);
    putOptional(out, "own_hp_percent_below", ownHpPercentBelow);
    putOptional(out, "min_flow", minFlow);
    putOptional(out, "min_allies", minAllies);
    putOptional(out, "max_allies", maxAllies);
    return out;
}

AIItemConfig AIItemConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

AIItemConfig AIItemConfig::fromJson(const JsonReader& r) {
    AIItemConfig c;
    c.equipPriorityTargets = r.optStringList("equip_priority_targets");
    c.useWhen = r.optObject("use_when");
    c.holdForCombat = r.optBool("hold_for_combat");
    c.protectItem = r.optBool("protect_item");
    c.activatePriority = r.optInt("activate_priority");
    return c;
}

Json AIItemConfig::toJson() const {
    Json out = Json::object();
    putOptional(out, "equip_priority_targets", equipPriorityTargets);
    putOptional(out, "use_when", useWhen);
    putOptional(out, "hold_for_combat", holdForCombat);
    putOptional(out, "protect_item", protectItem);
    putOptional(out, "activate_priority", activatePriority);
    return out;
}

// An absent role and an unrecognised one both answer attacker; a caller that must tell them apart
// has to look at `role` itself.
AIRole AITags::roleEnum() const { return role ? AIRoleExtension::fromString(*role) : AIRole::attacker; }

AIMovementStyle AITags::movementEnum() const {
    return movement ? AIMovementStyleExtension::fromString(*movement) : AIMovementStyle::aggressive;
}

AICastTiming AITags::castTimingEnum() const {
    return castTiming ? AICastTimingExtension::fromString(*castTiming) : AICastTiming::any;
}

std::vector<AITargetPreference> AITags::targetPreferenceEnums() const {
    std::vector<AITargetPreference> out;
    // An absent list and a present but empty one both give an empty result.
    if (!targetPreference) return out;
    // Each text yields exactly one entry, unknown words and repeats included, so positions match
    // the source list: "king", "dragon", "unit" becomes champion, any, unit.
    for (const auto& text : *targetPreference) out.push_back(targetPreferenceFromText(text));
    return out;
}

AITags AITags::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

AITags AITags::fromJson(const JsonReader& r) {
    AITags t;
    t.role = r.optString("role");
    t.priority = r.optInt("priority");
    t.targetPreference = r.optStringList("target_preference");
    t.movement = r.optString("movement");
    t.threatLevel = r.optInt("threat_level");
    t.mustRemove = r.optBool("must_remove");
    t.synergies = r.optStringList("synergies");
    t.comboWith = r.optString("combo_with");
    t.castTiming = r.optString("cast_timing");
    t.conditions = optRecord<AIConditions>(r, "conditions");
    t.setPriority = r.optInt("set_priority");
    t.activationConditions = r.optObject("activation_conditions");
    t.itemAi = optRecord<AIItemConfig>(r, "item_ai");
    return t;
}

// The hint texts are written as they were read: a role of "boss" goes out as "boss" although
// roleEnum answers attacker for it.
Json AITags::toJson() const {
    Json out = Json::object();
    putOptional(out, "role", role);
    putOptional(out, "priority", priority);
    putOptional(out, "target_preference", targetPreference);
    putOptional(out, "movement", movement);
    putOptional(out, "threat_level", threatLevel);
    putOptional(out, "must_remove", mustRemove);
    putOptional(out, "synergies", synergies);
    putOptional(out, "combo_with", comboWith);
    putOptional(out, "cast_timing", castTiming);
    putRecord(out, "conditions", conditions);
    putOptional(out, "set_priority", setPriority);
    putOptional(out, "activation_conditions", activationConditions);
    putRecord(out, "item_ai", itemAi);
    return out;
}

std::ostream& operator<<(std::ostream& out, AIRole value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, AIMovementStyle value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, AICastTiming value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, AITargetPreference value) { return out << toString(value); }

}  // namespace veyra
