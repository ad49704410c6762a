#pragma once

// Small helpers shared by the card evaluator's sources (not part of the
// library's interface).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ai/ai_decision_logger.h"
#include "base/text.h"
#include "model/card/card_model.h"

namespace veyra::card_words {

// True when the word, in lower case, holds any of the texts anywhere.
inline bool containsAny(std::string_view word, std::initializer_list<std::string_view> texts) {
    const std::string lower = lowerAscii(word);
    for (std::string_view text : texts) {
        if (lower.find(text) != std::string::npos) return true;
    }
    return false;
}

// Stat values the evaluator reads; an absent value counts as 0.
inline std::int64_t atkOf(const CardModel& card) { return card.stats ? card.stats->atk.value_or(0) : 0; }
inline std::int64_t defOf(const CardModel& card) { return card.stats ? card.stats->def.value_or(0) : 0; }
inline std::int64_t hpOf(const CardModel& card) { return card.stats ? card.stats->hp : 0; }
inline std::int64_t speedOf(const CardModel& card) { return card.stats ? card.stats->speed.value_or(0) : 0; }
inline std::int64_t moveOf(const CardModel& card) { return card.stats ? card.stats->move.value_or(0) : 0; }

// One trace line "[AICardEvaluator] <card name><text>" at the debug level. The
// text is built only when debug lines print, so the evaluator's many calls
// per decision cost no string work at the normal level.
template <typename MakeText>
void trace(const CardModel& card, MakeText&& makeText) {
    if (!AIDecisionLogger::isDebugEnabled()) return;
    AIDecisionLogger::logDebug("[AICardEvaluator] " + card.name + std::string(makeText()));
}

inline std::string joined(const std::string& a, const std::string& separator, const std::string& b) {
    return a.empty() ? b : a + separator + b;
}

}  // namespace veyra::card_words
