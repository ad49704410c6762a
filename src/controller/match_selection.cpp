/*
 * Keeps what the user has chosen on the match screen and answers questions about it against the
 * match as it stands at that moment. A typical mutator first clears the choices that would
 * conflict, then sets its own fields, and calls changed() last, so the listener sees a finished
 * state. Cells and hand indexes are stored instead of units and cards, and the queries look them
 * up afresh on each call. The three targeting modes share that pattern: a start method stores the
 * candidates, the query methods test against them, and a cancel method or clearSelection empties
 * them.
 */
#include "controller/match_selection.h"

#include <algorithm>

#include "model/match/player_state.h"

namespace veyra {

namespace {

// Compares cells, not pointers, so another unit object on the same cell still counts. Null on
// either side never matches.
bool standsOnSameCell(const std::vector<MatchSelection::UnitPtr>& units, const MatchSelection::UnitPtr& unit) {
    if (!unit) return false;
    return std::any_of(units.begin(), units.end(),
                       [&](const auto& candidate) { return candidate && candidate->position == unit->position; });
}

// An index can outlive the card it named, so the range is checked on each read: in a hand of 3,
// indexes 0 to 2 give a card, while 3 or -1 gives null.
CardPtr cardAt(const PlayerState* player, std::optional<std::int64_t> index) {
    if (!player || !index || *index < 0) return nullptr;
    const auto i = static_cast<std::size_t>(*index);
    return i < player->hand.size() ? player->hand[i] : nullptr;
}

}  // namespace

std::string toString(SpectatorVisionMode mode) {
    switch (mode) {
        case SpectatorVisionMode::player1Vision:
            return "SpectatorVisionMode.player1Vision";
        case SpectatorVisionMode::player2Vision:
            return "SpectatorVisionMode.player2Vision";
        case SpectatorVisionMode::showAll:
            break;
    }
    return "SpectatorVisionMode.showAll";
}

// The parameters hide the members of the same name, so inside the parentheses each name means the
// parameter.
MatchSelection::MatchSelection(GameStateAccess gameState, std::function<void()> onChanged,
                                       Player humanPlayer)
    : gameState(std::move(gameState)), onChanged(std::move(onChanged)), humanPlayer(humanPlayer) {}

void MatchSelection::changed() const {
    // Calling an empty std::function throws, so an owner that passes no callback simply gets no
    // reports.
    if (onChanged) onChanged();
}

MatchSelection::UnitPtr MatchSelection::selectedUnit() const {
    // Two things can be absent here: the accessor itself, and the match it answers with.
    const GameState* state = gameState ? gameState() : nullptr;
    if (!selectedPosition || !state) return nullptr;
    const auto found = state->units.find(*selectedPosition);
    return found == state->units.end() ? nullptr : found->second;
}

void MatchSelection::setSelectedUnit(const UnitPtr& unit) {
    std::optional<Position> cell = unit ? std::optional<Position>(unit->position) : std::nullopt;
    // The attack type was picked for the unit on the old cell. The comparison must come before the
    // assignment below, which would make both cells equal and keep the type for a different unit.
    if (cell != selectedPosition) selectedAttackManifest.reset();
    selectedPosition = cell;
}

CardPtr MatchSelection::selectedCard() const {
    return cardAt(humanPlayerState(), selectedHandIndex);
}

CardPtr MatchSelection::hoveredCard() const {
    return cardAt(humanPlayerState(), hoveredCardIndex);
}

CardPlay MatchSelection::handCardPlay(const CardPtr& card) const {
    const GameState* state = gameState ? gameState() : nullptr;
    if (!state) return {};
    return cardPlay(*state, humanPlayer, card, CardSource::hand);
}

CardPlay MatchSelection::socketCardPlay(std::int64_t slot) const {
    const GameState* state = gameState ? gameState() : nullptr;
    if (!state) return {};
    // The qualifier is needed: inside this method the plain name finds the member itself, not the
    // free function.
    return veyra::socketCardPlay(*state, humanPlayer, slot);
}

PlayerState* MatchSelection::humanPlayerState() const {
    const GameState* state = gameState ? gameState() : nullptr;
    if (!state) return nullptr;
    const auto& player = humanPlayer == Player::player1 ? state->player1 : state->player2;
    // A borrowed pointer; the match keeps ownership, so callers must not delete it or hold it
    // beyond the player's life.
    return player.get();
}

std::vector<CardPtr> MatchSelection::currentHand() const {
    const PlayerState* player = humanPlayerState();
    // Returns a copy, so a hand taken before a play stays unchanged and can be compared with the
    // later one, as followPlayedHandCard does.
    return player ? player->hand : std::vector<CardPtr>{};
}

std::optional<Player> MatchSelection::visionPlayer() const {
    if (!isSpectatorMode) return humanPlayer;
    switch (visionMode) {
        case SpectatorVisionMode::player1Vision:
            return Player::player1;
        case SpectatorVisionMode::player2Vision:
            return Player::player2;
        case SpectatorVisionMode::showAll:
            break;
    }
    return std::nullopt;
}

bool MatchSelection::isValidSpellTarget(const UnitPtr& unit) const {
    // Compares pointers, unlike the ability and tribute checks below, which go by cell. The unit
    // passed in must be the same object that startSpellTargeting was given.
    return std::find(validSpellTargets.begin(), validSpellTargets.end(), unit) != validSpellTargets.end();
}

bool MatchSelection::isValidBattleAbilityPosition(const Position& cell) const {
    return std::find(validBattleAbilityPositions.begin(), validBattleAbilityPositions.end(), cell) !=
           validBattleAbilityPositions.end();
}

bool MatchSelection::isValidBattleAbilityTarget(const UnitPtr& unit) const {
    return standsOnSameCell(validBattleAbilityTargets, unit);
}

bool MatchSelection::isValidTributeTarget(const UnitPtr& unit) const {
    return standsOnSameCell(validTributeTargets, unit);
}

bool MatchSelection::isTributeSelected(const UnitPtr& unit) const {
    return standsOnSameCell(selectedTributes, unit);
}

// The selected unit, hand card and tile with the unit's modes; selecting
// something else drops the picked attack type too.
void MatchSelection::clearSelectedThings() {
    // Sends no report, so callers can clear and set in one step and report once. The viewed card
    // and the open menus are left alone; a caller that must drop them does so itself.
    selectedPosition.reset();
    isEnemySelected = false;
    selectedHandIndex.reset();
    selectedTile.reset();
    showMoves = false;
    showAttacks = false;
    selectedAttackManifest.reset();
}

void MatchSelection::selectUnit(const UnitPtr& unit, bool isEnemy) {
    clearSelectedThings();
    // A null unit leaves nothing selected, since the call above has already dropped the old
    // choice.
    selectedPosition = unit ? std::optional<Position>(unit->position) : std::nullopt;
    isEnemySelected = isEnemy;
    changed();
}

void MatchSelection::selectCard(std::int64_t handIndex) {
    clearSelectedThings();
    selectedHandIndex = handIndex;
    changed();
}

void MatchSelection::setViewingCard(CardPtr card, std::optional<std::string> owner) {
    // Clears the unit, hand card and tile first, so viewing a card takes the place of the earlier
    // selection. A null card ends the viewing.
    clearSelectedThings();
    viewingCard = std::move(card);
    viewingCardOwner = std::move(owner);
    changed();
}

// A tile asked for outranks a card viewed before: the detail panel shows a
// viewed card ahead of a tile, so keeping it would hide the tile asked for.
void MatchSelection::selectTile(const Position& cell) {
    clearSelectedThings();
    viewingCard = nullptr;
    viewingCardOwner.reset();
    selectedTile = cell;
    changed();
}

void MatchSelection::setHoveredPosition(std::optional<Position> cell) {
    hoveredPosition = cell;
    changed();
}

void MatchSelection::setHoveredCardIndex(std::optional<std::int64_t> handIndex) {
    hoveredCardIndex = handIndex;
    changed();
}

void MatchSelection::toggleMoves() {
    showMoves = !showMoves;
    // Moves and attacks are never shown together, so each toggle switches the other off even when
    // it turns its own mode off.
    showAttacks = false;
    changed();
}

void MatchSelection::toggleAttacks() {
    showAttacks = !showAttacks;
    showMoves = false;
    showingAttackTypeSelection = false;
    // Dropped in both directions, so attack mode entered through this toggle starts without a
    // picked type.
    selectedAttackManifest.reset();
    changed();
}

void MatchSelection::showAttackTypeSelection() {
    showingAttackTypeSelection = true;
    // Attack mode stays off while the chooser is open; selectAttackType turns it on again once a
    // type is picked. Cancelling only closes the chooser, which leaves neither mode on.
    showAttacks = false;
    showMoves = false;
    showingItemsMenu = false;
    selectedAttackManifest.reset();
    changed();
}

void MatchSelection::selectAttackType(const std::string& manifestId) {
    showAttacks = true;
    selectedAttackManifest = manifestId;
    showingAttackTypeSelection = false;
    showMoves = false;
    changed();
}

void MatchSelection::cancelAttackTypeSelection() {
    showingAttackTypeSelection = false;
    changed();
}

void MatchSelection::showItemsMenu() {
    showingItemsMenu = true;
    showMoves = false;
    showAttacks = false;
    showingAttackTypeSelection = false;
    changed();
}

void MatchSelection::hideItemsMenu() {
    showingItemsMenu = false;
    changed();
}

void MatchSelection::showUnitAbilitiesMenu() {
    showingUnitAbilitiesMenu = true;
    showMoves = false;
    showAttacks = false;
    showingAttackTypeSelection = false;
    showingItemsMenu = false;
    // Reset on opening as well as on closing, so a discard picked for one ability is not carried
    // over to the next.
    selectedDiscardCardIndex.reset();
    changed();
}

void MatchSelection::hideUnitAbilitiesMenu() {
    showingUnitAbilitiesMenu = false;
    selectedDiscardCardIndex.reset();
    changed();
}

void MatchSelection::selectAbilityDiscardCard(std::int64_t handIndex) {
    selectedDiscardCardIndex = handIndex;
    changed();
}

void MatchSelection::startSpellTargeting(CardPtr card, std::vector<UnitPtr> targets) {
    // Saved because the clearing below would drop it: with hand card 2 selected, index 2 is still
    // selected while its target is chosen. The unit, the tile and the modes do go.
    const auto handIndex = selectedHandIndex;
    clearSelectedThings();
    selectedHandIndex = handIndex;
    viewingCard = nullptr;
    viewingCardOwner.reset();
    // selectedSocketSlot is not touched here, so a slot chosen through selectSocketedCardForCast
    // stays known during targeting.
    spellTargetingCard = std::move(card);
    validSpellTargets = std::move(targets);
    changed();
}

void MatchSelection::cancelSpellTargeting() {
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    // Both sources are reset, so the cancel works alike for a card from the hand and one from a
    // socket.
    selectedHandIndex.reset();
    selectedSocketSlot.reset();
    viewingCard = nullptr;
    viewingCardOwner.reset();
    changed();
}

void MatchSelection::selectSocketedCardForCast(std::int64_t slotIndex) {
    clearSelectedThings();
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    // Stored before the range check, so the field holds the slot as it was asked for; the check
    // guards only the array access below.
    selectedSocketSlot = slotIndex;
    const PlayerState* player = humanPlayerState();
    if (player && PlayerState::isValidSlotIndex(slotIndex)) {
        const auto& socket = player->socketSlots[static_cast<std::size_t>(slotIndex)];
        if (socket && socket->card) {
            viewingCard = socket->card;
            viewingCardOwner = player->name;
        }
    }
    changed();
}

// The common first half of both battle ability starts. It sends no report because each caller
// still has fields to set.
void MatchSelection::clearBattleAbilityStart() {
    clearSelectedThings();
    showingAttackTypeSelection = false;
    showingItemsMenu = false;
    showingUnitAbilitiesMenu = false;
    viewingCard = nullptr;
    viewingCardOwner.reset();
}

void MatchSelection::startBattleAbilityTargeting(UnitPtr unit, std::vector<Position> cells) {
    clearBattleAbilityStart();
    // Each start empties the other's list, so at most one of cells and units holds candidates, and
    // isBattleAbilityUnitTargeting tells which.
    validBattleAbilityTargets.clear();
    battleAbilityUnit = std::move(unit);
    validBattleAbilityPositions = std::move(cells);
    isBattleAbilityUnitTargeting = false;
    changed();
}

void MatchSelection::startBattleAbilityUnitTargeting(UnitPtr unit, std::vector<UnitPtr> targets) {
    clearBattleAbilityStart();
    validBattleAbilityPositions.clear();
    battleAbilityUnit = std::move(unit);
    validBattleAbilityTargets = std::move(targets);
    isBattleAbilityUnitTargeting = true;
    changed();
}

void MatchSelection::cancelBattleAbilityTargeting() {
    battleAbilityUnit = nullptr;
    validBattleAbilityPositions.clear();
    validBattleAbilityTargets.clear();
    isBattleAbilityUnitTargeting = false;
    changed();
}

void MatchSelection::startTributeSelection(CardPtr card, std::vector<UnitPtr> tributes,
                                               std::int64_t requiredCount) {
    clearSelectedThings();
    showingAttackTypeSelection = false;
    showingItemsMenu = false;
    showingUnitAbilitiesMenu = false;
    // Earlier picks would otherwise count towards the new card's required number.
    selectedTributes.clear();
    tributeCard = std::move(card);
    validTributeTargets = std::move(tributes);
    requiredTributeCount = requiredCount;
    changed();
}

void MatchSelection::toggleTributeSelection(const UnitPtr& unit) {
    if (!isValidTributeTarget(unit)) return;
    if (isTributeSelected(unit)) {
        // Removal goes by cell, like the test above, so a pick is found even if the caller holds
        // another object for that cell.
        std::erase_if(selectedTributes,
                      [&](const UnitPtr& picked) { return picked && picked->position == unit->position; });
    } else if (static_cast<std::int64_t>(selectedTributes.size()) < requiredTributeCount) {
        selectedTributes.push_back(unit);
    }
    changed();
}

void MatchSelection::cancelTributeSelection() {
    tributeCard = nullptr;
    validTributeTargets.clear();
    selectedTributes.clear();
    requiredTributeCount = 0;
    changed();
}

void MatchSelection::clearSelection(bool keepViewingCard) {
    showMoves = false;
    showAttacks = false;
    selectedAttackManifest.reset();
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    selectedSocketSlot.reset();
    showingAttackTypeSelection = false;
    showingItemsMenu = false;
    showingUnitAbilitiesMenu = false;
    selectedDiscardCardIndex.reset();
    battleAbilityUnit = nullptr;
    validBattleAbilityPositions.clear();
    validBattleAbilityTargets.clear();
    isBattleAbilityUnitTargeting = false;
    tributeCard = nullptr;
    validTributeTargets.clear();
    selectedTributes.clear();
    requiredTributeCount = 0;
    // With keepViewingCard the selected unit, hand index and tile survive along with the viewed
    // card; the modes, menus and targeting above end either way. The hover, the vision mode and
    // currentBattleUnit are never touched here.
    if (!keepViewingCard) {
        selectedPosition.reset();
        isEnemySelected = false;
        selectedHandIndex.reset();
        selectedTile.reset();
        viewingCard = nullptr;
        viewingCardOwner.reset();
    }
    changed();
}

void MatchSelection::handCardRemoved(std::int64_t index) {
    // Lowers an index above the removed card; drops one equal to it.
    const auto follow = [index](std::optional<std::int64_t>& held) {
        if (!held) return;
        if (*held == index) {
            held.reset();
        } else if (*held > index) {
            --*held;
        }
    };
    // With the card at index 2 removed, a hover on 4 becomes 3, one on 1 stays and one on 2 is
    // dropped. These two go before the early return below because clearSelection does not touch
    // the hover, which would then name the wrong card.
    follow(hoveredCardIndex);
    follow(selectedDiscardCardIndex);
    // An unset index never equals a number, so without a selected card this goes on to the plain
    // report.
    if (selectedHandIndex == index) {
        // clearSelection reports the change itself.
        clearSelection();
        return;
    }
    follow(selectedHandIndex);
    changed();
}

void MatchSelection::enableSpectatorMode() {
    isSpectatorMode = true;
    // Starts from the full view, so visionPlayer answers none until setVisionMode picks a side.
    visionMode = SpectatorVisionMode::showAll;
    changed();
}

void MatchSelection::setVisionMode(SpectatorVisionMode mode) {
    // Takes effect only in spectator mode; outside it visionPlayer answers the human's side
    // whatever is stored here.
    visionMode = mode;
    changed();
}

}  // namespace veyra
