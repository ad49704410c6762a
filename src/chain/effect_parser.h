#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chain/chain_system.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// Turns a card's effect entries into effects that can go on a chain, judging
// type and speed from the trigger text alone (and the card's type for speed).
// Stateless and uncached: every call parses anew and returns new objects.
class EffectParser {
public:
    EffectParser() = delete;

    // One effect per entry that is neither passive nor continuous, in card order.
    static std::vector<EffectPtr> getCardEffects(const CardPtr& card, Player owner, const UnitPtr& sourceUnit = nullptr);
    static std::vector<EffectPtr> getUnitEffects(const UnitPtr& unit);
    // The unit's effects of speed 2 or 3.
    static std::vector<EffectPtr> getFastEffects(const UnitPtr& unit);
    static EffectPtr parseCardEffect(const CardEffect& entry, Player owner, const CardPtr& card,
                                     const UnitPtr& sourceUnit = nullptr);
    // As getCardEffects, keeping only the effects whose entry, type and speed
    // `keep(entry, type, speed)` accepts; the others are never built (most
    // callers want a few triggers out of many entries).
    template <class Keep>
    static std::vector<EffectPtr> getCardEffectsWhere(const CardPtr& card, Player owner, const UnitPtr& sourceUnit,
                                                      Keep&& keep);
    template <class Keep>
    static std::vector<EffectPtr> getUnitEffectsWhere(const UnitPtr& unit, Keep&& keep) {
        if (!unit) return {};
        return getCardEffectsWhere(unit->card, unit->owner, unit, std::forward<Keep>(keep));
    }

private:
    static EffectPtr build(const CardEffect& entry, EffectType type, SpellSpeed speed, Player owner,
                           const CardPtr& card, const UnitPtr& sourceUnit);
    // The rule tables are tried in order; the first rule that holds answers.
    static EffectType parseEffectType(std::string_view trigger);
    static SpellSpeed parseSpellSpeed(std::string_view trigger, std::string_view cardType);
    // "heal_all_allies" -> "Heal All Allies".
    static std::string formatEffectName(std::string_view keyword);
};

template <class Keep>
std::vector<EffectPtr> EffectParser::getCardEffectsWhere(const CardPtr& card, Player owner, const UnitPtr& sourceUnit,
                                                         Keep&& keep) {
    std::vector<EffectPtr> effects;
    if (!card) return effects;
    for (const auto& entry : card->effects) {
        const EffectType type = parseEffectType(entry.trigger);
        if (type == EffectType::passive || type == EffectType::continuous) continue;
        const SpellSpeed speed = parseSpellSpeed(entry.trigger, card->type);
        if (keep(entry, type, speed)) effects.push_back(build(entry, type, speed, owner, card, sourceUnit));
    }
    return effects;
}

}  // namespace veyra
