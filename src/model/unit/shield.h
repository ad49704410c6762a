#pragma once

#include <iosfwd>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/id_generator.h"
#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// decaying: loses 1 each battle phase; timed: lasts a number of battle phases;
// permanent: ends only when emptied.
enum class ShieldType { decaying, timed, permanent };

std::string_view valueName(ShieldType value);
// "ShieldType.decaying".
std::string toString(ShieldType value);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, ShieldType value);
std::optional<ShieldType> parseShieldType(std::string_view text);

// A new id "shield_<ms since the epoch>_<µs within the ms>", unique within the process.
std::string generateShieldId(IdGenerator& ids = IdGenerator::global());

// The optional parts of a shield handed to the factories.
struct ShieldOptions {
    std::optional<std::string> displayName{};
    std::optional<std::string> sourceCardId{};
    std::optional<std::vector<std::string>> manifestFilter{};
    OrderedMap<std::string, std::int64_t> grantedStats{};
    OrderedMap<std::string, std::int64_t> grantedManifestAtk{};
    OrderedMap<std::string, std::int64_t> grantedManifestDef{};
    std::vector<std::string> grantedAbilities{};
};

// A pool of hit points on one unit that soaks up damage before the unit's own.
// After it is built only `currentValue` and `remainingDuration` change.
struct ShieldInstance {
    // Given by the factories (or whoever builds the instance) from the
    // match's IdGenerator; no default draws on a process-wide one.
    std::string id{};
    ShieldType type = ShieldType::permanent;
    std::int64_t currentValue = 0;
    std::int64_t maxValue = 0;
    // Battle phases left for a timed shield; a timed shield without one never times out.
    std::optional<std::int64_t> remainingDuration{};
    // Damage types absorbed; none means every type, "physical" included.
    std::optional<std::vector<std::string>> manifestFilter{};
    std::int64_t appliedBattlePhase = 0;
    std::optional<std::string> sourceCardId{};
    std::optional<std::string> displayName{};
    // Bonuses while the shield stands; stats keyed "atk", "def", "speed", "move", "visionRange".
    OrderedMap<std::string, std::int64_t> grantedStats{};
    OrderedMap<std::string, std::int64_t> grantedManifestAtk{};
    OrderedMap<std::string, std::int64_t> grantedManifestDef{};
    std::vector<std::string> grantedAbilities{};

    // Factories: a fresh id, currentValue and maxValue both `value`.
    static ShieldInstance createDecayingShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                               ShieldOptions options = {},
                                               IdGenerator& ids = IdGenerator::global());
    static ShieldInstance createTimedShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                            std::optional<std::int64_t> duration, ShieldOptions options = {},
                                            IdGenerator& ids = IdGenerator::global());
    static ShieldInstance createPermanentShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                                ShieldOptions options = {},
                                                IdGenerator& ids = IdGenerator::global());

    // One battle-phase tick; answers whether the shield has run out.
    bool tickBattlePhase();
    // Whether it takes part against damage of this type.
    bool absorbs(std::string_view manifest) const;
    // Takes up to `damage` off its value; returns the amount taken.
    std::int64_t absorb(std::int64_t damage);

    bool hasBonuses() const;
    // "Permanent", "3 (decays)", "2 phases", "∞".
    std::string durationDisplay() const;
    // The copy kept in fog-of-war memory.
    ShieldInstance copyForFog() const;

    // "Shield(<id>: 5/5 permanent [universal])".
    std::string toString() const;
    Json toJson() const;
    static ShieldInstance fromJson(const JsonReader& reader);
    static ShieldInstance fromJson(const Json& json);

    friend bool operator==(const ShieldInstance&, const ShieldInstance&) = default;
};

// What a hit leaves after the shields: `remaining` reaches the unit.
struct ShieldAbsorption {
    std::int64_t absorbed = 0;
    std::int64_t remaining = 0;
};

// Lets a list of shields, newest first, absorb a hit of one damage type: each
// applicable shield in turn takes what it can until nothing is left; emptied
// shields that took part are removed. Below 1 damage nothing changes.
ShieldAbsorption absorbWithShields(std::vector<ShieldInstance>& shieldsNewestFirst, std::int64_t amount,
                                   std::string_view manifest);
// The same walk without changing anything.
ShieldAbsorption previewShieldAbsorption(const std::vector<ShieldInstance>& shieldsNewestFirst,
                                         std::int64_t amount, std::string_view manifest);

}  // namespace veyra
