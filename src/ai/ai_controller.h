#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoroTask>

#include "ai/ai_config.h"
#include "ai/ai_match_port.h"
#include "ai/ai_personality.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/random_source.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class AnimationQueue;
class GameManager;
class GameState;
class PlayerState;
class SocketedCard;

struct AIControllerOptions {
    // Absent: a random seed. The seed is kept so that a host can record it
    // and replay the same decisions.
    std::optional<std::uint64_t> seed{};
    // The match's pacer; every pause of the AI goes through it.
    const Pacer* pacer = &Pacer::global();
};

// Plays one side of a match: its main phase (summons, one spell, items,
// sockets and the trigger switches) and the battle step of each of its units.
// It acts only through the match's own entry points and never blocks; every
// wait takes the AI's lifetime token, which ends when the match's generation
// ends or the controller is destroyed, so a reset or a destroyed controller
// leaves nothing to resume into. Every decision that depends on chance draws
// from one seeded source in a fixed order, so the same seeds over the same
// match give the same play.
class AIController {
public:
    using MoveCallback = std::function<QCoro::Task<std::optional<std::string>>(UnitPtr, Position)>;

    // Plays through the game manager's entry points (ai_controller_factory.h).
    AIController(Player aiPlayer, AIConfig config, GameManager& gameManager, AIPersonalityPtr personality = nullptr,
                 AIControllerOptions options = {});
    // Plays through any match's entry points; tests use scripted ones.
    AIController(Player aiPlayer, AIConfig config, std::unique_ptr<AIMatchPort> match,
                 AIPersonalityPtr personality = nullptr, AIControllerOptions options = {});
    ~AIController();
    AIController(const AIController&) = delete;
    AIController& operator=(const AIController&) = delete;

    Player aiPlayer() const { return aiPlayer_; }
    const AIConfig& config() const { return config_; }
    const AIPersonalityPtr& personality() const { return personality_; }
    // A personality replaces the config with its own; null keeps the config.
    void setPersonality(AIPersonalityPtr personality);
    std::uint64_t seed() const { return random_.seed(); }
    bool isProcessing() const { return isProcessing_; }
    std::int64_t unitsSummonedThisTurn() const { return unitsSummonedThisTurn_; }

    // Empty: moves go straight through the match.
    void setMoveUnitAnimated(MoveCallback callback) { moveUnitAnimated_ = std::move(callback); }
    // Not owned; null: no animation wait after moves and attacks.
    void setAnimationQueue(AnimationQueue* queue) { animationQueue_ = queue; }

    // One main phase of the AI's side. Errors are logged inside; only a reset
    // of the match (GameReset) leaves it.
    QCoro::Task<> processTurn();
    // The battle step of one of the AI's units.
    QCoro::Task<> processBattleUnit(UnitPtr unit);

    // ---- judgements, for the sub-phases and for tests ----
    bool spellNeedsTarget(const CardModel& card) const;
    UnitPtr selectSpellTarget(const CardModel& card) const;
    UnitPtr chooseSpellDamageTarget(const std::vector<UnitPtr>& candidates) const;
    UnitPtr selectItemTarget(const CardModel& item, const std::vector<UnitPtr>& targets) const;
    double evaluateSocketCardValue(const CardModel& card) const;
    std::optional<std::string> getCardTriggerCondition(const CardModel& card) const;
    double evaluateTriggerRelevance(std::string_view condition) const;
    bool shouldEnableTrigger(const SocketedCard& socket, std::string_view condition) const;

private:
    // The personality the rules read: the set one, else the built-in one.
    const AIPersonality& activePersonality() const;
    GameState& state() const;
    // The spell in hand that destroys an enemy leader in sight, which the
    // summons, items and sockets leave in hand with its Flow (basic mode
    // only; null for none).
    CardPtr leaderSpellToKeep() const;
    // The AI's token for a new coroutine; follows the match's generation.
    LifetimeToken startToken();
    void watchMatch();
    void onMatchEnded();

    QCoro::Task<> delay(std::int64_t ms, LifetimeToken lifetime);
    QCoro::Task<> processMainPhaseActions(LifetimeToken lifetime);
    QCoro::Task<> trySummonUnits(PlayerState& player, LifetimeToken lifetime);
    QCoro::Task<> tryCastSpells(PlayerState& player, LifetimeToken lifetime);
    QCoro::Task<> tryPlayItems(PlayerState& player, LifetimeToken lifetime);
    QCoro::Task<> trySocketCards(PlayerState& player, LifetimeToken lifetime);
    void manageSocketTriggers(PlayerState& player);
    // Shows the play, waits for its display and resolves it; the refusal
    // lines are those of the sub-phase.
    QCoro::Task<bool> activate(CardPtr card, std::optional<Position> targetPosition, UnitPtr targetUnit,
                               std::string startedLine, LifetimeToken lifetime,
                               std::optional<std::vector<UnitPtr>> tributes = std::nullopt);
    void recordSocket(const CardPtr& card);

    QCoro::Task<std::optional<std::string>> move(UnitPtr unit, Position to, LifetimeToken lifetime);
    QCoro::Task<> waitForAnimations(LifetimeToken lifetime);
    // Attacks the chosen target; true when the step is over (the attack
    // happened). `suffix` follows the target's name in the line.
    QCoro::Task<bool> attack(UnitPtr unit, UnitPtr target, std::optional<std::string> manifest,
                             std::string suffix, LifetimeToken lifetime);
    // A planned strike: walks to `cell` when the unit stands elsewhere, then
    // strikes `target` if the walk went and the target still stands.
    enum class PlannedStrike { notStruck, struck, matchOver };
    QCoro::Task<PlannedStrike> strikeFrom(UnitPtr unit, Position cell, UnitPtr target, LifetimeToken lifetime);
    // Logs how a planned strike ended the unit's turn (it struck, or the
    // match is over); false when the unit only moved and its turn goes on.
    static bool turnEndedBy(PlannedStrike outcome, const std::string& name);
    // The champion, with a piece in reach it does not fell, steps out of a
    // cell where its known enemies can bring down its HP next turn to the
    // move scorer's best cell, when that cell is out of their reach.
    QCoro::Task<> stepOutOfAFatalReach(UnitPtr unit, LifetimeToken lifetime);
    // The champion strikes the enemy champion whose next blow takes the
    // castle, from a cell where the exchange leaves it standing.
    QCoro::Task<PlannedStrike> strikeTheCastlesRaider(UnitPtr unit, LifetimeToken lifetime);
    // The cells a unit may strike from this turn: its own and, if it may
    // still move, those it can walk to.
    std::vector<Position> strikeCells(const UnitPtr& unit);

    Player aiPlayer_;
    std::unique_ptr<AIMatchPort> gameManager_;
    RandomSource random_;
    AIConfig config_;
    AIPersonalityPtr personality_;
    bool isProcessing_ = false;
    std::int64_t unitsSummonedThisTurn_ = 0;
    MoveCallback moveUnitAnimated_;
    AnimationQueue* animationQueue_ = nullptr;

    const Pacer* pacer_;
    LifetimeToken matchToken_;
    std::uint64_t matchSubscription_ = 0;
    MatchLifetime lifetime_;
};

}  // namespace veyra
