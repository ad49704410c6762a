/*
 * Works out a side's flow and cap for a turn from plain numbers, keeping no state; deck size picks
 * the normal or the deck-out path.
 */
#include "model/match/flow.h"

#include "base/numeric.h"

namespace veyra {

std::int64_t calculateFlowGain(std::int64_t turn) {
    if (turn < 1) return kBaseFlowGain;
    // Integer division counts the full periods passed: turn 6 gives 5 / 6 = 0, turn 7 gives 1, and
    // the top gain of 5 comes on turn 25.
    return clampSafe(kBaseFlowGain + (turn - 1) / kFlowStepTurns, kBaseFlowGain, kMaxFlowGain);
}

std::int64_t calculateFlowCap(std::int64_t turn) {
    if (turn < 1) return kBaseFlowCap;
    return clampSafe(kBaseFlowCap + (turn - 1) / kFlowStepTurns, kBaseFlowCap, kMaxFlowCap);
}

std::int64_t calculateFlowAfterTurnStart(std::int64_t flow, std::int64_t turn) {
    if (turn <= 1) return kFlowOnFirstTurn;
    // Flow 10 on turn 7 gains 2, and the 12 is cut to the cap of 11.
    return clampSafe(flow + calculateFlowGain(turn), 0, calculateFlowCap(turn));
}

FlowTurnResult calculateFlowAtTurnStart(std::int64_t flow, std::int64_t maxFlow, std::int64_t turn,
                                        std::int64_t deckSize) {
    if (deckSize <= 0) return calculateFlowAtTurnStartDeckOut(flow, maxFlow);
    return FlowTurnResult::normal(calculateFlowAfterTurnStart(flow, turn), calculateFlowCap(turn));
}

FlowTurnResult calculateFlowAtTurnStartDeckOut(std::int64_t flow, std::int64_t maxFlow) {
    std::int64_t newCap = maxFlow - 1;
    // A cap of 1 already ends here; flow 8 with a cap of 8 becomes 7 of 7.
    if (newCap <= 0) return FlowTurnResult::exhausted();
    return FlowTurnResult::normal(clampSafe(flow, 0, newCap), newCap);
}

}  // namespace veyra
