#pragma once

#include <optional>
#include <string>
#include <string_view>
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

private:
    // The rule tables are tried in order; the first rule that holds answers.
    static EffectType parseEffectType(std::string_view trigger);
    static SpellSpeed parseSpellSpeed(std::string_view trigger, std::string_view cardType);
    // "heal_all_allies" -> "Heal All Allies".
    static std::string formatEffectName(std::string_view keyword);
};

}  // namespace veyra
