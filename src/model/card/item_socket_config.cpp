/*
 * Reads and writes the settings of item and socket cards as JSON. No key is required, so an empty
 * object gives a config made of the fallbacks, and toJson writes those out as plain values under
 * the same keys.
 */
#include "model/card/item_socket_config.h"

#include "model/card/record_json.h"

namespace veyra {

ItemConfig ItemConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Where absence has a meaning of its own the field is read as an optional, not given a fallback:
// an activate_cost of 0 is a free activation, while a missing one means the item cannot be
// activated.
ItemConfig ItemConfig::fromJson(const JsonReader& r) {
    ItemConfig c;
    c.cooldownTurns = r.optInt("cooldown_turns");
    c.consumable = r.getBool("consumable", false);
    c.uses = r.optInt("uses");
    c.equipCost = r.getInt("equip_cost", 0);
    c.activateCost = r.optInt("activate_cost");
    c.slotType = r.optString("slot_type");
    c.unitRestrictions = r.optStringList("unit_restrictions");
    c.possessed = r.getBool("possessed", false);
    c.possessedHp = r.optInt("possessed_hp");
    c.destructible = r.getBool("destructible", true);
    // Keeps "not stated" apart from false, which getBool would merge.
    c.sacrificeable = r.optBool("sacrificeable");
    return c;
}

Json ItemConfig::toJson() const {
    Json out = Json::object();
    putOptional(out, "cooldown_turns", cooldownTurns);
    out["consumable"] = consumable;
    putOptional(out, "uses", uses);
    out["equip_cost"] = equipCost;
    putOptional(out, "activate_cost", activateCost);
    putOptional(out, "slot_type", slotType);
    putOptional(out, "unit_restrictions", unitRestrictions);
    out["possessed"] = possessed;
    putOptional(out, "possessed_hp", possessedHp);
    out["destructible"] = destructible;
    putOptional(out, "sacrificeable", sacrificeable);
    return out;
}

VeyraSocketConfig VeyraSocketConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// An empty object reads as a one-shot socket of speed 2; the struct's initialisers hold the same
// values and must change with these.
VeyraSocketConfig VeyraSocketConfig::fromJson(const JsonReader& r) {
    VeyraSocketConfig c;
    c.oneShot = r.getBool("one_shot", true);
    c.speed = r.getInt("speed", 2);
    c.triggersPerTurn = r.optInt("triggers_per_turn");
    c.ignitionCost = r.optInt("ignition_cost");
    return c;
}

Json VeyraSocketConfig::toJson() const {
    Json out = Json::object();
    out["one_shot"] = oneShot;
    out["speed"] = speed;
    putOptional(out, "triggers_per_turn", triggersPerTurn);
    putOptional(out, "ignition_cost", ignitionCost);
    return out;
}

}  // namespace veyra
