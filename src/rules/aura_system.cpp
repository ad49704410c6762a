#include "rules/aura_system.h"

#include <optional>
#include <string_view>

#include "base/numeric.h"
#include "rules/effect_values.h"
#include "base/text.h"

namespace veyra {

namespace {

constexpr std::string_view kAuraPrefix = "aura_";
constexpr std::string_view kEnemyDefReduction = "enemy_def_reduction";
constexpr std::string_view kEnemyAtkReduction = "enemy_atk_reduction";
constexpr std::string_view kAuraHeal = "aura_heal";
constexpr std::string_view kAuraDamageReduction = "aura_damage_reduction";

constexpr const char* kDefaultTarget = "adjacent_allies";
constexpr std::int64_t kDefaultRadius = 1;

constexpr const char* kBuffIcon = "buff_power";
constexpr const char* kDebuffIcon = "debuff_weak";
constexpr const char* kHealIcon = "buff_regen";
constexpr const char* kProtectionIcon = "buff_shield";

bool isAuraEffect(const CardEffect& effect) {
    return effect.trigger == kTriggerPassive &&
           (effect.effect.starts_with(kAuraPrefix) || effect.effect == kEnemyDefReduction ||
            effect.effect == kEnemyAtkReduction);
}

bool isEnemyReduction(std::string_view kind) { return kind == kEnemyDefReduction || kind == kEnemyAtkReduction; }

// An integer, or a text holding one; anything else (a real number included)
// gives the default.
std::int64_t parseRadius(const std::optional<Json>& radius) {
    if (!radius) return kDefaultRadius;
    if (radius->is_number_integer()) return jsonInteger(*radius).value_or(kDefaultRadius);
    if (radius->is_string()) return parseWholeNumber(radius->get<std::string>()).value_or(kDefaultRadius);
    return kDefaultRadius;
}

// The numeric entries of `map` whose key ends in `suffix`, keyed by the rest
// of the key ("slashAtk" -> "slash"). An empty suffix keeps every key.
StatModifierMap manifestEntries(const Json& map, std::string_view suffix) {
    StatModifierMap out;
    if (!map.is_object()) return out;
    for (const auto& [key, value] : map.items()) {
        auto amount = jsonInteger(value);
        if (!amount || !std::string_view(key).ends_with(suffix)) continue;
        out[key.substr(0, key.size() - suffix.size())] = *amount;
    }
    return out;
}

// What one aura kind puts on a target, before the fields every aura shares.
struct AuraShape {
    const char* name;
    StatModifierMap stats{};
    StatModifierMap manifestAtk{};
    StatModifierMap manifestDef{};
};

// Nothing for an unrecognised kind and for a map-valued kind without a map.
// `valuePath` names the value in errors; it is only asked for when one is
// read field by field.
template <typename ValuePath>
std::optional<AuraShape> shapeOf(const std::string& kind, std::int64_t n, const std::optional<Json>& value,
                                 const ValuePath& valuePath) {
    const bool isMap = value && value->is_object();
    if (kind == kAuraHeal) return AuraShape{AuraSystem::kHealingAuraName};
    if (kind == kAuraDamageReduction) return AuraShape{AuraSystem::kProtectionAuraName};
    if (kind == "aura_def_boost" || kind == "aura_def") return AuraShape{"Defensive Aura", {{"def", n}}};
    if (kind == "aura_atk_boost" || kind == "aura_atk") return AuraShape{"Offensive Aura", {{"atk", n}}};
    if (kind == "aura_speed_boost" || kind == "aura_speed") return AuraShape{"Haste Aura", {{"speed", n}}};
    if (kind == "aura_buff_all" || kind == "aura_buff_all_white" || kind == "aura_buff_all_black") {
        std::int64_t atk = n;
        std::int64_t def = n;
        if (isMap) {
            const JsonReader reader(*value, valuePath());
            atk = reader.getInt("atk", 0);
            def = reader.getInt("def", 0);
        }
        return AuraShape{"Commander Aura", {{"atk", atk}, {"def", def}}};
    }
    // The manifest kinds read their amounts from a map only.
    if (kind == "aura_manifest_atk") {
        if (!isMap) return std::nullopt;
        return AuraShape{"War Banner", {}, manifestEntries(*value, "Atk")};
    }
    if (kind == "aura_manifest_def") {
        if (!isMap) return std::nullopt;
        return AuraShape{"Protective Aura", {}, {}, manifestEntries(*value, "Def")};
    }
    if (kind == "aura_manifest_all") {
        if (!isMap) return std::nullopt;
        const Json& atk = value->contains("manifest_atk") ? value->at("manifest_atk") : Json();
        const Json& def = value->contains("manifest_def") ? value->at("manifest_def") : Json();
        return AuraShape{"Commander Aura", {}, manifestEntries(atk, ""), manifestEntries(def, "")};
    }
    if (kind == kEnemyDefReduction) return AuraShape{"Weakening Aura", {{"def", -n}}};
    if (kind == kEnemyAtkReduction) return AuraShape{"Suppression Aura", {{"atk", -n}}};
    return std::nullopt;
}

// Where errors about an aura's value point: "<card id>.effects[<index>].value".
std::string valuePathOf(const CardModel& card, const CardEffect& effect) {
    const auto& effects = card.effects;
    return card.id + ".effects[" + std::to_string(&effect - effects.data()) + "].value";
}

// The instance an aura of `source` puts on each of its targets, all but the
// end of its id, which is the target's id: `n` is the aura's amount and
// `shape` what its kind gives.
BuffDebuffInstance auraInstanceFrom(const UnitOnBoard& source, const std::string& kind, std::int64_t n,
                                    const AuraShape& shape, std::int64_t appliedTurn,
                                    std::int64_t appliedBattlePhase) {
    const std::string& sourceName = source.card->name;
    const bool isDebuff = isEnemyReduction(kind);
    BuffDebuffInstance instance{
        .id = "aura_" + kind + "_" + source.id + "_",
        .type = isDebuff ? BuffDebuffType::debuff : BuffDebuffType::buff,
        .category = isDebuff ? BuffDebuffCategory::curse : BuffDebuffCategory::physical,
        .name = shape.name,
        .description = "From " + sourceName,
        .sourceCardId = kAuraSourcePrefix + source.card->id,
        .sourceName = sourceName,
        .iconId = isDebuff ? kDebuffIcon : kBuffIcon,
        .durationMode = DurationMode::permanent,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = shape.stats,
        .manifestAtkModifiers = shape.manifestAtk,
        .manifestDefModifiers = shape.manifestDef,
        .visibleToEnemy = true,
        .appliedTurn = appliedTurn,
        .appliedBattlePhase = appliedBattlePhase,
    };
    if (kind == kAuraHeal) {
        instance.id = "aura_heal_" + source.id + "_";
        instance.category = BuffDebuffCategory::spiritual;
        instance.description = "+" + std::to_string(n) + " HP per turn from " + sourceName;
        instance.iconId = kHealIcon;
    } else if (kind == kAuraDamageReduction) {
        instance.id = "aura_dr_" + source.id + "_";
        instance.description = "-" + std::to_string(n) + " damage taken from " + sourceName;
        instance.iconId = kProtectionIcon;
    }
    return instance;
}

// Whom an aura's target keyword reaches; read once per aura, not once per
// unit it is tested against.
enum class AuraReach {
    alliesInRadius,
    alliesWithinTwo,
    adjacentUnits,
    adjacentEnemies,
    allAllies,
    alliesAndSelf,
    nonStructureAllies,
    whiteUnits,
    blackUnits,
    allEnemies,
    nobody,
};

AuraReach reachOf(std::string_view keyword) {
    if (keyword == "adjacent_allies" || keyword == "allies_in_range") return AuraReach::alliesInRadius;
    if (keyword == "nearby_allies_range_2") return AuraReach::alliesWithinTwo;
    if (keyword == "adjacent_units") return AuraReach::adjacentUnits;
    if (keyword == "adjacent_enemies") return AuraReach::adjacentEnemies;
    if (keyword == "all_allies") return AuraReach::allAllies;
    if (keyword == "all_allies_including_self") return AuraReach::alliesAndSelf;
    if (keyword == "all_non_structure_allies") return AuraReach::nonStructureAllies;
    if (keyword == "all_white_units") return AuraReach::whiteUnits;
    if (keyword == "all_black_units") return AuraReach::blackUnits;
    if (keyword == "all_enemies") return AuraReach::allEnemies;
    return AuraReach::nobody;
}

// The places in `units` of the units an aura of `source` reaches, in board
// order.
std::vector<std::size_t> auraTargets(const UnitOnBoard& source, const AuraSystem::Units& units, AuraReach reach,
                                     std::int64_t radius) {
    std::vector<std::size_t> out;
    if (reach == AuraReach::nobody) return out;
    for (std::size_t index = 0; index < units.size(); ++index) {
        const auto& unit = units[index];
        const bool isSelf = unit->id == source.id;
        const bool isAlly = unit->owner == source.owner;
        const std::int64_t distance = source.position.chebyshevDistanceTo(unit->position);
        bool keep = false;
        switch (reach) {
            case AuraReach::alliesInRadius: keep = isAlly && !isSelf && distance <= radius; break;
            case AuraReach::alliesWithinTwo: keep = isAlly && !isSelf && distance <= 2; break;
            case AuraReach::adjacentUnits: keep = !isSelf && distance <= 1; break;
            case AuraReach::adjacentEnemies: keep = !isAlly && distance <= 1; break;
            case AuraReach::allAllies: keep = isAlly && !isSelf; break;
            case AuraReach::alliesAndSelf: keep = isAlly || isSelf; break;
            case AuraReach::nonStructureAllies: keep = isAlly && !isSelf && unit->isNonStructure(); break;
            case AuraReach::whiteUnits: keep = (isAlly || isSelf) && unit->card->karma == "white"; break;
            case AuraReach::blackUnits: keep = (isAlly || isSelf) && unit->card->karma == "black"; break;
            case AuraReach::allEnemies: keep = !isAlly; break;
            case AuraReach::nobody: break;
        }
        if (keep) out.push_back(index);
    }
    return out;
}

// Clears the re-entrancy flag on every way out, errors included.
class RecalculationScope {
public:
    explicit RecalculationScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~RecalculationScope() { flag_ = false; }
    RecalculationScope(const RecalculationScope&) = delete;
    RecalculationScope& operator=(const RecalculationScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::optional<std::string> AuraSystem::cardDataProblem(const CardModel& card, const CardEffect& effect) {
    if (!isAuraEffect(effect)) return std::nullopt;
    try {
        shapeOf(effect.effect, parseIntValue(effect.value.value_or(Json())), effect.value,
                [&] { return valuePathOf(card, effect); });
    } catch (const JsonFormatError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// The aura instances one unit carried before a rebuild, taken off it. Most
// rebuilds give a unit the very instances it had, in the same order, so an
// instance equal in every field to the one the rebuild makes is moved back
// rather than built anew (their texts and maps are what a rebuild costs).
struct AuraSystem::EarlierInstances {
    UnitOnBoard::AuraInstances taken;
    std::size_t nextBuff = 0;
    std::size_t nextDebuff = 0;

    // Appends `made` to the target's list (buffs or debuffs): the earlier
    // instance equal to it when one is left, else a copy. Every source and
    // target pair keeps its own instance, so equal auras add up instead of
    // merging; the buff layer is rebuilt once per unit when every aura is in
    // place.
    void place(UnitOnBoard& target, const BuffDebuffInstance& made) {
        const bool isDebuff = made.type == BuffDebuffType::debuff;
        auto& list = isDebuff ? target.debuffs : target.buffs;
        auto& before = isDebuff ? taken.debuffs : taken.buffs;
        std::size_t& next = isDebuff ? nextDebuff : nextBuff;
        for (std::size_t i = next; i < before.size(); ++i) {
            if (before[i] == made) {
                list.push_back(std::move(before[i]));
                next = i + 1;
                return;
            }
        }
        list.push_back(made);
    }
};

void AuraSystem::recalculateAuras(const Units& units, std::int64_t appliedTurn, std::int64_t appliedBattlePhase) {
    if (recalculating_) return;
    RecalculationScope scope(recalculating_);

    // The buff layer is rebuilt once per unit, at the end (nothing in between
    // reads it), and on the way out of an error too, so it never counts an
    // aura already taken off.
    const auto rebuildLayers = [&units] {
        for (const auto& unit : units) unit->recalculateBuffDebuffBonuses();
    };
    std::vector<EarlierInstances> earlier(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) earlier[i].taken = units[i]->takeAuraInstances();
    try {
        for (const auto& source : units)
            processAurasFromUnit(*source, units, earlier, appliedTurn, appliedBattlePhase);
    } catch (...) {
        rebuildLayers();
        throw;
    }
    rebuildLayers();
}

void AuraSystem::processAurasFromUnit(const UnitOnBoard& source, const Units& units,
                                      std::vector<EarlierInstances>& earlier, std::int64_t appliedTurn,
                                      std::int64_t appliedBattlePhase) {
    for (const CardEffect& effect : source.card->effects) {
        if (!isAuraEffect(effect)) continue;
        const AuraReach reach = reachOf(effect.target ? std::string_view(*effect.target) : kDefaultTarget);
        try {
            const std::vector<std::size_t> targets = auraTargets(source, units, reach, parseRadius(effect.radius));
            if (targets.empty()) continue;
            // What the aura gives depends on the source alone, so it is read
            // once for all its targets.
            const std::int64_t n = effect.value ? parseIntValue(*effect.value) : 0;
            const std::optional<AuraShape> shape =
                shapeOf(effect.effect, n, effect.value, [&] { return valuePathOf(*source.card, effect); });
            if (!shape) continue;
            BuffDebuffInstance made =
                auraInstanceFrom(source, effect.effect, n, *shape, appliedTurn, appliedBattlePhase);
            const std::size_t idStem = made.id.size();
            for (std::size_t index : targets) {
                UnitOnBoard& target = *units[index];
                if (effect.effect == kAuraHeal) target.auraHealPerTurn += n;
                if (effect.effect == kAuraDamageReduction) target.auraDamageReduction += n;
                made.id.resize(idStem);
                made.id += target.id;
                earlier[index].place(target, made);
            }
        } catch (const JsonFormatError& e) {
            // Bad card data skips this aura, never the rebuild of the others.
            logLazy(log_, [&] {
                return "[AuraSystem] Skipping " + effect.effect + " of " + source.card->id + ": " + e.what();
            });
        }
    }
}

std::int64_t AuraSystem::parseIntValue(const Json& value) {
    if (auto n = jsonInteger(value)) return *n;
    if (value.is_object() && value.contains("amount")) return parseIntValue(value.at("amount"));
    return 0;
}

AuraHealResult AuraSystem::processAuraHeals(const Units& units) {
    AuraHealResult result;
    for (const auto& unit : units) {
        const std::int64_t perTurn = unit->auraHealPerTurn;
        if (perTurn <= 0) continue;
        const std::int64_t maximum = unit->maxHp();
        const std::int64_t before = unit->currentHp;
        if (before >= maximum) continue;
        unit->currentHp = clampSafe(before + perTurn, 0, maximum);
        const std::int64_t healed = unit->currentHp - before;
        if (healed <= 0) continue;
        result.healAmounts[unit->id] = healed;
        result.messages.push_back(unit->card->name + " healed " + std::to_string(healed) + " HP from aura");
    }
    return result;
}

}  // namespace veyra
