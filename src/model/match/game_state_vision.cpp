// GameState: the vision update, what each side sees, and its fog memory.
#include <array>
#include <cstdint>

#include "model/board/board_layout.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "model/board/vision_system.h"

namespace veyra {

namespace {

// Stands in for a side that has no entry yet. The two set getters return a reference, so their
// empty answer has to outlive the call.
const OrderedSet<Position> kNoCells;

// Confidence in a fogged unit's record by cycles since it was last seen.
double confidenceForAge(std::int64_t age) {
    // An age of zero or less counts as seen just now. The steps widen with age: 4 and 5 give 0.5,
    // 6 and 7 give 0.3, 8 to 10 give 0.2. Anything older stays at 0.1, so a sighting never fades
    // to zero.
    if (age <= 0) return 1.0;
    if (age == 1) return 0.9;
    if (age == 2) return 0.8;
    if (age == 3) return 0.7;
    if (age <= 5) return 0.5;
    if (age <= 7) return 0.3;
    if (age <= 10) return 0.2;
    return 0.1;
}

}  // namespace

std::string AIUnitMemory::toString() const {
    std::string head = "AIUnitMemory(" + unit->card->name + " @ " + position.toString();
    if (isVisible) return head + ", VISIBLE)";
    return head + ", FOGGED, " + std::to_string(static_cast<std::int64_t>(confidence * 100)) + "% conf)";
}

// Maps the blocking cells, works out or reuses what the viewer's pieces see, publishes that set,
// then records explored cells and the enemies standing in sight. The visibility queries below only
// read the published set, so it stays as it was until this runs again.
void GameState::calculateVision(Player viewer) {
    // The board does not change during one update, so each cell's blocking
    // and occupant are looked up once, from the tiles and the units, rather
    // than by a search on every line that crosses the cell.
    constexpr std::size_t kCells = static_cast<std::size_t>(kBoardSize * kBoardSize);
    const auto onBoard = [](const Position& cell) {
        return cell.row >= 0 && cell.row < kBoardSize && cell.col >= 0 && cell.col < kBoardSize;
    };
    // Numbers the cells row by row: row 2, column 3 is 2 * kBoardSize + 3. Only cells that pass
    // onBoard may be used, as another could land outside the arrays or on the wrong cell.
    const auto index = [](const Position& cell) { return static_cast<std::size_t>(cell.row * kBoardSize + cell.col); };
    BoardCells blocking;
    blocking.fill(true);  // a cell without a tile blocks
    // Tiles come before units because this assigns each cell outright; run second, it would clear
    // the blocking set by a unit on open ground.
    for (const auto& [cell, tile] : tiles)
        if (onBoard(cell)) blocking[index(cell)] = tile.type == TileType::bush;
    // Holds addresses of entries in units, null for an empty cell, so units must not change until
    // the last loop is done.
    std::array<const UnitPtr*, kCells> occupant{};
    for (const auto& [cell, unit] : units) {
        if (!onBoard(cell)) continue;
        occupant[index(cell)] = &unit;
        if (unit->blocksVision) blocking[index(cell)] = true;
    }

    const std::vector<UnitPtr> pieces = getPlayerUnits(viewer);
    SightMemo& memo = sightMemos_[viewer];
    // The sizes are compared first, which keeps memo.eyes[i] in range in the loop below. Order
    // counts too: the same pieces listed in another order cause a new walk.
    bool sameSight = memo.made && memo.eyes.size() == pieces.size() && memo.blocking == blocking;
    for (std::size_t i = 0; sameSight && i < pieces.size(); ++i)
        sameSight = memo.eyes[i].first == pieces[i]->position &&
                    memo.eyes[i].second == pieces[i]->effectiveVisionWithItems();
    if (!sameSight) {
        memo.made = true;
        memo.eyes.clear();
        for (const auto& piece : pieces) memo.eyes.emplace_back(piece->position, piece->effectiveVisionWithItems());
        memo.blocking = blocking;
        // Holds only what the pieces see, without the starting area that is added below, so the
        // memo stays right when set-up ends.
        memo.seen = calculatePlayerVision(pieces, blocking, pieceViews_);
    }

    // Published only when it differs from what stands: after a move the other
    // side mostly sees what it saw, and a copy of the set costs far more than
    // the comparison (which is of the cells in order, so it is exact whoever
    // wrote the published set).
    PositionSet& published = visiblePositions[viewer];
    if (phase == GamePhase::mulligan || phase == GamePhase::setup) {
        PositionSet visible = getSetupPhaseVisibility(viewer, &GameState::isInStartingBase);
        visible.insert(memo.seen.begin(), memo.seen.end());
        published = std::move(visible);
    } else if (published != memo.seen) {
        published = memo.seen;
    }
    const PositionSet& visible = published;

    Explored& explored = explored_[viewer];
    for (const Position& cell : visible) {
        if (!onBoard(cell)) {
            explored.cells.insert(cell);
            continue;
        }
        bool& flag = explored.flags[index(cell)];
        if (flag) continue;
        flag = true;
        explored.cells.insert(cell);
    }

    for (const Position& cell : visible) {
        // Units off the board were left out of occupant, so such cells fall back to a search in
        // units. An empty cell or the viewer's own piece leaves no memory.
        const UnitPtr* slot = nullptr;
        if (onBoard(cell)) {
            slot = occupant[index(cell)];
        } else if (auto it = units.find(cell); it != units.end()) {
            slot = &it->second;
        }
        if (!slot || (*slot)->owner == viewer) continue;
        const UnitPtr& piece = *slot;
        if (piece->category == UnitCategory::building) lastKnownBuildings.insert_or_assign(cell, piece);
        updateLastKnownUnitState(piece, viewer);
    }
}

// Makes a new copy only when needed but renews the turn and position on each call, so a unit's age
// counts from its latest sighting, not from its latest change.
void GameState::updateLastKnownUnitState(const UnitPtr& unit, Player viewer) {
    // Every table here is keyed by the id and hashes it the same way, so it is
    // hashed once (an update looks at every enemy in sight, most unchanged).
    const std::string& id = unit->id;
    const std::size_t hash = std::hash<std::string>{}(id);
    auto sourceAt = fogSources_.find(id, hash);
    if (sourceAt == fogSources_.end()) sourceAt = fogSources_.try_emplace(id).first;
    FogSource& source = sourceAt.value();
    auto kept = lastKnownUnitStates.find(id, hash);
    // The pointer test comes before unchangedSince: a copy replaced elsewhere, or a new FogSource
    // whose copy is still null, leads to a fresh copy even if the unit itself did not change.
    const bool current =
        kept != lastKnownUnitStates.end() && kept->second == source.copy && unit->unchangedSince(source.record);
    if (!current) {
        // The same copy goes into both tables, which lets the pointer test succeed next time. Copy
        // and record are taken together so that they describe the same state.
        source.copy = unit->copyForFog();
        source.record = unit->recordState();
        if (kept != lastKnownUnitStates.end())
            kept.value() = source.copy;
        else
            lastKnownUnitStates.insert_or_assign(id, source.copy);
    }
    auto& seenTurns = lastSeenTurns[viewer];
    if (auto it = seenTurns.find(id, hash); it != seenTurns.end())
        it.value() = turnNumber;
    else
        seenTurns.insert_or_assign(id, turnNumber);
    if (auto it = lastKnownPositions.find(id, hash); it != lastKnownPositions.end())
        it.value() = unit->position;
    else
        lastKnownPositions.insert_or_assign(id, unit->position);
}

bool GameState::isVisibleTo(const Position& position, Player viewer) const {
    auto it = visiblePositions.find(viewer);
    return it != visiblePositions.end() && it->second.contains(position);
}

const GameState::PositionSet& GameState::getVisiblePositions(Player viewer) const {
    auto it = visiblePositions.find(viewer);
    return it == visiblePositions.end() ? kNoCells : it->second;
}

const GameState::PositionSet& GameState::getExploredPositions(Player viewer) const {
    auto it = explored_.find(viewer);
    return it == explored_.end() ? kNoCells : it->second.cells;
}

std::vector<GameState::UnitPtr> GameState::getVisibleEnemyUnits(Player viewer) const {
    std::vector<UnitPtr> out;
    for (const auto& unit : getPlayerUnits(opponentOf(viewer)))
        if (isVisibleTo(unit->position, viewer)) out.push_back(unit);
    return out;
}

GameState::UnitPtr GameState::visibleIfAlive(const UnitPtr& unit, Player viewer) const {
    if (unit && unit->currentHp > 0 && isVisibleTo(unit->position, viewer)) return unit;
    return nullptr;
}

GameState::UnitPtr GameState::getVisibleEnemyChampion(Player viewer) const {
    return visibleIfAlive(playerState(opponentOf(viewer)).championUnit, viewer);
}

GameState::UnitPtr GameState::getVisibleEnemyCastle(Player viewer) const {
    return visibleIfAlive(playerState(opponentOf(viewer)).castleUnit, viewer);
}

// Sight is tested before memory because an enemy in view has a fog copy too. The memory is looked
// up by id alone, whichever side's update wrote it.
std::string GameState::getUnitVisibilityState(const UnitOnBoard& unit, Player viewer) const {
    if (unit.owner == viewer || isVisibleTo(unit.position, viewer)) return kVisible;
    if (hasLastKnownState(unit.id)) return kFogged;
    return kUnknown;
}

GameState::UnitPtr GameState::getLastKnownUnitState(const std::string& unitId) const {
    auto it = lastKnownUnitStates.find(unitId);
    return it == lastKnownUnitStates.end() ? nullptr : it->second;
}

bool GameState::hasLastKnownState(const std::string& unitId) const { return lastKnownUnitStates.contains(unitId); }

// The visible argument is null for a fallen unit as well as for an unseen one; either way the
// answer is the fog copy, or null if none was made.
GameState::UnitPtr GameState::lastKnownIfOutOfSight(const UnitPtr& unit, const UnitPtr& visible) const {
    if (!unit || visible) return nullptr;
    return getLastKnownUnitState(unit->id);
}

GameState::UnitPtr GameState::getLastKnownEnemyChampion(Player viewer) const {
    return lastKnownIfOutOfSight(playerState(opponentOf(viewer)).championUnit, getVisibleEnemyChampion(viewer));
}

GameState::UnitPtr GameState::getLastKnownEnemyCastle(Player viewer) const {
    return lastKnownIfOutOfSight(playerState(opponentOf(viewer)).castleUnit, getVisibleEnemyCastle(viewer));
}

GameState::UnitPtr GameState::getLastKnownBuilding(const Position& position) const {
    auto it = lastKnownBuildings.find(position);
    return it == lastKnownBuildings.end() ? nullptr : it->second;
}

bool GameState::isBuildingFogged(const Position& position, Player viewer) const {
    auto building = getLastKnownBuilding(position);
    // Both sides' updates write lastKnownBuildings, so the owner test keeps the viewer's own
    // building, recorded by the enemy, from counting as fogged.
    return building && building->owner != viewer && !isVisibleTo(position, viewer);
}

std::optional<std::int64_t> GameState::getUnitLastSeenTurn(const std::string& unitId, Player viewer) const {
    auto side = lastSeenTurns.find(viewer);
    if (side == lastSeenTurns.end()) return std::nullopt;
    auto it = side->second.find(unitId);
    if (it == side->second.end()) return std::nullopt;
    return it->second;
}

std::optional<Position> GameState::getLastKnownPosition(const std::string& unitId) const {
    auto it = lastKnownPositions.find(unitId);
    if (it == lastKnownPositions.end()) return std::nullopt;
    return it->second;
}

double GameState::getFoggedUnitConfidence(const std::string& unitId, Player viewer) const {
    auto lastSeen = getUnitLastSeenTurn(unitId, viewer);
    // No sighting gives 0.0, below the 0.1 kept for very old ones. For a unit last seen on turn 3
    // and asked about on turn 7, the age is 4 and the answer 0.5.
    if (!lastSeen) return 0.0;
    return confidenceForAge(turnNumber - *lastSeen);
}

// Units in sight come first, as the live pieces. Fogged ones follow as their copies at the
// remembered cell, so what they did out of sight does not show.
std::vector<AIUnitMemory> GameState::getKnownEnemyUnitsForAI(Player viewer) const {
    std::vector<AIUnitMemory> known;
    auto visible = getVisibleEnemyUnits(viewer);
    for (const auto& unit : visible) known.push_back({unit, true, unit->position, 1.0});

    // Walks the opponent's pieces rather than the fog tables, so a remembered unit that
    // getPlayerUnits no longer returns is left out.
    for (const auto& unit : getPlayerUnits(opponentOf(viewer))) {
        if (unit->currentHp <= 0) continue;
        bool inView = false;
        for (const auto& v : visible) inView = inView || v->id == unit->id;
        if (inView || !getUnitLastSeenTurn(unit->id, viewer)) continue;
        auto copy = getLastKnownUnitState(unit->id);
        auto lastPosition = getLastKnownPosition(unit->id);
        if (!copy || !lastPosition) continue;
        known.push_back({copy, false, *lastPosition, getFoggedUnitConfidence(unit->id, viewer)});
    }
    return known;
}

}  // namespace veyra
