#pragma once

#include <memory>
#include <string>

#include "model/card/card_effect.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class HitsplatController;
class VfxController;

// Spell healing: one target, the most hurt ally, or every ally.
class HealEffectExecutor {
public:
    // The feedback objects are not owned and may be null.
    HealEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                       VfxController* vfxController);

    void execute(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card);

private:
    void executeHealSingleTarget(const UnitPtr& target, std::int64_t amount, const CardModel& card);
    void executeHealLowestAlly(Player caster, std::int64_t amount);
    void executeHealAllAllies(Player caster, std::int64_t amount);
    void append(const std::string& text) { gameState_->gameLog.push_back(text); }

    std::shared_ptr<GameState> gameState_;
    HitsplatController* hitsplatController_;
    VfxController* vfxController_;
};

}  // namespace veyra
