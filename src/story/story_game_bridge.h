#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ordered.h"
#include "match/game_manager.h"
#include "match/turn_manager.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_catalogue.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "story/story_bridge_actions.h"

namespace veyra {

class StoryController;

// Joins one story battle to its story controller. Match events (turn starts,
// phase changes, summons, deaths, declared attacks, spells, low HP after a
// death, low flow after a scripted flow change) reach the controller as story
// events, synchronously inside the match's own callbacks; story actions change
// the match state directly, without the game's rule checks.
//
// Lifetimes: the bridge belongs to the match generation it was made in (make
// it once the battle's match is initialised). Once that match is reset or
// destroyed every operation answers false or does nothing, without a line.
// The controller is watched: a destroyed controller counts as detached. The
// wrappers that attach installs in the match hold the bridge weakly, so they
// outlive it and then only call the handlers they replaced. Destroying the
// bridge detaches it and takes it out of the controller's game hooks. So the
// controller, the bridge and the match may be destroyed in any order.
class StoryGameBridge final : public StoryBridgeActions {
public:
    using CardLookup = std::function<CardPtr(const std::string& cardId)>;
    static constexpr const char* kTag = "StoryGameBridge";

    // An empty lookup reads cards from the process database through a card
    // loader made on first use. Either way, a card found is cached by id.
    StoryGameBridge(GameManager& gameManager, TurnManager& turnManager, CardLookup lookup = {});
    ~StoryGameBridge() override;
    StoryGameBridge(const StoryGameBridge&) = delete;
    StoryGameBridge& operator=(const StoryGameBridge&) = delete;

    // A lookup over a catalogue, so that a spawned card is the same CardPtr as
    // the match's own cards of that id.
    static CardLookup lookupIn(CardCatalogue catalogue);

    // The match's state; null once the match is gone.
    std::shared_ptr<GameState> gameState() const;

    // ---- attachment ----
    // Gives the controller this bridge as its game hooks and wraps the turn
    // manager's turn-start and phase-change slots and the chain controller's
    // four event hooks; each wrapper calls the handler it replaced first.
    // Once per bridge.
    void attach(StoryController& controller);
    // Forgets the controller; the wrappers stay and then only call the
    // handlers they replaced.
    void detach();
    // Null when detached or when the controller was destroyed.
    StoryController* storyController() const;

    // ---- match events (nothing without an attached controller) ----
    void notifyUnitSummoned(const UnitPtr& unit);
    void notifySpellCast(const CardPtr& spell, Player caster);
    void notifyAttackDeclared(const UnitPtr& attacker, const UnitPtr& defender);
    // The death, then the low-HP events of every unit still on the board.
    void notifyUnitDeath(const UnitPtr& deadUnit, const UnitPtr& killer);

    // ---- story actions ----
    bool spawnUnit(const std::string& cardId, Position position, Player player) override;
    // False, without a line, when the match state refuses the move.
    bool moveUnit(Position from, Position to) override;
    bool removeUnit(Position position) override;
    // Never removes the unit and sends no death, even at 0 HP.
    bool setUnitHp(Position position, std::int64_t hp) override;
    // "hp", "atk", "def", "speed" or "move" in any case; sums saturate.
    bool modifyUnitStat(Position position, const std::string& stat, std::int64_t amount) override;
    bool drawCard(Player player) override;
    // Whatever the hand size.
    bool addCardToHand(Player player, const std::string& cardId) override;
    bool removeCardFromHand(Player player, std::int64_t handIndex) override;
    void setFlow(Player player, std::int64_t amount) override;
    void addFlow(Player player, std::int64_t amount) override;
    // Only gameOver is told to the turn loop (notifyGameOver), so that a loop
    // waiting for the human ends; any other phase is only written.
    void forcePhase(GamePhase phase) override;
    void endTurn() override;
    void highlightTile(Position position) override;
    void highlightCard(Player player, std::int64_t handIndex) override;
    void highlightUnit(Position position) override;
    void clearHighlights() override;
    // Both end the match at once and record the forced outcome.
    void winBattle() override;
    void loseBattle() override;
    void setAiBehavior(const std::string& behavior) override;
    void playEffect(const std::string& effectType, std::optional<Position> position) override;
    void playSound(const std::string& soundId) override;
    void screenShake(double intensity) override;
    void pauseGame() override;
    void resumeGame() override;

    // ---- what the owner reads ----
    // True after winBattle, false after loseBattle, none otherwise: the story
    // screen reads it before anything else to learn the battle's result.
    std::optional<bool> forcedOutcome() const;
    // Only recorded; no view shows them.
    const OrderedSet<Position>& highlightedTiles() const;
    // player1 and player2 each with a set from the start.
    const OrderedMap<Player, OrderedSet<std::int64_t>>& highlightedCards() const;
    const OrderedSet<Position>& highlightedUnits() const;

private:
    struct Impl;
    // Shared with nobody but borrowed by the wrappers (weakly) and by every
    // call for its own duration, so a call whose events end up destroying the
    // bridge still finishes on live state.
    std::shared_ptr<Impl> impl_;
};

}  // namespace veyra
