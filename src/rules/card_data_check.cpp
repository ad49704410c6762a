/*
 * Runs each effect of a card through the data checks of the rule systems and turns the complaints
 * into text lines. Effects with the battle ability trigger go to one system, while the others are
 * tried against up to three in turn.
 */
#include "rules/card_data_check.h"

#include "rules/aura_system.h"
#include "rules/battle_ability.h"
#include "rules/battle_ability_system.h"
#include "rules/combat_trigger_system.h"
#include "rules/end_of_battle_phase_system.h"

namespace veyra {

std::vector<std::string> cardDataProblems(const CardModel& card) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < card.effects.size(); ++i) {
        const CardEffect& effect = card.effects[i];
        // The first complaint ends the search, so the systems after it are not asked.
        std::optional<std::string> problem;
        if (effect.trigger == kTriggerBattleAbility) {
            problem = BattleAbilitySystem::cardDataProblem(card);
        } else if (!(problem = CombatTriggerSystem::cardDataProblem(card, effect)) &&
                   !(problem = AuraSystem::cardDataProblem(card, effect))) {
            problem = EndOfBattlePhaseSystem::cardDataProblem(card, effect);
        }
        if (problem) {
            out.push_back("effects[" + std::to_string(i) + "] " + effect.trigger + "/" + effect.effect + ": " +
                          *problem);
        }
    }
    return out;
}

}  // namespace veyra
