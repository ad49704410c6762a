#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ordered.h"

namespace veyra {

// Key order is kept so writers emit keys in declaration order, and integers
// stay apart from reals.
using Json = nlohmann::ordered_json;

// A value of the wrong kind, or a missing required key. The message names the
// key path, e.g. "$.stats.hp: expected integer, got string".
class JsonFormatError : public std::runtime_error {
public:
    JsonFormatError(std::string path, const std::string& problem);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Name of a JSON value's kind as used in error messages.
std::string jsonKindName(const Json& value);

// The two integer readings of a JSON value; every reader of the game uses one
// of them.
// jsonInteger (lenient): a JSON integer is itself, a real is cut toward zero;
// both saturate at the 64-bit limits (unsigned values above INT64_MAX give
// INT64_MAX). Every other kind (null, boolean, text, list, map) gives nullopt.
std::optional<std::int64_t> jsonInteger(const Json& value);
// jsonStrictInteger: a JSON integer only (saturating as above); every other
// kind, any real included (10.0 too), gives nullopt.
std::optional<std::int64_t> jsonStrictInteger(const Json& value);

// Strict reader over one JSON object, following the card format's rules:
// an absent key or null gives the default; a value of another kind throws
// JsonFormatError naming the key path; integer fields accept any number and cut
// toward zero (except the *IntegerOnly readers, which refuse a fraction); flags
// must be booleans; lists must hold elements of the stated kind; unknown keys are
// ignored.
class JsonReader {
public:
    // The value must be an object (null is read as an empty object).
    explicit JsonReader(const Json& value, std::string path = "$");

    const Json& json() const { return *json_; }
    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const;

    // Present and not null.
    bool has(std::string_view key) const;

    // The lenient reading (jsonInteger): any number, cut toward zero.
    std::int64_t getInt(std::string_view key, std::int64_t def = 0) const;
    std::optional<std::int64_t> optInt(std::string_view key) const;
    std::int64_t requireInt(std::string_view key) const;
    std::int64_t getIntegerOnly(std::string_view key, std::int64_t def = 0) const;
    std::optional<std::int64_t> optIntegerOnly(std::string_view key) const;
    // Strict (jsonStrictInteger): only a JSON integer is accepted; any real
    // (10.0 included) is an error. For formats whose integer fields must be
    // written as integers.
    std::int64_t getStrictInt(std::string_view key, std::int64_t def = 0) const;
    std::optional<std::int64_t> optStrictInt(std::string_view key) const;
    std::int64_t requireStrictInt(std::string_view key) const;

    double getDouble(std::string_view key, double def = 0.0) const;
    std::optional<double> optDouble(std::string_view key) const;
    double requireDouble(std::string_view key) const;

    bool getBool(std::string_view key, bool def = false) const;
    std::optional<bool> optBool(std::string_view key) const;
    bool requireBool(std::string_view key) const;

    std::string getString(std::string_view key, std::string_view def = "") const;
    std::optional<std::string> optString(std::string_view key) const;
    std::string requireString(std::string_view key) const;

    std::vector<std::string> getStringList(std::string_view key) const;
    std::optional<std::vector<std::string>> optStringList(std::string_view key) const;
    std::vector<std::int64_t> getIntList(std::string_view key) const;
    std::optional<std::vector<std::int64_t>> optIntList(std::string_view key) const;

    // Objects whose values must all be of one kind.
    OrderedMap<std::string, std::int64_t> getIntMap(std::string_view key) const;
    OrderedMap<std::string, double> getDoubleMap(std::string_view key) const;
    OrderedMap<std::string, std::string> getStringMap(std::string_view key) const;
    OrderedMap<std::string, bool> getBoolMap(std::string_view key) const;

    // Any JSON value carried unchanged; null when absent.
    Json getAny(std::string_view key) const;
    // A JSON object carried unchanged (absent/null gives nullopt; another kind throws).
    std::optional<Json> optObject(std::string_view key) const;

    // A nested record: absent/null gives nullopt; a non-object throws.
    std::optional<JsonReader> child(std::string_view key) const;
    JsonReader requireChild(std::string_view key) const;

    // A list of records, each element read by `read` with its own path.
    template <class F>
    auto getObjectList(std::string_view key, F read) const
        -> std::vector<decltype(read(std::declval<const JsonReader&>()))> {
        std::vector<decltype(read(std::declval<const JsonReader&>()))> out;
        const Json* arr = arrayAt(key);
        if (!arr) return out;
        out.reserve(arr->size());
        for (std::size_t i = 0; i < arr->size(); ++i) {
            const Json& element = (*arr)[i];
            std::string p = pathOf(key) + "[" + std::to_string(i) + "]";
            if (!element.is_object()) throw JsonFormatError(p, "expected object, got " + jsonKindName(element));
            out.push_back(read(JsonReader(element, p)));
        }
        return out;
    }
    template <class F>
    auto requireObjectList(std::string_view key, F read) const {
        requirePresent(key);
        return getObjectList(key, read);
    }
    template <class F>
    auto optObjectList(std::string_view key, F read) const
        -> std::optional<decltype(getObjectList(key, read))> {
        if (!has(key)) return std::nullopt;
        return getObjectList(key, read);
    }

    // Throws the "missing required key" error unless present and not null.
    void requirePresent(std::string_view key) const;

private:
    const Json* find(std::string_view key) const;  // nullptr when absent or null
    const Json* arrayAt(std::string_view key) const;
    [[noreturn]] void wrongKind(std::string_view key, const char* expected, const Json& got) const;

    const Json* json_;
    std::string path_;
};

// The deepest nesting of lists and objects parseJson accepts (a top-level
// object or list is level 1). Far above any file the game reads; it keeps every
// recursive walk over a parsed value (copies, comparisons, dumps) within the
// stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Parses text. Every failure (syntax, a number out of range, bad UTF-8) is a
// JsonFormatError at path "$". Nesting deeper than kMaxJsonDepth is refused,
// before the deeper level is built, with a JsonFormatError at the path of the
// first list or object beyond the limit, e.g. "$.a[0].b".
Json parseJson(std::string_view text);

// A text entry naming one value of an enumeration, read by `parse`; an
// unknown name throws "unknown <enumName> \"<text>\"" at the key.
template <class Parse>
auto requireEnum(const JsonReader& reader, std::string_view key, Parse parse, const char* enumName) {
    const std::string text = reader.requireString(key);
    const auto value = parse(text);
    if (!value) throw JsonFormatError(reader.pathOf(key), std::string("unknown ") + enumName + " \"" + text + "\"");
    return *value;
}

// Writers: helpers that emit null for an absent optional, so every key is written.
template <class T>
void putOptional(Json& out, const char* key, const std::optional<T>& value) {
    if (value) out[key] = *value;
    else out[key] = nullptr;
}

template <class Map>
Json mapToJson(const Map& map) {
    Json out = Json::object();
    for (const auto& [k, v] : map) out[k] = v;
    return out;
}

// Writes a map or list only when it holds something.
template <class Container>
void putUnlessEmpty(Json& out, const char* key, const Container& items) {
    if (items.empty()) return;
    if constexpr (requires { items.begin()->second; }) out[key] = mapToJson(items);
    else out[key] = items;
}

}  // namespace veyra
