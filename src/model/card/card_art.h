#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace veyra {

// The picture of a card.
struct CardArt {
    std::string imagePath{};  // asset path
    bool isTemp = false;    // a temporary placeholder
    std::optional<std::string> artist{};
    std::optional<std::string> variant{};

    static CardArt fromJson(const Json& json);
    static CardArt fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
