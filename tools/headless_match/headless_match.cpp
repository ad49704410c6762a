/*
 * Plays complete AI-versus-AI matches with no screen and reports how they ended. playMatch builds
 * a controller on a fake clock and an instant pacer, hooks a Watch into its callbacks, places both
 * sides, then polls until play stops, an invariant breaks or the cycle cap is passed. The Watch
 * keeps the first break, and that outranks any other outcome. Cards and personalities come from
 * MatchAssets, loaded once per process. The order of teardown matters, since a coroutine begun
 * during the match can still be waiting when it ends.
 */
#include "headless_match/headless_match.h"

#include <QtGlobal>
#include <deque>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "feedback/vfx_database.h"
#include "headless_match/match_invariants.h"
#include "model/match/player_state.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra::headless {

void preferPlainEventDispatcher() {
    // A variable that is present but empty also counts as set and is left alone.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPoll{500};
constexpr std::size_t kReportLines = 50;
constexpr std::size_t kEndingLines = 4;
const Position kPlayer1CastleCell{14, 7};

std::string phaseName(GamePhase phase) { return std::string(valueName(phase)); }

// Checks the match at its quiet points and keeps the first break.
struct Watch {
    // The Watch owns neither the controller, the options nor the capture, so all three must be
    // alive whenever one of its methods runs.
    UnifiedGameController& controller;
    const MatchOptions& options;
    LogCapture& capture;
    MatchInvariants invariants;
    std::optional<std::string> breakReport;

    GameState& game() { return *controller.gameManagerForTesting().gameState(); }

    // Builds the text at once, because the cycle, phase and console lines move on as play
    // continues. Later calls return immediately, so follow-up errors cannot hide the first one.
    void fail(const std::string& invariant) {
        if (breakReport) return;
        const auto& lines = capture.lines();
        // The comparison guards an unsigned subtraction: 120 lines start at 70, while 30 lines
        // start at 0 and do not wrap round.
        const std::size_t from = lines.size() > kReportLines ? lines.size() - kReportLines : 0;
        std::string text = "seed " + std::to_string(options.seed) + ", cycle " + std::to_string(game().turnNumber) +
                           ", phase " + phaseName(game().phase) + ": " + invariant + "\nlast console lines:";
        for (std::size_t i = from; i < lines.size(); ++i) text += "\n  " + lines[i];
        breakReport = std::move(text);
    }
    void check() {
        // The disposed test has to come before game(), which reaches into the controller. Direct
        // calls to fail() bypass checkInvariants, so a refused set-up is reported even with
        // checking off.
        if (!options.checkInvariants || breakReport || controller.isDisposed()) return;
        if (auto broken = invariants.check(game(), controller.gameManagerForTesting().activationManager())) fail(*broken);
    }
};

// Whose leaders fell and the last few game messages before the end.
std::string describeEnding(const GameState& state, MatchReport& report) {
    std::string text;
    for (Player side : {Player::player1, Player::player2}) {
        const PlayerState& player = state.playerState(side);
        const int index = side == Player::player1 ? 0 : 1;
        const auto fell = [](const UnitPtr& unit) { return !unit || unit->currentHp <= 0; };
        report.championFell[index] = fell(player.championUnit);
        report.castleFell[index] = fell(player.castleUnit);
        for (const auto& [fallen, what] : {std::pair{report.championFell[index], "champion"},
                                           std::pair{report.castleFell[index], "castle"}}) {
            if (!fallen) continue;
            if (!text.empty()) text += ", ";
            text += std::string(side == Player::player1 ? "player 1's " : "player 2's ") + what;
        }
    }
    text += " fell";
    const auto& log = state.gameLog;
    const std::size_t from = log.size() > kEndingLines ? log.size() - kEndingLines : 0;
    for (std::size_t i = from; i < log.size(); ++i) text += " | " + log[i];
    return text;
}

}  // namespace

const char* outcomeName(MatchOutcome outcome) {
    // There is no default case, so a compiler can warn when an outcome is added; broken leaves the
    // switch for the final return.
    switch (outcome) {
        case MatchOutcome::player1Wins:
            return "player 1";
        case MatchOutcome::player2Wins:
            return "player 2";
        case MatchOutcome::doubleLoss:
            return "double loss";
        case MatchOutcome::capped:
            return "capped";
        case MatchOutcome::broken:
            break;
    }
    return "broken";
}

MatchAssets& MatchAssets::shared() {
    // The initialiser runs once, on the first call. The object is never deleted, so references to
    // it stay valid until the process ends.
    static MatchAssets* assets = [] {
        auto bundle = std::make_shared<DirectoryAssetBundle>();
        bundle->mount("assets/", VEYRA_ASSETS_DIR);
        // It becomes the game's bundle for the rest of the run: a database
        // opened later through it (a screen test after a headless one) needs
        // the migrations as the compiled-in bundle has them.
        bundle->mount("lib/data/migrations/", std::string(VEYRA_ASSETS_DIR) + "/../data/migrations");
        AssetBundle::setGame(bundle);
        auto* made = new MatchAssets();
        LogCapture quiet;
        made->catalogue = readCardCatalogue(*bundle);
        made->personalities = std::make_unique<AIPersonalityManager>(*bundle);
        // Both read the bundle at once: the tasks finish inside these calls.
        auto effects = VfxDatabase::instance().initialize();
        auto personalities = made->personalities->loadAll();
        return made;
    }();
    return *assets;
}

// The options are taken by value because a coroutine outlives the call that starts it, and a
// reference to a temporary would dangle after the first suspension. The assets are a reference and
// must outlive the task.
QCoro::Task<MatchReport> playMatch(MatchOptions options, MatchAssets& assets) {
    MatchReport report;
    report.seed = options.seed;
    LogCapture capture;
    // Pacer, clock and ids are declared before the controller, which receives raw pointers to them
    // through the services; locals are destroyed in reverse order, so they outlast it.
    Pacer pacer(Pacer::Mode::instant);
    FakeClock clock;
    IdGenerator ids(clock);
    pacer.bindClock(&clock);

    ControllerServices services;
    services.seed = options.seed;
    services.pacer = &pacer;
    services.ids = &ids;
    services.clock = &clock;
    services.personalities = assets.personalities.get();
    auto controller = std::make_unique<UnifiedGameController>(
        GameModeConfig::aiVsAi(options.player1, options.player2, 1.0), services);
    Watch watch{*controller, options, capture, {}, {}};
    // A shared slot holding the pointer: the wait observer keeps the slot alive, and clearing it
    // at the end turns a late call into a no-op when the Watch itself is gone.
    auto watchRef = std::make_shared<Watch*>(&watch);

    co_await controller->initialize(assets.catalogue);
    GameManager& gm = controller->gameManagerForTesting();
    // The early return leaves the outcome at its default, broken.
    if (controller->errorMessage()) {
        report.breakReport = "seed " + std::to_string(options.seed) + ": " + *controller->errorMessage();
        co_return report;
    }
    watch.invariants.recordDealt(*gm.gameState());
    std::unique_ptr<AgentSeat> seat;
    if (options.player1Agent != AgentKind::personality || options.player2Agent != AgentKind::personality) {
        seat = std::make_unique<AgentSeat>(*controller, SideAgent{options.player1Agent, options.player1},
                                           SideAgent{options.player2Agent, options.player2}, options.seed);
        seat->afterStep = [&watch] { watch.check(); };
    }
    // Runs before the callbacks below are wrapped, so a callback installed here is chained and not
    // overwritten.
    if (options.afterInitialize) options.afterInitialize(*controller);

    TurnManager& turns = gm.turnManager();
    if (options.checkInvariants) {
        // Through a shared pointer: a sleep that began under this observer may
        // end after the match is over.
        pacer.setWaitObserver([watchRef] {
            if (*watchRef) (*watchRef)->check();
        });
        // The earlier callback is kept and called after the check. Dropping it would cut off
        // whoever was listening, and calling it first would let it change the state before it is
        // examined.
        auto phaseChanged = turns.onPhaseChanged;
        turns.onPhaseChanged = [&watch, &gm, phaseChanged](GamePhase phase) {
            if (gm.responseManager().hasActiveWindow()) {
                watch.fail("a response window is open as phase " + phaseName(phase) + " begins");
            }
            watch.check();
            if (phaseChanged) phaseChanged(phase);
        };
        auto turnStart = turns.onPlayerTurnStart;
        turns.onPlayerTurnStart = [&watch, turnStart](Player player) {
            if (auto broken = MatchInvariants::checkTurnStartFlow(watch.game(), player)) watch.fail(*broken);
            watch.check();
            if (turnStart) turnStart(player);
        };
        auto resolved = gm.activationManager().onActivationResolved;
        gm.activationManager().onActivationResolved = [&watch, resolved](const CardActivation& activation) {
            if (activation.tributeUnits) {
                for (const auto& unit : *activation.tributeUnits) {
                    if (unit) watch.invariants.recordTributed(unit->card);
                }
            }
            if (resolved) resolved(activation);
        };
    }

    // Start as the controller places the sides: player 2 automatically,
    // player 1 by the set-up commands.
    GameState& state = *gm.gameState();
    // No mulligan is played: both sides are marked as having used theirs before the phase is
    // closed.
    state.player1->hasUsedMulligan = true;
    state.player2->hasUsedMulligan = true;
    controller->endMulliganPhase();
    std::optional<std::string> refusal = gm.placeKingDuringSetup();
    // Tried only once the king is placed, so refusal holds the first reason; an empty value means
    // both were accepted.
    if (!refusal) refusal = gm.placeCastleDuringSetup(kPlayer1CastleCell);
    if (refusal) watch.fail("set-up refused: " + *refusal);

    if (!watch.breakReport) {
        controller->startTurnProcessing();
        bool capped = false;
        while (true) {
            co_await pacer.sleep(kPoll);
            if (watch.breakReport) break;
            if (!turns.isProcessing()) break;
            // The cap is inclusive: with 40, cycle 40 is played out and the match stops once 41 is
            // seen.
            if (state.turnNumber > options.cycleCap) {
                capped = true;
                break;
            }
        }
        // Everything the report needs is copied here, while the controller and its state still
        // exist.
        report.cycles = state.turnNumber;
        report.winnerName = controller->course().winnerName;
        report.messages = state.gameLog;
        if (watch.breakReport) {
            report.outcome = MatchOutcome::broken;
        } else if (capped || state.phase != GamePhase::gameOver) {
            report.outcome = MatchOutcome::capped;
        } else {
            report.stateWinner = state.getWinner();
            if (report.stateWinner) report.stateWinnerName = state.playerState(*report.stateWinner).name;
            report.ending = describeEnding(state, report);
            report.outcome = !report.stateWinner                         ? MatchOutcome::doubleLoss
                             : *report.stateWinner == Player::player1 ? MatchOutcome::player1Wins
                                                                       : MatchOutcome::player2Wins;
        }
    }
    report.breakReport = watch.breakReport;
    // The observer is detached and its slot cleared before the controller goes, since a check
    // after that would read a destroyed match. The seat is released last, the reverse of leaving
    // the scope, so it exists as long as the controller does.
    pacer.setWaitObserver(nullptr);
    *watchRef = nullptr;
    controller->dispose();
    controller.reset();
    seat.reset();
    // Lets the stopped coroutines unwind before the pacer and ids go.
    for (int i = 0; i < 3; ++i) co_await pacer.sleep(0ms);
    if (options.keepConsole) report.console = capture.lines();
    capture.clear();
    co_return report;
}

}  // namespace veyra::headless
