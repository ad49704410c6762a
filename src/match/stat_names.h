#pragma once

#include <string>
#include <string_view>

namespace veyra {

// The label a game message shows for a stat key: the damage-type ATK and DEF
// keys get their readable form ("slashAtk" -> "Slash ATK"); any other key is
// shown as it is ("atk", "crushAtk").
std::string formatStatName(std::string_view key);

}  // namespace veyra
