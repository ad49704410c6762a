#pragma once

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "base/random_source.h"
#include "model/board/board_enums.h"
#include "model/unit/unit_on_board.h"

namespace veyra {
class AIPersonalityManager;
class GameManager;
class UnifiedGameController;
}  // namespace veyra

namespace veyra::headless {

// Who plays one side of a headless match.
enum class AgentKind {
    personality,  // the controller's AI with a personality
    randomMode,   // the AI controller in its random mode, without a personality
    skip,         // never acts
    randomAgent,  // plays legal moves at random through the game manager
};

struct SideAgent {
    AgentKind kind = AgentKind::personality;
    // For `personality`; null: the controller's fallback personality.
    AIPersonalityPtr personality{};

    // The personality id, or "random-mode", "skip", "random-agent".
    std::string name() const;
};

// Reads an agent's name: "skip", "random-mode", "random-agent" or an enabled
// personality's id. None for an unknown name.
std::optional<SideAgent> parseAgent(const std::string& text, const AIPersonalityManager& personalities);

// Plays the sides whose agent is not the controller's AI: installs itself in
// the turn manager's AI slots and hands the other side back to the
// controller. Every draw comes from one source seeded by the match's seed.
class AgentSeat {
public:
    AgentSeat(UnifiedGameController& controller, SideAgent player1, SideAgent player2, std::uint64_t seed);
    ~AgentSeat();
    AgentSeat(const AgentSeat&) = delete;
    AgentSeat& operator=(const AgentSeat&) = delete;

    // Called after every play of an agent (a card resolved, a move, an
    // attack): the headless match checks its invariants here.
    std::function<void()> afterStep;

private:
    struct Side;
    std::unique_ptr<Side> player1_;
    std::unique_ptr<Side> player2_;
    Side& side(Player player);
};

// The random legal-move agent alone, for tests that drive it on their own
// match: cards from the hand onto random legal cells or targets, then for
// each unit a random attack, move, or both, or nothing.
class RandomAgent {
public:
    RandomAgent(GameManager& gameManager, std::uint64_t seed) : gm_(gameManager), random_(seed) {}

    QCoro::Task<> mainPhase(std::function<void()> afterStep = {});
    QCoro::Task<> battleUnit(UnitPtr unit, std::function<void()> afterStep = {});

private:
    std::int64_t pick(std::size_t size) { return random_.nextInt(static_cast<std::int64_t>(size)); }
    bool tryPlay(const CardPtr& card);

    GameManager& gm_;
    RandomSource random_;
};

}  // namespace veyra::headless
