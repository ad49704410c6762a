/*
 * Stores the named values an event carries and hands them out by kind. The typed getters share one
 * lookup, which yields a pointer only when the key exists and holds the requested kind, and copy
 * the value out. The text form visits each entry and is used for logging.
 */
#include "chain/event_context.h"

#include <utility>

namespace veyra {

// A key that is already present has its value replaced. Returning the context lets calls be
// chained.
EventContext& EventContext::set(std::string key, ContextValue value) {
    entries_.insert_or_assign(std::move(key), std::move(value));
    return *this;
}

bool EventContext::has(std::string_view key) const { return entries_.find(std::string(key)) != entries_.end(); }

// Null can also mean that a null pointer was stored, so has() may be true for a key where this
// returns null.
UnitPtr EventContext::unit(std::string_view key) const {
    const UnitPtr* value = find<UnitPtr>(key);
    return value ? *value : nullptr;
}

CardPtr EventContext::card(std::string_view key) const {
    const CardPtr* value = find<CardPtr>(key);
    return value ? *value : nullptr;
}

std::optional<Player> EventContext::player(std::string_view key) const {
    const Player* value = find<Player>(key);
    return value ? std::optional<Player>(*value) : std::nullopt;
}

std::optional<Position> EventContext::position(std::string_view key) const {
    const Position* value = find<Position>(key);
    return value ? std::optional<Position>(*value) : std::nullopt;
}

std::optional<std::int64_t> EventContext::integer(std::string_view key) const {
    const std::int64_t* value = find<std::int64_t>(key);
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

std::optional<PhaseResponsePoint> EventContext::phasePoint(std::string_view key) const {
    const PhaseResponsePoint* value = find<PhaseResponsePoint>(key);
    return value ? std::optional<PhaseResponsePoint>(*value) : std::nullopt;
}

namespace {

// One overload for each kind in ContextValue; std::visit needs a fitting call for every
// alternative, so a new kind needs its overload here.
struct ValueText {
    std::string operator()(const UnitPtr& unit) const {
        if (!unit) return "null";
        return (unit->card ? unit->card->name : std::string()) + " (" + unit->id + ")";
    }
    std::string operator()(const CardPtr& card) const { return card ? card->name : "null"; }
    std::string operator()(Player player) const { return veyra::toString(player); }
    std::string operator()(const Position& position) const { return position.toString(); }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(PhaseResponsePoint point) const { return veyra::toString(point); }
};

}  // namespace

std::string EventContext::toString() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries_) {
        if (!first) out += ", ";
        first = false;
        out += key + ": " + std::visit(ValueText{}, value);
    }
    return out + "}";
}

}  // namespace veyra
