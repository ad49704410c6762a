#pragma once

// Small reading and writing helpers shared by the card definition records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// Writes a nested record through its own toJson, or null when absent.
template <class R>
void putRecord(Json& out, const char* key, const std::optional<R>& record) {
    if (record) out[key] = record->toJson();
    else out[key] = nullptr;
}

template <class R>
Json recordListToJson(const std::vector<R>& records) {
    Json out = Json::array();
    for (const auto& r : records) out.push_back(r.toJson());
    return out;
}

template <class R>
void putRecordList(Json& out, const char* key, const std::optional<std::vector<R>>& records) {
    if (records) out[key] = recordListToJson(*records);
    else out[key] = nullptr;
}

// Writes an insertion-ordered map as a JSON object, or null when absent.
template <class Map>
void putMap(Json& out, const char* key, const std::optional<Map>& map) {
    if (map) out[key] = mapToJson(*map);
    else out[key] = nullptr;
}

// A nested record: absent or null gives nullopt; read by R::fromJson(JsonReader).
template <class R>
std::optional<R> optRecord(const JsonReader& r, std::string_view key) {
    if (auto child = r.child(key)) return R::fromJson(*child);
    return std::nullopt;
}

// A list of nested records: absent or null gives nullopt.
template <class R>
std::optional<std::vector<R>> optRecordList(const JsonReader& r, std::string_view key) {
    return r.optObjectList(key, [](const JsonReader& c) { return R::fromJson(c); });
}

// Any JSON value carried unchanged; absent or null gives nullopt.
std::optional<Json> optAny(const JsonReader& r, std::string_view key);

// An object whose values must be whole numbers: a fraction is refused rather
// than cut, naming the offending entry. Absent or null gives an empty map.
OrderedMap<std::string, std::int64_t> readIntegerOnlyMap(const JsonReader& r, std::string_view key);

// An object of numbers held as reals; absent or null gives nullopt.
std::optional<OrderedMap<std::string, double>> optDoubleMap(const JsonReader& r, std::string_view key);

}  // namespace veyra
