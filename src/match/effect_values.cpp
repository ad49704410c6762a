/*
 * Turns the loosely typed JSON of a spell effect into typed values. Each reader first goes through
 * get, which folds a missing map, a missing key and a JSON null into one null pointer, and then
 * converts the value or gives up. number and textList note a value of the wrong kind on the log,
 * while text, statMap and list drop it silently.
 */
#include "match/effect_values.h"

#include <cmath>
#include <limits>

namespace veyra {

std::string jsonAsText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The result points into the map given to the constructor, so use it only while that map lives
// unchanged.
const Json* SpellValueReader::get(std::string_view key) const {
    if (!map_) return nullptr;
    auto it = map_->find(key);
    if (it == map_->end() || it->is_null()) return nullptr;
    return &*it;
}

void SpellValueReader::ignored(std::string_view key) const {
    logLazy(log_, [&] { return "[" + tag_ + "] " + cardId_ + ": ignored " + std::string(key) + " of the wrong kind"; });
}

std::optional<std::int64_t> SpellValueReader::number(std::string_view key) const {
    const Json* value = get(key);
    if (!value) return std::nullopt;
    auto result = jsonInteger(*value);
    if (!result) ignored(key);
    return result;
}

std::optional<std::string> SpellValueReader::text(std::string_view key) const {
    const Json* value = get(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> SpellValueReader::anyAsText(std::string_view key) const {
    const Json* value = get(key);
    if (!value) return std::nullopt;
    return jsonAsText(*value);
}

StatModifierMap SpellValueReader::statMap(std::string_view key) const {
    StatModifierMap result;
    const Json* value = get(key);
    if (!value || !value->is_object()) return result;
    for (auto it = value->begin(); it != value->end(); ++it) {
        // An entry that yields no integer is skipped and the others are kept.
        if (auto number = jsonInteger(it.value())) result.insert_or_assign(it.key(), *number);
    }
    return result;
}

std::vector<std::string> SpellValueReader::list(std::string_view key) const {
    std::vector<std::string> result;
    const Json* value = get(key);
    if (!value || !value->is_array()) return result;
    for (const auto& element : *value) result.push_back(jsonAsText(element));
    return result;
}

std::optional<std::vector<std::string>> SpellValueReader::textList(std::string_view key) const {
    const Json* value = get(key);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        ignored(key);
        return std::nullopt;
    }
    std::vector<std::string> result;
    for (const auto& element : *value) {
        // One element that is not a text discards the whole list: ["a", 3] gives nullopt here,
        // where list() gives "a" and "3". An empty array still counts as present.
        if (!element.is_string()) {
            ignored(key);
            return std::nullopt;
        }
        result.push_back(element.get<std::string>());
    }
    return result;
}

}  // namespace veyra
