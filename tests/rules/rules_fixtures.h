#pragma once

// Small builders for rule-system tests: cards and units from JSON snippets,
// and a log callback that keeps its lines.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "model/board/board_enums.h"
#include "model/card/card_model.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"
#include "base/log_sink.h"

namespace veyra::test {

// A unit card with every required key; `overrides` (a JSON object text)
// replaces or adds top-level keys, e.g. R"({"stats": {"hp": 3}})".
inline CardPtr makeCard(std::string_view overrides = "{}") {
    Json card = parseJson(R"({
        "id": "test_unit", "name": "Test Unit", "type": "unit", "karma": "neutral", "cost": 1,
        "rarity": "common", "effects": [], "description": "", "card_number": "T-000",
        "stats": {"hp": 10}
    })");
    card.update(parseJson(overrides));
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

struct UnitSetup {
    // Card name; also the card id and, unless `id` is given, the unit id.
    std::string name = "Unit";
    // The card's effect list as JSON text.
    std::string effects = "[]";
    // The card's hp stat (the unit starts at full HP unless `currentHp` is set).
    std::int64_t hp = 10;
    std::optional<std::int64_t> currentHp{};
    Player owner = Player::player1;
    Position at{7, 7};
    std::string id{};
    // Further card keys as a JSON object text; applied last.
    std::string card = "{}";
};

inline std::shared_ptr<UnitOnBoard> makeUnit(const UnitSetup& setup) {
    Json overrides = Json::object();
    overrides["id"] = setup.name;
    overrides["name"] = setup.name;
    overrides["effects"] = parseJson(setup.effects);
    overrides["stats"] = Json{{"hp", setup.hp}};
    overrides.update(parseJson(setup.card));
    auto unit = std::make_shared<UnitOnBoard>(makeCard(overrides.dump()), setup.id.empty() ? setup.name : setup.id,
                                              setup.owner, setup.at);
    if (setup.currentHp) unit->currentHp = *setup.currentHp;
    return unit;
}

// One effect list entry as JSON text.
inline std::string effect(std::string_view trigger, std::string_view keyword, std::string_view valueJson = "") {
    std::string out = R"({"trigger": ")" + std::string(trigger) + R"(", "effect": ")" + std::string(keyword) + '"';
    if (!valueJson.empty()) out += R"(, "value": )" + std::string(valueJson);
    return out + "}";
}

// Keeps every line handed to its callback.
struct LogLines {
    std::vector<std::string> lines;

    LogCallback callback() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    bool contains(std::string_view line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
};

}  // namespace veyra::test
