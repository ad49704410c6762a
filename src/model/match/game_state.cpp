/*
 * Holds the state of a match and the basic actions on it: placing, moving, attacking and removing
 * units. Units are stored by square and each also carries its own position; the two must agree, as
 * lookups go from one to the other. An action checks first and returns false with nothing changed,
 * or is carried out and returns true. Removal and death in an attack both go through takeOffBoard,
 * which renews the vision of both sides.
 */
#include "model/match/game_state.h"

#include <unordered_map>

#include <algorithm>
#include <utility>

#include "base/numeric.h"
#include "model/board/board_layout.h"
#include "model/unit/combat_system.h"
#include "model/board/movement_rules.h"
#include "model/unit/unit_on_board.h"
#include "model/match/win_conditions.h"
#include "base/text.h"

namespace veyra {

namespace {

constexpr const char* kComponent = "GameState";
constexpr const char* kFirstStrike = "first_strike";
constexpr std::int64_t kWallZIndex = 5;
constexpr std::int64_t kWallVisionRange = 1;
// Three sun cycles, then three moon cycles.
constexpr std::int64_t kCyclePeriod = 6;
constexpr std::int64_t kSunCycles = 3;


std::string listText(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + "]";
}

template <class Map>
std::string mapText(const Map& map) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        out += (first ? "" : ", ") + key + ": " + std::to_string(value);
        first = false;
    }
    return out + "}";
}

// Off the board, its own card onto the scrap pile; its items stay on it.
// What each side sees changes with it: a fallen unit's sight goes with it
// (a spell aimed at a visible enemy must not find one through a dead scout's
// eyes), and a fallen blocker opens a line.
void takeOffBoard(GameState& state, const UnitPtr& unit) {
    state.units.erase(unit->position);
    // Buildings leave no card behind, so the card createWallCard made for a wall is not scrapped.
    if (unit->category != UnitCategory::building) state.playerState(unit->owner).graveyard.push_back(unit->card);
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
}

}  // namespace

GameState::GameState(std::shared_ptr<PlayerState> player1, std::shared_ptr<PlayerState> player2)
    : player1(std::move(player1)), player2(std::move(player2)), tiles(createBoardTiles()) {
    // Gives both sides an entry in each per-side map. The parameters hide the members of the same
    // name and have been moved from by now, so this body must not read player1 or player2 by those
    // names.
    for (Player side : {Player::player1, Player::player2}) {
        visiblePositions[side];
        explored_[side];
        lastSeenTurns[side];
    }
}

std::shared_ptr<GameState> GameState::clone() const {
    std::shared_ptr<GameState> copy(new GameState(*this));
    // Without a log, placing units on the copy writes no lines, as logPlacement returns at once.
    copy->actionLog = nullptr;
    copy->log = nullptr;

    // One copy per unit object, wherever it is held.
    std::unordered_map<const UnitOnBoard*, UnitPtr> copies;
    // A unit on the board can also be a side's champion or castle. Both holders must get the same
    // copy, or damage dealt on the board would not show in the player state. The raw pointers stay
    // valid as keys because this state keeps the originals alive.
    auto copyOf = [&copies](const UnitPtr& unit) -> UnitPtr {
        if (!unit) return nullptr;
        auto [it, added] = copies.try_emplace(unit.get());
        if (added) it->second = unit->clone();
        return it->second;
    };
    for (auto it = copy->units.begin(); it != copy->units.end(); ++it) it.value() = copyOf(it->second);
    for (auto it = copy->lastKnownBuildings.begin(); it != copy->lastKnownBuildings.end(); ++it)
        it.value() = copyOf(it->second);
    for (auto it = copy->lastKnownUnitStates.begin(); it != copy->lastKnownUnitStates.end(); ++it)
        it.value() = copyOf(it->second);
    // The member-wise copy still shares the PlayerState objects; unless they are copied too, a
    // card scrapped in the clone would land in the original's graveyard. A missing side stays
    // null.
    for (auto* side : {&copy->player1, &copy->player2}) {
        if (!*side) continue;
        *side = (*side)->cloneSharingUnits();
        (*side)->championUnit = copyOf((*side)->championUnit);
        (*side)->castleUnit = copyOf((*side)->castleUnit);
    }
    return copy;
}

const Tile* GameState::getTile(const Position& position) const {
    // The board's tiles are listed row by row, so a cell's tile is found at
    // its index without hashing; the key check keeps any other table right.
    if (isOnBoard(position)) {
        // Row 1, col 0 has index kBoardSize, right after the last cell of row 0. The size test
        // below keeps nth in range for a smaller table.
        const auto at = static_cast<std::size_t>(position.row * kBoardSize + position.col);
        if (at < tiles.size()) {
            auto entry = tiles.nth(at);
            if (entry->first == position) return &entry->second;
        }
    }
    auto it = tiles.find(position);
    return it == tiles.end() ? nullptr : &it->second;
}

std::vector<GameState::UnitPtr> GameState::getPlayerUnits(Player player) const {
    // The prefix is needed, as the member of the same name hides the free function inside the
    // class.
    return veyra::getPlayerUnits(units, player);
}

PlayerState& GameState::playerState(Player player) const {
    return player == Player::player1 ? *player1 : *player2;
}

PlayerState& GameState::getCurrentPlayerState() const { return playerState(currentPlayer); }

// The unit must not already stand on another square, because its old entry is not cleared here;
// moveUnit does that.
bool GameState::placeUnit(const UnitPtr& unit, const Position& position) {
    if (!isOnBoard(position)) return false;
    const Tile* tile = getTile(position);
    if (!tile || tile->type == TileType::blocked || units.contains(position)) return false;
    unit->position = position;
    units.insert_or_assign(position, unit);
    logPlacement(*unit);
    return true;
}

void GameState::logPlacement(const UnitOnBoard& unit) const {
    if (!log) return;
    const std::string prefix = std::string("[") + kComponent + "] ";
    auto line = [&](const std::string& text) { logWithPrefix(log, prefix, text); };
    line("=== ATTACK CAPABILITY DEBUG ===");
    line("Placed unit: " + unit.card->name);
    line("  attackRange: " + std::to_string(unit.attackRange));
    line("  basicAttackManifests: " + listText(unit.basicAttackManifests));
    line(std::string("  hasManifestStats: ") + boolText(unit.hasManifestStats()));
    line("  currentManifestAtk: " + mapText(unit.manifestAtk));
    if (!unit.basicAttackManifests.empty()) {
        line("  Manifest ATK values:");
        for (const auto& type : unit.basicAttackManifests)
            line("    - " + type + ": " + std::to_string(unit.getEffectiveManifestAtk(type)));
    }
    line(std::string("  ✓ canDeclareAttacks: ") + boolText(unit.canDeclareAttacks()));
    line("=== END DEBUG ===");
}

bool GameState::standsOnBoard(const UnitPtr& unit) const {
    if (!unit) return false;
    auto it = units.find(unit->position);
    // Compared by object: a fallen unit keeps its last position, where another may stand by now,
    // and a clone's copy of the unit does not count.
    return it != units.end() && it->second == unit;
}

bool GameState::removeUnit(const UnitPtr& unit) {
    if (!standsOnBoard(unit)) return false;
    takeOffBoard(*this, unit);
    // Items cannot stay on a unit that has left the board: without this their
    // cards would be in no zone at all.
    PlayerState& owner = playerState(unit->owner);
    for (const auto& [slot, item] : unit->equippedItems)
        if (item) owner.graveyard.push_back(item->card);
    // Cleared so that an item is not both on the unit and in the graveyard.
    unit->equippedItems.clear();
    return true;
}

bool GameState::moveUnit(const UnitPtr& unit, const Position& target) {
    if (unit->hasMoved || unit->move <= 0) return false;
    const Tile* tile = getTile(target);
    if (!tile) return false;
    auto occupant = units.find(target);
    const UnitOnBoard* standing = occupant == units.end() ? nullptr : occupant->second.get();
    if (!validateMoveToTile(*tile, standing, *unit).isValid) return false;

    // The old square is cleared while the unit's position still names it; after the next line that
    // key would be lost.
    units.erase(unit->position);
    unit->position = target;
    units.insert_or_assign(target, unit);
    unit->hasMoved = true;

    StatusUpdate update = getStatusUpdateAfterMove(*unit, *tile);
    auto& statuses = unit->statuses;
    for (const auto& name : update.statusesToAdd)
        if (std::find(statuses.begin(), statuses.end(), name) == statuses.end()) statuses.push_back(name);
    // Removal runs after adding, so a name in both lists ends up gone.
    for (const auto& name : update.statusesToRemove) {
        auto it = std::find(statuses.begin(), statuses.end(), name);
        if (it != statuses.end()) statuses.erase(it);
    }
    return true;
}

bool GameState::attack(const UnitPtr& attacker, const UnitPtr& defender) {
    if (!canAttack(*attacker, *defender)) return false;
    const bool firstStrike = attacker->hasAnyAbility(kFirstStrike);

    const StrikePlan strike = planBasicStrike(*attacker, *defender);
    const std::int64_t shieldedDamage = defender->processShieldedDamage(strike.damage, strike.type);

    defender->applyDamage(shieldedDamage);

    // The counter reaches the attacker's shields only when it lands: a first
    // strike that kills leaves the attacker untouched, its shields included.
    const std::int64_t counter = calculateCounterDamage(*defender, *attacker);
    // A defender brought to 0 HP can still strike back unless the attacker has first strike, so
    // one attack can fell both. With a counter of 2 and the defender at 0, first strike skips this
    // block; otherwise the 2 go on to the attacker's shields.
    if (counter >= 1 && (!firstStrike || defender->currentHp > 0)) {
        // The counter takes the defender's first basic attack type, but only if it also has
        // per-type attack values; else it counts as physical.
        const bool typed = !defender->manifestAtk.empty() && !defender->basicAttackManifests.empty();
        const std::string counterType = typed ? defender->basicAttackManifests.front() : kPhysicalDamage;
        const std::int64_t shieldedCounter = attacker->processShieldedDamage(counter, counterType);
        if (shieldedCounter > 0) attacker->applyDamage(shieldedCounter);
    }
    attacker->hasAttacked = true;

    // The fallen keep their items: the combat step's death handling runs the
    // items' hooks before it scraps them.
    if (defender->currentHp < 1) takeOffBoard(*this, defender);
    // Tested after both blows have landed, so a mutual kill takes both units off.
    if (attacker->currentHp < 1) takeOffBoard(*this, attacker);
    return true;
}

// Turns 1-3 are sun, 4-6 moon, and 7 is sun again: (7 - 1) mod 6 = 0. The non-negative remainder
// puts turn 0 at 5, in the moon half.
bool GameState::isSunPhase() const { return nonNegativeMod(turnNumber - 1, kCyclePeriod) < kSunCycles; }

// Item bonuses are worked out for a given phase, so they go stale when turnNumber crosses into the
// other one. Units without slots or items are skipped.
void GameState::recalculateAllUnitBonuses() {
    const bool sun = isSunPhase();
    for (const auto& [position, unit] : units)
        if (unit->itemSlotCount() >= 1 && !unit->equippedItems.empty()) unit->recalculateItemBonuses(sun);
}

bool GameState::isPossessedItemEquipped(const std::string& cardId, Player player) const {
    for (const auto& unit : getPlayerUnits(player)) {
        for (const auto& item : unit->getAllEquippedItems()) {
            const auto& card = item->card;
            // Matched by card id, so any copy of the card equipped on that side counts.
            if (card->id == cardId && card->itemConfig && card->itemConfig->possessed) return true;
        }
    }
    return false;
}

void GameState::placeStartingWalls() {
    // Runs on across both sides: with three walls each, the second side's ids would start at 3.
    std::int64_t n = 0;
    for (Player side : {Player::player1, Player::player2}) {
        for (const Position& position : getWallPositions(side)) {
            UnitOptions options;
            options.category = UnitCategory::building;
            options.zIndex = kWallZIndex;
            options.blocksMovement = true;
            options.blocksVision = true;
            options.visionRange = kWallVisionRange;
            std::string id = std::string(valueName(side)) + "_wall_" + std::to_string(n);
            auto wall = std::make_shared<UnitOnBoard>(createWallCard(), std::move(id), side, position, options);
            // Written straight into the map rather than through placeUnit: there is no tile check
            // and no log output, and a unit already on the square is replaced.
            units.insert_or_assign(position, std::move(wall));
            ++n;
        }
    }
}

std::shared_ptr<const CardModel> GameState::getCastleCardForPlayer(Player player) const {
    const auto& own = playerState(player).castleCard;
    return own ? own : createDefaultCastleCard(player);
}

bool GameState::isValidSetupPosition(const Position& position, Player player) const {
    return veyra::isValidSetupPosition(units, player, position, tiles);
}

bool GameState::isInStartingBase(std::int64_t row, std::int64_t col, Player player) {
    return isInDeploymentZone(Position(row, col), player);
}

// This and the two answers below are worked out from the player states at each call, so there is
// no stored result to keep in step.
bool GameState::isGameOver() const { return veyra::isGameOver(*player1, *player2); }

std::optional<Player> GameState::getWinner() const { return veyra::getWinner(*player1, *player2); }

std::optional<std::string> GameState::getGameOverReason() const { return checkGameOver(*player1, *player2).reason; }

}  // namespace veyra
