#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/match_lifetime.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "match/card_activation_manager.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "rules/card_play_rule.h"

namespace veyra {

class ChainController;
class ContinuousSocketSystem;
class GameAnimationHelper;
class HitsplatController;
class ItemSystemExecutor;
class SpellEffectExecutor;
class VfxController;

inline constexpr const char* kFailedToPlaceUnit = "Failed to place unit";
inline constexpr const char* kNoActiveActivation = "No active activation";

// True when GameState::placeUnit would accept a unit there.
bool canPlaceUnitAt(const GameState& state, const Position& position);

// Turns a request to play a card into a queued activation after its checks,
// and later resolves the current activation: re-checks it, pays for it,
// applies it by its kind and advances the queue.
class CardActivationExecutor {
public:
    // The manager must outlive the executor; the other objects are not owned
    // and may be null (their steps are then skipped).
    CardActivationExecutor(std::shared_ptr<GameState> gameState, CardActivationManager& activationManager,
                           ChainController* chainController, VfxController* vfxController,
                           GameAnimationHelper* animationHelper, SpellEffectExecutor* spellEffectExecutor,
                           ItemSystemExecutor* itemSystemExecutor, LogSink onLog, std::function<void()> onBoardChanged,
                           IdGenerator& ids = IdGenerator::global());

    // Shows the HP paid as a cast cost; may stay null.
    HitsplatController* hitsplatController = nullptr;
    // The match's token: detached work (spell effects, summon pictures) ends with it.
    LifetimeToken lifetime;
    // A summon onto a chosen square does what a placement after the cast
    // does: the card's passives, the castle's bonus HP and the socket
    // modifiers. Either may stay empty (that step is then skipped).
    std::function<void(UnitOnBoard&, const Position&)> applySummonBonusHp;
    ContinuousSocketSystem* continuousSocketSystem = nullptr;

    // Absent when the play was queued, else the reason it was refused.
    std::optional<std::string> startActivation(const CardPtr& card, bool fromSocket = false,
                                               std::optional<Position> targetPosition = std::nullopt,
                                               UnitPtr targetUnit = nullptr,
                                               std::optional<std::vector<UnitPtr>> tributeUnits = std::nullopt);
    std::optional<std::string> validateUnitPosition(const Position& position) const;
    std::optional<std::string> validateCastCost(const CardModel& card, Player player) const;
    std::optional<std::string> validateSpellTargets(const CardModel& card) const;
    std::vector<UnitPtr> getValidTributeTargets(const CardModel& card, Player player) const;

    // Absent when the play was applied (an item that fizzled included), else
    // the reason; the queue advances whenever there was a play.
    std::optional<std::string> resolve();

private:
    // The lines that report the extra cast costs, appended after the play's
    // main message.
    using CostLines = std::vector<std::string>;

    std::optional<std::string> recheck(const CardActivation& activation) const;
    std::int64_t flowNeeded(const CardActivation& activation) const;
    CostLines payCastCosts(const CardActivation& activation);
    void takeFromHand(const CardActivation& activation);
    void appendLines(const CostLines& lines);

    std::optional<std::string> resolveUnitSummon(const CardActivation& activation);
    void resolveSpell(const CardActivationPtr& activation);
    void resolveTrap(const CardActivation& activation);
    void resolveItemEquip(const CardActivation& activation);
    void sacrificeTributes(const CardActivation& activation);

    PlayerState& sideOf(Player player) const { return gameState_->playerState(player); }
    void append(const std::string& text) { gameState_->gameLog.push_back(text); }
    void log(const std::string& text) const {
        if (onLog_) onLog_(text);
    }

    std::shared_ptr<GameState> gameState_;
    CardActivationManager& activationManager_;
    ChainController* chainController_;
    VfxController* vfxController_;
    GameAnimationHelper* animationHelper_;
    SpellEffectExecutor* spellEffectExecutor_;
    ItemSystemExecutor* itemSystemExecutor_;
    LogSink onLog_;
    std::function<void()> onBoardChanged_;
    IdGenerator& ids_;
};

}  // namespace veyra
