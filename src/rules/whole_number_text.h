#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veyra {

// A text read as a whole number the way card data reads effect amounts (an
// optional sign, blanks around it allowed); nothing when it is not one.
std::optional<std::int64_t> wholeNumberFromText(const std::string& text);

}  // namespace veyra
