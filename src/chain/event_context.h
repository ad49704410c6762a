#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/ordered.h"
#include "chain/chain_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// One value of an event's context: a unit, a card, a side, a cell, a whole
// number or a phase point.
using ContextValue = std::variant<UnitPtr, CardPtr, Player, Position, std::int64_t, PhaseResponsePoint>;

// What an event carries to the effects it triggers ("attacker", "deadUnit",
// "effectPosition" ...), in insertion order. Handlers take an entry only when
// it holds the kind they expect, so every typed getter answers "absent" both
// for a missing key and for an entry of another kind. Units and cards are held
// by shared pointer, so one that has left the board stays safe to read.
class EventContext {
public:
    EventContext() = default;

    EventContext& set(std::string key, ContextValue value);
    bool has(std::string_view key) const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const OrderedMap<std::string, ContextValue>& entries() const { return entries_; }

    UnitPtr unit(std::string_view key) const;
    CardPtr card(std::string_view key) const;
    std::optional<Player> player(std::string_view key) const;
    std::optional<Position> position(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<PhaseResponsePoint> phasePoint(std::string_view key) const;

    // "{attacker: Knight (p1_unit_1), effectPosition: Position(3, 4)}".
    std::string toString() const;

private:
    template <class T>
    const T* find(std::string_view key) const {
        auto it = entries_.find(std::string(key));
        if (it == entries_.end()) return nullptr;
        return std::get_if<T>(&it->second);
    }

    OrderedMap<std::string, ContextValue> entries_;
};

}  // namespace veyra
