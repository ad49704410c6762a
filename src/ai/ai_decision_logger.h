#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "ai/score_breakdown.h"
#include "model/board/board_enums.h"
#include "model/card/card_model.h"

namespace veyra {

// Detail levels of the AI's console account; later values mean more detail.
enum class AILogLevel { minimal, normal, detailed, debug };

std::string_view valueName(AILogLevel value);
std::string toString(AILogLevel value);  // "AILogLevel.normal"

// The AI's running account of its decisions on the console, one
// "[AIController] ..." line per print. Nothing is stored.
class AIDecisionLogger {
public:
    static constexpr const char* kComponent = "AIController";
    static constexpr const char* kBanner = "========================================";

    // The configured level; nothing changes it.
    static constexpr AILogLevel logLevel = AILogLevel::normal;

    // False at the configured level. Callers build a debug line's text only
    // when this is true, so the scorers' traces cost nothing.
    static constexpr bool isDebugEnabled() { return logLevel >= AILogLevel::debug; }

    // Printed when `level` is not above the configured level.
    static void log(std::string_view message, AILogLevel level = AILogLevel::normal);
    // Always prints "ERROR: <message>" and "Exception: <error text>".
    static void logError(std::string_view message, const std::exception_ptr& error);
    static void logDebug(std::string_view message);

    static void logTurnStart(std::int64_t flow, std::int64_t cycle, std::int64_t handSize, std::int64_t flowCap,
                             std::string_view modeName, Player player, std::int64_t turnNumber,
                             std::int64_t unitsOnBoard);
    static void logTurnEnd();
    static void logPhaseStart(std::string_view phaseName);
    static void logPhaseEnd();
    static void logHandContents(const std::vector<CardPtr>& hand);

    // "CHOSEN: ..." and, when a term is not zero, the non-zero terms. Nothing
    // when `chosen` is null. The configured level prints no other candidate,
    // so the scorers name the terms of the chosen one only.
    static void logPositionScores(const ScoredOption* chosen);

private:
    static void line(std::string_view text);
};

}  // namespace veyra
