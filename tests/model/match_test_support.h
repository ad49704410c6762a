#pragma once

#include <memory>
#include <string>

#include "base/json.h"
#include "model/card_model.h"

namespace veyra::testing {

// A minimal card: a unit with the given id; `extra` keys replace or add to it.
inline std::shared_ptr<const CardModel> makeCard(const std::string& id, const Json& extra = Json::object()) {
    Json card = {{"id", id},           {"name", id},           {"type", "unit"},
                 {"karma", "neutral"}, {"cost", 1},            {"rarity", "common"},
                 {"effects", Json::array()}, {"description", ""}, {"card_number", "T-001"}};
    for (const auto& [key, value] : extra.items()) card[key] = value;
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

inline std::shared_ptr<const CardModel> makeSocketCard(const std::string& id, const Json& socketConfig) {
    Json extra = {{"type", "socket"}};
    if (!socketConfig.is_null()) extra["socket_config"] = socketConfig;
    return makeCard(id, extra);
}

}  // namespace veyra::testing
