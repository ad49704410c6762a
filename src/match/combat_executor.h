#pragma once

#include <QCoroTask>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "model/board/position.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class ChainController;
class GameAnimationHelper;
class HitsplatController;
class OnDeathSystem;
class OnKillSystem;
class TurnManager;
class UnitOverlayController;
class VfxController;

// Carries out one attack of the shared battle phase and settles its deaths:
// the combat formulas, the combat-time card effects, the effect chain's hooks
// and the feedback meet here in a fixed order. `attackAnimated` is the attack
// of every real match; `attack` is the plain variant without animation, chain
// responses or combat triggers.
//
// The executor keeps no state between attacks. Every attack belongs to the
// match generation current when it starts (the turn manager's token): after
// each wait it stops touching the match once that generation has ended, and
// the callbacks it hands to animations do nothing then.
class CombatExecutor {
public:
    static constexpr const char* kNotYourUnit = "Not your unit";
    static constexpr const char* kOwnUnits = "Cannot attack your own units";
    static constexpr const char* kNotBattlePhase = "Can only attack during Battle Phase";
    static constexpr const char* kNotUnitsTurn = "Not this unit's turn in battle phase";
    static constexpr const char* kCannotAttack = "Cannot attack";
    static constexpr std::chrono::milliseconds kAwardDelay{400};

    // Every reference must outlive the executor.
    CombatExecutor(std::shared_ptr<GameState> gameState, TurnManager& turnManager, ChainController& chain,
                   HitsplatController& hitsplats, VfxController& vfx, GameAnimationHelper& animations,
                   OnKillSystem& onKillSystem, OnDeathSystem& onDeathSystem, IdGenerator& ids, const Pacer& pacer);
    CombatExecutor(const CombatExecutor&) = delete;
    CombatExecutor& operator=(const CombatExecutor&) = delete;

    // ---- given by the game manager ----
    // Console lines; empty: silent.
    LogSink onLog;
    std::function<void()> checkGameOver;
    std::function<void()> recalculateAuras;
    // The item system's handling of a dying unit's equipped items.
    std::function<void(const UnitPtr&)> handleEquippedItemsOnDeath;
    // Not owned; may stay null.
    UnitOverlayController* overlayController = nullptr;

    // Absent when the attack took place (its deaths included), else the refusal.
    QCoro::Task<std::optional<std::string>> attackAnimated(UnitPtr attacker, UnitPtr defender,
                                                           std::optional<std::string> manifest = std::nullopt);
    std::optional<std::string> attack(const UnitPtr& attacker, const UnitPtr& defender);

    // Display words of a stat key ("slashAtk" -> "Slash ATK"); others unchanged.
    static std::string formatStatName(std::string_view key);

    // True when the unit's cell holds that very unit.
    bool standsOnBoard(const UnitPtr& unit) const;

private:
    std::optional<std::string> refusal(const UnitOnBoard& attacker, const UnitOnBoard& defender) const;
    // The push destination test: inside the board, a cell with a tile that
    // is not blocked and holds no unit (what GameState::placeUnit accepts).
    bool canPushTo(const Position& cell) const;
    void applyOnAttackEffects(const UnitPtr& attacker, const UnitPtr& defender);

    // ---- deaths (combat_deaths.cpp) ----
    QCoro::Task<> handleDeathsAfterCombatAnimated(UnitPtr attacker, UnitPtr defender, LifetimeToken token);
    void handleDeathsAfterCombat(const UnitPtr& attacker, const UnitPtr& defender, const LifetimeToken& token);
    QCoro::Task<> handleDeathAnimated(UnitPtr dead, UnitPtr killer, Position cell, LifetimeToken token);
    // Log entry, items, on-death effects and the chain's hook; true when the
    // unit went back to its owner's hand.
    bool beginDeath(const UnitPtr& dead, const UnitPtr& killer);
    QCoro::Task<> awardLater(UnitPtr killer, UnitPtr killed, Position cell, LifetimeToken token);
    bool processOnDeathEffects(const UnitPtr& dead, const UnitPtr& killer);
    void processOnKillEffects(const UnitPtr& killer, const UnitPtr& killed);
    void awardExpForKill(const UnitPtr& killer, const UnitPtr& killed, const Position& cell);
    void processKillStacksForUnit(const UnitPtr& killer, const Position& cell);
    // Off the board without a graveyard entry, into the owner's hand; a card
    // that an earlier removal already put on the scrap pile is taken back.
    void returnToHand(const UnitPtr& unit);
    void removeIfOnBoard(const UnitPtr& unit);
    void finishDeaths(const UnitPtr& attacker, const UnitPtr& defender);

    void addMessage(std::string text);
    void log(const std::string& text) const;

    std::shared_ptr<GameState> gameState_;
    TurnManager& turnManager_;
    ChainController& chain_;
    HitsplatController& hitsplats_;
    VfxController& vfx_;
    GameAnimationHelper& animations_;
    OnKillSystem& onKillSystem_;
    OnDeathSystem& onDeathSystem_;
    IdGenerator& ids_;
    const Pacer& pacer_;
};

}  // namespace veyra
