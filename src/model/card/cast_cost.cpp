/*
 * Reads and writes a card's additional cost and its unit filter, and answers which kind of payment
 * is due. The cost's kind is plain text compared with the known constants, and together with the
 * count it decides the answers. The filter is only carried here; nothing in this code applies it
 * to units.
 */
#include "model/card/cast_cost.h"

#include "model/card/record_json.h"

namespace veyra {

CastCostFilter CastCostFilter::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// The two subtype lists and the HP bounds stay optional, so a missing condition remains distinct
// from a given one. The bounds are not compared with each other.
CastCostFilter CastCostFilter::fromJson(const JsonReader& r) {
    CastCostFilter f;
    f.excludeChampion = r.getBool("exclude_champion", false);
    f.excludeStructure = r.getBool("exclude_structure", false);
    f.owner = r.getString("owner", "self");
    f.requiredSubtypes = r.optStringList("required_subtypes");
    f.excludedSubtypes = r.optStringList("excluded_subtypes");
    f.minHp = r.optInt("min_hp");
    f.maxHp = r.optInt("max_hp");
    return f;
}

Json CastCostFilter::toJson() const {
    Json out = Json::object();
    out["exclude_champion"] = excludeChampion;
    out["exclude_structure"] = excludeStructure;
    out["owner"] = owner;
    putOptional(out, "required_subtypes", requiredSubtypes);
    putOptional(out, "excluded_subtypes", excludedSubtypes);
    putOptional(out, "min_hp", minHp);
    putOptional(out, "max_hp", maxHp);
    return out;
}

// A kind with a count of 0 or less demands nothing, so "pay_hp" with count 0 is false here and
// true in isFreeCost.
bool CastCost::requiresHpPayment() const { return type == kCastCostPayHp && count > 0; }
bool CastCost::requiresDiscard() const { return type == kCastCostDiscardCards && count > 0; }
bool CastCost::requiresUnitSacrifice() const { return type == kCastCostSacrificeUnits && count > 0; }
// An unrecognised kind with a positive count is not free by this test, although the three checks
// above are false for it too.
bool CastCost::isFreeCost() const { return type == kCastCostNone || count <= 0; }

// A present description wins even when it is empty. Otherwise one card gives "Discard 1 card" and
// two give "Discard 2 cards", while an unknown kind "x" with count 3 gives "x: 3".
std::string CastCost::displayString() const {
    if (description) return *description;
    const std::string n = std::to_string(count);
    const char* plural = count > 1 ? "s" : "";
    if (type == kCastCostSacrificeUnits) return "Tribute " + n + " unit" + plural;
    if (type == kCastCostDiscardCards) return "Discard " + n + " card" + plural;
    if (type == kCastCostPayHp) return "Pay " + n + " HP";
    if (type == kCastCostNone) return "";
    return type + ": " + n;
}

CastCost CastCost::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CastCost CastCost::fromJson(const JsonReader& r) {
    CastCost c;
    c.type = r.requireString("type");
    // A cost that names only its kind therefore charges one.
    c.count = r.getInt("count", 1);
    c.filter = optRecord<CastCostFilter>(r, "filter");
    c.description = r.optString("description");
    return c;
}

Json CastCost::toJson() const {
    Json out = Json::object();
    out["type"] = type;
    out["count"] = count;
    putRecord(out, "filter", filter);
    putOptional(out, "description", description);
    return out;
}

}  // namespace veyra
