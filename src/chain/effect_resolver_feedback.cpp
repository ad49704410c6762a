// The resolver's calls into its feedback sinks, each skipped when the sink is
// absent, so handlers change the match the same with and without them.
#include "chain/effect_resolver.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"

namespace veyra {

// Passes visual feedback from the handlers on to three optional controllers: effects, floating
// numbers and status overlays. The methods take match objects such as units, buffs and shields and
// pick out the ids, positions and counts that the controllers expect. They only read those
// objects, so calling them does not alter the match.
void EffectResolver::playVfx(const std::string& effectId, const Position& target) {
    if (vfxController) vfxController->play(effectId, target);
}

void EffectResolver::playDamageVfx(const std::string& effectId, const Position& target,
                                   std::optional<Position> sourcePosition) {
    if (vfxController) vfxController->playDamage(effectId, target, sourcePosition);
}

// Sends the same two values as playVfx but wrapped in a request, whose other fields keep their
// defaults.
void EffectResolver::playVfxRequest(const std::string& effectId, const Position& target) {
    if (!vfxController) return;
    VfxPlayRequest request;
    request.effectId = effectId;
    request.targetPosition = target;
    vfxController->playEffect(request);
}

void EffectResolver::showRawDamage(std::int64_t amount, const UnitOnBoard& unit) {
    if (hitsplatController) hitsplatController->showRawDamage(amount, unit.position, unit.id);
}

void EffectResolver::addRawDamageHitsplat(std::int64_t amount, const UnitOnBoard& unit) {
    // The event is stamped with the current clock value. clock_ is dereferenced only when a
    // controller is present, so it must be set whenever one is.
    if (hitsplatController) hitsplatController->addHitsplat(HitsplatEvent::rawDamage(amount, unit.position, unit.id, *clock_));
}

void EffectResolver::addHealingHitsplat(std::int64_t amount, const UnitOnBoard& unit) {
    if (hitsplatController) hitsplatController->addHitsplat(HitsplatEvent::healing(amount, unit.position, unit.id, *clock_));
}

void EffectResolver::showHealing(std::int64_t amount, const UnitOnBoard& unit) {
    if (hitsplatController) hitsplatController->showHealing(amount, unit.position, unit.id);
}

void EffectResolver::showDamage(std::int64_t amount, const UnitOnBoard& unit) {
    if (hitsplatController) hitsplatController->showDamage(amount, unit.position, unit.id);
}

void EffectResolver::updateBuffOverlay(const BuffDebuffInstance& buff, const UnitOnBoard& unit) {
    if (!unitOverlayController) return;
    // Without a stack limit the current count doubles as the maximum: 2 stacks and no limit are
    // shown as 2 of 2.
    unitOverlayController->updateBuffOverlay(buff.id, valueName(buff.category), buff.maxStacks.value_or(buff.stacks),
                                             buff.stacks, unit.id);
}

void EffectResolver::updateDebuffOverlay(const BuffDebuffInstance& debuff, const UnitOnBoard& unit, bool hasDot) {
    if (!unitOverlayController) return;
    // Here the category comes before the id, the reverse of the buff call, so the arguments cannot
    // be copied from one to the other.
    unitOverlayController->updateDebuffOverlay(valueName(debuff.category), debuff.id,
                                               debuff.maxStacks.value_or(debuff.stacks), debuff.stacks, unit.id, hasDot);
}

void EffectResolver::updateShieldOverlay(const ShieldInstance& shield, const UnitOnBoard& unit) {
    // The maximum goes first and the current value after the id.
    if (unitOverlayController) unitOverlayController->updateShieldOverlay(shield.maxValue, shield.id, shield.currentValue, unit.id);
}

}  // namespace veyra
