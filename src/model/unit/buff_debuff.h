#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/id_generator.h"
#include "base/json.h"
#include "base/ordered.h"
#include "model/unit/buff_debuff_enums.h"
#include "model/unit/combat_condition.h"

namespace veyra {

// A new id "bd_<ms since the epoch>_<µs within the ms>", unique within `ids`. Match code
// passes the match's generator; the default is for tools and plain callers.
std::string generateBuffDebuffId(IdGenerator& ids = IdGenerator::global());

using StatModifierMap = OrderedMap<std::string, std::int64_t>;

// One buff or debuff on one unit. Build it with designated initializers; the
// defaults are those of an instance whose optional fields were not given (every
// member has an initializer, so any may be left out without a warning). After
// it is built only `remainingDuration` and `stacks` change.
struct BuffDebuffInstance {
    // Given by whoever builds the instance, from the match's IdGenerator
    // (generateBuffDebuffId(ids)); no default draws on a process-wide one.
    std::string id{};
    BuffDebuffType type = BuffDebuffType::buff;
    BuffDebuffCategory category = BuffDebuffCategory::physical;
    // Display name; equal buffs stack under it.
    std::string name{};
    std::optional<std::string> description{};
    // Aura instances use a source id beginning "aura:".
    std::optional<std::string> sourceCardId{};
    std::string sourceName{};
    std::optional<std::string> iconId{};
    DurationMode durationMode = DurationMode::permanent;
    std::optional<std::int64_t> remainingDuration{};
    // Restored on refresh; normally the starting remainingDuration.
    std::optional<std::int64_t> maxDuration{};
    std::int64_t stacks = 1;
    // Stack ceiling (at least 1 when given); none means no limit.
    std::optional<std::int64_t> maxStacks{};
    bool canBeDispelled = true;
    // Per-stack changes keyed "atk", "def", "speed", "move", "visionRange".
    StatModifierMap statModifiers{};
    // Per-stack ATK and DEF changes per damage type.
    StatModifierMap manifestAtkModifiers{};
    StatModifierMap manifestDefModifiers{};
    std::vector<std::string> grantedAbilities{};
    std::vector<std::string> removedAbilities{};
    // Damage per tick per stack, of type dotManifest.
    std::optional<std::int64_t> dotDamage{};
    std::optional<std::string> dotManifest{};
    bool visibleToEnemy = true;
    // Against a target meeting it, the damage-type ATK modifiers count once more.
    std::optional<CombatCondition> combatCondition{};
    std::int64_t appliedTurn = 0;
    std::int64_t appliedBattlePhase = 0;
    std::optional<std::string> applyVfxId{};
    std::optional<std::string> tickVfxId{};
    std::optional<std::string> expireVfxId{};

    // Each modifier times stacks, in the maps' order.
    StatModifierMap getEffectiveStatModifiers() const;
    StatModifierMap getEffectiveManifestAtkModifiers() const;
    StatModifierMap getEffectiveManifestDefModifiers() const;

    // Adds n stacks within 1..maxStacks; answers whether stacks grew.
    bool addStacks(std::int64_t count);
    // Restores remainingDuration to maxDuration when that is set.
    void refreshDuration();
    // One end-phase tick of a turnBased or stacking instance with time left;
    // answers true exactly when this tick brings it to 0.
    bool tickTurn();

    // "∞", "2T", "1B", "?T", "EOT", "Act".
    std::string durationDisplay() const;
    // The copy kept in fog-of-war memory.
    BuffDebuffInstance copyForFog() const;

    // "BuffDebuff(Cursed x2 (1T))".
    std::string toString() const;
    // Always-written keys plus the optional ones that are set and the
    // collections that are not empty, in field order.
    Json toJson() const;
    static BuffDebuffInstance fromJson(const JsonReader& reader);
    static BuffDebuffInstance fromJson(const Json& json);

    friend bool operator==(const BuffDebuffInstance&, const BuffDebuffInstance&) = default;
};

}  // namespace veyra
