#pragma once

#include <cstdint>

namespace veyra {

// A side's flow and flow cap for a new turn. The turn number counts cycles
// (both sides' turns in one cycle share it; the first cycle is 1).
struct FlowTurnResult {
    std::int64_t flow = 0;
    std::int64_t maxFlow = 0;
    // The empty-deck rule has run the cap down to nothing.
    bool isDeckOut = false;

    static FlowTurnResult normal(std::int64_t flow, std::int64_t maxFlow) { return {flow, maxFlow, false}; }
    static FlowTurnResult exhausted() { return {0, 0, true}; }

    friend bool operator==(const FlowTurnResult&, const FlowTurnResult&) = default;
};

inline constexpr std::int64_t kFlowOnFirstTurn = 3;
inline constexpr std::int64_t kBaseFlowGain = 1;
inline constexpr std::int64_t kMaxFlowGain = 5;
inline constexpr std::int64_t kBaseFlowCap = 10;
inline constexpr std::int64_t kMaxFlowCap = 15;
// Gain and cap grow by one per full period of three sun and three moon cycles.
inline constexpr std::int64_t kFlowStepTurns = 6;

// Flow gained at the start of a turn: 1 on turns 1-6, growing by one every six
// turns up to 5 (1 for turn numbers below 1).
std::int64_t calculateFlowGain(std::int64_t turn);
// Flow cap: 10 on turns 1-6, growing by one every six turns up to 15.
std::int64_t calculateFlowCap(std::int64_t turn);
// New flow when the deck is not empty: 3 on turn 1 (or earlier) whatever the
// current flow, else flow + gain kept within 0 and the cap.
std::int64_t calculateFlowAfterTurnStart(std::int64_t flow, std::int64_t turn);
// The turn-start rule; an empty deck (size 0 or less) takes the deck-out rule,
// even on turn 1. The current cap plays no part otherwise.
FlowTurnResult calculateFlowAtTurnStart(std::int64_t flow, std::int64_t maxFlow, std::int64_t turn,
                                        std::int64_t deckSize);
// With an empty deck no flow is gained and the cap shrinks by one; at a cap of
// 0 or less the side is exhausted.
FlowTurnResult calculateFlowAtTurnStartDeckOut(std::int64_t flow, std::int64_t maxFlow);

}  // namespace veyra
