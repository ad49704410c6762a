#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra::test_support {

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

// The passive effect that makes a piece fly.
inline Json flyingEffects() { return Json::array({{{"trigger", "passive"}, {"effect", "flying"}}}); }

// A piece from a card with the given stats (and further card keys).
inline std::shared_ptr<UnitOnBoard> makeUnit(const std::string& id, Player owner, Position position,
                                             const Json& stats = {{"hp", 5}}, const Json& extra = Json::object()) {
    Json card = extra;
    card["stats"] = stats;
    return std::make_shared<UnitOnBoard>(makeCard(id, card), id, owner, position);
}

inline std::shared_ptr<GameState> newGame() {
    auto p1 = std::make_shared<PlayerState>(Player::player1, "Alice", makeCard("champ1"), nullptr,
                                            std::vector<PlayerState::CardPtr>{});
    auto p2 = std::make_shared<PlayerState>(Player::player2, "Bob", makeCard("champ2"), nullptr,
                                            std::vector<PlayerState::CardPtr>{});
    return std::make_shared<GameState>(p1, p2);
}

}  // namespace veyra::test_support
