#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/id_generator.h"
#include "base/log_sink.h"
#include "model/card/card_effect.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/buff_debuff.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class UnitOverlayController;
class VfxController;

// The spell effect "apply_shield": reads the shield from the effect, puts it
// on the target and shows it (overlay, visual effect, game message).
class ShieldEffectExecutor {
public:
    static constexpr const char* kTag = "ShieldEffect";

    // The feedback objects are not owned and may be null.
    ShieldEffectExecutor(std::shared_ptr<GameState> gameState, VfxController* vfxController,
                         UnitOverlayController* unitOverlayController, LogSink onLog,
                         IdGenerator& ids = IdGenerator::global());

    void execute(const CardEffect& effect, const UnitPtr& target, const CardModel& card);
    void applyToUnit(UnitOnBoard& unit, std::optional<std::int64_t> duration, std::vector<std::string> grantedAbilities,
                     StatModifierMap grantedManifestAtk, StatModifierMap grantedManifestDef,
                     StatModifierMap grantedStats, std::optional<std::vector<std::string>> manifestFilter,
                     std::int64_t amount, const std::string& kindName, const CardModel& card);

private:
    void log(const std::string& text) const {
        if (onLog_) onLog_(text);
    }

    std::shared_ptr<GameState> gameState_;
    VfxController* vfxController_;
    UnitOverlayController* unitOverlayController_;
    LogSink onLog_;
    IdGenerator& ids_;
};

}  // namespace veyra
