/*
 * Reads and writes the sections of a personality through tables that pair a JSON key with a
 * pointer to a member. Each record type has a function holding its table, and a macro gives the
 * type fromJson and toJson methods that hand this table to two shared templates. Reading starts
 * from a default record and fills it field by field; writing walks the same rows in the same
 * order. A new field therefore needs a member and a table row, and nothing else if its type is
 * already supported. The remaining methods answer questions about a loaded record: its stance, its
 * roles and the phase of a turn.
 */
#include "ai/ai_personality_configs.h"

#include <variant>

#include "base/text.h"

namespace veyra {

namespace {

using IntList = std::vector<std::int64_t>;

// One key of a section: its JSON key, the field, and an older key that is read
// when the key is absent and written right after it.
template <class R>
struct ConfigField {
    const char* key;
    // The alternative held here selects the readValue overload, so a new kind of field needs both
    // an alternative in this list and an overload.
    std::variant<double R::*, bool R::*, std::int64_t R::*, std::string R::*, RoleNameList R::*, IntList R::*> member;
    const char* alias = nullptr;
};

template <class R>
using FieldTable = std::vector<ConfigField<R>>;

// In each of these overloads v is both the fallback and the target, so a field whose key is absent
// keeps the default it came with.
void readValue(const JsonReader& r, std::string_view key, double& v) { v = r.getDouble(key, v); }
void readValue(const JsonReader& r, std::string_view key, bool& v) { v = r.getBool(key, v); }
void readValue(const JsonReader& r, std::string_view key, std::int64_t& v) { v = r.getStrictInt(key, v); }
void readValue(const JsonReader& r, std::string_view key, std::string& v) { v = r.getString(key, v); }

// Returns null for a JSON null, which callers take as "keep the present list", and throws for any
// other non-array. The pointer refers to the caller's value, which must outlive it.
const Json* arrayOrNull(const JsonReader& r, std::string_view key, const Json& value) {
    if (value.is_null()) return nullptr;
    if (!value.is_array()) throw JsonFormatError(r.pathOf(key), "expected array, got " + jsonKindName(value));
    return &value;
}

void readValue(const JsonReader& r, std::string_view key, RoleNameList& v) {
    const Json value = r.getAny(key);
    // Elements are copied without a type check, so entries that are not text survive a round trip.
    // An empty array clears the list, while null leaves it alone.
    if (const Json* arr = arrayOrNull(r, key, value)) v.assign(arr->begin(), arr->end());
}

void readValue(const JsonReader& r, std::string_view key, IntList& v) {
    const Json value = r.getAny(key);
    const Json* arr = arrayOrNull(r, key, value);
    if (!arr) return;
    // Collected in a separate list so that v stays untouched if an element throws. For [3, "x"]
    // the error path ends in "[1]", the index of the bad element.
    IntList out;
    for (std::size_t i = 0; i < arr->size(); ++i) {
        const Json& e = (*arr)[i];
        auto n = jsonStrictInteger(e);
        if (!n) {
            throw JsonFormatError(r.pathOf(key) + "[" + std::to_string(i) + "]",
                                  "expected integer, got " + jsonKindName(e));
        }
        out.push_back(*n);
    }
    v = std::move(out);
}

template <class R>
R readConfig(const JsonReader& r, const FieldTable<R>& fields) {
    R out{};
    for (const auto& f : fields) {
        // The older key is used only if the main key is absent and the older one is there. With
        // just "kingPriority": 2.0, championPriority becomes 2.0; with both keys, the older is
        // ignored. With neither, the main key is looked up and the default stays.
        const char* key = (f.alias && !r.has(f.key) && r.has(f.alias)) ? f.alias : f.key;
        // The lambda is compiled once per alternative, and the type of out.*member decides which
        // readValue runs.
        std::visit([&](auto member) { readValue(r, key, out.*member); }, f.member);
    }
    return out;
}

template <class R>
Json writeConfig(const R& config, const FieldTable<R>& fields) {
    Json out = Json::object();
    for (const auto& f : fields) {
        Json value;
        std::visit([&](auto member) { value = Json(config.*member); }, f.member);
        // Both keys get the same value. A file with "championPriority": 1.5 and "kingPriority":
        // 2.0 is therefore written back with 1.5 under each.
        out[f.key] = value;
        if (f.alias) out[f.alias] = value;
    }
    return out;
}

const FieldTable<StrategyConfig>& strategyFields() {
    using S = StrategyConfig;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The other table functions work the same way.
    static const FieldTable<S> table = {
        {"aggressionLevel", &S::aggressionLevel},
        {"retreatHealthThreshold", &S::retreatHealthThreshold},
        {"structureHealthThreshold", &S::structureHealthThreshold},
        {"preferredStance", &S::preferredStance},
        {"adaptiveStance", &S::adaptiveStance},
    };
    return table;
}

const FieldTable<TargetingConfig>& targetingFields() {
    using T = TargetingConfig;
    static const FieldTable<T> table = {
        {"championPriority", &T::championPriority, "kingPriority"},
        {"castlePriority", &T::castlePriority},
        {"unitPriority", &T::unitPriority},
        {"lowHpBonus", &T::lowHpBonus},
        {"highThreatBonus", &T::highThreatBonus},
        {"killSecureBonus", &T::killSecureBonus},
    };
    return table;
}

const FieldTable<PositioningConfig>& positioningFields() {
    using P = PositioningConfig;
    // An older file's "kingProximityWeight" ends up in championProximityWeight through the third
    // entry of that row.
    static const FieldTable<P> table = {
        {"forwardBias", &P::forwardBias},
        {"flankingBonus", &P::flankingBonus},
        {"clusterPenalty", &P::clusterPenalty},
        {"championProximityWeight", &P::championProximityWeight, "kingProximityWeight"},
        {"safetyWeight", &P::safetyWeight},
    };
    return table;
}

const FieldTable<EconomyConfig>& economyFields() {
    using E = EconomyConfig;
    // The member's type sets how strict the reading is: maxFlowToHold rejects 3.5, while
    // flowEfficiencyTarget takes whole and fractional numbers.
    static const FieldTable<E> table = {
        {"flowEfficiencyTarget", &E::flowEfficiencyTarget},
        {"saveForBigUnits", &E::saveForBigUnits},
        {"maxFlowToHold", &E::maxFlowToHold},
        {"preferCheapUnits", &E::preferCheapUnits},
    };
    return table;
}

const FieldTable<CardPreferencesConfig>& cardPreferencesFields() {
    using C = CardPreferencesConfig;
    // This unitPriority is separate from the one in the targeting section; the two share a key
    // name but sit in different JSON objects.
    static const FieldTable<C> table = {
        {"unitPriority", &C::unitPriority},
        {"spellPriority", &C::spellPriority},
        {"trapPriority", &C::trapPriority},
        {"preferredRoles", &C::preferredRoles},
        {"avoidedRoles", &C::avoidedRoles},
    };
    return table;
}

const FieldTable<RiskToleranceConfig>& riskToleranceFields() {
    using R = RiskToleranceConfig;
    static const FieldTable<R> table = {
        {"suicideAttackThreshold", &R::suicideAttackThreshold},
        {"tradeWillingness", &R::tradeWillingness},
        {"counterAttackTolerance", &R::counterAttackTolerance},
    };
    return table;
}

const FieldTable<TimingConfig>& timingFields() {
    using T = TimingConfig;
    // A list in the file replaces the default thresholds as a whole. Giving just [5] leaves one
    // threshold, and every turn then counts as mid.
    static const FieldTable<T> table = {
        {"earlyGameAggression", &T::earlyGameAggression},
        {"midGameAggression", &T::midGameAggression},
        {"lateGameAggression", &T::lateGameAggression},
        {"turnThresholds", &T::turnThresholds},
    };
    return table;
}

const FieldTable<TerritoryConfig>& territoryFields() {
    using T = TerritoryConfig;
    static const FieldTable<T> table = {
        {"territoryWeight", &T::territoryWeight},
        {"visionWeight", &T::visionWeight},
        {"antiTurtleWeight", &T::antiTurtleWeight},
        {"centerControlWeight", &T::centerControlWeight},
        {"earlyDeploymentUrgency", &T::earlyDeploymentUrgency},
        {"minDeploymentRatio", &T::minDeploymentRatio},
    };
    return table;
}

bool containsRole(const RoleNameList& list, AIRole role) {
    const std::string_view name = valueName(role);
    for (const Json& e : list) {
        // The type test has to come first, because get_ref may only ask for a string when the
        // element is one; numbers and nulls are passed over.
        if (e.is_string() && e.get_ref<const std::string&>() == name) return true;
    }
    return false;
}

}  // namespace

// The fields argument is the name of a table function, called inside the generated bodies. The
// Json overload wraps its argument in a JsonReader and forwards to the reader overload, so both
// follow the same rules.
#define VEYRA_CONFIG_JSON(Type, fields)                                                      \
    Type Type::fromJson(const Json& json) { return fromJson(JsonReader(json)); }             \
    Type Type::fromJson(const JsonReader& reader) { return readConfig(reader, fields()); }   \
    Json Type::toJson() const { return writeConfig(*this, fields()); }

// The record type and its table must match: the templates deduce the type from the table, so a
// wrong pairing does not compile.
VEYRA_CONFIG_JSON(StrategyConfig, strategyFields)
VEYRA_CONFIG_JSON(TargetingConfig, targetingFields)
VEYRA_CONFIG_JSON(PositioningConfig, positioningFields)
VEYRA_CONFIG_JSON(EconomyConfig, economyFields)
VEYRA_CONFIG_JSON(CardPreferencesConfig, cardPreferencesFields)
VEYRA_CONFIG_JSON(RiskToleranceConfig, riskToleranceFields)
VEYRA_CONFIG_JSON(TimingConfig, timingFields)
VEYRA_CONFIG_JSON(TerritoryConfig, territoryFields)

#undef VEYRA_CONFIG_JSON

StrategicStance StrategyConfig::preferredStanceEnum() const {
    // Lowering the case first lets "Aggressive" match. The default text "adaptive" matches neither
    // test and so gives advancing.
    const std::string stance = lowerAscii(preferredStance);
    if (stance == "aggressive") return StrategicStance::aggressive;
    if (stance == "defensive") return StrategicStance::defensive;
    return StrategicStance::advancing;
}

bool CardPreferencesConfig::isPreferredRole(AIRole role) const { return containsRole(preferredRoles, role); }

bool CardPreferencesConfig::isAvoidedRole(AIRole role) const { return containsRole(avoidedRoles, role); }

AITimingPhase TimingConfig::getPhaseForTurn(std::int64_t turn) const {
    // Guards the two index accesses below against a short list from the file.
    if (turnThresholds.size() < 2) return AITimingPhase::mid;
    // With the default thresholds 3 and 7, turn 3 is early, turns 4 to 7 are mid and turn 8 is
    // late. The early test runs first, which matters for crossed thresholds: with 7 and 3, turn 5
    // is early although it also lies above the second.
    if (turn <= turnThresholds[0]) return AITimingPhase::early;
    if (turn > turnThresholds[1]) return AITimingPhase::late;
    return AITimingPhase::mid;
}

double TimingConfig::getAggressionForTurn(std::int64_t turn) const {
    switch (getPhaseForTurn(turn)) {
        case AITimingPhase::early: return earlyGameAggression;
        case AITimingPhase::late: return lateGameAggression;
        // Mid leaves the switch for the return below, so the function ends in a return on every
        // path. With the default weights turn 5 gives 1.0 and turn 8 gives 1.1.
        case AITimingPhase::mid: break;
    }
    return midGameAggression;
}

}  // namespace veyra
