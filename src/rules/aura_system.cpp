#include "rules/aura_system.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/numeric.h"
#include "model/card/effect_values.h"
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
// order, into `out`.
void auraTargets(const UnitOnBoard& source, const AuraSystem::Units& units, AuraReach reach, std::int64_t radius,
                 std::vector<std::size_t>& out) {
    out.clear();
    if (reach == AuraReach::nobody) return;
    // Each test reads the distance, the ids and the karma only when the cheaper
    // ones before it leave the answer open.
    for (std::size_t index = 0; index < units.size(); ++index) {
        const UnitOnBoard& unit = *units[index];
        const bool isAlly = unit.owner == source.owner;
        const auto isSelf = [&] { return unit.id == source.id; };
        const auto within = [&](std::int64_t reachRadius) {
            return source.position.chebyshevDistanceTo(unit.position) <= reachRadius;
        };
        bool keep = false;
        switch (reach) {
            case AuraReach::alliesInRadius: keep = isAlly && within(radius) && !isSelf(); break;
            case AuraReach::alliesWithinTwo: keep = isAlly && within(2) && !isSelf(); break;
            case AuraReach::adjacentUnits: keep = within(1) && !isSelf(); break;
            case AuraReach::adjacentEnemies: keep = !isAlly && within(1); break;
            case AuraReach::allAllies: keep = isAlly && !isSelf(); break;
            case AuraReach::alliesAndSelf: keep = isAlly || isSelf(); break;
            case AuraReach::nonStructureAllies: keep = isAlly && !isSelf() && unit.isNonStructure(); break;
            case AuraReach::whiteUnits: keep = (isAlly || isSelf()) && unit.card->karma == "white"; break;
            case AuraReach::blackUnits: keep = (isAlly || isSelf()) && unit.card->karma == "black"; break;
            case AuraReach::allEnemies: keep = !isAlly; break;
            case AuraReach::nobody: break;
        }
        if (keep) out.push_back(index);
    }
}

bool isAuraMade(const BuffDebuffInstance& instance) {
    return instance.sourceCardId && instance.sourceCardId->starts_with(kAuraSourcePrefix);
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

bool AuraSystem::givesAuras(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), isAuraEffect);
}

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

AuraSystem::AuraSystem(LogSink log) : log_(std::move(log)) {}
AuraSystem::~AuraSystem() = default;

// One aura effect of one source as a rebuild made it. Rebuild after rebuild
// the same sources give the same auras, and reading an aura's reach, amount and
// shape from its card's JSON and building its texts and maps cost most of a
// rebuild, so an entry is used again while every input it was read from holds.
// The key is complete: reachOf, parseRadius, parseIntValue, shapeOf and
// auraInstanceFrom read nothing but the effect's kind, target, radius and value,
// the source's id, its card's id and name, and the two stamped integers, and
// each of these is kept below and compared by value. A card or unit changed in
// place, or another unit made where a dead one lay, is therefore read anew.
// Which units an aura reaches is never kept: positions, owners and karma are
// read again on every rebuild.
struct AuraSystem::MadeAura {
    // Which source and which of its card's effects (compared by address only
    // to find the entry; the inputs below decide whether it still holds).
    const UnitOnBoard* source = nullptr;
    std::size_t effectIndex = 0;
    // The inputs.
    std::string kind;
    std::optional<std::string> target;
    std::optional<Json> radiusValue;
    std::optional<Json> value;
    std::string sourceId;
    std::string cardId;
    std::string cardName;
    std::int64_t appliedTurn = 0;
    std::int64_t appliedBattlePhase = 0;
    // What they give. Without a shape the aura gives nothing.
    AuraReach reach = AuraReach::nobody;
    std::int64_t radius = 0;
    std::int64_t n = 0;
    bool hasShape = false;
    // The instance for every target; its id is the stem of idStem characters
    // followed by the target's id, written in before each use.
    BuffDebuffInstance instance;
    std::size_t idStem = 0;
    std::uint64_t lastUsed = 0;

    bool holdsFor(const UnitOnBoard& unit, const CardEffect& effect, std::int64_t turn, std::int64_t phase) const {
        return appliedTurn == turn && appliedBattlePhase == phase && kind == effect.effect &&
               target == effect.target && radiusValue == effect.radius && value == effect.value &&
               sourceId == unit.id && cardId == unit.card->id && cardName == unit.card->name;
    }
    // The instance as `target` gets it.
    const BuffDebuffInstance& instanceFor(const UnitOnBoard& targetUnit) {
        instance.id.resize(idStem);
        instance.id += targetUnit.id;
        return instance;
    }
};

void AuraSystem::recalculateAuras(const Units& units, std::int64_t appliedTurn, std::int64_t appliedBattlePhase) {
    if (recalculating_) return;
    RecalculationScope scope(recalculating_);
    ++rebuildCount_;

    // The buff layer is rebuilt once per unit, at the end (nothing in between
    // reads it), and on the way out of an error too.
    const auto rebuildLayers = [&units] {
        for (const auto& unit : units) unit->recalculateBuffDebuffBonuses();
    };
    try {
        // First which auras reach which unit, then each unit's instances: the
        // aura instances a unit already carries at the end of its lists, equal
        // to the ones the rebuild makes for their places, stay where they are
        // (the common case: a move changes what few units receive); the rest
        // are made to match.
        if (reached_.size() < units.size()) reached_.resize(units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            reached_[i].buffs.clear();
            reached_[i].debuffs.clear();
        }
        for (std::size_t i = 0; i < units.size(); ++i) planAurasFrom(i, units, appliedTurn, appliedBattlePhase);
        for (std::size_t i = 0; i < units.size(); ++i) placeAuras(*units[i], reached_[i]);
    } catch (...) {
        rebuildLayers();
        throw;
    }
    rebuildLayers();
    // Entries of sources gone from the board (or whose auras reached nobody)
    // are dropped, so the kept entries never outgrow the board.
    if (std::any_of(made_.begin(), made_.end(), [this](const MadeAura& m) { return m.lastUsed != rebuildCount_; }))
        std::erase_if(made_, [this](const MadeAura& m) { return m.lastUsed != rebuildCount_; });
}

void AuraSystem::planAurasFrom(std::size_t sourceIndex, const Units& units, std::int64_t appliedTurn,
                               std::int64_t appliedBattlePhase) {
    const UnitOnBoard& source = *units[sourceIndex];
    const auto& effects = source.card->effects;
    for (std::size_t effectIndex = 0; effectIndex < effects.size(); ++effectIndex) {
        const CardEffect& effect = effects[effectIndex];
        if (!isAuraEffect(effect)) continue;
        try {
            std::optional<std::size_t> place = findMade(source, effectIndex, appliedTurn, appliedBattlePhase);
            const AuraReach reach =
                place ? made_[*place].reach : reachOf(effect.target ? std::string_view(*effect.target) : kDefaultTarget);
            const std::int64_t radius = place ? made_[*place].radius : parseRadius(effect.radius);
            auraTargets(source, units, reach, radius, targets_);
            if (targets_.empty()) continue;
            if (!place) place = remember(source, effectIndex, appliedTurn, appliedBattlePhase);
            MadeAura& made = made_[*place];
            made.lastUsed = rebuildCount_;
            if (!made.hasShape) continue;
            const bool isDebuff = made.instance.type == BuffDebuffType::debuff;
            for (std::size_t index : targets_) (isDebuff ? reached_[index].debuffs : reached_[index].buffs).push_back(*place);
        } catch (const JsonFormatError& e) {
            // Bad card data skips this aura, never the rebuild of the others.
            logLazy(log_, [&] {
                return "[AuraSystem] Skipping " + effect.effect + " of " + source.card->id + ": " + e.what();
            });
        }
    }
}

std::optional<std::size_t> AuraSystem::findMade(const UnitOnBoard& source, std::size_t effectIndex,
                                                std::int64_t appliedTurn, std::int64_t appliedBattlePhase) const {
    const CardEffect& effect = source.card->effects[effectIndex];
    for (std::size_t i = 0; i < made_.size(); ++i) {
        const MadeAura& made = made_[i];
        if (made.source != &source || made.effectIndex != effectIndex) continue;
        if (made.holdsFor(source, effect, appliedTurn, appliedBattlePhase)) return i;
        return std::nullopt;
    }
    return std::nullopt;
}

std::size_t AuraSystem::remember(const UnitOnBoard& source, std::size_t effectIndex, std::int64_t appliedTurn,
                                 std::int64_t appliedBattlePhase) {
    const CardEffect& effect = source.card->effects[effectIndex];
    MadeAura made{
        .source = &source,
        .effectIndex = effectIndex,
        .kind = effect.effect,
        .target = effect.target,
        .radiusValue = effect.radius,
        .value = effect.value,
        .sourceId = source.id,
        .cardId = source.card->id,
        .cardName = source.card->name,
        .appliedTurn = appliedTurn,
        .appliedBattlePhase = appliedBattlePhase,
        .reach = reachOf(effect.target ? std::string_view(*effect.target) : kDefaultTarget),
        .radius = parseRadius(effect.radius),
        // What the aura gives depends on the source alone, so it is read once
        // for all its targets.
        .n = effect.value ? parseIntValue(*effect.value) : 0,
        .hasShape = false,
        .instance = {},
        .idStem = 0,
        .lastUsed = 0,
    };
    const std::optional<AuraShape> shape =
        shapeOf(effect.effect, made.n, effect.value, [&] { return valuePathOf(*source.card, effect); });
    if (shape) {
        made.hasShape = true;
        made.instance = auraInstanceFrom(source, effect.effect, made.n, *shape, appliedTurn, appliedBattlePhase);
        made.idStem = made.instance.id.size();
    }
    for (std::size_t i = 0; i < made_.size(); ++i) {
        if (made_[i].source == &source && made_[i].effectIndex == effectIndex) {
            made_[i] = std::move(made);
            return i;
        }
    }
    made_.push_back(std::move(made));
    return made_.size() - 1;
}

void AuraSystem::placeOn(std::vector<BuffDebuffInstance>& list, const std::vector<std::size_t>& planned,
                         const UnitOnBoard& target) {
    // Where the aura instances begin, and where the run of them from there
    // ends: every rebuild leaves them all at the end of the list.
    std::size_t first = 0;
    while (first < list.size() && !isAuraMade(list[first])) ++first;
    std::size_t runEnd = first;
    while (runEnd < list.size() && isAuraMade(list[runEnd])) ++runEnd;

    std::size_t kept = 0;
    if (runEnd == list.size()) {
        // A leading aura instance equal to the one made for its place is the
        // one the rule below would move back to that very place, so it stays.
        // Most rebuilds keep every instance of most units this way.
        while (kept < planned.size() && first + kept < list.size() &&
               list[first + kept] == made_[planned[kept]].instanceFor(target))
            ++kept;
        if (kept == planned.size() && first + kept == list.size()) return;
    }
    replaceOn(list, planned, target, first, runEnd, kept);
}

void AuraSystem::replaceOn(std::vector<BuffDebuffInstance>& list, const std::vector<std::size_t>& planned,
                           const UnitOnBoard& target, std::size_t first, std::size_t runEnd, std::size_t kept) {
    std::vector<BuffDebuffInstance> earlier;
    if (runEnd == list.size()) {
        earlier.assign(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(first + kept)),
                       std::make_move_iterator(list.end()));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(first + kept), list.end());
    } else {
        // Aura instances among the others: all are taken off, the others keep
        // their order.
        auto others = list.begin() + static_cast<std::ptrdiff_t>(first);
        for (auto it = others; it != list.end(); ++it) {
            if (isAuraMade(*it)) {
                earlier.push_back(std::move(*it));
            } else {
                if (others != it) *others = std::move(*it);
                ++others;
            }
        }
        list.erase(others, list.end());
    }
    // Each instance still to place is the earliest earlier instance after the
    // one used last that equals it, moved rather than copied (its texts and
    // maps are what a copy costs), or else a copy. Every source and target
    // pair keeps its own instance, so equal auras add up instead of merging.
    std::size_t next = 0;
    for (std::size_t j = kept; j < planned.size(); ++j) {
        const BuffDebuffInstance& made = made_[planned[j]].instanceFor(target);
        std::size_t i = next;
        while (i < earlier.size() && !(earlier[i] == made)) ++i;
        if (i < earlier.size()) {
            list.push_back(std::move(earlier[i]));
            next = i + 1;
        } else {
            list.push_back(made);
        }
    }
}

void AuraSystem::placeAuras(UnitOnBoard& target, const Reached& reached) {
    placeOn(target.buffs, reached.buffs, target);
    placeOn(target.debuffs, reached.debuffs, target);
    target.auraHealPerTurn = 0;
    target.auraDamageReduction = 0;
    for (std::size_t place : reached.buffs) {
        const MadeAura& made = made_[place];
        if (made.kind == kAuraHeal) target.auraHealPerTurn += made.n;
        if (made.kind == kAuraDamageReduction) target.auraDamageReduction += made.n;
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
