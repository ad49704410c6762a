/*
 * Puts each side's champion and castle on the board during set-up, either step by step for the
 * current player or in one go for the automatic side. The hand commands test the phase, then
 * subPhase, then the square, and return a refusal text before anything changes; success advances
 * subPhase, and the castle step ends by calling onSetupComplete. The automatic path skips those
 * tests, uses fixed squares and passes currentPlayer to the opponent. Both paths build their units
 * in the same private helpers, which also record them in the side's PlayerState.
 */
#include "match/setup_executor.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "model/board/board_layout.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

SetupExecutor::SetupExecutor(std::shared_ptr<GameState> state) : gameState(std::move(state)) {}

// Only the hand placement's step is rewound; units already placed and currentPlayer stay as they
// are.
void SetupExecutor::configure(Player aiPlayer, bool debug) {
    aiPlayer_ = aiPlayer;
    debugMode = debug;
    subPhase = SetupSubPhase::placeChampion;
}

Position SetupExecutor::centreExit(Player player) {
    return player == Player::player1 ? Position(12, 7) : Position(2, 7);
}

std::optional<std::string> SetupExecutor::placeChampionDuringSetup(const Position& position) {
    if (!gameState || gameState->phase != GamePhase::setup) return kNotInSetupPhase;
    if (subPhase != SetupSubPhase::placeChampion) return kAlreadyPlacedChampion;
    const Player player = gameState->currentPlayer;
    if (!gameState->isValidSetupPosition(position, player)) return kInvalidChampionPosition;
    placeChampionForPlayer(player, position);
    subPhase = SetupSubPhase::placeCastle;
    gameState->gameLog.push_back(gameState->playerState(player).name + " placed Champion at " + position.toString());
    gameState->gameLog.push_back(kNowPlaceCastle);
    return std::nullopt;
}

std::optional<std::string> SetupExecutor::placeCastleDuringSetup(const Position& position) {
    if (!gameState || gameState->phase != GamePhase::setup) return kNotInSetupPhase;
    if (subPhase != SetupSubPhase::placeCastle) return kMustPlaceChampionFirst;
    const auto valid = getValidCastlePositions();
    // Testing against the list that callers can query keeps the squares offered and the squares
    // accepted identical.
    if (std::find(valid.begin(), valid.end(), position) == valid.end()) return kInvalidCastlePosition;
    const Player player = gameState->currentPlayer;
    placeCastleForPlayer(player, position);
    // The step is already complete when the callback runs, so a castle command issued from inside
    // it is refused instead of placing a second castle.
    subPhase = SetupSubPhase::complete;
    gameState->gameLog.push_back(gameState->playerState(player).name + " placed Castle at " + position.toString());
    if (onSetupComplete) onSetupComplete();
    return std::nullopt;
}

// Goes through every check of the champion step, so it is refused outside set-up or once the
// champion step is done.
std::optional<std::string> SetupExecutor::placeKingDuringSetup() { return placeChampionDuringSetup(kKingSquare); }

std::vector<Position> SetupExecutor::getValidChampionPositions() const {
    std::vector<Position> cells;
    if (!gameState) return cells;
    const Player player = gameState->currentPlayer;
    for (std::int64_t row = 0; row < kBoardSize; ++row)
        for (std::int64_t col = 0; col < kBoardSize; ++col)
            if (gameState->isValidSetupPosition(Position(row, col), player)) cells.emplace_back(row, col);
    return cells;
}

std::vector<Position> SetupExecutor::getValidCastlePositions() const {
    auto cells = getValidChampionPositions();
    if (!gameState) return cells;
    // Erasing does nothing if the exit is already missing from the list, for instance because the
    // champion stands on it.
    std::erase(cells, centreExit(gameState->currentPlayer));
    return cells;
}

void SetupExecutor::aiAutoPlaceSetup() {
    if (!gameState) return;
    const Player ai = aiPlayer_;
    log("[SetupExecutor] aiAutoPlaceSetup called, _aiPlayer: " + toString(ai));
    // Player 1 gets rows 13 and 14, player 2 rows 1 and 0, so the castle stands directly behind
    // the champion and both keep clear of the exit at (12, 7) or (2, 7).
    const bool isPlayer1 = ai == Player::player1;
    const std::int64_t championRow = isPlayer1 ? 13 : 1;
    const std::int64_t castleRow = isPlayer1 ? 14 : 0;
    log(std::string("[SetupExecutor] isAiPlayer1: ") + boolText(isPlayer1) +
        ", championRow: " + std::to_string(championRow) + ", castleRow: " + std::to_string(castleRow));
    const std::string& name = gameState->playerState(ai).name;

    const Position championCell(championRow, 7);
    placeChampionForPlayer(ai, championCell);
    gameState->gameLog.push_back(name + " placed Champion");
    log("[SetupExecutor] AI placed Champion at " + championCell.toString() + " for " + toString(ai));

    const Position castleCell(castleRow, 7);
    placeCastleForPlayer(ai, castleCell);
    gameState->gameLog.push_back(name + " placed Castle");
    log("[SetupExecutor] AI placed Castle at " + castleCell.toString() + " for " + toString(ai));

    const Player human = opponentOf(ai);
    // The hand commands act for currentPlayer, so without this switch the human's squares would be
    // tested against the automatic side's base.
    gameState->currentPlayer = human;
    log("[SetupExecutor] Switched currentPlayer to " + toString(human) + " for human setup");
}

void SetupExecutor::placeChampionForPlayer(Player player, const Position& position) {
    PlayerState& side = gameState->playerState(player);
    // The id depends on the side alone, not on a counter, so placing a side's champion again would
    // reuse the same id.
    auto champion = std::make_shared<UnitOnBoard>(
        side.championCard, std::string(valueName(player)) + "_champion", player, position,
        UnitOptions{.category = UnitCategory::champion, .zIndex = kChampionZIndex});
    // A refused square is left alone: hand placements test it first and the
    // automatic squares are fixed.
    gameState->placeUnit(champion, position);
    side.championUnit = champion;
}

void SetupExecutor::placeCastleForPlayer(Player player, const Position& position) {
    PlayerState& side = gameState->playerState(player);
    auto castle = std::make_shared<UnitOnBoard>(
        gameState->getCastleCardForPlayer(player), std::string(valueName(player)) + "_castle", player, position,
        UnitOptions{.category = UnitCategory::building, .zIndex = kCastleZIndex});
    gameState->placeUnit(castle, position);
    side.castleUnit = castle;
}

void SetupExecutor::log(const std::string& text) const {
    if (onLog) onLog(text);
}

}  // namespace veyra
