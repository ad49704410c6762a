/*
 * Ties a story to a running match: it attaches a bridge between them and gives each side its
 * configured flow. The flow is set once at construction and once more at the first turn start seen
 * for each side. The state for this sits in a shared Flow, which the turn-start handler holds only
 * weakly.
 */
#include "story/story_battle.h"

#include <QPointer>
#include <cstdint>
#include <utility>

#include "controller/unified_game_controller.h"
#include "story/story_game_bridge.h"

namespace veyra {
namespace {

std::string optionalText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

// The side's flow becomes `flow`; its cap rises to it when lower.
void setFlowAndCap(PlayerState& side, std::int64_t flow) {
    // Flow 5 raises a cap of 3 to 5 but leaves a cap of 10 alone.
    side.flow = flow;
    if (side.maxFlow < flow) side.maxFlow = flow;
}

}  // namespace

struct StoryBattle::Flow {
    // Becomes null when the match is destroyed, which makes state() null and turns apply and
    // reapply into no-ops.
    QPointer<UnifiedGameController> match;
    BattleConfig config;
    Print print;
    bool playerReapplied = false;
    bool opponentReapplied = false;
    bool detached = false;

    GameState* state() const { return match ? match->scriptEngine().gameState().get() : nullptr; }

    // Leaves the reapplied flags alone, so the first turn start still sets the flow again.
    void apply() {
        GameState* game = state();
        if (!game) return;
        if (config.playerFlow) setFlowAndCap(game->playerState(Player::player1), *config.playerFlow);
        if (config.opponentFlow) setFlowAndCap(game->playerState(Player::player2), *config.opponentFlow);
        print("Applied battle config: playerFlow=" + optionalText(config.playerFlow) +
              ", opponentFlow=" + optionalText(config.opponentFlow));
    }

    void reapply(Player side) {
        if (detached) return;
        GameState* game = state();
        if (!game) return;
        const bool player = side == Player::player1;
        bool& done = player ? playerReapplied : opponentReapplied;
        if (done) return;
        // Marked even when no flow is configured, but not when the game state was missing, so a
        // later turn start can still try. With playerFlow 5, player1's first turn start sets 5 and
        // later ones keep what the turn dealt.
        done = true;
        const std::optional<std::int64_t>& flow = player ? config.playerFlow : config.opponentFlow;
        if (!flow) return;
        setFlowAndCap(game->playerState(side), *flow);
        print(std::string(player ? "Re-applied player flow: " : "Re-applied opponent flow: ") +
              std::to_string(*flow));
    }
};

StoryBattle::StoryBattle(UnifiedGameController& match, StoryController& story, const CardCatalogue& cards,
                         BattleConfig config, Print print)
    : flow_(std::make_shared<Flow>()) {
    GameManager& game = match.scriptEngine();
    bridge_ = std::make_unique<StoryGameBridge>(game, game.turnManager(), StoryGameBridge::lookupIn(cards));
    bridge_->attach(story);
    flow_->match = &match;
    flow_->config = std::move(config);
    flow_->print = std::move(print);
    // Needs match, config and print, so it follows their assignment.
    flow_->apply();
    TurnManager& turns = game.turnManager();
    // The match's own turn start has dealt the side its flow by the cycle's
    // rule; the configured flow is set again after it, once per side.
    turns.onPlayerTurnStart = [kept = turns.onPlayerTurnStart, weak = std::weak_ptr<Flow>(flow_)](Player side) {
        if (kept) kept(side);
        // The handler stays installed after this object is gone; the lock then fails and only the
        // earlier handler runs.
        if (const auto flow = weak.lock()) flow->reapply(side);
    };
}

StoryBattle::~StoryBattle() = default;

std::optional<bool> StoryBattle::forcedOutcome() const { return bridge_->forcedOutcome(); }

// Flow already set stays as it is, and bridge_ is kept, so forcedOutcome can still be asked
// afterwards. The turn-start handler remains but no longer changes flow.
void StoryBattle::detach() {
    flow_->detached = true;
    bridge_->detach();
}

}  // namespace veyra
