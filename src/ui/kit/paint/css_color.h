#pragma once

#include <QString>
#include <cstdint>

namespace veyra {

// "rgba(r,g,b,a)" of an ARGB colour, for style sheets.
QString cssColor(std::uint32_t argb);

}  // namespace veyra
