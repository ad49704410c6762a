/*
 * Derives the match outcome from each side's champion and castle, with isGameOver repeating
 * checkPlayerLoss's two tests without the reason text, so a new way to lose must go into both.
 */
#include "model/match/win_conditions.h"

namespace veyra {

std::optional<std::string> checkPlayerLoss(const PlayerState& player) {
    if (player.isDead()) return player.name + kChampionDefeatedSuffix;
    if (player.castleDestroyed()) return player.name + kCastleDestroyedSuffix;
    return std::nullopt;
}

GameOverResult checkGameOver(const PlayerState& p1, const PlayerState& p2) {
    auto loss1 = checkPlayerLoss(p1);
    auto loss2 = checkPlayerLoss(p2);
    if (loss1 && loss2) return GameOverResult::draw();
    if (loss1) return GameOverResult::victory(Player::player2, *loss1);
    if (loss2) return GameOverResult::victory(Player::player1, *loss2);
    return GameOverResult::notOver();
}

bool isGameOver(const PlayerState& p1, const PlayerState& p2) {
    return p1.isDead() || p2.isDead() || p1.castleDestroyed() || p2.castleDestroyed();
}

// Empty both for a draw and for a match still running; isGameOver tells the two apart.
std::optional<Player> getWinner(const PlayerState& p1, const PlayerState& p2) { return checkGameOver(p1, p2).winner; }

}  // namespace veyra
