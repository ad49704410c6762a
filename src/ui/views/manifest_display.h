#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/kit/paint/icons.h"

// How the views show a damage type: its name, icon and colour. Ids are
// compared exactly (letter case matters); any other id gets a fallback.
namespace veyra {

// The table's name, else the id with its first character upper-cased (the
// empty id gives the empty name).
std::string getManifestDisplayName(std::string_view manifest);
// The table's icon, else the question mark in a circle outline.
IconId getManifestIcon(std::string_view manifest);
// The table's colour (0xAARRGGBB), else grey 0xFFBDBDBD.
std::uint32_t getManifestColor(std::string_view manifest);

}  // namespace veyra
