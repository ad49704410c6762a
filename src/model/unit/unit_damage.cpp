// Hit points and shields of a unit on the board.

#include <algorithm>

#include "base/numeric.h"
#include "model/unit/bonus_layers.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

std::int64_t UnitOnBoard::maxHp() const {
    // Level gains reach the maximum through permanentHpBonus, as the card's own hp stays
    // untouched. Without card stats the current hit points serve as the base.
    return (card->stats ? card->stats->hp : currentHp) + permanentHpBonus;
}

void UnitOnBoard::heal(std::int64_t amount) {
    // A unit at 0 hit points stays there: healing does not revive it.
    if (currentHp <= 0) return;
    currentHp = clampSafe(currentHp + amount, 0, maxHp());
}

std::int64_t UnitOnBoard::takeDamage(std::int64_t amount) {
    if (isDamageImmune()) return 0;
    // Only the base DEF counts here; no bonus layer takes part.
    const std::int64_t dealt = std::max<std::int64_t>(amount - def, 1);
    currentHp = std::max<std::int64_t>(currentHp - dealt, 0);
    // The full hit is returned even when fewer hit points were left: a deal of 7 on a unit with 3
    // leaves 0 and returns 7.
    return dealt;
}

// Skips the DEF subtraction and the minimum of 1 found in takeDamage, but damage immunity still
// stops it.
std::int64_t UnitOnBoard::applyDamage(std::int64_t amount) {
    if (isDamageImmune()) return 0;
    currentHp = std::max<std::int64_t>(currentHp - amount, 0);
    return amount;
}

std::int64_t UnitOnBoard::takeRawDamage(std::int64_t amount) { return applyDamage(amount); }

void UnitOnBoard::addShield(ShieldInstance shield) {
    // The newest shield goes to the front, so it comes first wherever the list is walked in order.
    // Its grants are added by the rebuild that follows.
    shields.insert(shields.begin(), std::move(shield));
    recalculateShieldBonuses();
}

// Sums the grants of the shields present, starting from an empty layer. Whatever adds or drops a
// shield must call this, or the grants of a lost shield would stay on the unit.
void UnitOnBoard::recalculateShieldBonuses() {
    resetLayerStats(*this, BonusLayers::shield());
    shieldManifestAtkBonus.clear();
    shieldManifestDefBonus.clear();
    shieldGrantedAbilities.clear();
    for (const auto& shield : shields) {
        for (const auto& [key, value] : shield.grantedStats) addLayerStat(*this, BonusLayers::shield(), key, value);
        addEntries(shieldManifestAtkBonus, shield.grantedManifestAtk);
        addEntries(shieldManifestDefBonus, shield.grantedManifestDef);
        for (const auto& ability : shield.grantedAbilities) appendUnique(shieldGrantedAbilities, ability);
    }
}

std::int64_t UnitOnBoard::processShieldedDamage(std::int64_t amount, std::string_view manifest) {
    const std::size_t before = shields.size();
    ShieldAbsorption result = absorbWithShields(shields, amount, manifest);
    // Absorption works on the unit's own list, and a change in its size shows that a shield is
    // gone together with its grants. The remaining damage is just returned; the caller has to
    // apply it to the hit points.
    if (shields.size() != before) recalculateShieldBonuses();
    return result.remaining;
}

ShieldAbsorption UnitOnBoard::previewShieldedDamage(std::int64_t amount, std::string_view manifest) const {
    // Works on a const unit, so the shields and their grants stay as they are.
    return previewShieldAbsorption(shields, amount, manifest);
}

std::vector<std::string> UnitOnBoard::tickShieldsBattlePhase() {
    std::vector<std::string> expired;
    for (auto& shield : shields) {
        if (shield.tickBattlePhase()) expired.push_back(shield.id);
    }
    // Erased by collected id so that tickBattlePhase, which may change the shield, runs once per
    // shield.
    std::erase_if(shields, [&](const ShieldInstance& shield) { return containsText(expired, shield.id); });
    const bool decaying = std::any_of(shields.begin(), shields.end(),
                                      [](const ShieldInstance& s) { return s.type == ShieldType::decaying; });
    // A decaying shield that is still present forces a rebuild even when nothing expired.
    if (!expired.empty() || decaying) recalculateShieldBonuses();
    return expired;
}

std::vector<Json> UnitOnBoard::getShieldBreakdown() const {
    std::vector<Json> out;
    out.reserve(shields.size());
    for (const auto& shield : shields) {
        Json entry = Json::object();
        entry["id"] = shield.id;
        entry["type"] = std::string(valueName(shield.type));
        entry["value"] = shield.currentValue;
        entry["maxValue"] = shield.maxValue;
        // A shield without a manifest filter is the universal kind, and this flag tells it apart
        // from a filtered one.
        entry["isUniversal"] = !shield.manifestFilter.has_value();
        putOptional(entry, "manifestFilter", shield.manifestFilter);
        entry["duration"] = shield.durationDisplay();
        putOptional(entry, "displayName", shield.displayName);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace veyra
