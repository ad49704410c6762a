#include "headless_match/match_agents.h"

#include "ai/ai_controller.h"
#include "ai/ai_personality_manager.h"
#include "ai/ai_tactics.h"
#include "controller/unified_game_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/match/player_state.h"

namespace veyra::headless {

namespace {

constexpr const char* kSkip = "skip";
constexpr const char* kRandomMode = "random-mode";
constexpr const char* kRandomAgent = "random-agent";
// Most cards one random main phase plays.
constexpr int kMostPlays = 8;

void notify(const std::function<void()>& afterStep) {
    if (afterStep) afterStep();
}

QCoro::Task<> doNothing() { co_return; }

}  // namespace

std::string SideAgent::name() const {
    switch (kind) {
        case AgentKind::skip:
            return kSkip;
        case AgentKind::randomMode:
            return kRandomMode;
        case AgentKind::randomAgent:
            return kRandomAgent;
        case AgentKind::personality:
            break;
    }
    return personality ? personality->id : "fallback";
}

std::optional<SideAgent> parseAgent(const std::string& text, const AIPersonalityManager& personalities) {
    if (text == kSkip) return SideAgent{AgentKind::skip, nullptr};
    if (text == kRandomMode) return SideAgent{AgentKind::randomMode, nullptr};
    if (text == kRandomAgent) return SideAgent{AgentKind::randomAgent, nullptr};
    if (auto personality = personalities.getPersonality(text)) return SideAgent{AgentKind::personality, personality};
    return std::nullopt;
}

// ---- the random agent ----

bool RandomAgent::tryPlay(const CardPtr& card) {
    GameState& state = *gm_.gameState();
    if (card->isUnit()) {
        std::vector<Position> cells = AITactics::getValidSummonPositions(state, state.currentPlayer);
        random_.shuffle(cells);
        for (const auto& cell : cells) {
            if (!gm_.startCardActivation(card, false, cell)) return true;
        }
        return false;
    }
    if (!gm_.startCardActivation(card)) return true;
    std::vector<UnitPtr> units;
    for (const auto& [cell, unit] : state.units) units.push_back(unit);
    random_.shuffle(units);
    for (const auto& unit : units) {
        if (!gm_.startCardActivation(card, false, std::nullopt, unit)) return true;
    }
    return false;
}

QCoro::Task<> RandomAgent::mainPhase(std::function<void()> afterStep) {
    const LifetimeToken lifetime = gm_.lifetimeToken();
    for (int plays = 0; plays < kMostPlays; ++plays) {
        GameState& state = *gm_.gameState();
        if (state.isGameOver()) co_return;
        std::vector<CardPtr> hand = state.playerState(state.currentPlayer).hand;
        random_.shuffle(hand);
        bool played = false;
        for (const auto& card : hand) {
            if (!tryPlay(card)) continue;
            co_await gm_.activationManager().waitForDisplayComplete(lifetime);
            lifetime.check();
            gm_.resolveCurrentActivation();
            notify(afterStep);
            played = true;
            break;
        }
        // Stops when nothing more is playable, and now and then before.
        if (!played || random_.nextDouble() < 0.25) co_return;
    }
}

QCoro::Task<> RandomAgent::battleUnit(UnitPtr unit, std::function<void()> afterStep) {
    const LifetimeToken lifetime = gm_.lifetimeToken();
    if (!unit || unit->currentHp <= 0 || gm_.gameState()->isGameOver()) co_return;
    std::vector<UnitPtr> targets = gm_.getValidAttackTargets(unit);
    const std::vector<Position> cells = gm_.getValidMovePositions(unit);
    const double roll = random_.nextDouble();
    if (!targets.empty() && roll < 0.5) {
        co_await gm_.attackWithUnitAnimated(unit, targets[static_cast<std::size_t>(pick(targets.size()))]);
        lifetime.check();
        notify(afterStep);
        co_return;
    }
    if (cells.empty() || roll >= 0.9) co_return;  // passes
    gm_.moveUnit(unit, cells[static_cast<std::size_t>(pick(cells.size()))]);
    notify(afterStep);
    if (unit->currentHp <= 0 || gm_.gameState()->isGameOver()) co_return;
    targets = gm_.getValidAttackTargets(unit);
    if (targets.empty() || !random_.nextBool()) co_return;
    co_await gm_.attackWithUnitAnimated(unit, targets[static_cast<std::size_t>(pick(targets.size()))]);
    lifetime.check();
    notify(afterStep);
}

// ---- the seat ----

struct AgentSeat::Side {
    SideAgent agent;
    std::unique_ptr<AIController> randomMode;
    std::unique_ptr<RandomAgent> randomAgent;
};

AgentSeat::AgentSeat(UnifiedGameController& controller, SideAgent player1, SideAgent player2, std::uint64_t seed) {
    GameManager& gm = controller.gameManager();
    RandomSource seeds(seed ^ 0x5eed'a9e7'0000'0000ULL);
    const auto make = [&](Player player, SideAgent agent) {
        auto side = std::make_unique<Side>();
        side->agent = std::move(agent);
        const std::uint64_t sideSeed = seeds.nextU64();
        if (side->agent.kind == AgentKind::randomMode) {
            AIConfig config = AIConfig::basic();
            config.mode = AIMode::random;
            config.actionDelayMs = 0;
            side->randomMode = std::make_unique<AIController>(player, config, gm, nullptr,
                                                              AIControllerOptions{sideSeed, &gm.pacer()});
        } else if (side->agent.kind == AgentKind::randomAgent) {
            side->randomAgent = std::make_unique<RandomAgent>(gm, sideSeed);
        }
        return side;
    };
    player1_ = make(Player::player1, std::move(player1));
    player2_ = make(Player::player2, std::move(player2));

    TurnManager& turns = gm.turnManager();
    auto controllerMain = turns.onAIMainPhase;
    auto controllerBattle = turns.onAIBattleUnit;
    turns.onAIMainPhase = [this, &gm, controllerMain]() -> QCoro::Task<> {
        Side& s = side(gm.gameState()->currentPlayer);
        switch (s.agent.kind) {
            case AgentKind::personality:
                return controllerMain();
            case AgentKind::randomMode:
                return s.randomMode->processTurn();
            case AgentKind::randomAgent:
                return s.randomAgent->mainPhase(afterStep);
            case AgentKind::skip:
                break;
        }
        return doNothing();
    };
    turns.onAIBattleUnit = [this, controllerBattle](UnitPtr unit) -> QCoro::Task<> {
        Side& s = side(unit->owner);
        switch (s.agent.kind) {
            case AgentKind::personality:
                return controllerBattle(std::move(unit));
            case AgentKind::randomMode:
                return s.randomMode->processBattleUnit(std::move(unit));
            case AgentKind::randomAgent:
                return s.randomAgent->battleUnit(std::move(unit), afterStep);
            case AgentKind::skip:
                break;
        }
        return doNothing();
    };
}

AgentSeat::~AgentSeat() = default;

AgentSeat::Side& AgentSeat::side(Player player) { return player == Player::player1 ? *player1_ : *player2_; }

}  // namespace veyra::headless
