#pragma once

#include <string>
#include <string_view>

namespace veyra {

// The steps of placing one side's pieces by hand. The match screen shows its
// banner by this value, so the order is fixed.
enum class SetupSubPhase { placeChampion, placeCastle, complete };

std::string_view valueName(SetupSubPhase value);
// "SetupSubPhase." followed by the value name.
std::string toString(SetupSubPhase value);

}  // namespace veyra
