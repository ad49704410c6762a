#include "base/json.h"

#include <cmath>

#include "base/numeric.h"

namespace veyra {

JsonFormatError::JsonFormatError(std::string path, const std::string& problem)
    : std::runtime_error(path + ": " + problem), path_(std::move(path)) {}

std::string jsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "real";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "unknown";
    }
}

namespace {

const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

std::int64_t numberToInt(const Json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        }
        return v.get<std::int64_t>();
    }
    return truncateToInt(v.get<double>());
}

bool hasFraction(const Json& v) {
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return std::trunc(d) != d;
}

}  // namespace

std::optional<std::int64_t> jsonInteger(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    return numberToInt(value);
}

std::optional<std::int64_t> jsonStrictInteger(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    return numberToInt(value);
}

JsonReader::JsonReader(const Json& value, std::string path) : json_(&value), path_(std::move(path)) {
    if (value.is_null()) {
        json_ = &emptyObject();
    } else if (!value.is_object()) {
        throw JsonFormatError(path_, "expected object, got " + jsonKindName(value));
    }
}

std::string JsonReader::pathOf(std::string_view key) const {
    std::string p = path_;
    p += '.';
    p += key;
    return p;
}

const Json* JsonReader::find(std::string_view key) const {
    auto it = json_->find(key);
    if (it == json_->end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonReader::has(std::string_view key) const { return find(key) != nullptr; }

void JsonReader::wrongKind(std::string_view key, const char* expected, const Json& got) const {
    throw JsonFormatError(pathOf(key), std::string("expected ") + expected + ", got " + jsonKindName(got));
}

void JsonReader::requirePresent(std::string_view key) const {
    if (!find(key)) throw JsonFormatError(pathOf(key), "missing required key");
}

std::optional<std::int64_t> JsonReader::optInt(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrongKind(key, "integer", *v);
    return numberToInt(*v);
}

std::int64_t JsonReader::getInt(std::string_view key, std::int64_t def) const {
    return optInt(key).value_or(def);
}

std::int64_t JsonReader::requireInt(std::string_view key) const {
    requirePresent(key);
    return *optInt(key);
}

std::optional<std::int64_t> JsonReader::optIntegerOnly(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_number() || hasFraction(*v)) wrongKind(key, "whole number", *v);
    return numberToInt(*v);
}

std::int64_t JsonReader::getIntegerOnly(std::string_view key, std::int64_t def) const {
    return optIntegerOnly(key).value_or(def);
}

std::optional<std::int64_t> JsonReader::optStrictInt(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    auto n = jsonStrictInteger(*v);
    if (!n) wrongKind(key, "integer", *v);
    return n;
}

std::int64_t JsonReader::getStrictInt(std::string_view key, std::int64_t def) const {
    return optStrictInt(key).value_or(def);
}

std::int64_t JsonReader::requireStrictInt(std::string_view key) const {
    requirePresent(key);
    return *optStrictInt(key);
}

std::optional<double> JsonReader::optDouble(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrongKind(key, "number", *v);
    return v->get<double>();
}

double JsonReader::getDouble(std::string_view key, double def) const { return optDouble(key).value_or(def); }

double JsonReader::requireDouble(std::string_view key) const {
    requirePresent(key);
    return *optDouble(key);
}

std::optional<bool> JsonReader::optBool(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) wrongKind(key, "boolean", *v);
    return v->get<bool>();
}

bool JsonReader::getBool(std::string_view key, bool def) const { return optBool(key).value_or(def); }

bool JsonReader::requireBool(std::string_view key) const {
    requirePresent(key);
    return *optBool(key);
}

std::optional<std::string> JsonReader::optString(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrongKind(key, "string", *v);
    return v->get<std::string>();
}

std::string JsonReader::getString(std::string_view key, std::string_view def) const {
    auto s = optString(key);
    return s ? *s : std::string(def);
}

std::string JsonReader::requireString(std::string_view key) const {
    requirePresent(key);
    return *optString(key);
}

const Json* JsonReader::arrayAt(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return nullptr;
    if (!v->is_array()) wrongKind(key, "array", *v);
    return v;
}

std::optional<std::vector<std::string>> JsonReader::optStringList(std::string_view key) const {
    const Json* arr = arrayAt(key);
    if (!arr) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
        const Json& e = (*arr)[i];
        if (!e.is_string()) {
            throw JsonFormatError(pathOf(key) + "[" + std::to_string(i) + "]",
                                  "expected string, got " + jsonKindName(e));
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<std::string> JsonReader::getStringList(std::string_view key) const {
    return optStringList(key).value_or(std::vector<std::string>{});
}

std::optional<std::vector<std::int64_t>> JsonReader::optIntList(std::string_view key) const {
    const Json* arr = arrayAt(key);
    if (!arr) return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
        const Json& e = (*arr)[i];
        if (!e.is_number()) {
            throw JsonFormatError(pathOf(key) + "[" + std::to_string(i) + "]",
                                  "expected integer, got " + jsonKindName(e));
        }
        out.push_back(numberToInt(e));
    }
    return out;
}

std::vector<std::int64_t> JsonReader::getIntList(std::string_view key) const {
    return optIntList(key).value_or(std::vector<std::int64_t>{});
}

namespace {

template <class T, class Check, class Convert>
OrderedMap<std::string, T> readMap(const JsonReader& r, std::string_view key, const char* kind, Check check,
                                   Convert convert) {
    OrderedMap<std::string, T> out;
    auto obj = r.optObject(key);
    if (!obj) return out;
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        if (!check(it.value())) {
            throw JsonFormatError(r.pathOf(key) + "." + it.key(),
                                  std::string("expected ") + kind + ", got " + jsonKindName(it.value()));
        }
        out.emplace(it.key(), convert(it.value()));
    }
    return out;
}

}  // namespace

OrderedMap<std::string, std::int64_t> JsonReader::getIntMap(std::string_view key) const {
    return readMap<std::int64_t>(
        *this, key, "integer", [](const Json& v) { return v.is_number(); }, numberToInt);
}

OrderedMap<std::string, double> JsonReader::getDoubleMap(std::string_view key) const {
    return readMap<double>(
        *this, key, "number", [](const Json& v) { return v.is_number(); },
        [](const Json& v) { return v.get<double>(); });
}

OrderedMap<std::string, std::string> JsonReader::getStringMap(std::string_view key) const {
    return readMap<std::string>(
        *this, key, "string", [](const Json& v) { return v.is_string(); },
        [](const Json& v) { return v.get<std::string>(); });
}

OrderedMap<std::string, bool> JsonReader::getBoolMap(std::string_view key) const {
    return readMap<bool>(
        *this, key, "boolean", [](const Json& v) { return v.is_boolean(); },
        [](const Json& v) { return v.get<bool>(); });
}

Json JsonReader::getAny(std::string_view key) const {
    const Json* v = find(key);
    return v ? *v : Json();
}

std::optional<Json> JsonReader::optObject(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) wrongKind(key, "object", *v);
    return *v;
}

std::optional<JsonReader> JsonReader::child(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) wrongKind(key, "object", *v);
    return JsonReader(*v, pathOf(key));
}

JsonReader JsonReader::requireChild(std::string_view key) const {
    requirePresent(key);
    return *child(key);
}

Json parseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Syntax errors and the library's other refusals (a number out of
        // range such as 1e400) alike, so callers catch one error type.
        throw JsonFormatError("$", std::string("invalid JSON: ") + e.what());
    }
}

}  // namespace veyra
