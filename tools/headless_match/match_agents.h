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
    // Agents that try, as a plain player would, through the same commands:
    trivial,           // first playable card, first attack, else a step toward the enemy champion
    rushCastle,        // everything toward the enemy castle
    rushChampion,      // everything toward the enemy champion
    rushCastleHome,    // the castle rush whose own champion never acts
    rushChampionHome,  // the champion rush whose own champion never acts
};

struct SideAgent {
    AgentKind kind = AgentKind::personality;
    // For `personality`; null: the controller's fallback personality.
    AIPersonalityPtr personality{};

    // The personality id, or the agent's name ("random-mode", "skip",
    // "random-agent", "trivial", "rush-castle", ...).
    std::string name() const;
};

// The names of the agents that are not personalities, as parseAgent reads
// them, in the order the usage texts list them.
const std::vector<std::string>& agentNames();

// Reads an agent's name: one of agentNames() or an enabled personality's id.
// None for an unknown name.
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

// One side's player other than the controller's AI: its main phase, and one
// unit's action in the battle phase. `afterStep` runs after each of its
// plays.
class PlayingAgent {
public:
    virtual ~PlayingAgent() = default;
    virtual QCoro::Task<> mainPhase(std::function<void()> afterStep = {}) = 0;
    virtual QCoro::Task<> battleUnit(UnitPtr unit, std::function<void()> afterStep = {}) = 0;
};

// The agent of a kind that is neither the controller's AI nor `skip`; null
// for those.
std::unique_ptr<PlayingAgent> makePlayingAgent(AgentKind kind, GameManager& gameManager, std::uint64_t seed);

// The random legal-move agent alone, for tests that drive it on their own
// match: cards from the hand onto random legal cells or targets, then for
// each unit a random attack, move, or both, or nothing.
class RandomAgent : public PlayingAgent {
public:
    RandomAgent(GameManager& gameManager, std::uint64_t seed) : gm_(gameManager), random_(seed) {}

    QCoro::Task<> mainPhase(std::function<void()> afterStep = {}) override;
    QCoro::Task<> battleUnit(UnitPtr unit, std::function<void()> afterStep = {}) override;

private:
    std::int64_t pick(std::size_t size) { return random_.nextInt(static_cast<std::int64_t>(size)); }
    bool tryPlay(const CardPtr& card);

    GameManager& gm_;
    RandomSource random_;
};

// The benchmark's baseline: plays the first card the playability rule allows,
// on its first legal cell or target, until none is left; each unit makes its
// first legal attack, else steps toward the enemy champion and then attacks
// if it can.
class TrivialAgent : public PlayingAgent {
public:
    explicit TrivialAgent(GameManager& gameManager) : gm_(gameManager) {}

    QCoro::Task<> mainPhase(std::function<void()> afterStep = {}) override;
    QCoro::Task<> battleUnit(UnitPtr unit, std::function<void()> afterStep = {}) override;

private:
    GameManager& gm_;
};

// A crude rush at one enemy leader (the goal): plays every card it can, units
// on the summon cell nearest the goal, spells at an enemy leader where they
// may. Each unit attacks an enemy leader in reach, else steps toward the goal
// (and then strikes what it reaches), else hits the weakest enemy in reach.
// With `championHome` its own champion never acts.
class RushAgent : public PlayingAgent {
public:
    enum class Goal { castle, champion };

    RushAgent(GameManager& gameManager, Goal goal, bool championHome)
        : gm_(gameManager), goal_(goal), championHome_(championHome) {}

    QCoro::Task<> mainPhase(std::function<void()> afterStep = {}) override;
    QCoro::Task<> battleUnit(UnitPtr unit, std::function<void()> afterStep = {}) override;

private:
    // The goal of `side`: the enemy leader it runs at, or the other leader
    // once that one is gone.
    UnitPtr goalOf(Player side) const;

    GameManager& gm_;
    Goal goal_;
    bool championHome_;
};

}  // namespace veyra::headless
