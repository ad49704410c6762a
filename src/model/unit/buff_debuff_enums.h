#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace veyra {

enum class BuffDebuffType { buff, debuff };

// What dispel and cleanse effects select on.
enum class BuffDebuffCategory { physical, spiritual, magical, poison, disease, curse };

// How a buff's or debuff's duration counts down.
enum class DurationMode { permanent, turnBased, battleBased, endOfTurn, untilAction, stacking };

// Value names ("debuff", "curse", "battleBased").
std::string_view valueName(BuffDebuffType value);
std::string_view valueName(BuffDebuffCategory value);
std::string_view valueName(DurationMode value);

// Text forms: "BuffDebuffType.buff", "BuffDebuffCategory.curse", "DurationMode.turnBased".
std::string toString(BuffDebuffType value);
std::string toString(BuffDebuffCategory value);
std::string toString(DurationMode value);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, BuffDebuffType value);
std::ostream& operator<<(std::ostream& out, BuffDebuffCategory value);
std::ostream& operator<<(std::ostream& out, DurationMode value);

// Exact value names; nullopt for any other text.
std::optional<BuffDebuffType> parseBuffDebuffType(std::string_view text);
std::optional<BuffDebuffCategory> parseBuffDebuffCategory(std::string_view text);

// The one reader of duration-mode texts. Card effect values write the modes in
// snake case ("turn_based", "battle_based", "end_of_turn", "until_action") and
// runtime records in camelCase ("turnBased" ...); both spellings of every mode
// are accepted so no applier can silently misread one. Callers decide the
// fallback for nullopt.
std::optional<DurationMode> parseDurationMode(std::string_view text);

}  // namespace veyra
