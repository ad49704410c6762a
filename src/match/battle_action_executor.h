#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "rules/battle_ability_system.h"

namespace veyra {

class BerserkSystem;
class EndOfBattlePhaseSystem;
class GameAnimationHelper;
class HitsplatController;
class TurnManager;
class VfxController;

// The battle-phase actions besides a plain move or attack: a unit's battle
// ability, the automatic turn of a berserked unit and the effects units
// trigger when the shared battle phase ends. The rule systems decide; this
// executor checks phase and turn, calls them and turns their results into
// game-log lines, hitsplats, effects and follow-up calls. It also keeps the
// token cards that battle abilities summon.
class BattleActionExecutor {
public:
    static constexpr const char* kNotBattlePhase = "Can only use battle abilities during Battle Phase";
    static constexpr const char* kNotUnitsTurn = "Not this unit's turn in battle phase";
    static constexpr std::chrono::milliseconds kBerserkDecidePause{300};
    static constexpr std::chrono::milliseconds kBerserkMovePause{200};
    static constexpr std::chrono::milliseconds kEndOfBattlePause{300};

    using AttackCallback = std::function<QCoro::Task<std::optional<std::string>>(UnitPtr, UnitPtr)>;
    using MoveCallback = std::function<std::optional<std::string>(const UnitPtr&, const Position&)>;

    // Every reference must outlive the executor.
    BattleActionExecutor(std::shared_ptr<GameState> gameState, TurnManager& turnManager, HitsplatController& hitsplats,
                         VfxController& vfx, GameAnimationHelper& animations, BerserkSystem& berserk,
                         EndOfBattlePhaseSystem& endOfBattle, IdGenerator& ids, const Pacer& pacer);
    BattleActionExecutor(const BattleActionExecutor&) = delete;
    BattleActionExecutor& operator=(const BattleActionExecutor&) = delete;

    // ---- given by the game manager ----
    LogSink onLog;
    std::function<void()> checkGameOver;
    std::function<void()> recalculateAuras;
    AttackCallback attack;
    MoveCallback move;

    // Keeps the cards whose rarity is "token", by id (a later one replaces).
    void registerTokenCards(const std::vector<CardPtr>& cards);
    // Null when the id is not a registered token.
    CardPtr getTokenCard(const std::string& id) const;
    const OrderedMap<std::string, CardPtr>& tokenCards() const { return tokenCards_; }

    BattleAbilityCheckResult canUseBattleAbility(const UnitPtr& unit) const;
    std::vector<Position> getBattleAbilityPlacements(const UnitPtr& unit) const;
    std::vector<UnitPtr> getBattleAbilityTargets(const UnitPtr& unit) const;
    // Absent on success, else the refusal or the rule system's failure.
    QCoro::Task<std::optional<std::string>> useBattleAbility(UnitPtr unit, CardPtr cardToDiscard,
                                                             std::optional<Position> target);
    QCoro::Task<> executeBerserkAction(UnitPtr unit);
    QCoro::Task<> processEndOfBattlePhaseEffects();

    // The card's first battle-ability effect that heals a target.
    static const CardEffect* findBattleAbilityEffect(const CardModel& card);

private:
    QCoro::Task<> playHealFeedback(UnitPtr unit, std::int64_t amount, Position target, std::string targetId,
                                   LifetimeToken token);
    UnitPtr findUnit(const std::string& id) const;
    void addMessage(std::string text);
    void log(const std::string& text) const;

    std::shared_ptr<GameState> gameState_;
    TurnManager& turnManager_;
    HitsplatController& hitsplats_;
    VfxController& vfx_;
    GameAnimationHelper& animations_;
    BerserkSystem& berserk_;
    EndOfBattlePhaseSystem& endOfBattle_;
    IdGenerator& ids_;
    const Pacer& pacer_;
    OrderedMap<std::string, CardPtr> tokenCards_;
};

}  // namespace veyra
