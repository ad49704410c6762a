#pragma once

// Small boards and cards for the AI scoring tests.

#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/log.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra::ai_test {

// A unit card with the given id (also its name); `extra` keys replace or add.
inline CardPtr card(const std::string& id, const Json& extra = Json::object()) {
    Json json = {{"id", id},           {"name", id},           {"type", "unit"},
                 {"karma", "neutral"}, {"cost", 1},            {"rarity", "common"},
                 {"effects", Json::array()}, {"description", ""}, {"card_number", "T-001"}};
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

// Effects with the given effect words, in order.
inline Json effects(const std::vector<std::string>& words) {
    Json list = Json::array();
    for (const auto& word : words) list.push_back({{"trigger", "on_play"}, {"effect", word}, {"description", ""}});
    return list;
}

// A piece whose base values come from its card's stats.
inline UnitPtr piece(const std::string& id, Player owner, Position at, const Json& stats,
                     UnitCategory category = UnitCategory::unit, const Json& extra = Json::object()) {
    Json cardExtra = extra;
    cardExtra["stats"] = stats;
    return std::make_shared<UnitOnBoard>(card(id, cardExtra), id, owner, at, UnitOptions{category});
}

inline std::unique_ptr<GameState> emptyGame() {
    auto p1 = std::make_shared<PlayerState>(Player::player1, "P1", card("champ1"), nullptr, std::vector<CardPtr>{});
    auto p2 = std::make_shared<PlayerState>(Player::player2, "P2", card("champ2"), nullptr, std::vector<CardPtr>{});
    return std::make_unique<GameState>(p1, p2);
}

// Puts a piece on another cell without the move rules.
inline void relocate(GameState& game, const UnitPtr& unit, Position to) {
    game.units.erase(unit->position);
    unit->position = to;
    game.units.insert_or_assign(to, unit);
}

// Makes every cell visible to `viewer`.
inline void seeAll(GameState& game, Player viewer) {
    auto& cells = game.visiblePositions[viewer];
    for (std::int64_t r = 0; r < 15; ++r)
        for (std::int64_t c = 0; c < 15; ++c) cells.insert(Position(r, c));
}

// Records a fog copy of `unit` as `viewer` last saw it `age` turns ago at `at`.
inline void remember(GameState& game, const UnitPtr& unit, Player viewer, Position at, std::int64_t age) {
    game.lastKnownUnitStates.insert_or_assign(unit->id, unit->copyForFog());
    game.lastSeenTurns[viewer].insert_or_assign(unit->id, game.turnNumber - age);
    game.lastKnownPositions.insert_or_assign(unit->id, at);
}

}  // namespace veyra::ai_test

namespace veyra::ai_test {

// The AI controller's console lines captured while alive, other components'
// lines left out.
class AILines {
public:
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : capture_.lines())
            if (line.rfind("[AIController] ", 0) == 0) out.push_back(line.substr(15));
        return out;
    }
    void clear() { capture_.clear(); }

private:
    LogCapture capture_{true};
};

}  // namespace veyra::ai_test
