#pragma once

#include <optional>
#include <string>

#include "model/match/player_state.h"
#include "model/board/position.h"

namespace veyra {

// The outcome of a game-over check. Nothing here changes the match: callers
// set the phase and report the reason.
struct GameOverResult {
    static constexpr const char* kDrawReason = "Both players lost simultaneously!";

    bool isGameOver = false;
    std::optional<Player> winner;
    std::optional<std::string> reason;

    static GameOverResult victory(Player winner, std::string reason) { return {true, winner, std::move(reason)}; }
    static GameOverResult draw() { return {true, std::nullopt, std::string(kDrawReason)}; }
    static GameOverResult notOver() { return {}; }
};

inline constexpr const char* kChampionDefeatedSuffix = "'s Champion was defeated!";
inline constexpr const char* kCastleDestroyedSuffix = "'s Castle was destroyed!";

// Why the side has lost, or nothing: a fallen champion first, then a
// destroyed castle.
std::optional<std::string> checkPlayerLoss(const PlayerState& player);
GameOverResult checkGameOver(const PlayerState& p1, const PlayerState& p2);
bool isGameOver(const PlayerState& p1, const PlayerState& p2);
std::optional<Player> getWinner(const PlayerState& p1, const PlayerState& p2);

}  // namespace veyra
