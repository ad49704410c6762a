#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// Attack settings of one damage type.
struct ManifestAttackConfig {
    std::int64_t range = 1;
    bool isProjectile = false;
    std::string gfxType{};  // visual kind of the attack
    std::optional<std::string> soundType{};

    static ManifestAttackConfig fromJson(const Json& json);
    static ManifestAttackConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Statistics of the unit, building, champion or castle a card puts on the board.
struct CardStats {
    std::optional<std::int64_t> atk{};
    std::optional<std::int64_t> def{};

    std::optional<std::int64_t> slashAtk{};
    std::optional<std::int64_t> stabAtk{};
    std::optional<std::int64_t> crushAtk{};
    std::optional<std::int64_t> fireAtk{};
    std::optional<std::int64_t> shockAtk{};
    std::optional<std::int64_t> magicAtk{};
    std::optional<std::int64_t> psychicAtk{};
    std::optional<std::int64_t> voidAtk{};
    std::optional<std::int64_t> poisonAtk{};

    std::optional<std::int64_t> slashDef{};
    std::optional<std::int64_t> stabDef{};
    std::optional<std::int64_t> crushDef{};
    std::optional<std::int64_t> fireDef{};
    std::optional<std::int64_t> shockDef{};
    std::optional<std::int64_t> magicDef{};
    std::optional<std::int64_t> psychicDef{};
    std::optional<std::int64_t> voidDef{};
    std::optional<std::int64_t> poisonDef{};

    std::optional<std::int64_t> healingEffectiveness{};
    std::optional<std::int64_t> weaponEffectiveness{};
    std::optional<std::int64_t> slashEffectiveness{};
    std::optional<std::int64_t> stabEffectiveness{};
    std::optional<std::int64_t> crushEffectiveness{};
    std::optional<std::int64_t> fireEffectiveness{};
    std::optional<std::int64_t> shockEffectiveness{};
    std::optional<std::int64_t> magicEffectiveness{};
    std::optional<std::int64_t> psychicEffectiveness{};
    std::optional<std::int64_t> voidEffectiveness{};
    std::optional<std::int64_t> poisonEffectiveness{};

    std::int64_t hp = 0;  // required in card data
    std::optional<std::int64_t> speed{};
    std::optional<std::int64_t> move{};
    std::optional<std::int64_t> visionRange{};
    std::optional<std::int64_t> attackRange{};
    std::optional<std::int64_t> level{};
    bool isStructure = false;
    bool isCastle = false;
    bool isHeroUnit = false;
    std::optional<std::string> heroRank{};  // "king", "queen", "jack"
    std::optional<std::string> zodiacSign{};
    std::optional<std::string> suit{};
    std::vector<std::string> basicAttackManifests{};
    std::int64_t itemSlots = 0;
    std::vector<std::string> itemSlotTypes{};
    bool usesProjectile = false;
    std::optional<std::string> meleeAttackType{};
    std::optional<std::string> projectileAttackType{};
    std::optional<OrderedMap<std::string, ManifestAttackConfig>> manifestAttackConfigs{};

    // Attack per damage type: present values above 0, in damage type order.
    OrderedMap<std::string, std::int64_t> manifestAtk() const;
    // Defence per damage type: present values above 0, in damage type order.
    OrderedMap<std::string, std::int64_t> manifestDef() const;
    // Present effectiveness values above 0, keyed "healing", "weapon", then the damage types.
    OrderedMap<std::string, double> effectiveness() const;
    // The gains of one level for a hero unit; absent for any other unit.
    std::optional<OrderedMap<std::string, std::int64_t>> getGainsForLevel() const;
    // Experience per level of a hero with a level; 0 otherwise.
    std::int64_t expToLevel() const;
    // Explicit settings of the damage type, else settings inferred for a
    // basic-attack damage type, else absent.
    std::optional<ManifestAttackConfig> getAttackConfig(std::string_view manifest) const;
    // The range of getAttackConfig(manifest), without building the rest of
    // the settings (range checks run for every enemy on every query).
    std::optional<std::int64_t> getAttackRange(std::string_view manifest) const;
    // "attack_" + the projectile or melee attack kind.
    std::string effectiveAttackVfxId() const;

    static CardStats fromJson(const Json& json);
    static CardStats fromJson(const JsonReader& reader);
    Json toJson() const;

private:
    ManifestAttackConfig inferAttackConfig(std::string_view manifest) const;
};

}  // namespace veyra
