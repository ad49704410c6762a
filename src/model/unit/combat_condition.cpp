/*
 * Tests whether a combat target meets a set of optional requirements, and writes those
 * requirements as text or JSON. A field left unset is skipped and those that are set must all
 * hold, so a condition with nothing set is met by any target. The HP bounds are fractions of max
 * HP, so 0.5 means half, and only toString turns them into percent. toJson and fromJson use the
 * same key constants, which keeps the written and read names in step.
 */
#include "model/unit/combat_condition.h"

#include <algorithm>

#include "base/numeric.h"

namespace veyra {

namespace {

constexpr const char* kKarmaKey = "target_karma";
constexpr const char* kTypeKey = "target_type";
constexpr const char* kSubtypeKey = "target_subtype";
constexpr const char* kMinHpKey = "target_min_hp_percent";
constexpr const char* kMaxHpKey = "target_max_hp_percent";
constexpr const char* kHasStatusKey = "target_has_status";
constexpr const char* kNotStatusKey = "target_not_status";

bool hasStatus(const CombatTargetInfo& target, const std::string& status) {
    return std::find(target.statuses.begin(), target.statuses.end(), status) != target.statuses.end();
}

// Whole percent of a fraction. The tiny nudge keeps fractions such as 0.29,
// whose product with 100 lands just below 29, from showing one percent less.
std::string wholePercent(double fraction) {
    double percent = fraction * 100.0;
    percent += percent >= 0 ? 1e-9 : -1e-9;
    return std::to_string(truncateToInt(percent)) + "%";
}

}  // namespace

bool CombatCondition::isMet(const CombatTargetInfo& target) const {
    if (targetKarma && target.karma != *targetKarma) return false;
    // The type is compared with the category's value name, so it must be spelled exactly as
    // valueName gives it.
    if (targetType && *targetType != valueName(target.category)) return false;
    if (targetSubtype && target.subtype != *targetSubtype) return false;
    // HP is looked at only when a bound is set, so a target with no max HP can still meet the
    // other requirements.
    if (targetMinHpPercent || targetMaxHpPercent) {
        // Avoids dividing by zero: 0 / 0 would give NaN, for which both comparisons below are
        // false, so it would pass any bound.
        if (target.maxHp <= 0) return false;
        // The casts keep the decimals; 3 of 10 HP as integers would divide to 0 instead of 0.3.
        double fraction = static_cast<double>(target.currentHp) / static_cast<double>(target.maxHp);
        // Both bounds are inclusive: 5 of 10 HP gives 0.5, which meets a minimum of 0.5 and a
        // maximum of 0.5.
        if (targetMinHpPercent && fraction < *targetMinHpPercent) return false;
        if (targetMaxHpPercent && fraction > *targetMaxHpPercent) return false;
    }
    if (targetHasStatus && !hasStatus(target, *targetHasStatus)) return false;
    if (targetNotStatus && hasStatus(target, *targetNotStatus)) return false;
    return true;
}

std::string CombatCondition::toString() const {
    std::vector<std::string> parts;
    if (targetKarma) parts.push_back("vs " + *targetKarma + " karma");
    if (targetType) parts.push_back("vs " + *targetType);
    if (targetSubtype) parts.push_back("vs " + *targetSubtype);
    if (targetMinHpPercent) parts.push_back("target HP >= " + wholePercent(*targetMinHpPercent));
    if (targetMaxHpPercent) parts.push_back("target HP <= " + wholePercent(*targetMaxHpPercent));
    if (targetHasStatus) parts.push_back("target has " + *targetHasStatus);
    if (targetNotStatus) parts.push_back("target not " + *targetNotStatus);
    if (parts.empty()) return "always";
    std::string out = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) out += ", " + parts[i];
    return out;
}

Json CombatCondition::toJson() const {
    Json out = Json::object();
    if (targetKarma) out[kKarmaKey] = *targetKarma;
    if (targetType) out[kTypeKey] = *targetType;
    if (targetSubtype) out[kSubtypeKey] = *targetSubtype;
    if (targetMinHpPercent) out[kMinHpKey] = *targetMinHpPercent;
    if (targetMaxHpPercent) out[kMaxHpKey] = *targetMaxHpPercent;
    if (targetHasStatus) out[kHasStatusKey] = *targetHasStatus;
    if (targetNotStatus) out[kNotStatusKey] = *targetNotStatus;
    return out;
}

CombatCondition CombatCondition::fromJson(const JsonReader& reader) {
    return CombatCondition{
        .targetKarma = reader.optString(kKarmaKey),
        .targetType = reader.optString(kTypeKey),
        .targetSubtype = reader.optString(kSubtypeKey),
        .targetMinHpPercent = reader.optDouble(kMinHpKey),
        .targetMaxHpPercent = reader.optDouble(kMaxHpKey),
        .targetHasStatus = reader.optString(kHasStatusKey),
        .targetNotStatus = reader.optString(kNotStatusKey),
    };
}

CombatCondition CombatCondition::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

}  // namespace veyra
