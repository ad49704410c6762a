// What the screens offer for a card (the controller's read model answers the
// hand, the popups and the card dialog) against what the match accepts, over
// many states of real matches: a card is offered with a target exactly when
// the activation (or, for a hand item, the equip command) takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "async/run_task.h"
#include "base/id_generator.h"
#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "headless_match/headless_match.h"
#include "match/card_activation_executor.h"
#include "match/game_manager.h"
#include "match/item_system_executor.h"
#include "match/turn_manager.h"
#include "model/match/player_state.h"
#include "model/match/socketed_card.h"

namespace veyra {
namespace {

using headless::AgentKind;
using headless::MatchAssets;
using headless::MatchOptions;

// Finds the unit by its cell, so that a change made on the copy lands on the copy's own unit and
// not on the live one. Null comes back for no unit or for a cell the copy has empty.
UnitPtr sameUnitIn(const GameState& copy, const UnitPtr& unit) {
    if (!unit) return nullptr;
    auto it = copy.units.find(unit->position);
    return it == copy.units.end() ? nullptr : it->second;
}

// Compares the read model's answer for each hand and socket card with the match's, at the moment
// judge is called. One object serves all matches of the test: the controller pointer changes with
// each match, while the counts and mismatches add up.
struct PlayJudge {
    UnifiedGameController* controller = nullptr;
    std::int64_t states = 0;
    std::int64_t judged = 0;
    std::int64_t offered = 0;
    std::int64_t itemsOffered = 0;
    std::int64_t targetedOffered = 0;
    std::int64_t socketJudged = 0;
    std::vector<std::string> mismatches;

    GameState& game() { return *controller->gameManagerForTesting().gameState(); }

    // Whether the match takes the play, judged on the live state through an
    // activation queue of its own (nothing of the match changes), and for a
    // hand item also through the equip command on a copy of the state.
    bool accepts(const CardPtr& card, CardSource source, const UnitPtr& target,
                 const std::optional<std::vector<UnitPtr>>& tributes, std::optional<std::string>* refusal) {
        Pacer pacer(Pacer::Mode::instant);
        CardActivationManager manager(pacer);
        CardActivationExecutor executor(controller->gameManagerForTesting().gameState(), manager, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, {}, {});
        *refusal = executor.startActivation(card, source == CardSource::socket, std::nullopt, target, tributes);
        manager.reset();
        // startActivation gives back nothing when it takes the play and the reason when it
        // refuses, so an empty refusal counts as accepted.
        return !*refusal;
    }

    bool equipAccepts(const CardPtr& card, const UnitPtr& target, std::optional<std::string>* refusal) {
        // Equipping changes the state when it succeeds, so each question gets a fresh clone and
        // the next unit is judged from the same start.
        std::shared_ptr<GameState> copy = game().clone();
        ItemSystemExecutor items(copy, nullptr, nullptr, nullptr, {}, {}, {});
        *refusal = items.equipItemToUnit(card, sameUnitIn(*copy, target));
        return !*refusal;
    }

    // Collects a line instead of failing at once, so the match plays on and the test can report
    // the disagreements together. An empty refusal is written as the match accepting.
    void mismatch(const std::string& what, const CardPtr& card, const UnitPtr& target, bool says,
                  const std::optional<std::string>& refusal) {
        mismatches.push_back("cycle " + std::to_string(game().turnNumber) + " phase " +
                             std::string(valueName(game().phase)) + ": " + what + " " + card->name +
                             (target ? " on " + target->card->name + " at " + target->position.toString() : "") +
                             ": screen " + (says ? "offers" : "refuses") + ", match " +
                             (refusal ? "refuses (" + *refusal + ")" : "accepts"));
    }

    // Cards split three ways: off turn the screen must offer nothing, a card aimed at a unit is
    // judged once for each unit on the board, and any other card once as a whole.
    void judgeCard(const CardPlay& play, const CardPtr& card, CardSource source, Player side) {
        ++judged;
        if (source == CardSource::socket) ++socketJudged;
        const bool current = side == game().currentPlayer;
        if (!current) {
            // The match plays for the side whose turn it is only.
            if (play.playable) mismatch("off-turn", card, nullptr, true, std::nullopt);
            return;
        }
        if (play.playable) ++offered;
        std::optional<std::string> refusal;
        if (play.needsUnitTarget) {
            if (play.playable && card->isItem()) ++itemsOffered;
            if (play.playable) ++targetedOffered;
            // Takes the units of both sides, not just the offered targets, so a target left out is
            // caught as well as one too many. With three units and one offered, the match must
            // take that one and refuse the other two; an unplayable card must be refused on all
            // three.
            for (const auto& [cell, unit] : game().units) {
                const bool says =
                    play.playable && std::find(play.targets.begin(), play.targets.end(), unit) != play.targets.end();
                if (accepts(card, source, unit, std::nullopt, &refusal) != says)
                    mismatch("activation", card, unit, says, refusal);
                // The equip question overwrites refusal, so the text in a mismatch belongs to the
                // question just asked. The clone is made only for items in the hand, as the
                // conditions before it stop the rest.
                if (card->isItem() && source == CardSource::hand && equipAccepts(card, unit, &refusal) != says)
                    mismatch("equip", card, unit, says, refusal);
            }
            return;
        }
        std::optional<std::vector<UnitPtr>> tributes;
        // Takes the first candidates up to the count: of three with a count of 2, the first two.
        // With too few, tributes stays empty, which keeps the range inside the list and asks the
        // match without any.
        if (play.needsTributes && static_cast<std::int64_t>(play.tributeCandidates.size()) >= play.tributeCount)
            tributes = std::vector<UnitPtr>(play.tributeCandidates.begin(),
                                            play.tributeCandidates.begin() + play.tributeCount);
        if (accepts(card, source, nullptr, tributes, &refusal) != play.playable)
            mismatch("play", card, nullptr, play.playable, refusal);
    }

    void judge() {
        if (controller->isDisposed() || game().isGameOver()) return;
        ++states;
        MatchSelection& view = controller->selectionForTesting();
        // Kept so it can be put back below: judge runs inside callbacks of a match that is still
        // going and uses the same selection.
        const Player seat = view.humanPlayer;
        for (Player side : {Player::player1, Player::player2}) {
            // The screens answer for the side at the seat.
            view.humanPlayer = side;
            const std::vector<CardPtr> hand = game().playerState(side).hand;
            for (const CardPtr& card : hand) judgeCard(view.handCardPlay(card), card, CardSource::hand, side);
            for (std::int64_t slot = 0; slot < PlayerState::kSocketSlotCount; ++slot) {
                const auto& socketed = game().playerState(side).socketSlots[static_cast<std::size_t>(slot)];
                if (socketed && socketed->card)
                    judgeCard(view.socketCardPlay(slot), socketed->card, CardSource::socket, side);
            }
        }
        view.humanPlayer = seat;
    }
};

TEST(CardPlayPropertyTest, TheScreensOfferExactlyThePlaysTheMatchAccepts) {
    PlayJudge judge;
    struct Pairing {
        std::uint64_t seed;
        AgentKind one;
        AgentKind two;
    };
    // The AI against itself and against the random agent, whose plays reach
    // odd corners (items on every unit, spells with nothing to aim at).
    const std::vector<Pairing> pairings = {
        {3, AgentKind::personality, AgentKind::personality}, {4, AgentKind::randomAgent, AgentKind::personality},
        {5, AgentKind::personality, AgentKind::randomAgent}, {6, AgentKind::randomAgent, AgentKind::randomAgent},
        {7, AgentKind::randomMode, AgentKind::personality},  {8, AgentKind::personality, AgentKind::personality},
    };
    for (const Pairing& pairing : pairings) {
        SCOPED_TRACE("seed " + std::to_string(pairing.seed));
        MatchOptions options;
        options.seed = pairing.seed;
        options.player1Agent = pairing.one;
        options.player2Agent = pairing.two;
        options.cycleCap = 20;
        // Hooks judge into the match at two points, after a phase change and after an activation
        // resolves. The handlers already set are copied and called first, so their work is done
        // before the state is judged.
        options.afterInitialize = [&judge](UnifiedGameController& controller) {
            judge.controller = &controller;
            TurnManager& turns = controller.gameManagerForTesting().turnManager();
            auto phaseChanged = turns.onPhaseChanged;
            turns.onPhaseChanged = [&judge, phaseChanged](GamePhase phase) {
                if (phaseChanged) phaseChanged(phase);
                judge.judge();
            };
            auto resolved = controller.gameManagerForTesting().activationManager().onActivationResolved;
            controller.gameManagerForTesting().activationManager().onActivationResolved =
                [&judge, resolved](const CardActivation& activation) {
                    if (resolved) resolved(activation);
                    judge.judge();
                };
        };
        const auto report =
            runTask(headless::playMatch(options, MatchAssets::shared()), kWholeMatchHangGuard);
        EXPECT_EQ(report.breakReport, std::nullopt) << report.breakReport.value_or("");
        judge.controller = nullptr;
    }
    std::string first;
    // At most 20 mismatches are spelled out; the message still gives the full count.
    for (std::size_t i = 0; i < judge.mismatches.size() && i < 20; ++i) first += "\n  " + judge.mismatches[i];
    EXPECT_TRUE(judge.mismatches.empty()) << judge.mismatches.size() << " mismatches:" << first;
    // Without enough states an empty mismatch list would prove little, for instance if the hooks
    // never ran.
    EXPECT_GE(judge.states, 200);
    // The states reach every kind of answer.
    EXPECT_GT(judge.offered, 0);
    EXPECT_GT(judge.itemsOffered, 0);
    // Each item counted as offered is counted as targeted too, so the larger number shows that
    // other targeted cards were offered as well.
    EXPECT_GT(judge.targetedOffered, judge.itemsOffered);
    EXPECT_GT(judge.socketJudged, 0);
    std::cout << "[card play] " << judge.states << " states, " << judge.judged << " cards judged, " << judge.offered
              << " offered\n";
}

}  // namespace
}  // namespace veyra
