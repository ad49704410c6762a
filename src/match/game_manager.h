#pragma once

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "base/random_source.h"
#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "chain/response_manager.h"
#include "chain/socket_trigger_system.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/vfx_controller.h"
#include "match/battle_action_executor.h"
#include "match/card_activation_executor.h"
#include "match/card_activation_manager.h"
#include "match/combat_executor.h"
#include "match/game_start_executor.h"
#include "match/item_system_executor.h"
#include "match/setup_executor.h"
#include "match/spell_effect_executor.h"
#include "match/summon_executor.h"
#include "match/turn_manager.h"
#include "model/board/path_finder.h"
#include "model/match/game_state.h"
#include "rules/activated_ability_system.h"
#include "rules/aura_system.h"
#include "rules/battle_ability_system.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"

namespace veyra {

// The AI lives in a higher layer: the match only holds its controller.
class AIController;
class UnitOverlayController;

// Which of the AI's constant configurations the match hands to a controller.
enum class AIConfigPreset { skip, basic };

class GameManager;
// Made by the host or the AI library; the controller uses the game manager's
// pacer and ids and a seed drawn from its random source.
using AIControllerFactory =
    std::function<std::shared_ptr<AIController>(GameManager& gameManager, Player player, AIConfigPreset preset)>;

// Owns one match: creates and wires every object it needs, deals the opening
// hands, carries it from the mulligan through set-up to the first turn and
// starts the turn loop. Every game action of the screens, the match
// controller and the AI goes through it (the commands are in
// game_manager_commands.cpp).
//
// Two lifetimes: the turn manager's generation (renewed by every
// initializeGame) belongs to the loop, the executors, the AI and every
// callback into match objects; the game manager's own lifetime ends only
// with it and belongs to the effect controller and the animation helper.
class GameManager {
public:
    static constexpr const char* kNoMatch = "No match in progress";

    struct Options {
        // Absent: an unseeded source.
        std::optional<std::uint64_t> seed;
    };

    // The pacer, the id generator and the clock must outlive the game manager.
    // The clock stamps the match's effects, hitsplats, socket notifications
    // and chain entries, so a screen painting on the same clock shows them at
    // their true age.
    explicit GameManager(Options options = {}, const Pacer& pacer = Pacer::global(),
                         IdGenerator& ids = IdGenerator::global(), const Clock& clock = Clock::system());
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // ---- match start ----
    void setAIConfig() { aiConfig = AIConfigPreset::basic; }
    // Used before initializeGame; not owned, may stay null.
    void setUnitOverlayController(UnitOverlayController* controller) { unitOverlayController_ = controller; }
    void initializeGame(CardPtr player1Champion, std::vector<CardPtr> player1Deck, std::string player1Name,
                        CardPtr player2Champion, std::vector<CardPtr> player2Deck, std::string player2Name,
                        Player aiPlayer = Player::player2, bool debugMode = false, CardPtr player1Castle = nullptr,
                        CardPtr player2Castle = nullptr);
    void registerTokenCards(const std::vector<CardPtr>& cards);
    void endMulliganPhase();
    // Completes when the turn loop returns.
    QCoro::Task<> startTurnProcessing();
    void recalculateAuras();
    std::string getPlayerName(Player player) const;
    bool isInMulliganPhase() const;
    bool isInSetup() const;

    // ---- settings ----
    AIConfigPreset aiConfig = AIConfigPreset::skip;
    // Makes the debug-mode AI controller; empty: initializeGame makes none.
    AIControllerFactory aiControllerFactory;
    // Told of every draw notice of the game-start and turn-start effects.
    std::function<void(const DrawVfxInfo&, Player)> onCardDrawn;

    // ---- what a host wires (valid after initializeGame where per match) ----
    const std::shared_ptr<GameState>& gameState() const { return gameState_; }
    TurnManager& turnManager() { return turnManager_; }
    ResponseManager& responseManager() { return responseManager_; }
    CardActivationManager& activationManager() { return activationManager_; }
    ChainController& chainController() { return chainController_; }
    SocketTriggerSystem& socketTriggerSystem() { return socketTriggerSystem_; }
    ContinuousSocketSystem& continuousSocketSystem() { return continuousSocketSystem_; }
    HitsplatController& hitsplatController() { return hitsplatController_; }
    SocketNotificationController& socketNotificationController() { return socketNotificationController_; }
    VfxController& vfxController() { return vfxController_; }
    GameAnimationHelper& animationHelper() { return *animationHelper_; }
    UnitOverlayController* unitOverlayController() const { return unitOverlayController_; }
    ActivatedAbilitySystem& activatedAbilitySystem() { return activatedAbilitySystem_; }
    AuraSystem& auraSystem() { return auraSystem_; }
    SpellEffectExecutor* spellEffectExecutor() const { return spellEffectExecutor_.get(); }
    ItemSystemExecutor* itemSystemExecutor() const { return itemSystemExecutor_.get(); }
    CardActivationExecutor* cardActivationExecutor() const { return cardActivationExecutor_.get(); }
    SummonExecutor* summonExecutor() const { return summonExecutor_.get(); }
    CombatExecutor* combatExecutor() const { return combatExecutor_.get(); }
    BattleActionExecutor* battleActionExecutor() const { return battleActionExecutor_.get(); }
    SetupExecutor* setupExecutor() const { return setupExecutor_.get(); }
    GameStartExecutor* gameStartExecutor() const { return gameStartExecutor_.get(); }
    const std::shared_ptr<AIController>& aiController() const { return aiController_; }
    // The current match generation.
    LifetimeToken lifetimeToken() const { return turnManager_.lifetimeToken(); }
    const Pacer& pacer() const { return pacer_; }
    IdGenerator& ids() const { return ids_; }
    RandomSource& random() { return random_; }

    // ---- commands (game_manager_commands.cpp) ----
    QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(UnitPtr attacker, UnitPtr defender,
                                                                   std::optional<std::string> manifest = std::nullopt);
    std::optional<std::string> attackWithUnit(const UnitPtr& attacker, const UnitPtr& defender);
    std::optional<std::string> startCardActivation(const CardPtr& card, bool fromSocket = false,
                                                   std::optional<Position> targetPosition = std::nullopt,
                                                   UnitPtr targetUnit = nullptr,
                                                   std::optional<std::vector<UnitPtr>> tributeUnits = std::nullopt);
    std::optional<std::string> resolveCurrentActivation();
    std::optional<std::string> placeUnitAfterCast(const CardPtr& card, const Position& position);
    // Whether the target is shown is judged for `viewer`; none sees all.
    std::optional<CardActivationDisplayInfo> getActivationDisplayInfo(
        std::optional<Player> viewer = Player::player1) const;
    QCoro::Task<std::optional<std::string>> useBattleAbility(UnitPtr unit, CardPtr cardToDiscard,
                                                             std::optional<Position> target);
    std::vector<Position> getBattleAbilityPlacements(const UnitPtr& unit) const;
    std::vector<UnitPtr> getBattleAbilityTargets(const UnitPtr& unit) const;
    BattleAbilityCheckResult canUseBattleAbility(const UnitPtr& unit) const;
    std::optional<BattleAbility> getUnitBattleAbility(const UnitPtr& unit) const;
    QCoro::Task<> processEndOfBattlePhaseEffects();
    std::optional<std::string> equipItemToUnit(const CardPtr& card, const UnitPtr& unit);
    std::optional<std::string> unequipItemFromUnit(const UnitPtr& unit, std::int64_t slot);
    std::optional<std::string> useItemAbility(const UnitPtr& unit, std::int64_t slot);
    std::optional<std::string> placeChampionDuringSetup(const Position& position);
    std::optional<std::string> placeKingDuringSetup();
    std::optional<std::string> placeCastleDuringSetup(const Position& position);
    std::vector<Position> getValidChampionPositions() const;
    std::vector<Position> getValidCastlePositions() const;
    SetupSubPhase setupSubPhase() const;
    void skipBattleAction();
    void completeBattleAction();
    std::vector<UnitPtr> battleOrder() const { return turnManager_.battleOrder(); }
    std::int64_t currentBattleIndex() const { return turnManager_.currentBattleIndex(); }

    // Leaves reach to the caller: the animated move and the AI walk only to
    // cells getValidMovePositions gave, and a berserk charge takes a square
    // around the unit that no walk follows.
    std::optional<std::string> moveUnit(const UnitPtr& unit, const Position& target);
    // moveUnit for a caller that passes whatever cell was tapped: a cell
    // beyond the unit's walk is refused like any cell it cannot take, after
    // the refusals of turn, phase and unit.
    std::optional<std::string> moveUnitWithinReach(const UnitPtr& unit, const Position& target);
    std::vector<Position> getValidMovePositions(const UnitPtr& unit) const;
    std::vector<UnitPtr> getValidAttackTargets(const UnitPtr& unit) const;
    std::optional<PathResult> getPathTo(const UnitPtr& unit, const Position& target) const;
    std::optional<std::string> useActivatedAbility(const UnitPtr& unit, std::int64_t abilityIndex,
                                                   const CardPtr& cardToDiscard = nullptr);
    AuraHealResult processAuraHeals(Player player);
    // The rules of a player's turn start, the turn manager's turn-start hook
    // on every host: per-turn ability uses reset, the player's socket
    // start-of-turn effects, its castle's turn-start effects, the passive
    // socket modifiers re-applied and the player's aura heals, in that order.
    void processTurnStart(Player player);
    // True when it ended a waiting main phase.
    bool endTurn();
    std::optional<std::string> playCard(const CardPtr& card, const Position& position);
    // The turn manager's human commands.
    bool pass();
    std::optional<std::string> activate(const EffectPtr& effect, const UnitPtr& target);

private:
    void startGame();
    void checkGameOver();
    void clearBuffDebuffOverlays(const UnitPtr& unit);
    void buildExecutors(Player aiPlayer, bool debugMode);
    std::optional<std::string> playUnit(const CardPtr& card, const Position& position);
    void playSpell(const CardPtr& card);
    // False, with a console line, before the first initializeGame.
    bool ready(const char* command) const;
    // Why `unit` may not move now, if it may not.
    std::optional<std::string> moveRefusal(const UnitPtr& unit) const;
    bool isOnBoard(const UnitPtr& unit) const;
    static void print(const std::string& line);

    const Pacer& pacer_;
    IdGenerator& ids_;
    RandomSource random_;
    // Ends only with the game manager.
    MatchLifetime ownLifetime_;
    std::shared_ptr<GameState> gameState_;
    ResponseManager responseManager_;
    TurnManager turnManager_;
    std::shared_ptr<AIController> aiController_;
    CardActivationManager activationManager_;
    ChainController chainController_;
    SocketTriggerSystem socketTriggerSystem_;
    ContinuousSocketSystem continuousSocketSystem_;
    OnKillSystem onKillSystem_;
    OnDeathSystem onDeathSystem_;
    ActivatedAbilitySystem activatedAbilitySystem_;
    RandomSource berserkRandom_;
    RandomSource endOfBattleRandom_;
    BerserkSystem berserkSystem_;
    AuraSystem auraSystem_;
    EndOfBattlePhaseSystem endOfBattlePhaseSystem_;
    HitsplatController hitsplatController_;
    SocketNotificationController socketNotificationController_;
    VfxController vfxController_;
    std::unique_ptr<GameAnimationHelper> animationHelper_;
    UnitOverlayController* unitOverlayController_ = nullptr;
    std::unique_ptr<SpellEffectExecutor> spellEffectExecutor_;
    std::unique_ptr<ItemSystemExecutor> itemSystemExecutor_;
    std::unique_ptr<CardActivationExecutor> cardActivationExecutor_;
    std::unique_ptr<CombatExecutor> combatExecutor_;
    std::unique_ptr<SetupExecutor> setupExecutor_;
    std::unique_ptr<BattleActionExecutor> battleActionExecutor_;
    std::unique_ptr<SummonExecutor> summonExecutor_;
    std::unique_ptr<GameStartExecutor> gameStartExecutor_;
};

}  // namespace veyra
