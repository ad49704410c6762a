#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QCoroTask>

#include "async/match_lifetime.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameState;

// The entry points of a match that the AI controller plays through: the same
// ones a human's actions use, so every rule check and cost applies to it. The
// controller reaches a GameManager through one of these; tests can stand a
// scripted match in its place. Refusals are optional texts, absent on success.
class AIMatchPort {
public:
    virtual ~AIMatchPort() = default;

    // The state of the current match (a new match may bring a new one).
    virtual GameState& gameState() = 0;
    // The current match generation; it ends when the match is reset or ends.
    virtual LifetimeToken lifetimeToken() = 0;

    virtual std::vector<UnitPtr> getValidAttackTargets(const UnitPtr& unit) = 0;
    virtual QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(
        UnitPtr attacker, UnitPtr target, std::optional<std::string> manifest) = 0;
    virtual std::vector<Position> getValidMovePositions(const UnitPtr& unit) = 0;
    virtual std::optional<std::string> moveUnit(const UnitPtr& unit, const Position& to) = 0;

    // Queues a play from the hand (never from a socket); `tributes` are the
    // units given up for a card whose cost asks for some.
    virtual std::optional<std::string> startActivation(const CardPtr& card, std::optional<Position> targetPosition,
                                                       const UnitPtr& targetUnit,
                                                       const std::optional<std::vector<UnitPtr>>& tributes) = 0;
    // Waits, within `lifetime`, until the play's display is over.
    virtual QCoro::Task<> waitForDisplayComplete(LifetimeToken lifetime) = 0;
    // Resolves the play at the head of the queue. Work it starts (spell
    // effects behind a draw, pictures) runs on without the AI.
    virtual std::optional<std::string> resolveActivation() = 0;
    virtual std::vector<UnitPtr> getValidEquipTargets(const CardPtr& item) = 0;
};

}  // namespace veyra
