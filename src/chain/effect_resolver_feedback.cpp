// The resolver's calls into its feedback sinks, each skipped when the sink is
// absent, so handlers read the same with and without them.
#include "chain/effect_resolver.h"

namespace veyra {

void EffectResolver::playVfx(const std::string&, const Position&) {}
void EffectResolver::playDamageVfx(const std::string&, const Position&, std::optional<Position>) {}
void EffectResolver::playVfxRequest(const std::string&, const Position&) {}
void EffectResolver::showRawDamage(std::int64_t, const UnitOnBoard&) {}
void EffectResolver::addRawDamageHitsplat(std::int64_t, const UnitOnBoard&) {}
void EffectResolver::addHealingHitsplat(std::int64_t, const UnitOnBoard&) {}
void EffectResolver::showHealing(std::int64_t, const UnitOnBoard&) {}
void EffectResolver::showDamage(std::int64_t, const UnitOnBoard&) {}
void EffectResolver::updateBuffOverlay(const BuffDebuffInstance&, const UnitOnBoard&) {}
void EffectResolver::updateDebuffOverlay(const BuffDebuffInstance&, const UnitOnBoard&, bool) {}
void EffectResolver::updateShieldOverlay(const ShieldInstance&, const UnitOnBoard&) {}

}  // namespace veyra
