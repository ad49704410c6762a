/*
 * Turns the AI's decisions and errors into console lines, all of which pass through one private
 * function that tags them with the component name. Only the general and debug messages are
 * filtered by level; errors, turn and phase marks, the hand and the chosen option print
 * regardless. The functions keep no state between calls, so they need no set order.
 */
#include "ai/ai_decision_logger.h"

#include "base/log.h"
#include "base/numeric.h"
#include "base/stack_trace.h"

namespace veyra {

std::string_view valueName(AILogLevel value) {
    switch (value) {
        case AILogLevel::minimal: return "minimal";
        case AILogLevel::normal: return "normal";
        case AILogLevel::detailed: return "detailed";
        case AILogLevel::debug: return "debug";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "normal";
}

std::string toString(AILogLevel value) { return "AILogLevel." + std::string(valueName(value)); }

void AIDecisionLogger::line(std::string_view text) { Log::write(kComponent, text); }

void AIDecisionLogger::log(std::string_view message, AILogLevel level) {
    // Compares by enumerator order: at the configured `normal`, a `minimal` message prints and a
    // `detailed` one is dropped.
    if (level <= logLevel) line(message);
}

void AIDecisionLogger::logError(std::string_view message, const std::exception_ptr& error) {
    line("ERROR: " + std::string(message));
    line("Exception: " + describeError(error));
}

void AIDecisionLogger::logDebug(std::string_view message) {
    if (isDebugEnabled()) line(message);
}

// Several neighbouring parameters share one integer type, so swapped arguments compile without
// complaint; note that `flow` and `flowCap` are not adjacent.
void AIDecisionLogger::logTurnStart(std::int64_t flow, std::int64_t cycle, std::int64_t handSize,
                                    std::int64_t flowCap, std::string_view modeName, Player player,
                                    std::int64_t turnNumber, std::int64_t unitsOnBoard) {
    line(kBanner);
    line("TURN START - Cycle " + std::to_string(cycle) + ", Turn " + std::to_string(turnNumber));
    line("Player: " + std::string(valueName(player)) + ", Mode: " + std::string(modeName));
    line(kBanner);
    line("Hand: " + std::to_string(handSize) + " cards");
    line("Flow: " + std::to_string(flow) + "/" + std::to_string(flowCap));
    line("Units on board: " + std::to_string(unitsOnBoard));
}

void AIDecisionLogger::logTurnEnd() {
    line(kBanner);
    line("TURN COMPLETE");
    line(kBanner);
}

void AIDecisionLogger::logPhaseStart(std::string_view phaseName) {
    line("--- " + std::string(phaseName) + " Start ---");
}

// The text is fixed and does not repeat the name given to `logPhaseStart`.
void AIDecisionLogger::logPhaseEnd() { line("--- Main Phase Actions Complete ---"); }

void AIDecisionLogger::logHandContents(const std::vector<CardPtr>& hand) {
    line("Hand contents:");
    for (std::size_t i = 0; i < hand.size(); ++i) {
        // Each pointer is dereferenced without a test, so the hand must hold no null entries.
        const CardModel& card = *hand[i];
        line("  [" + std::to_string(i) + "] " + card.name + " (" + card.type + ", cost: " +
             std::to_string(card.cost) + ")");
    }
}

void AIDecisionLogger::logPositionScores(const ScoredOption* chosen) {
    if (!chosen) return;
    line("CHOSEN: " + chosen->description + " (score: " + formatOneDecimal(chosen->score) + ")");
    std::string terms;
    for (const auto& [key, value] : chosen->breakdown) {
        // An exact comparison: a term of 0.001 is still listed, however it is rounded for display.
        if (value == 0.0) continue;
        // The separator depends on the text so far, not on the index, so skipped zero terms leave
        // no stray commas.
        if (!terms.empty()) terms += ", ";
        terms += formatScoreTerm(key, value);
    }
    if (!terms.empty()) line("  Breakdown: " + terms);
}

}  // namespace veyra
