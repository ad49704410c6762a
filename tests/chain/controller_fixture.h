#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "chain_fixture.h"

namespace veyra::chaintest {

// One effect entry of a fixture card.
struct Entry {
    std::string trigger;
    std::string effect;
    std::optional<std::string> target = std::nullopt;
    std::optional<Json> value = std::nullopt;
    std::string description = "";
};

// A card with the entries; a trigger socket (one-shot configuration) when
// `socket` is set.
inline CardPtr entryCard(const std::string& name, const std::vector<Entry>& entries, bool socket = false,
                         std::int64_t cost = 0, const std::string& karma = "neutral",
                         const std::string& type = "unit") {
    auto card = std::make_shared<CardModel>();
    card->id = "card_" + name;
    card->name = name;
    card->type = socket ? "socket" : type;
    card->cost = cost;
    card->karma = karma;
    if (!socket && type == "unit") {
        CardStats stats;
        stats.hp = 10;
        card->stats = stats;
    }
    if (socket) card->socketConfig = VeyraSocketConfig{};
    for (const auto& e : entries)
        card->effects.push_back(CardEffect{.trigger = e.trigger,
                                           .effect = e.effect,
                                           .description = e.description,
                                           .target = e.target,
                                           .value = e.value});
    return card;
}

// The lines of a capture that start with the prefix, the prefix cut off.
inline std::vector<std::string> linesAfter(const LogCapture& capture, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines())
        if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
    return out;
}

// A board watched by every cell of both sides, with a chain controller over
// it; player 1 is the turn player. Log lines are captured quietly.
struct ControllerRig : Board {
    LogCapture capture;
    FakeClock clock;
    IdGenerator ids{clock};
    ChainController controller{ids, clock};

    ControllerRig() {
        controller.gameState = state;
        for (Player player : {Player::player1, Player::player2}) {
            GameState::PositionSet cells;
            for (std::int64_t r = 0; r < 15; ++r)
                for (std::int64_t c = 0; c < 15; ++c) cells.insert(Position(r, c));
            state->visiblePositions.insert_or_assign(player, cells);
        }
    }

    UnitPtr unit(const std::string& name, Player owner, Position cell, const std::vector<Entry>& entries = {},
                 std::int64_t hp = 10, UnitCategory category = UnitCategory::unit) {
        return add(name, owner, cell, hp, category, entryCard(name, entries));
    }

    // A ready, face-down trigger socket in the slot.
    std::shared_ptr<SocketedCard> socket(Player owner, std::int64_t slot, const std::string& name,
                                         const std::vector<Entry>& entries, std::int64_t cost = 0,
                                         const std::string& karma = "neutral") {
        auto socketed = std::make_shared<SocketedCard>(name + "_instance", entryCard(name, entries, true, cost, karma),
                                                       owner, slot, 1, false);
        socketed->isInCooldown = false;
        side(owner).socketSlots[static_cast<std::size_t>(slot)] = socketed;
        return socketed;
    }

    // "Name (action)" per link, in link order.
    std::vector<std::string> linked() const { return linesAfter(capture, "[ChainController]   - "); }
    // "Name (action: x)" per link, in resolution order.
    std::vector<std::string> resolvedOrder() const {
        return linesAfter(capture, "[ChainController]   Resolving link: ");
    }
    bool logged(const std::string& line) const { return capture.contains(line); }
};

}  // namespace veyra::chaintest
