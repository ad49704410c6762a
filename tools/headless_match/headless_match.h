#pragma once

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "headless_match/match_agents.h"
#include "model/board/board_enums.h"
#include "model/card/card_catalogue.h"

namespace veyra {
class UnifiedGameController;
}

namespace veyra::headless {

// Call before the application object is made. A headless run posts thousands
// of events per match, and the GLib event dispatcher writes its wake-up file
// on every posted event, where Qt's own dispatcher writes once until the loop
// wakes; nothing headless needs GLib's. An explicit QT_NO_GLIB is kept.
void preferPlainEventDispatcher();

// The shipped cards and personalities from the repository's assets, installed
// as the game bundle and read once per process.
struct MatchAssets {
    CardCatalogue catalogue;
    std::unique_ptr<AIPersonalityManager> personalities;

    static MatchAssets& shared();
};

struct MatchOptions {
    std::uint64_t seed = 1;
    // Null: the controller's fallback personality.
    AIPersonalityPtr player1{};
    AIPersonalityPtr player2{};
    // Who plays each side: the controller's AI with the personality above, or
    // another agent (match_agents.h).
    AgentKind player1Agent = AgentKind::personality;
    AgentKind player2Agent = AgentKind::personality;
    std::int64_t cycleCap = 40;
    bool checkInvariants = true;
    // Keeps the match's console lines (the AI's decision log among them) in
    // the report.
    bool keepConsole = false;
    // Runs once the match is initialised, before the sides are placed (a
    // benchmark installs its own agent in the turn manager's AI slots here).
    std::function<void(UnifiedGameController&)> afterInitialize{};
};

enum class MatchOutcome { player1Wins, player2Wins, doubleLoss, capped, broken };

const char* outcomeName(MatchOutcome outcome);

struct MatchReport {
    std::uint64_t seed = 0;
    MatchOutcome outcome = MatchOutcome::broken;
    // The cycle the match ended in.
    std::int64_t cycles = 0;
    // The controller's winner text and the state's winner.
    std::optional<std::string> winnerName;
    std::optional<Player> stateWinner;
    std::optional<std::string> stateWinnerName;
    // How a finished match ended: whose champion or castle fell and the last
    // game messages before it; empty for a capped or broken match.
    std::string ending;
    // Each side's fallen leaders at the end.
    bool championFell[2] = {false, false};
    bool castleFell[2] = {false, false};
    // The match's game messages.
    std::vector<std::string> messages;
    // The console lines, when kept.
    std::vector<std::string> console;
    // The first broken invariant, with seed, cycle, phase and the last console
    // lines; none when nothing broke.
    std::optional<std::string> breakReport;
};

// Plays one AI-versus-AI match through the real controller with instant
// pacing, checking the invariants at every quiet point. The console is
// silenced for the match.
QCoro::Task<MatchReport> playMatch(MatchOptions options, MatchAssets& assets);

}  // namespace veyra::headless
