#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log_sink.h"
#include "model/card/card_effect.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class HitsplatController;
class UnitOverlayController;
class VfxController;

// Moves item cards between a side's hand, the item slots of its units and its
// scrap pile, uses the abilities of equipped items, answers which units can
// take an item, and runs the item effect hooks (equip, unequip, activate,
// destroyed, and the spirit released when a possessed item's carrier dies).
// An item card is always in exactly one of those places.
class ItemSystemExecutor {
public:
    static constexpr const char* kNotAnItem = "Card is not an item";
    static constexpr const char* kEquipOwnOnly = "Can only equip items to your own units";
    static constexpr const char* kEquipMainPhaseOnly = "Can only equip items during Main Phase";
    static constexpr const char* kItemNotInHand = "Item not in hand";
    static constexpr const char* kUnitCannotEquip = "Unit cannot equip this item";
    static constexpr const char* kNoSlot = "No available slot for this item";
    static constexpr const char* kFailedToEquip = "Failed to equip item";
    static constexpr const char* kUnequipOwnOnly = "Can only unequip from your own units";
    static constexpr const char* kUnequipMainPhaseOnly = "Can only unequip items during Main Phase";
    static constexpr const char* kNoItemInSlot = "No item in that slot";
    static constexpr const char* kFailedToUnequip = "Failed to unequip item";
    static constexpr const char* kUseOwnOnly = "Can only use items on your own units";
    static constexpr const char* kUseMainPhaseOnly = "Can only use items during Main Phase";
    static constexpr const char* kNoActivatedAbility = "Item has no activated ability";
    static constexpr const char* kNoUsesRemaining = "Item has no uses remaining";

    // The feedback objects are not owned and may be null. `checkGameOver` is
    // the match's game-over check; `clearBuffDebuffOverlays` removes a unit's
    // buff and debuff overlays.
    ItemSystemExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                       VfxController* vfxController, UnitOverlayController* unitOverlayController, LogSink onLog,
                       std::function<void()> checkGameOver,
                       std::function<void(const UnitPtr&)> clearBuffDebuffOverlays);

    std::optional<std::string> equipItemToUnit(const CardPtr& card, const UnitPtr& unit);
    std::optional<std::string> unequipItemFromUnit(const UnitPtr& unit, std::int64_t slot);
    std::optional<std::string> useItemAbility(const UnitPtr& unit, std::int64_t slot);
    std::vector<UnitPtr> getValidEquipTargets(const CardPtr& card) const;
    // Called before the dead unit leaves the board.
    void handleEquippedItemsOnDeath(const UnitPtr& unit);

    void executeItemEquipEffects(const CardModel& card, const UnitPtr& unit);
    void executeItemUnequipEffects(const CardModel& card, const UnitPtr& unit);
    void executeItemActivateEffects(const CardModel& card, const UnitPtr& unit);
    void executeItemDestroyedEffects(const CardModel& card);
    void executeItemSpiritReleasedEffects(const CardModel& card, const UnitPtr& deadUnit);
    void executeDealDamageNearby(const CardEffect& effect, const UnitPtr& deadUnit);
    void executeSpiritLightBurst(const CardEffect& effect, const UnitPtr& deadUnit);

private:
    void healEquippedUnit(const CardEffect& effect, const UnitPtr& unit);
    // Lowers HP by `amount` unless the unit is damage immune; removes it at 0.
    void spiritHit(const UnitPtr& unit, std::int64_t amount, const std::string& text);
    void play(const std::string& effectId, const Position& cell);
    void append(const std::string& text) { gameState_->gameLog.push_back(text); }
    void log(const std::string& text) const {
        if (onLog_) onLog_(text);
    }

    std::shared_ptr<GameState> gameState_;
    HitsplatController* hitsplatController_;
    VfxController* vfxController_;
    UnitOverlayController* unitOverlayController_;
    LogSink onLog_;
    std::function<void()> checkGameOver_;
    std::function<void(const UnitPtr&)> clearBuffDebuffOverlays_;
};

// The Flow an item costs to equip: its card cost plus its equip cost.
std::int64_t itemEquipCost(const CardModel& card);

}  // namespace veyra
