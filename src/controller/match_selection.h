#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/game_action_log.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "rules/card_play_rule.h"

namespace veyra {

class PlayerState;

// Whose vision a spectator sees.
enum class SpectatorVisionMode { showAll, player1Vision, player2Vision };

// "SpectatorVisionMode." followed by the value name.
std::string toString(SpectatorVisionMode mode);

// What the match screen has chosen but not yet acted on: the selected unit,
// hand card or tile, the move and attack modes, the viewed card, the hover,
// the open menus and the three pending targeting modes. It holds no game
// rules: every mutator only sets and clears fields and then reports the change
// once through onChanged, synchronously.
//
// The selected unit is held by its cell, and targets and tributes match by
// cell, so a unit that moved or was replaced is read as whatever stands there
// now. The match is read through `gameState`, which may answer null before the
// match exists; every query then reads as empty.
class MatchSelection {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    using GameStateAccess = std::function<GameState*()>;

    MatchSelection(GameStateAccess gameState, std::function<void()> onChanged,
                       Player humanPlayer = Player::player1);
    MatchSelection(const MatchSelection&) = delete;
    MatchSelection& operator=(const MatchSelection&) = delete;

    GameStateAccess gameState;
    std::function<void()> onChanged;
    Player humanPlayer;
    // Installed as the match's action log by the controller.
    GameActionLog actionLog;

    std::optional<Position> selectedPosition{};
    bool isEnemySelected = false;
    std::optional<std::int64_t> selectedHandIndex{};
    std::optional<Position> selectedTile{};
    bool showMoves = false;
    bool showAttacks = false;
    bool showDebugOverlay = true;
    CardPtr viewingCard{};
    std::optional<std::string> viewingCardOwner{};
    std::optional<Position> hoveredPosition{};
    std::optional<std::int64_t> hoveredCardIndex{};
    CardPtr spellTargetingCard{};
    std::vector<UnitPtr> validSpellTargets{};
    bool isSpectatorMode = false;
    SpectatorVisionMode visionMode = SpectatorVisionMode::showAll;
    std::optional<std::int64_t> selectedSocketSlot{};
    bool showingAttackTypeSelection = false;
    bool showingItemsMenu = false;
    bool showingUnitAbilitiesMenu = false;
    std::optional<std::int64_t> selectedDiscardCardIndex{};
    UnitPtr battleAbilityUnit{};
    std::vector<Position> validBattleAbilityPositions{};
    std::vector<UnitPtr> validBattleAbilityTargets{};
    bool isBattleAbilityUnitTargeting = false;
    CardPtr tributeCard{};
    std::vector<UnitPtr> validTributeTargets{};
    std::vector<UnitPtr> selectedTributes{};
    std::int64_t requiredTributeCount = 0;
    // Written directly by the controller's battle handlers.
    UnitPtr currentBattleUnit{};
    // The damage type picked in the attack-type chooser for the selected
    // unit's next attack; dropped when attack mode is toggled, the chooser
    // reopens, the selection is cleared or something else is selected.
    std::optional<std::string> selectedAttackManifest{};

    // ---- queries (never report a change) ----
    UnitPtr selectedUnit() const;
    // Stores the unit's cell (none for null) without reporting a change.
    void setSelectedUnit(const UnitPtr& unit);
    // Null when the index is unset or outside the human's hand as it is now.
    CardPtr selectedCard() const;
    CardPtr hoveredCard() const;
    PlayerState* humanPlayerState() const;
    std::vector<CardPtr> currentHand() const;
    // Outside spectator mode the human's side; in it none for showAll.
    std::optional<Player> visionPlayer() const;
    bool isValidSpellTarget(const UnitPtr& unit) const;
    bool isValidBattleAbilityPosition(const Position& cell) const;
    bool isValidBattleAbilityTarget(const UnitPtr& unit) const;
    bool isValidTributeTarget(const UnitPtr& unit) const;
    bool isTributeSelected(const UnitPtr& unit) const;
    // Whether the human can play a card of their hand, or the card in their
    // socket slot, as the match stands now: its cost, its legal targets and
    // why not. The screens show this answer and nothing of their own; without
    // a match nothing is playable.
    CardPlay handCardPlay(const CardPtr& card) const;
    CardPlay socketCardPlay(std::int64_t slot) const;

    // ---- mutators (each reports one change) ----
    void selectUnit(const UnitPtr& unit, bool isEnemy = false);
    void selectCard(std::int64_t handIndex);
    void setViewingCard(CardPtr card, std::optional<std::string> owner);
    void selectTile(const Position& cell);
    void setHoveredPosition(std::optional<Position> cell);
    void setHoveredCardIndex(std::optional<std::int64_t> handIndex);
    void toggleMoves();
    void toggleAttacks();
    void showAttackTypeSelection();
    void selectAttackType(const std::string& manifestId);
    void cancelAttackTypeSelection();
    void showItemsMenu();
    void hideItemsMenu();
    void showUnitAbilitiesMenu();
    void hideUnitAbilitiesMenu();
    void selectAbilityDiscardCard(std::int64_t handIndex);
    void startSpellTargeting(CardPtr card, std::vector<UnitPtr> targets);
    void cancelSpellTargeting();
    // A slot outside 0 to 4 reads as empty; it is never used as an index.
    void selectSocketedCardForCast(std::int64_t slotIndex);
    void startBattleAbilityTargeting(UnitPtr unit, std::vector<Position> cells);
    void startBattleAbilityUnitTargeting(UnitPtr unit, std::vector<UnitPtr> targets);
    void cancelBattleAbilityTargeting();
    void startTributeSelection(CardPtr card, std::vector<UnitPtr> tributes, std::int64_t requiredCount);
    // No change and no report when the unit is not a valid tribute target.
    void toggleTributeSelection(const UnitPtr& unit);
    void cancelTributeSelection();
    void clearSelection(bool keepViewingCard = false);
    // The hand card at `index` has left the hand: the hand indices held here
    // follow the cards. The selected card's index equal to it clears the
    // selection (through clearSelection); a hovered or chosen-discard index
    // equal to it is dropped; any of them above it moves down by one. One
    // report follows.
    void handCardRemoved(std::int64_t index);
    void enableSpectatorMode();
    void setVisionMode(SpectatorVisionMode mode);

private:
    void clearSelectedThings();
    void clearBattleAbilityStart();
    void changed() const;
};

}  // namespace veyra
