#pragma once

// Small builders for unit tests: cards from JSON text and units placed from them.

#include <memory>
#include <string>

#include "base/json.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra::test {

// A card read from JSON text; the keys a card requires are filled in when the
// text leaves them out (a unit card named "Test Unit").
inline CardPtr cardFrom(const std::string& json) {
    Json card = parseJson(json);
    const Json defaults = {{"id", "test_unit"}, {"name", "Test Unit"}, {"type", "unit"},
                           {"karma", "neutral"}, {"cost", 1},          {"rarity", "common"},
                           {"effects", Json::array()}, {"description", ""}, {"card_number", "T-000"}};
    for (const auto& [key, value] : defaults.items()) {
        if (!card.contains(key)) card[key] = value;
    }
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

// A unit card with the given stats object.
inline CardPtr unitCard(const std::string& statsJson) { return cardFrom(R"({"stats": )" + statsJson + "}"); }

inline UnitPtr unitFrom(CardPtr card, Position position = {7, 7}, UnitOptions options = {},
                        Player owner = Player::player1) {
    return std::make_shared<UnitOnBoard>(std::move(card), "p1_unit_1", owner, position, options);
}

inline UnitPtr unitWithStats(const std::string& statsJson, Position position = {7, 7}, UnitOptions options = {}) {
    return unitFrom(unitCard(statsJson), position, options);
}

}  // namespace veyra::test
