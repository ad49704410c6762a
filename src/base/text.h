#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyra {

// "true"/"false", as the game's debug and text forms print flags.
inline const char* boolText(bool value) { return value ? "true" : "false"; }

// The parts with `separator` between them: "a, b, c".
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// ASCII lower case; other bytes (UTF-8 included) are left as they are.
std::string lowerAscii(std::string_view text);

// The text without leading and trailing blanks (space, tab, line breaks).
std::string_view trimmed(std::string_view text);

// A decimal whole number with an optional sign ("+" or "-"), blanks around it
// allowed, as card data writes amounts in text; nullopt for anything else and
// for numbers outside the 64-bit range.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

}  // namespace veyra
