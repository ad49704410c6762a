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
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameManager;

// A match of two sides played by the people at one screen: no AI, no
// announcements, no selection of its own. It owns the game manager and
// offers what the standalone screen does with it, so the screen never
// reaches into the match's engine.
class StandaloneMatch {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;

    // The pacer, ids and clock must outlive the match. Absent seed: an
    // unseeded match.
    StandaloneMatch(std::optional<std::uint64_t> seed, const Pacer& pacer, IdGenerator& ids, const Clock& clock);
    // Ends the loop and every wait of the match while its manager still exists.
    ~StandaloneMatch();
    StandaloneMatch(const StandaloneMatch&) = delete;
    StandaloneMatch& operator=(const StandaloneMatch&) = delete;

    // Null until dealt.
    std::shared_ptr<GameState> gameState() const;
    LifetimeToken lifetimeToken() const;
    // The engine, for tests that look behind the screen.
    GameManager& gameManager() { return *manager_; }

    // Deals `deck` with `champion` to both sides; neither side gets an AI
    // controller, whatever the process's default would make.
    void deal(const CardPtr& champion, const std::vector<CardPtr>& deck, const std::string& player1Name,
              const std::string& player2Name);
    // From the dealt match to player 1's first turn: the mulligan ends (which
    // places player 2's pieces), then player 1's champion on its fixed square
    // and its castle on `castle`. Answers the first refusal, if any.
    std::optional<std::string> leadIn(Position castle);
    // Both sides wait for the person at the screen; `onChange` runs after
    // every phase change, turn start and battle unit's turn.
    void wireTurnLoop(std::function<void()> onChange);
    QCoro::Task<> startTurnProcessing();

    // ---- commands (a refusal is answered) ----
    // Only to a cell of validMovePositions: the screen passes any tapped cell.
    std::optional<std::string> moveUnit(const UnitPtr& unit, Position cell);
    std::optional<std::string> attackWithUnit(const UnitPtr& attacker, const UnitPtr& target);
    std::optional<std::string> playCard(const CardPtr& card, Position cell);
    // Ends the battle turn of the unit that acted.
    void completeBattleAction();
    // Ends what the loop waits for from the current player: priority or the
    // standby wait, else the main phase's turn, else the unit's battle turn.
    void endTurn();

    // ---- answers ----
    std::vector<Position> validMovePositions(const UnitPtr& unit) const;
    std::vector<UnitPtr> validAttackTargets(const UnitPtr& unit) const;

private:
    std::unique_ptr<GameManager> manager_;
};

}  // namespace veyra
