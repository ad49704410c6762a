#pragma once

namespace veyra {

// "true"/"false", as the game's debug and text forms print flags.
inline const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace veyra
