#pragma once

#include <memory>
#include <string>

#include "base/json.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

// Cards and units for the feedback tests.
namespace veyra::board_units {

// A unit card with the given id as its name too; `extra` keys replace or add to it.
inline CardPtr cardOf(const std::string& id, const Json& extra = Json::object()) {
    Json card = {{"id", id},           {"name", id},       {"type", "unit"},
                 {"karma", "neutral"}, {"cost", 1},        {"rarity", "common"},
                 {"effects", Json::array()}, {"description", ""}, {"card_number", "T-001"}};
    for (const auto& [key, value] : extra.items()) card[key] = value;
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

inline std::shared_ptr<UnitOnBoard> unitOf(CardPtr card, const std::string& id, Position position,
                                           Player owner = Player::player1) {
    return std::make_shared<UnitOnBoard>(std::move(card), id, owner, position);
}

}  // namespace veyra::board_units
