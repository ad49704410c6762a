#pragma once

#include <cstdint>
#include <string>

namespace veyra {

// A card-draw notice to show with its visual effect.
struct DrawVfxInfo {
    std::string vfxId;
    std::int64_t cardCount = 0;
    // The card that caused the draw.
    std::string sourceName;

    friend bool operator==(const DrawVfxInfo&, const DrawVfxInfo&) = default;
};

}  // namespace veyra
