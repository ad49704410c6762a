/*
 * Builds a board unit from its card, answers what its stats, abilities and attacks currently
 * amount to, and copies or compares its state. Base values are taken from the card once, at
 * construction, and later changes are made on the unit. Socket, item, shield, buff and permanent
 * bonuses are held in separate layers that the getters add on each call, so a getter is only as
 * current as the last rebuild of those layers. Attack choice builds on these sums, while the
 * copying methods must treat equipped items separately because units hold them by shared pointer.
 */
#include "model/unit/unit_on_board.h"

#include <algorithm>
#include <stdexcept>

#include "base/numeric.h"

namespace veyra {

namespace {

// The two overloads let the constructor convert the card's maps by one name, whether their values
// are whole or real numbers.
ManifestMap toIntMap(const OrderedMap<std::string, std::int64_t>& source) {
    ManifestMap out;
    for (const auto& [key, value] : source) out[key] = value;
    return out;
}

// Real-valued entries are cut toward zero.
ManifestMap toIntMap(const OrderedMap<std::string, double>& source) {
    ManifestMap out;
    for (const auto& [key, value] : source) out[key] = truncateToInt(value);
    return out;
}

void setOrErase(ManifestMap& map, std::string_view key, std::int64_t value) {
    // A value of 0 removes the entry, so setting the last one to 0 empties the map.
    // hasManifestStats and canDeclareAttacks read that emptiness as having no manifest attack.
    if (value == 0) map.erase(std::string(key));
    else map[std::string(key)] = value;
}

}  // namespace

UnitOnBoard::UnitOnBoard(CardPtr cardModel, std::string unitId, Player unitOwner, Position cell,
                         UnitOptions options)
    : id(std::move(unitId)),
      card(std::move(cardModel)),
      owner(unitOwner),
      position(cell),
      category(options.category),
      zIndex(options.zIndex),
      blocksMovement(options.blocksMovement),
      blocksVision(options.blocksVision) {
    // The parameters were moved from in the initialiser list, so the members are used from here
    // on. The check comes before the first access through `card`, and a unit that exists therefore
    // has a card when built.
    if (!card) throw std::invalid_argument("UnitOnBoard '" + id + "' needs a card");
    const auto& stats = card->stats;
    // Without stats the fields keep their initial values. With them, each missing entry gets its
    // own default, such as 2 for move and 5 for vision.
    if (stats) {
        currentHp = stats->hp;
        speed = stats->speed.value_or(0);
        move = stats->move.value_or(2);
        attackRange = stats->attackRange.value_or(1);
        visionRange = stats->visionRange.value_or(5);
        atk = stats->atk.value_or(0);
        def = stats->def.value_or(0);
        manifestAtk = toIntMap(stats->manifestAtk());
        manifestDef = toIntMap(stats->manifestDef());
        effectiveness = toIntMap(stats->effectiveness());
        zodiacSign = stats->zodiacSign;
        level = stats->level.value_or(1);
    }
    // Comes after the card's values so that an explicit option wins over them.
    if (options.visionRange) visionRange = *options.visionRange;
    basicAttackManifests = card->effectiveBasicAttackManifests();
    // The suit on the card itself takes precedence over the one in its stats, and it may remain
    // empty. copyForFog repeats this rule, so the two must change together.
    suit = card->suit ? card->suit : (stats ? stats->suit : std::nullopt);
}

// ---- effective values ----

namespace {

// A waterlogged unit moves at most 1, unless its statuses say it flies.
std::int64_t waterCap(const std::vector<std::string>& statuses, std::int64_t value) {
    if (containsText(statuses, kStatusWaterlogged) && !containsText(statuses, kAbilityFlying)) {
        return std::min<std::int64_t>(value, 1);
    }
    return value;
}

}  // namespace

std::int64_t UnitOnBoard::effectiveAtkWithItems() const {
    // Level gains are already inside `atk`, as levelUp adds them to the base value. The other
    // terms are the bonus layers, which may be negative, and the sum has no lower limit.
    return atk + socketAtkBonus + itemAtkBonus + shieldAtkBonus + buffAtkBonus + permanentAtkBonus;
}

std::int64_t UnitOnBoard::effectiveDefWithItems() const {
    return def + socketDefBonus + itemDefBonus + shieldDefBonus + buffDefBonus + permanentDefBonus;
}

std::int64_t UnitOnBoard::effectiveSpeedWithItems() const {
    return speed + socketSpeedBonus + itemSpeedBonus + shieldSpeedBonus + buffSpeedBonus + permanentSpeedBonus;
}

std::int64_t UnitOnBoard::effectiveMove() const { return waterCap(statuses, move + socketMoveBonus); }

std::int64_t UnitOnBoard::effectiveMoveWithItems() const {
    // The cap applies to the card and socket part first and again to the total. A waterlogged unit
    // with move 3 and an item bonus of 2 goes 3 to 1, then 3, then back to 1; with a bonus of -1
    // it ends at 0.
    return waterCap(statuses,
                    effectiveMove() + itemMoveBonus + shieldMoveBonus + buffMoveBonus + permanentMoveBonus);
}

std::int64_t UnitOnBoard::effectiveVisionWithItems() const {
    return visionRange + socketVisionBonus + itemVisionBonus + shieldVisionBonus + buffVisionBonus;
}

std::int64_t UnitOnBoard::getManifestAtk(std::string_view manifest) const { return valueOrZero(manifestAtk, manifest); }

std::int64_t UnitOnBoard::getManifestDef(std::string_view manifest) const { return valueOrZero(manifestDef, manifest); }

void UnitOnBoard::setManifestAtk(std::string_view manifest, std::int64_t value) {
    setOrErase(manifestAtk, manifest, value);
}

void UnitOnBoard::setManifestDef(std::string_view manifest, std::int64_t value) {
    setOrErase(manifestDef, manifest, value);
}

bool UnitOnBoard::hasManifestStats() const { return !manifestAtk.empty(); }

std::int64_t UnitOnBoard::getEffectiveManifestAtk(std::string_view manifest) const {
    // Sums one manifest over the base and five layers, with absent entries counting 0.
    // effectiveManifestAtk gives the same sums for all manifests at once, so a new layer has to be
    // added in both places.
    return valueOrZero(manifestAtk, manifest) + valueOrZero(socketManifestAtkBonus, manifest) +
           valueOrZero(itemManifestAtkBonus, manifest) + valueOrZero(shieldManifestAtkBonus, manifest) +
           valueOrZero(buffManifestAtkBonus, manifest) + valueOrZero(permanentManifestAtkBonus, manifest);
}

std::int64_t UnitOnBoard::getEffectiveManifestDef(std::string_view manifest) const {
    return valueOrZero(manifestDef, manifest) + valueOrZero(socketManifestDefBonus, manifest) +
           valueOrZero(itemManifestDefBonus, manifest) + valueOrZero(shieldManifestDefBonus, manifest) +
           valueOrZero(buffManifestDefBonus, manifest) + valueOrZero(permanentManifestDefBonus, manifest);
}

ManifestMap UnitOnBoard::effectiveManifestAtk() const {
    // Starts from a copy, so the base map is not changed. Keys keep the base order, followed by
    // those a layer brings in, and a key whose parts cancel out stays with value 0.
    ManifestMap out = manifestAtk;
    for (const ManifestMap* layer : {&socketManifestAtkBonus, &itemManifestAtkBonus, &shieldManifestAtkBonus,
                                     &buffManifestAtkBonus, &permanentManifestAtkBonus}) {
        addEntries(out, *layer);
    }
    return out;
}

ManifestMap UnitOnBoard::effectiveManifestDef() const {
    ManifestMap out = manifestDef;
    for (const ManifestMap* layer : {&socketManifestDefBonus, &itemManifestDefBonus, &shieldManifestDefBonus,
                                     &buffManifestDefBonus, &permanentManifestDefBonus}) {
        addEntries(out, *layer);
    }
    return out;
}

std::int64_t UnitOnBoard::getEffectiveness(std::string_view kind) const { return valueOrZero(effectiveness, kind); }

std::int64_t UnitOnBoard::getEffectiveEffectiveness(std::string_view kind) const {
    // Only items add to effectiveness, so there is a single layer to include here and in
    // effectiveEffectiveness.
    return valueOrZero(effectiveness, kind) + valueOrZero(itemEffectivenessBonus, kind);
}

ManifestMap UnitOnBoard::effectiveEffectiveness() const {
    ManifestMap out = effectiveness;
    addEntries(out, itemEffectivenessBonus);
    return out;
}

std::int64_t UnitOnBoard::getCombatConditionalManifestAtk(std::string_view manifest,
                                                          const UnitOnBoard& target) const {
    std::int64_t extra = 0;
    std::optional<CombatTargetInfo> info;  // built once, only when a buff has a condition
    for (const auto& buff : buffs) {
        if (!buff.combatCondition) continue;
        if (!info) info = target.combatTargetInfo();
        // A met condition adds the modifier times the stacks, so 2 per stack with 3 stacks gives
        // 6. The conditions are tested against the target, not against this unit.
        if (buff.combatCondition->isMet(*info)) extra += valueOrZero(buff.manifestAtkModifiers, manifest) * buff.stacks;
    }
    return extra;
}

std::int64_t UnitOnBoard::getEffectiveManifestAtkAgainst(std::string_view manifest, const UnitOnBoard& target) const {
    return getEffectiveManifestAtk(manifest) + getCombatConditionalManifestAtk(manifest, target);
}

CombatTargetInfo UnitOnBoard::combatTargetInfo() const {
    // The fields follow the order of CombatTargetInfo's members, and the hit point pair is the
    // current value, then the maximum.
    return CombatTargetInfo{card->karma, category, card->subtype, currentHp, maxHp(), statuses};
}

// ---- abilities and tests ----

bool UnitOnBoard::hasAnyAbility(std::string_view name) const {
    // Removal beats every source, including the unit's own statuses, so this test has to come
    // before the lookups.
    if (containsText(buffRemovedAbilities, name)) return false;
    return containsText(statuses, name) || containsText(socketGrantedAbilities, name) ||
           containsText(itemGrantedAbilities, name) || containsText(shieldGrantedAbilities, name) ||
           containsText(buffGrantedAbilities, name);
}

bool UnitOnBoard::isDamageImmune() const { return hasAnyAbility(kAbilityDamageImmune); }

bool UnitOnBoard::isBerserked() const { return containsText(statuses, kStatusBerserk); }

bool UnitOnBoard::isNonStructure() const { return !(card->stats && card->stats->isStructure); }

bool UnitOnBoard::canMove() const {
    // Buildings are refused by category, whatever move value they have.
    if (hasMoved || isTapped || category == UnitCategory::building) return false;
    return effectiveMoveWithItems() >= 1;
}

bool UnitOnBoard::canDeclareAttacks() const {
    if (attackRange <= 0) return false;
    // Once the base manifest map has an entry, the plain attack value no longer counts: one of the
    // basic attack manifests must be above 0 with its bonuses. A manifest bonus alone does not
    // lead here, because the base map is tested.
    if (!manifestAtk.empty()) {
        return std::any_of(basicAttackManifests.begin(), basicAttackManifests.end(),
                           [&](const std::string& m) { return getEffectiveManifestAtk(m) > 0; });
    }
    return effectiveAtkWithItems() > 0;
}

std::int64_t UnitOnBoard::getAttackRangeForManifest(std::string_view manifest) const {
    // A range of 1 is the fallback both for a card without stats and for a manifest with no range
    // of its own.
    if (!card->stats) return 1;
    return card->stats->getAttackRange(manifest).value_or(1);
}

std::vector<std::string> UnitOnBoard::getManifestsInRange(const Position& target) const {
    std::vector<std::string> out;
    const std::int64_t distance = position.attackDistanceTo(target);
    for (const auto& manifest : basicAttackManifests) {
        // The result keeps the order of basicAttackManifests, which later settles ties in
        // selectBestManifestForTarget.
        if (distance <= getAttackRangeForManifest(manifest)) out.push_back(manifest);
    }
    return out;
}

std::optional<std::string> UnitOnBoard::selectBestManifestForTarget(const Position& target) const {
    auto inRange = getManifestsInRange(target);
    if (inRange.empty()) return std::nullopt;
    // A lone candidate is returned without looking at its strength, so it may have an attack of 0.
    if (inRange.size() == 1) return inRange.front();
    std::optional<std::string> best;
    std::int64_t bestValue = 0;
    for (const auto& manifest : inRange) {
        std::int64_t value = getEffectiveManifestAtk(manifest);
        // The strict comparison from 0 keeps the earlier of two equals: for 4, 7, 7 the second is
        // chosen. If no candidate is above 0 the result stays empty.
        if (value > bestValue) {
            bestValue = value;
            best = manifest;
        }
    }
    return best;
}

void UnitOnBoard::applyCardPassives() {
    for (const auto& effect : card->effects) {
        // Passive effects become statuses, where hasAnyAbility finds them. Running this again adds
        // nothing, since a name already present is not repeated.
        if (effect.trigger == kTriggerPassive && !effect.effect.empty()) appendUnique(statuses, effect.effect);
    }
}

std::shared_ptr<UnitOnBoard> UnitOnBoard::clone() const {
    std::shared_ptr<UnitOnBoard> copy(new UnitOnBoard(*this));
    for (auto it = copy->equippedItems.begin(); it != copy->equippedItems.end(); ++it) {
        // Copying the unit copies just the pointers, so each item gets its own object here;
        // otherwise a change to the copy's items would reach the original. The card stays shared.
        it.value() = std::make_shared<EquippedItem>(*it->second);
    }
    return copy;
}

std::shared_ptr<UnitOnBoard> UnitOnBoard::copyForFog() const {
    // All changes below are made on a clone, so the real unit keeps its full state.
    auto copy = clone();
    UnitOnBoard& c = *copy;
    // What the card says, not what this unit was changed to.
    c.basicAttackManifests = card->effectiveBasicAttackManifests();
    c.suit = card->suit ? card->suit : (card->stats ? card->stats->suit : std::nullopt);
    c.zodiacSign = card->stats ? card->stats->zodiacSign : std::nullopt;
    for (auto& shield : c.shields) shield = shield.copyForFog();
    for (auto& buff : c.buffs) buff = buff.copyForFog();
    for (auto& debuff : c.debuffs) debuff = debuff.copyForFog();
    // The instances were replaced by their fog versions, so the buff layer copied from the real
    // unit has to be summed again from them.
    c.recalculateBuffDebuffBonuses();
    return copy;
}

UnitOnBoard::StateRecord UnitOnBoard::recordState() const {
    StateRecord record{std::shared_ptr<const UnitOnBoard>(new UnitOnBoard(*this)), {}};
    record.items.reserve(equippedItems.size());
    // The copied unit still points at the same item objects, so a change inside one would show on
    // both sides. Storing the items by value keeps their state at the time of the record.
    for (const auto& [slot, item] : equippedItems) record.items.push_back(*item);
    return record;
}

bool UnitOnBoard::unchangedSince(const StateRecord& record) const {
    // A record without fields counts as changed. The cheaper way out comes first: the items are
    // compared by content only when the units themselves are equal.
    if (!record.fields || !(*record.fields == *this)) return false;
    // Equal maps hold the same item objects in the same slots and order.
    std::size_t i = 0;
    for (const auto& [slot, item] : equippedItems)
        if (i >= record.items.size() || !(*item == record.items[i++])) return false;
    return i == record.items.size();
}

}  // namespace veyra
