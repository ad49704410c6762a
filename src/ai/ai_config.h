#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veyra {

// How an AI controller plays. Rules compare modes by identity only.
enum class AIMode { skip, passive, random, basic };

// The stance the tactical scoring takes for one unit.
enum class StrategicStance { defensive, advancing, aggressive };

// Value names ("basic") and text forms ("AIMode.basic").
std::string_view valueName(AIMode value);
std::string_view valueName(StrategicStance value);
std::string toString(AIMode value);
std::string toString(StrategicStance value);

// The flat settings of one AI controller.
struct AIConfig {
    AIMode mode = AIMode::skip;
    std::int64_t actionDelayMs = 0;  // pause between and after actions
    bool holdReactiveSpells = false;  // keep reactive spells for a response window
    std::int64_t unitsPerTurn = 2;    // most summons in one main phase

    // The game manager's setting before any AI is configured: takes no action.
    static AIConfig idle();
    // The plain opponent, used until a personality's settings replace it.
    static AIConfig basic();

    bool operator==(const AIConfig&) const = default;
};

}  // namespace veyra
