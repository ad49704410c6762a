#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/log_sink.h"
#include "model/card/card_effect.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class HitsplatController;
class VfxController;

// Spell damage: one target, every enemy, or every visible enemy.
class DamageEffectExecutor {
public:
    // The feedback objects are not owned and may be null.
    DamageEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                         VfxController* vfxController, LogSink onLog);

    // Called after a spell's damage ended the match.
    std::function<void()> onGameOver;

    void execute(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card);

private:
    void executeSingleTargetDamage(const UnitPtr& target, std::int64_t amount, const CardModel& card);
    void executeAoeDamage(Player caster, std::int64_t amount, bool visionBased, const std::string& targetText,
                          const CardModel& card);
    void append(const std::string& text) { gameState_->gameLog.push_back(text); }
    void log(const std::string& text) const {
        if (onLog_) onLog_(text);
    }

    std::shared_ptr<GameState> gameState_;
    HitsplatController* hitsplatController_;
    VfxController* vfxController_;
    LogSink onLog_;
};

}  // namespace veyra
