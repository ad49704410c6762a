/*
 * Builds shields, ages them by battle phase and lets a list of them soak up a hit. Damage passes
 * through the list in its given order: each shield that accepts the damage type takes what it can,
 * and the rest moves on to the next. The real absorption and its preview share that walk and
 * differ only in the step that takes damage, so a prediction matches the hit that follows as long
 * as the shields have not changed in between. Ticking only reports that a shield has run out;
 * removing it is left to the caller.
 */
#include "model/unit/shield.h"

#include <ostream>

#include <algorithm>

namespace veyra {

namespace {

constexpr std::string_view kPermanentText = "Permanent";
constexpr std::string_view kDecaysSuffix = " (decays)";
constexpr std::string_view kPhasesSuffix = " phases";
constexpr std::string_view kShieldInfinity = "∞";
constexpr std::string_view kUniversal = "universal";

// The three factories meet here, so a new shield starts full whatever its type. Only the timed
// factory passes on a duration.
ShieldInstance makeShield(ShieldType type, std::int64_t value, std::int64_t appliedBattlePhase,
                          std::optional<std::int64_t> duration, ShieldOptions options, IdGenerator& ids) {
    return ShieldInstance{
        .id = generateShieldId(ids),
        .type = type,
        .currentValue = value,
        .maxValue = value,
        .remainingDuration = duration,
        .manifestFilter = std::move(options.manifestFilter),
        .appliedBattlePhase = appliedBattlePhase,
        .sourceCardId = std::move(options.sourceCardId),
        .displayName = std::move(options.displayName),
        .grantedStats = std::move(options.grantedStats),
        .grantedManifestAtk = std::move(options.grantedManifestAtk),
        .grantedManifestDef = std::move(options.grantedManifestDef),
        .grantedAbilities = std::move(options.grantedAbilities),
    };
}

// The walk shared by absorption and its preview: `take` is called for each
// applicable shield with the damage still left and answers what it absorbed.
template <class Shields, class Take>
std::int64_t walkShields(Shields& shields, std::int64_t amount, std::string_view manifest, Take take) {
    std::int64_t remaining = amount;
    for (auto& shield : shields) {
        // Stops as soon as the hit is used up, so shields further back are neither asked nor
        // changed.
        if (remaining < 1) break;
        // A shield whose filter does not fit is passed over and keeps its value; the damage goes
        // on to the next one.
        if (!shield.absorbs(manifest)) continue;
        remaining -= take(shield, remaining);
    }
    return remaining;
}

}  // namespace

std::string_view valueName(ShieldType value) {
    switch (value) {
        case ShieldType::decaying: return "decaying";
        case ShieldType::timed: return "timed";
        case ShieldType::permanent: return "permanent";
    }
    // Reached only by a value outside the enum, for example one made by a cast.
    return "permanent";
}

std::string toString(ShieldType value) { return "ShieldType." + std::string(valueName(value)); }

std::optional<ShieldType> parseShieldType(std::string_view text) {
    // Compares with valueName, so reading and writing share one set of names. The match is exact,
    // including case.
    for (auto value : {ShieldType::decaying, ShieldType::timed, ShieldType::permanent}) {
        if (valueName(value) == text) return value;
    }
    return std::nullopt;
}

std::string generateShieldId(IdGenerator& ids) { return ids.shieldId(); }

ShieldInstance ShieldInstance::createDecayingShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                                    ShieldOptions options, IdGenerator& ids) {
    return makeShield(ShieldType::decaying, value, appliedBattlePhase, std::nullopt, std::move(options), ids);
}

ShieldInstance ShieldInstance::createTimedShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                                 std::optional<std::int64_t> duration, ShieldOptions options,
                                                 IdGenerator& ids) {
    return makeShield(ShieldType::timed, value, appliedBattlePhase, duration, std::move(options), ids);
}

ShieldInstance ShieldInstance::createPermanentShield(std::int64_t value, std::int64_t appliedBattlePhase,
                                                     ShieldOptions options, IdGenerator& ids) {
    return makeShield(ShieldType::permanent, value, appliedBattlePhase, std::nullopt, std::move(options), ids);
}

bool ShieldInstance::tickBattlePhase() {
    switch (type) {
        case ShieldType::decaying:
            // Decay and damage draw on the same value: a decaying shield of 3 that absorbs 1 runs
            // out on the second tick after that. maxValue stays at 3.
            currentValue -= 1;
            return currentValue <= 0;
        case ShieldType::timed:
            // Without a duration there is nothing to count down, so the shield ends only by being
            // emptied.
            if (!remainingDuration) return false;
            *remainingDuration -= 1;
            // A duration of 2 answers false on the first tick and true on the second. The shield's
            // value plays no part, so a full shield can time out.
            return *remainingDuration <= 0;
        case ShieldType::permanent: return false;
    }
    return false;
}

bool ShieldInstance::absorbs(std::string_view manifest) const {
    // An absent filter accepts every type, whereas a filter that is present but empty accepts
    // none.
    if (!manifestFilter) return true;
    return std::find(manifestFilter->begin(), manifestFilter->end(), manifest) != manifestFilter->end();
}

std::int64_t ShieldInstance::absorb(std::int64_t damage) {
    if (damage < 1) return 0;
    // The lower bound of 0 covers a value that is already negative. Without it, taken would be
    // negative and the hit would grow instead of shrinking.
    std::int64_t taken = std::max<std::int64_t>(0, std::min(currentValue, damage));
    currentValue -= taken;
    return taken;
}

bool ShieldInstance::hasBonuses() const {
    return !grantedStats.empty() || !grantedManifestAtk.empty() || !grantedManifestDef.empty() ||
           !grantedAbilities.empty();
}

std::string ShieldInstance::durationDisplay() const {
    switch (type) {
        case ShieldType::permanent: return std::string(kPermanentText);
        case ShieldType::decaying: return std::to_string(currentValue) + std::string(kDecaysSuffix);
        case ShieldType::timed:
            if (!remainingDuration) return std::string(kShieldInfinity);
            return std::to_string(*remainingDuration) + std::string(kPhasesSuffix);
    }
    return std::string(kPermanentText);
}

// A full copy, id included, so later changes to the live shield do not reach it.
ShieldInstance ShieldInstance::copyForFog() const { return *this; }

std::string ShieldInstance::toString() const {
    std::string filter;
    if (manifestFilter) {
        for (std::size_t i = 0; i < manifestFilter->size(); ++i) {
            if (i > 0) filter += "+";
            filter += (*manifestFilter)[i];
        }
    } else {
        filter = kUniversal;
    }
    return "Shield(" + id + ": " + std::to_string(currentValue) + "/" + std::to_string(maxValue) + " " +
           std::string(valueName(type)) + " [" + filter + "])";
}

Json ShieldInstance::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["type"] = valueName(type);
    out["currentValue"] = currentValue;
    out["maxValue"] = maxValue;
    putOptional(out, "remainingDuration", remainingDuration);
    putOptional(out, "manifestFilter", manifestFilter);
    out["appliedBattlePhase"] = appliedBattlePhase;
    putOptional(out, "sourceCardId", sourceCardId);
    putOptional(out, "displayName", displayName);
    putUnlessEmpty(out, "grantedStats", grantedStats);
    putUnlessEmpty(out, "grantedManifestAtk", grantedManifestAtk);
    putUnlessEmpty(out, "grantedManifestDef", grantedManifestDef);
    putUnlessEmpty(out, "grantedAbilities", grantedAbilities);
    return out;
}

ShieldInstance ShieldInstance::fromJson(const JsonReader& reader) {
    const ShieldType type = requireEnum(reader, "type", &parseShieldType, "ShieldType");
    // The numbers are taken over as read: currentValue is not held to maxValue, and no new id is
    // drawn.
    return ShieldInstance{
        .id = reader.requireString("id"),
        .type = type,
        .currentValue = reader.requireInt("currentValue"),
        .maxValue = reader.requireInt("maxValue"),
        .remainingDuration = reader.optInt("remainingDuration"),
        .manifestFilter = reader.optStringList("manifestFilter"),
        .appliedBattlePhase = reader.requireInt("appliedBattlePhase"),
        .sourceCardId = reader.optString("sourceCardId"),
        .displayName = reader.optString("displayName"),
        .grantedStats = reader.getIntMap("grantedStats"),
        .grantedManifestAtk = reader.getIntMap("grantedManifestAtk"),
        .grantedManifestDef = reader.getIntMap("grantedManifestDef"),
        .grantedAbilities = reader.getStringList("grantedAbilities"),
    };
}

ShieldInstance ShieldInstance::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

ShieldAbsorption absorbWithShields(std::vector<ShieldInstance>& shieldsNewestFirst, std::int64_t amount,
                                   std::string_view manifest) {
    // A hit below 1 comes back unchanged, and shields already at 0 are not cleared out on this
    // path.
    if (shieldsNewestFirst.empty() || amount < 1) return {0, amount};
    // Ids are collected first and erased after the walk, because erasing from the vector inside
    // its own loop would invalidate the iterators. This relies on ids being unique within the
    // list, since each shield with a collected id is removed.
    std::vector<std::string> emptied;
    std::int64_t remaining =
        walkShields(shieldsNewestFirst, amount, manifest, [&](ShieldInstance& shield, std::int64_t left) {
            std::int64_t taken = shield.absorb(left);
            // Checked after absorbing, so a shield that was already at 0 when its turn came is
            // removed too.
            if (shield.currentValue < 1) emptied.push_back(shield.id);
            return taken;
        });
    if (!emptied.empty()) {
        std::erase_if(shieldsNewestFirst, [&](const ShieldInstance& shield) {
            return std::find(emptied.begin(), emptied.end(), shield.id) != emptied.end();
        });
    }
    // Shields of 3 and 5 that both accept a hit of 6 take 3 each. The first is removed, the second
    // keeps 2, and the result is 6 absorbed with 0 remaining.
    return {amount - remaining, remaining};
}

ShieldAbsorption previewShieldAbsorption(const std::vector<ShieldInstance>& shieldsNewestFirst,
                                         std::int64_t amount, std::string_view manifest) {
    if (shieldsNewestFirst.empty() || amount < 1) return {0, amount};
    std::int64_t remaining =
        walkShields(shieldsNewestFirst, amount, manifest, [](const ShieldInstance& shield, std::int64_t left) {
            // The same formula as ShieldInstance::absorb without the subtraction, and the two must
            // stay in step or predictions will drift from real hits. The guard against damage
            // below 1 is not needed, as the walk stops before that.
            return std::max<std::int64_t>(0, std::min(shield.currentValue, left));
        });
    return {amount - remaining, remaining};
}

std::ostream& operator<<(std::ostream& out, ShieldType value) { return out << toString(value); }

}  // namespace veyra
