// Buffs and debuffs on a unit and the buff bonus layer.

#include <algorithm>

#include "model/unit/bonus_layers.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Merges into the first stackable instance of the same name, else appends.
BuffDebuffInstance& addOrMerge(std::vector<BuffDebuffInstance>& list, BuffDebuffInstance instance) {
    // The search runs front to back and stops at the first match, so a later instance of the same
    // name is left as it is.
    for (auto& existing : list) {
        // An instance without maxStacks counts as stackable, as does one with a limit above 1.
        // With a limit of 1 the match is passed over and the newcomer is appended as a separate
        // entry under the same name.
        if (existing.name == instance.name && (!existing.maxStacks || *existing.maxStacks > 1)) {
            // A merge takes just the stack count from the incoming instance. Its id, modifiers and
            // source are dropped, so a later removal has to use the id of the instance returned
            // here.
            existing.addStacks(instance.stacks);
            existing.refreshDuration();
            return existing;
        }
    }
    list.push_back(std::move(instance));
    // The reference points into the vector and holds only until the list grows or loses an
    // element.
    return list.back();
}

std::optional<BuffDebuffInstance> removeById(std::vector<BuffDebuffInstance>& list, std::string_view id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const BuffDebuffInstance& b) { return b.id == id; });
    if (it == list.end()) return std::nullopt;
    // Moved out before the erase, which destroys the list's element while the caller still needs
    // its contents.
    BuffDebuffInstance removed = std::move(*it);
    list.erase(it);
    return removed;
}

std::vector<std::string> removeDispellable(std::vector<BuffDebuffInstance>& list, BuffDebuffCategory category) {
    std::vector<std::string> ids;
    for (const auto& b : list) {
        // The ids are read before the erase, since nothing is left to read afterwards. This test
        // and the one in erase_if must stay the same, or the returned ids would not match what was
        // removed.
        if (b.canBeDispelled && b.category == category) ids.push_back(b.id);
    }
    std::erase_if(list, [&](const BuffDebuffInstance& b) { return b.canBeDispelled && b.category == category; });
    return ids;
}

// Removes the instances for which `expires` answers true (it may count them
// down); appends their ids to `out`.
template <class Expires>
void removeExpired(std::vector<BuffDebuffInstance>& list, std::vector<std::string>& out, Expires expires) {
    std::vector<std::string> ids;
    for (auto& b : list) {
        // `expires` runs once per instance, in this loop. The erase goes by the collected ids
        // instead, because asking again would count each duration down a second time.
        if (expires(b)) ids.push_back(b.id);
    }
    std::erase_if(list, [&](const BuffDebuffInstance& b) { return containsText(ids, b.id); });
    out.insert(out.end(), ids.begin(), ids.end());
}

bool tickBattlePhase(BuffDebuffInstance& instance) {
    if (instance.durationMode != DurationMode::battleBased) return false;
    // A missing or zero duration means the instance does not run out here. A duration of 2 drops
    // to 1 and stays; the next battle phase takes it to 0 and reports it as expired.
    if (!instance.remainingDuration || *instance.remainingDuration <= 0) return false;
    --*instance.remainingDuration;
    return *instance.remainingDuration == 0;
}

bool isAuraMade(const BuffDebuffInstance& instance) {
    return instance.sourceCardId && instance.sourceCardId->starts_with(kAuraSourcePrefix);
}

}  // namespace

BuffDebuffInstance& UnitOnBoard::addBuff(BuffDebuffInstance instance) {
    BuffDebuffInstance& kept = addOrMerge(buffs, std::move(instance));
    // Needed after a merge as well as an append, because more stacks change the sums. The rebuild
    // only reads the lists, so `kept` stays valid.
    recalculateBuffDebuffBonuses();
    return kept;
}

BuffDebuffInstance& UnitOnBoard::addDebuff(BuffDebuffInstance instance) {
    BuffDebuffInstance& kept = addOrMerge(debuffs, std::move(instance));
    recalculateBuffDebuffBonuses();
    return kept;
}

std::optional<BuffDebuffInstance> UnitOnBoard::removeBuff(std::string_view id) {
    auto removed = removeById(buffs, id);
    // When no id matched, the list is unchanged and the layer sums still hold, so the rebuild is
    // skipped.
    if (removed) recalculateBuffDebuffBonuses();
    return removed;
}

std::optional<BuffDebuffInstance> UnitOnBoard::removeDebuff(std::string_view id) {
    auto removed = removeById(debuffs, id);
    if (removed) recalculateBuffDebuffBonuses();
    return removed;
}

std::vector<std::string> UnitOnBoard::dispelBuffs(BuffDebuffCategory category) {
    auto ids = removeDispellable(buffs, category);
    if (!ids.empty()) recalculateBuffDebuffBonuses();
    return ids;
}

std::vector<std::string> UnitOnBoard::cleanseDebuffs(BuffDebuffCategory category) {
    auto ids = removeDispellable(debuffs, category);
    if (!ids.empty()) recalculateBuffDebuffBonuses();
    return ids;
}

// Rebuilds the whole layer from the two lists instead of adjusting it, so it has to run after any
// change to an instance or its stacks. Clearing first keeps the earlier sums from being counted
// twice.
void UnitOnBoard::recalculateBuffDebuffBonuses() {
    resetLayerStats(*this, BonusLayers::buff());
    buffManifestAtkBonus.clear();
    buffManifestDefBonus.clear();
    buffGrantedAbilities.clear();
    buffRemovedAbilities.clear();
    // Every instance counts in full whatever its combat condition.
    for (const auto& b : buffs) applyBuffDebuffModifiers(b);
    // Debuffs go through the same addition as buffs: a penalty is simply a negative modifier, and
    // no sign is flipped here.
    for (const auto& d : debuffs) applyBuffDebuffModifiers(d);
}

void UnitOnBoard::applyBuffDebuffModifiers(const BuffDebuffInstance& instance) {
    // The instance's effective modifiers (each entry times the stacks), added
    // straight from its own maps: the layer is rebuilt on every aura update,
    // and copying each instance's maps first cost more than the sums.
    const std::int64_t stacks = instance.stacks;
    // A modifier of 2 per stack on an instance with 3 stacks adds 6 to the layer.
    for (const auto& [key, perStack] : instance.statModifiers)
        addLayerStat(*this, BonusLayers::buff(), key, perStack * stacks);
    for (const auto& [manifest, perStack] : instance.manifestAtkModifiers)
        buffManifestAtkBonus[manifest] += perStack * stacks;
    for (const auto& [manifest, perStack] : instance.manifestDefModifiers)
        buffManifestDefBonus[manifest] += perStack * stacks;
    // Abilities do not scale with stacks, and a name given by two instances is listed once. A name
    // in both lists counts as removed, since hasAnyAbility looks at the removed list first.
    for (const auto& a : instance.grantedAbilities) appendUnique(buffGrantedAbilities, a);
    for (const auto& a : instance.removedAbilities) appendUnique(buffRemovedAbilities, a);
}

// Leaves the buff layer as it was, still including the instances taken out, so the caller must run
// recalculateBuffDebuffBonuses once it has finished changing the lists.
UnitOnBoard::AuraInstances UnitOnBoard::takeAuraInstances() {
    auraHealPerTurn = 0;
    auraDamageReduction = 0;
    // Moves the aura-made instances out; the others keep their order.
    const auto takeFrom = [](std::vector<BuffDebuffInstance>& list) {
        std::vector<BuffDebuffInstance> taken;
        // `kept` is the place for the next instance that stays. For plain, aura, plain it ends at
        // index 2: the third element moves into slot 1 and the tail is erased.
        auto kept = list.begin();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (isAuraMade(*it)) {
                taken.push_back(std::move(*it));
            } else {
                // Until the first aura instance is found both iterators are equal, and the check
                // avoids moving an element onto itself.
                if (kept != it) *kept = std::move(*it);
                ++kept;
            }
        }
        list.erase(kept, list.end());
        return taken;
    };
    AuraInstances taken;
    taken.buffs = takeFrom(buffs);
    taken.debuffs = takeFrom(debuffs);
    return taken;
}

void UnitOnBoard::clearAuraBonuses() {
    // The returned instances are dropped here, which destroys them.
    takeAuraInstances();
    recalculateBuffDebuffBonuses();
}

// Recomputes the manifest attack sums through the instances' own getters and compares them with
// the stored layer, which applyBuffDebuffModifiers adds up by a separate route. The other parts of
// the layer are not compared.
bool UnitOnBoard::debugVerifyBuffState() const {
    ManifestMap expected;
    for (const auto& b : buffs) addEntries(expected, b.getEffectiveManifestAtkModifiers());
    for (const auto& d : debuffs) addEntries(expected, d.getEffectiveManifestAtkModifiers());
    for (const auto& [manifest, value] : buffManifestAtkBonus) {
        if (value != valueOrZero(expected, manifest)) return false;
    }
    for (const auto& [manifest, value] : expected) {
        // The first loop sees just the keys the layer holds, so a key that is expected but absent
        // from it has to be looked for here.
        if (!buffManifestAtkBonus.contains(manifest)) return false;
    }
    return true;
}

std::vector<std::string> UnitOnBoard::tickBuffsDebuffsTurn() {
    std::vector<std::string> expired;
    auto tick = [](BuffDebuffInstance& b) { return b.tickTurn(); };
    removeExpired(buffs, expired, tick);
    removeExpired(debuffs, expired, tick);
    // A tick that merely shortens durations leaves the sums alone; the layer changes when an
    // instance leaves.
    if (!expired.empty()) recalculateBuffDebuffBonuses();
    return expired;
}

std::vector<std::string> UnitOnBoard::tickBuffsDebuffsBattlePhase() {
    std::vector<std::string> expired;
    removeExpired(buffs, expired, tickBattlePhase);
    removeExpired(debuffs, expired, tickBattlePhase);
    if (!expired.empty()) recalculateBuffDebuffBonuses();
    return expired;
}

std::vector<DotDamage> UnitOnBoard::calculateDoT() const {
    std::vector<DotDamage> out;
    for (const auto& d : debuffs) {
        // Only debuffs are read, and an entry below 1 per stack is skipped. With 4 per stack and 3
        // stacks the result is 12; nothing is subtracted from the unit's hit points here.
        if (!d.dotDamage || *d.dotDamage < 1) continue;
        const std::int64_t damage = *d.dotDamage * d.stacks;
        if (damage > 0) out.push_back(DotDamage{damage, d.id, d.dotManifest});
    }
    return out;
}

}  // namespace veyra
