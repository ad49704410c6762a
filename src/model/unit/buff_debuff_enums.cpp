/*
 * Converts the three buff enums to their text names and back. valueName holds the spellings that
 * are written out, and toString and the stream operators build on it. The type and category
 * parsers compare against valueName, so they accept exactly what it produces, while
 * parseDurationMode has its own table with extra snake-case spellings. Parsing is case-sensitive,
 * and a failed parse gives nullopt instead of a default.
 */
#include "model/unit/buff_debuff_enums.h"

#include <ostream>

#include <array>
#include <utility>

namespace veyra {

std::string_view valueName(BuffDebuffType value) {
    return value == BuffDebuffType::debuff ? "debuff" : "buff";
}

std::string_view valueName(BuffDebuffCategory value) {
    switch (value) {
        case BuffDebuffCategory::physical: return "physical";
        case BuffDebuffCategory::spiritual: return "spiritual";
        case BuffDebuffCategory::magical: return "magical";
        case BuffDebuffCategory::poison: return "poison";
        case BuffDebuffCategory::disease: return "disease";
        case BuffDebuffCategory::curse: return "curse";
    }
    // Only a value from outside the enum gets here. With no default case in the switch, compilers
    // can warn when a new category lacks a name.
    return "physical";
}

std::string_view valueName(DurationMode value) {
    switch (value) {
        case DurationMode::permanent: return "permanent";
        case DurationMode::turnBased: return "turnBased";
        case DurationMode::battleBased: return "battleBased";
        case DurationMode::endOfTurn: return "endOfTurn";
        case DurationMode::untilAction: return "untilAction";
        case DurationMode::stacking: return "stacking";
    }
    return "permanent";
}

// The std::string conversion is needed because a literal and a string_view cannot be joined with
// +.
std::string toString(BuffDebuffType value) { return "BuffDebuffType." + std::string(valueName(value)); }
std::string toString(BuffDebuffCategory value) { return "BuffDebuffCategory." + std::string(valueName(value)); }
std::string toString(DurationMode value) { return "DurationMode." + std::string(valueName(value)); }

std::optional<BuffDebuffType> parseBuffDebuffType(std::string_view text) {
    for (auto value : {BuffDebuffType::buff, BuffDebuffType::debuff}) {
        if (valueName(value) == text) return value;
    }
    return std::nullopt;
}

std::optional<BuffDebuffCategory> parseBuffDebuffCategory(std::string_view text) {
    // A category added to the enum must be listed here too, or its own valueName would not parse.
    for (auto value : {BuffDebuffCategory::physical, BuffDebuffCategory::spiritual, BuffDebuffCategory::magical,
                       BuffDebuffCategory::poison, BuffDebuffCategory::disease, BuffDebuffCategory::curse}) {
        if (valueName(value) == text) return value;
    }
    return std::nullopt;
}

std::optional<DurationMode> parseDurationMode(std::string_view text) {
    // Ten rows for six modes: "permanent" and "stacking" are single words with one spelling, the
    // other four have two each. The array size is fixed, so a new row needs a larger number.
    static constexpr std::array<std::pair<std::string_view, DurationMode>, 10> spellings{{
        {"permanent", DurationMode::permanent},
        {"turnBased", DurationMode::turnBased},
        {"turn_based", DurationMode::turnBased},
        {"battleBased", DurationMode::battleBased},
        {"battle_based", DurationMode::battleBased},
        {"endOfTurn", DurationMode::endOfTurn},
        {"end_of_turn", DurationMode::endOfTurn},
        {"untilAction", DurationMode::untilAction},
        {"until_action", DurationMode::untilAction},
        {"stacking", DurationMode::stacking},
    }};
    for (const auto& [spelling, mode] : spellings) {
        if (spelling == text) return mode;
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, BuffDebuffType value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, BuffDebuffCategory value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, DurationMode value) { return out << toString(value); }

}  // namespace veyra
