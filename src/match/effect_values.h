#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/log_sink.h"
#include "model/unit/buff_debuff.h"

namespace veyra {

// Lenient reading of a spell effect's value map. Card data is read the same
// way by the effect chain, so a value of the wrong kind is not an error here:
// it counts as absent and is noted on the log as
// "[<tag>] <card id>: ignored <key> of the wrong kind".
class SpellValueReader {
public:
    // `map` may be anything; only an object has keys.
    SpellValueReader(const Json* map, std::string tag, std::string cardId, const LogSink& log)
        : map_(map && map->is_object() ? map : nullptr), tag_(std::move(tag)), cardId_(std::move(cardId)), log_(log) {}

    bool isObject() const { return map_ != nullptr; }
    const Json* get(std::string_view key) const;
    // An integer or a real cut toward zero.
    std::optional<std::int64_t> number(std::string_view key) const;
    // A text; other kinds count as absent.
    std::optional<std::string> text(std::string_view key) const;
    // Any value as text: texts as they are, other values as JSON.
    std::optional<std::string> anyAsText(std::string_view key) const;
    // The numeric entries of an object, cut toward zero; empty otherwise.
    StatModifierMap statMap(std::string_view key) const;
    // Each element as text; empty when the value is not a list.
    std::vector<std::string> list(std::string_view key) const;
    // A list that holds only texts; anything else counts as absent.
    std::optional<std::vector<std::string>> textList(std::string_view key) const;

    void ignored(std::string_view key) const;

private:
    const Json* map_;
    std::string tag_;
    std::string cardId_;
    const LogSink& log_;
};

// The element as text: a text as it is, anything else as JSON.
std::string jsonAsText(const Json& value);

}  // namespace veyra
