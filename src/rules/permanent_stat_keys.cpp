/*
 * Translates the stat keys used in card data into the permanent bonus they raise and the label
 * shown in messages. The table is a compile-time constant searched by one lookup function, so
 * reading, raising and naming a bonus agree on what a key means. Several keys may lead to one
 * bonus: "strikeAtk" and "crushAtk" both raise crush attack and print the same label.
 */
#include "rules/permanent_stat_keys.h"


namespace veyra {

namespace {

using S = PermanentBonusSlot;

// "strike" is an older name of the crush damage type. Poison, psychic and void
// gains have no label of their own and show their key.
constexpr PermanentStatKey kKeys[] = {
    {"atk", S::atk, "", "ATK"},
    {"def", S::def, "", "DEF"},
    {"hp", S::hp, "", "HP"},
    {"speed", S::speed, "", "Speed"},
    {"move", S::move, "", "Move"},
    {"slashAtk", S::manifestAtk, "slash", "Slash ATK"},
    {"stabAtk", S::manifestAtk, "stab", "Stab ATK"},
    {"fireAtk", S::manifestAtk, "fire", "Fire ATK"},
    {"shockAtk", S::manifestAtk, "shock", "Shock ATK"},
    {"magicAtk", S::manifestAtk, "magic", "Magic ATK"},
    {"crushAtk", S::manifestAtk, "crush", "Crush ATK"},
    {"strikeAtk", S::manifestAtk, "crush", "Crush ATK"},
    {"poisonAtk", S::manifestAtk, "poison", "poisonAtk"},
    {"psychicAtk", S::manifestAtk, "psychic", "psychicAtk"},
    {"voidAtk", S::manifestAtk, "void", "voidAtk"},
    {"slashDef", S::manifestDef, "slash", "Slash DEF"},
    {"stabDef", S::manifestDef, "stab", "Stab DEF"},
    {"fireDef", S::manifestDef, "fire", "Fire DEF"},
    {"shockDef", S::manifestDef, "shock", "Shock DEF"},
    {"magicDef", S::manifestDef, "magic", "Magic DEF"},
    {"crushDef", S::manifestDef, "crush", "Crush DEF"},
    {"strikeDef", S::manifestDef, "crush", "Crush DEF"},
    {"poisonDef", S::manifestDef, "poison", "poisonDef"},
    {"psychicDef", S::manifestDef, "psychic", "psychicDef"},
    {"voidDef", S::manifestDef, "void", "voidDef"},
};

}  // namespace

// Matches the whole key exactly, including case, so "ATK" finds nothing. The pointer refers to
// static storage, stays valid for the whole program and must not be freed.
const PermanentStatKey* findPermanentStatKey(std::string_view key) {
    for (const auto& entry : kKeys) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

}  // namespace veyra
