#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/log_sink.h"
#include "base/ordered.h"
#include "model/match/ai_unit_memory.h"
#include "model/board/board_queries.h"
#include "model/board/vision_system.h"
#include "model/card/card_model.h"
#include "model/match/player_state.h"
#include "model/board/position.h"
#include "model/board/tile.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameActionLog;
class UnitOnBoard;

// The whole state of one match: both sides, whose turn it is, the phase and
// cycle, the terrain, every piece on the board, the logs, and what each side
// sees now and remembers of the enemy under the fog of war. Refused actions
// answer false or null; nothing throws for them.
class GameState {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    using PositionSet = OrderedSet<Position>;

    static constexpr const char* kVisible = "visible";
    static constexpr const char* kFogged = "fogged";
    static constexpr const char* kUnknown = "unknown";

    GameState(std::shared_ptr<PlayerState> player1, std::shared_ptr<PlayerState> player2);
    // No implicit copy: a copy would share every unit and both players with
    // the live match, so a look-ahead would change the real game.
    GameState& operator=(const GameState&) = delete;

    // An independent deep copy for look-ahead: both players, every unit and
    // every fog memory are copied, and every map points at the copies (one
    // unit is one copy wherever it is held). The copy has no action log and
    // an empty log sink: probes report nothing.
    std::shared_ptr<GameState> clone() const;

    std::shared_ptr<PlayerState> player1;
    std::shared_ptr<PlayerState> player2;
    Player currentPlayer = Player::player1;
    TileMap tiles;
    // Insertion order is behaviour: placing appends, moving re-inserts at the
    // end, removing deletes.
    UnitMap units;
    GamePhase phase = GamePhase::mulligan;
    std::int64_t turnNumber = 1;
    std::vector<std::string> gameLog;
    // Attached by the match controller; not owned and never called here.
    GameActionLog* actionLog = nullptr;
    // The match's diagnostic lines ("[GameState] ..."); empty: nothing is built.
    LogSink log;
    OrderedMap<Player, PositionSet> visiblePositions;
    // The piece itself, as last recorded under its cell.
    OrderedMap<Position, UnitPtr> lastKnownBuildings;
    // Fog copies by unit id.
    OrderedMap<std::string, UnitPtr> lastKnownUnitStates;
    OrderedMap<Player, OrderedMap<std::string, std::int64_t>> lastSeenTurns;
    OrderedMap<std::string, Position> lastKnownPositions;

    // Board and pieces.
    const Tile* getTile(const Position& position) const;
    std::vector<UnitPtr> getPlayerUnits(Player player) const;
    PlayerState& getCurrentPlayerState() const;
    PlayerState& playerState(Player player) const;
    bool placeUnit(const UnitPtr& unit, const Position& position);
    // Non-buildings leave their card on their owner's scrap pile; equipped
    // items go to that pile too (no item hooks run). Acts only when the unit's
    // cell holds that very unit, so a unit already gone is not scrapped twice;
    // answers whether it removed it.
    bool removeUnit(const UnitPtr& unit);
    // The unit stands on its own cell.
    bool standsOnBoard(const UnitPtr& unit) const;
    // Applies a move without checking distance or path; does not recompute
    // vision.
    bool moveUnit(const UnitPtr& unit, const Position& target);
    // The plain, unanimated attack. A fallen piece leaves the board with its
    // items still equipped, for the caller's death handling.
    bool attack(const UnitPtr& attacker, const UnitPtr& defender);

    // Cycles 1-3 are sun, 4-6 moon, and so on (turn 0 counts as moon).
    bool isSunPhase() const;
    bool isMoonPhase() const { return !isSunPhase(); }
    void recalculateAllUnitBonuses();
    bool isPossessedItemEquipped(const std::string& cardId, Player player) const;

    // Set-up.
    void placeStartingWalls();
    std::shared_ptr<const CardModel> getCastleCardForPlayer(Player player) const;
    bool isValidSetupPosition(const Position& position, Player player) const;
    static bool isInStartingBase(std::int64_t row, std::int64_t col, Player player);

    // Vision (both sides are updated by the callers, player 1 first).
    void calculateVision(Player viewer);
    bool isVisibleTo(const Position& position, Player viewer) const;
    const PositionSet& getVisiblePositions(Player viewer) const;
    // Every cell the side has seen since the match began, in the order first
    // seen; only the vision update adds to it.
    const PositionSet& getExploredPositions(Player viewer) const;
    std::vector<UnitPtr> getVisibleEnemyUnits(Player viewer) const;
    UnitPtr getVisibleEnemyChampion(Player viewer) const;
    UnitPtr getVisibleEnemyCastle(Player viewer) const;
    std::string getUnitVisibilityState(const UnitOnBoard& unit, Player viewer) const;

    // Fog memory.
    UnitPtr getLastKnownUnitState(const std::string& unitId) const;
    bool hasLastKnownState(const std::string& unitId) const;
    UnitPtr getLastKnownEnemyChampion(Player viewer) const;
    UnitPtr getLastKnownEnemyCastle(Player viewer) const;
    UnitPtr getLastKnownBuilding(const Position& position) const;
    bool isBuildingFogged(const Position& position, Player viewer) const;
    std::optional<std::int64_t> getUnitLastSeenTurn(const std::string& unitId, Player viewer) const;
    std::optional<Position> getLastKnownPosition(const std::string& unitId) const;
    double getFoggedUnitConfidence(const std::string& unitId, Player viewer) const;
    std::vector<AIUnitMemory> getKnownEnemyUnitsForAI(Player viewer) const;

    // Game over.
    bool isGameOver() const;
    std::optional<Player> getWinner() const;
    std::optional<std::string> getGameOverReason() const;

private:
    // Member-wise (every field, so none is forgotten); only clone() uses it.
    GameState(const GameState&) = default;

    void updateLastKnownUnitState(const UnitPtr& unit, Player viewer);

    // What each fog copy was made from, by unit id: a vision update makes a
    // new copy only when the unit changed since (or its copy was replaced),
    // as most updates see the same enemies unchanged.
    struct FogSource {
        UnitOnBoard::StateRecord record;
        UnitPtr copy;
    };
    // Ordered only for its lookup with a hash worked out once; its order is
    // never read.
    OrderedMap<std::string, FogSource> fogSources_;

    // What a side's pieces saw at its last vision update and from where: the
    // same pieces at the same cells with the same ranges, over the same
    // blocking cells, see the same cells in the same order, so the walk is
    // not made again (after a move, the other side's view mostly stands).
    struct SightMemo {
        bool made = false;
        std::vector<std::pair<Position, std::int64_t>> eyes;
        BoardCells blocking{};
        PositionSet seen;
    };
    OrderedMap<Player, SightMemo> sightMemos_;
    // Both sides' pieces' own views: the blocking cells are the same for both.
    PieceViews pieceViews_;

    // What each side has explored, and the same cells of the board as flags:
    // the set is private, so nothing but the vision update adds to it and
    // nothing takes from it, and a flagged cell is surely in the set already
    // (most updates see cells seen before, each a wasted set insertion).
    struct Explored {
        PositionSet cells;
        BoardCells flags{};
    };
    OrderedMap<Player, Explored> explored_;
    UnitPtr visibleIfAlive(const UnitPtr& unit, Player viewer) const;
    UnitPtr lastKnownIfOutOfSight(const UnitPtr& unit, const UnitPtr& visible) const;
    void logPlacement(const UnitOnBoard& unit) const;
};

}  // namespace veyra
