#pragma once

#include <memory>
#include <string>

#include "base/id_generator.h"
#include "base/json.h"
#include "base/log_sink.h"
#include "model/card/card_effect.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class UnitOverlayController;
class VfxController;

// The spell effects that work through buffs and debuffs: builds instances from
// an effect's value map and puts them on the target, removes them by
// category (cleanse, dispel), grants damage immunity, adds the shield a buff
// may carry, and pushes the unit's buffs and debuffs to its overlays.
class BuffDebuffEffectExecutor {
public:
    static constexpr const char* kTag = "BuffDebuff";

    // The feedback objects are not owned and may be null.
    BuffDebuffEffectExecutor(std::shared_ptr<GameState> gameState, VfxController* vfxController,
                             UnitOverlayController* unitOverlayController, LogSink onLog,
                             IdGenerator& ids = IdGenerator::global());

    void executeBuff(const CardEffect& effect, const UnitPtr& target, const CardModel& card);
    void executeDebuff(const CardEffect& effect, const UnitPtr& target, const CardModel& card);
    void executeCleanse(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card);
    void executeDispel(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card);
    void executeGrantImmunity(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card);

    static BuffDebuffCategory parseBuffCategory(const std::string& name);
    static BuffDebuffCategory parseDebuffCategory(const std::string& name);
    void syncBuffDebuffOverlays(const UnitOnBoard& unit);

private:
    struct RemovalSpec {
        bool cleanse;
        const char* noun;
    };
    // A buff or a debuff read from the effect's value map, put on the target.
    void applyRecord(const CardEffect& effect, const UnitPtr& target, const CardModel& card, BuffDebuffType type);
    void applyBuffShield(const Json& shieldMap, UnitOnBoard& target, const CardModel& card);
    void executeRemoval(const CardEffect& effect, Player caster, const UnitPtr& target, const CardModel& card,
                        bool cleanse);
    void play(const std::string& effectId, const Position& cell);
    void append(const std::string& text) { gameState_->gameLog.push_back(text); }
    void log(const std::string& text) const;

    std::shared_ptr<GameState> gameState_;
    VfxController* vfxController_;
    UnitOverlayController* unitOverlayController_;
    LogSink onLog_;
    IdGenerator& ids_;
};

}  // namespace veyra
