/*
 * Turns JSON text into values and reads typed fields out of them, reporting problems as
 * JsonFormatError with the path of the offending value. parseJson feeds the library's event parser
 * into DepthLimitedBuilder, which fills the result in place through a stack of open containers.
 * JsonReader views one object without owning it: its scalar opt readers look the key up through
 * find, check the kind and convert, and the get and require forms build on them by adding a
 * default or a presence check. Nested readers extend the path as they descend.
 */
#include "base/json.h"

#include <cmath>

#include "base/numeric.h"

namespace veyra {

// The base class is initialized before path_, so the message is built from path before the move
// empties it.
JsonFormatError::JsonFormatError(std::string path, const std::string& problem)
    : std::runtime_error(path + ": " + problem), path_(std::move(path)) {}

std::string jsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        // Signed and unsigned integers share one name, because the parser stores a non-negative
        // integer as unsigned and the difference means nothing to whoever reads the message.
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

// Static because a JsonReader over null keeps a pointer to this object for its whole life.
const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

// Callers check first that v is a number. The library counts an unsigned value as an integer too,
// so the unsigned case is tested inside that branch: 9223372036854775808 would not fit the signed
// type and becomes INT64_MAX.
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

// True for 10.5, false for 10.0 and for values stored as integers. NaN also counts as having a
// fraction, since it compares unequal to itself.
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

// Only the address of value is kept, so the value must outlive this reader and any child reader
// made from it.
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

// The one place where an explicit null is made equal to an absent key; has, the defaults and the
// required checks all inherit that rule from here. The pointer leads into the viewed object and
// lasts only while that object is unchanged.
const Json* JsonReader::find(std::string_view key) const {
    auto it = json_->find(key);
    if (it == json_->end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonReader::has(std::string_view key) const { return find(key) != nullptr; }

// Does not return, so callers can go on to use the value as the expected kind right after their
// check.
void JsonReader::wrongKind(std::string_view key, const char* expected, const Json& got) const {
    throw JsonFormatError(pathOf(key), std::string("expected ") + expected + ", got " + jsonKindName(got));
}

// The require readers call this before dereferencing the matching opt result. That is sound
// because an opt reader gives nullopt only when find gives nullptr, the very case refused here; a
// wrong kind throws instead.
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
    // Judges the value, not how it is stored: 10.0 passes and reads as 10, while 10.5 is refused.
    // optStrictInt refuses both.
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

// Integers are accepted as well; those beyond 2^53 in magnitude may be rounded by the conversion.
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
    // Numbers and text are not converted, so 0, 1 and "true" are all errors here.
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

// Separates the two ways a list can be missing or unusable: nullptr lets the caller choose its own
// empty result, while a value of another kind throws.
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
        // Null stands for absence only at a key. Inside a list it is a wrong element and is
        // reported by index, such as "$.tags[2]".
        if (!e.is_string()) {
            throw JsonFormatError(pathOf(key) + "[" + std::to_string(i) + "]",
                                  "expected string, got " + jsonKindName(e));
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// An absent list and an empty one look the same here; optStringList tells them apart.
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
        // Elements follow the lenient reading, so 2.9 becomes 2 and no fraction is refused.
        out.push_back(numberToInt(e));
    }
    return out;
}

std::vector<std::int64_t> JsonReader::getIntList(std::string_view key) const {
    return optIntList(key).value_or(std::vector<std::int64_t>{});
}

namespace {

// Shared body of the typed map getters: check decides whether an entry is acceptable and convert
// runs only on entries that passed. An absent key gives an empty map, but a null entry inside the
// object fails the check and throws with the entry's own path.
template <class T, class Check, class Convert>
OrderedMap<std::string, T> readMap(const JsonReader& r, std::string_view key, const char* kind, Check check,
                                   Convert convert) {
    OrderedMap<std::string, T> out;
    // optObject returns a copy, held in this local for the length of the loop because the
    // iterators point into it.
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

// getAny and optObject copy the value, recursively; what they copy comes from
// parseJson, whose depth limit keeps that recursion short.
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

// Unlike optObject, this copies nothing: the child points into the same JSON value, so it may
// outlive this reader but not that value.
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

namespace {

// Builds the parsed value as the library's own builder does (duplicate keys:
// the last value wins at the first key's place), but refuses to open a list or
// object beyond kMaxJsonDepth. The refusal comes before the deeper level
// exists, so nothing deeper than the limit is ever built, copied or destroyed.
// The parser itself keeps its state on the heap, so deep text alone does not
// use the stack.
class DepthLimitedBuilder {
public:
    // The root is filled in place by reference and must outlive the builder.
    explicit DepthLimitedBuilder(Json& root) : root_(root) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return place(Json(value)); }
    bool string(Json::string_t& value) { return place(Json(std::move(value))); }
    // JSON text has no binary values; the method is here because the library's event interface
    // asks for it.
    bool binary(Json::binary_t& value) { return place(Json::binary(std::move(value))); }

    // The size argument is ignored: JSON text does not announce how many elements follow.
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& name) {
        // Indexing creates a null entry for a new name and finds the existing one for a repeated
        // name. So {"a":1,"b":2,"a":3} ends with a = 3, still ahead of b. The slot stays valid
        // until its value arrives, since the object gains no other entry before that.
        slot_ = &(*open_.back())[name];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        // Throwing leaves the parser at once. JsonFormatError is not a Json::exception, so the
        // handler in parseJson does not catch it and wrap the message again.
        throw JsonFormatError("$", std::string("invalid JSON: ") + e.what());
    }

private:
    // Returning true tells the parser to go on; failures in this class are thrown, never signalled
    // with false.
    bool place(Json&& value) {
        insert(std::move(value));
        return true;
    }

    // Moves a value to its place and returns the address where it now lives, which open needs in
    // order to fill a container there. With nothing open the value is the root; a list appends it;
    // an object puts it in the entry made by the preceding key.
    Json* insert(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool open(Json::value_t kind) {
        // The size counts the levels already open, so with a limit of 512 the 512th container is
        // accepted when 511 are open and the next one is refused.
        if (open_.size() >= kMaxJsonDepth) {
            throw JsonFormatError(nextPath(),
                                  "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of lists and objects");
        }
        // The empty container goes into its parent first and is then filled there. The stored
        // address stays good because a parent gains no element while a child is open, so its
        // storage cannot move under the child.
        open_.push_back(insert(Json(kind)));
        return true;
    }

    bool close() {
        // After this slot_ may still point into the closed container. The next event in an
        // enclosing object is a key or its end, so slot_ is set again before it is used.
        open_.pop_back();
        return true;
    }

    // The path of the element `child` within `container`, found by address.
    static std::string step(const Json& container, const Json* child) {
        if (container.is_array()) {
            for (std::size_t i = 0; i < container.size(); ++i)
                if (&container[i] == child) return "[" + std::to_string(i) + "]";
            // No element matched: a null child stands for one not yet appended, whose index will
            // be the current size.
            return "[" + std::to_string(container.size()) + "]";
        }
        for (auto it = container.begin(); it != container.end(); ++it)
            if (&it.value() == child) return "." + it.key();
        return "";
    }

    // The path of the list or object about to be opened. Only built for the
    // error, so a normal parse keeps no names.
    std::string nextPath() const {
        std::string path = "$";
        // Each open container is located within the one before it. With the root object, the list
        // at "a" and that list's first object open, this yields "$.a[0]".
        for (std::size_t i = 1; i < open_.size(); ++i) path += step(*open_[i - 1], open_[i]);
        // The refused container has not been inserted. In a list it would take the next index; in
        // an object its key has already made the entry, so slot_ finds the name, adding ".b" to
        // the example above.
        if (!open_.empty()) path += step(*open_.back(), open_.back()->is_array() ? nullptr : slot_);
        return path;
    }

    Json& root_;
    std::vector<Json*> open_;  // the lists and objects being filled, outermost first
    Json* slot_ = nullptr;     // the entry the last key made in the innermost object
};

}  // namespace

Json parseJson(std::string_view text) {
    try {
        Json result;
        DepthLimitedBuilder builder(result);
        // The returned flag can be ignored, because the builder's events either return true or
        // throw. On a throw the partly built result is destroyed and the caller gets no value.
        Json::sax_parse(text.begin(), text.end(), &builder);
        return result;
    } catch (const Json::exception& e) {
        // Syntax errors and the library's other refusals (a number out of
        // range such as 1e400) alike, so callers catch one error type.
        throw JsonFormatError("$", std::string("invalid JSON: ") + e.what());
    }
}

}  // namespace veyra
