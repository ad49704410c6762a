#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/unit/buff_debuff_enums.h"

// Small display lookups the card and unit panels share.
namespace veyra {

// The colour of a buff or debuff category (0xAARRGGBB).
std::uint32_t getCategoryColor(BuffDebuffCategory category);
// The colour of a suit, compared exactly with the lower-case texts; grey
// 0xFF9E9E9E for any other text.
std::uint32_t getSuitColor(std::string_view suit);
// "?" without a range, "∞" from 99 up (unlimited vision), else the number.
std::string getVisionDisplay(std::optional<std::int64_t> range);
// The text with its first character (a Unicode code point) upper-cased and the
// rest unchanged.
std::string capitalize(std::string_view text);

}  // namespace veyra
