/*
 * Turns the AI mode and stance enums into text and supplies the two ready-made settings for an AI
 * without a personality.
 */
#include "ai/ai_config.h"

namespace veyra {

std::string_view valueName(AIMode value) {
    switch (value) {
        case AIMode::skip: return "skip";
        case AIMode::passive: return "passive";
        case AIMode::random: return "random";
        case AIMode::basic: return "basic";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "skip";
}

std::string_view valueName(StrategicStance value) {
    switch (value) {
        case StrategicStance::defensive: return "defensive";
        case StrategicStance::advancing: return "advancing";
        case StrategicStance::aggressive: return "aggressive";
    }
    return "advancing";
}

std::string toString(AIMode value) { return "AIMode." + std::string(valueName(value)); }
std::string toString(StrategicStance value) { return "StrategicStance." + std::string(valueName(value)); }

// Values follow the field order of AIConfig: mode, pause in ms, reactive-spell hold, summon limit.
AIConfig AIConfig::idle() { return AIConfig{AIMode::skip, 0, false, 2}; }

AIConfig AIConfig::basic() { return AIConfig{AIMode::basic, 600, true, 2}; }

}  // namespace veyra
