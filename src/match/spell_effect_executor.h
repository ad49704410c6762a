#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "match/buff_debuff_effect_executor.h"
#include "match/card_activation_manager.h"
#include "match/damage_effect_executor.h"
#include "match/heal_effect_executor.h"
#include "match/shield_effect_executor.h"

namespace veyra {

class HitsplatController;
class UnitOverlayController;
class VfxController;

// Applies the "on_play" effects of a resolving spell, handing each to the
// executor for its keyword. Draws pause between cards, so the effects after a
// draw run later; a target that has left the board by then counts as absent.
class SpellEffectExecutor {
public:
    static constexpr std::chrono::milliseconds kDrawPause{200};

    // The feedback objects are not owned and may be null.
    SpellEffectExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController, LogSink onLog,
                        UnitOverlayController* unitOverlayController, VfxController* vfxController,
                        const Pacer& pacer = Pacer::global(), IdGenerator& ids = IdGenerator::global());
    SpellEffectExecutor(const SpellEffectExecutor&) = delete;
    SpellEffectExecutor& operator=(const SpellEffectExecutor&) = delete;

    // Called after a spell ended the match (the game manager tells the turn
    // manager); the phase is already gameOver then.
    std::function<void()> onGameOver;

    // Every wait takes `lifetime`; the match's reset ends the task.
    QCoro::Task<> executeSpellEffects(CardActivationPtr activation, LifetimeToken lifetime = {});

private:
    QCoro::Task<> executeDrawEffect(CardEffect effect, Player caster, LifetimeToken lifetime);
    void executeDestroyEffect(const CardEffect& effect, const UnitPtr& target);
    void log(const std::string& text) const {
        if (onLog_) onLog_(text);
    }

    std::shared_ptr<GameState> gameState_;
    HitsplatController* hitsplatController_;
    LogSink onLog_;
    UnitOverlayController* unitOverlayController_;
    VfxController* vfxController_;
    const Pacer& pacer_;
    DamageEffectExecutor damageExecutor_;
    HealEffectExecutor healExecutor_;
    BuffDebuffEffectExecutor buffDebuffExecutor_;
    ShieldEffectExecutor shieldExecutor_;
};

}  // namespace veyra
