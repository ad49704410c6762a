#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/ai_config.h"
#include "base/json.h"
#include "model/card/ai_tags.h"

namespace veyra {

// Role names exactly as the file gives them: order, duplicates and elements
// that are not text are kept and written back; a non-text element matches no
// role.
using RoleNameList = std::vector<Json>;

enum class AITimingPhase { early, mid, late };

// The weights and switches of a personality, one record per file section.
// Each record reads and writes through one key table: every key is optional
// inside a present object (null counts as absent), a real accepts any JSON
// number, integers must be JSON integers, unknown keys are ignored, and a value
// of the wrong kind throws JsonFormatError naming its key path. A null object
// reads as the defaults.

struct StrategyConfig {
    double aggressionLevel = 0.5;
    double retreatHealthThreshold = 0.3;
    double structureHealthThreshold = 0.5;
    std::string preferredStance = "adaptive";
    bool adaptiveStance = true;

    // "aggressive" or "defensive" in any case; every other text is advancing.
    StrategicStance preferredStanceEnum() const;

    static StrategyConfig fromJson(const Json& json);
    static StrategyConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const StrategyConfig&) const = default;
};

// "kingPriority" is read when "championPriority" is absent and written after it.
struct TargetingConfig {
    double championPriority = 1.0;
    double castlePriority = 1.0;
    double unitPriority = 1.0;
    double lowHpBonus = 1.2;
    double highThreatBonus = 1.2;
    double killSecureBonus = 1.2;

    static TargetingConfig fromJson(const Json& json);
    static TargetingConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const TargetingConfig&) const = default;
};

// "kingProximityWeight" is read when "championProximityWeight" is absent and
// written after it.
struct PositioningConfig {
    double forwardBias = 1.0;
    double flankingBonus = 0.8;
    double clusterPenalty = 0.5;
    double championProximityWeight = 1.2;
    double safetyWeight = 1.0;

    static PositioningConfig fromJson(const Json& json);
    static PositioningConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const PositioningConfig&) const = default;
};

struct EconomyConfig {
    double flowEfficiencyTarget = 0.85;
    bool saveForBigUnits = false;
    std::int64_t maxFlowToHold = 3;
    bool preferCheapUnits = false;

    static EconomyConfig fromJson(const Json& json);
    static EconomyConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const EconomyConfig&) const = default;
};

struct CardPreferencesConfig {
    double unitPriority = 1.0;  // stored, read by no rule
    double spellPriority = 1.0;
    double trapPriority = 1.0;  // stored, read by no rule
    RoleNameList preferredRoles{};
    RoleNameList avoidedRoles{};

    // Exact (case-sensitive) match of the role's value name. A role may stand
    // in both lists; each test answers for its own list.
    bool isPreferredRole(AIRole role) const;
    bool isAvoidedRole(AIRole role) const;

    static CardPreferencesConfig fromJson(const Json& json);
    static CardPreferencesConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const CardPreferencesConfig&) const = default;
};

struct RiskToleranceConfig {
    double suicideAttackThreshold = 0.35;
    double tradeWillingness = 1.0;  // stored, read by no rule
    double counterAttackTolerance = 0.5;

    static RiskToleranceConfig fromJson(const Json& json);
    static RiskToleranceConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const RiskToleranceConfig&) const = default;
};

struct TimingConfig {
    double earlyGameAggression = 0.9;
    double midGameAggression = 1.0;
    double lateGameAggression = 1.1;
    // Kept as written (not sorted); only the first two entries count.
    std::vector<std::int64_t> turnThresholds{3, 7};

    // Turns up to the first threshold are early, turns above the second late,
    // the rest mid. With fewer than two thresholds every turn is mid; with
    // crossed thresholds no turn is.
    double getAggressionForTurn(std::int64_t turn) const;
    AITimingPhase getPhaseForTurn(std::int64_t turn) const;

    static TimingConfig fromJson(const Json& json);
    static TimingConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const TimingConfig&) const = default;
};

struct TerritoryConfig {
    double territoryWeight = 1.0;
    double visionWeight = 1.0;  // stored, read by no rule
    double antiTurtleWeight = 1.0;
    double centerControlWeight = 1.5;
    double earlyDeploymentUrgency = 1.0;
    double minDeploymentRatio = 0.3;  // stored, read by no rule

    static TerritoryConfig fromJson(const Json& json);
    static TerritoryConfig fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const TerritoryConfig&) const = default;
};

}  // namespace veyra
