#include "model/card/record_json.h"

#include <cmath>

namespace veyra {

OrderedMap<std::string, std::int64_t> readIntegerOnlyMap(const JsonReader& r, std::string_view key) {
    OrderedMap<std::string, std::int64_t> out;
    auto obj = r.optObject(key);
    if (!obj) return out;
    // Each entry is read through a reader of its own so the error names the entry.
    JsonReader entries(*obj, r.pathOf(key));
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        // A null entry is a value of the wrong kind here, not an absent one.
        if (it->is_null()) throw JsonFormatError(entries.pathOf(it.key()), "expected whole number, got null");
        out.emplace(it.key(), *entries.optIntegerOnly(it.key()));
    }
    return out;
}

std::optional<Json> optAny(const JsonReader& r, std::string_view key) {
    if (!r.has(key)) return std::nullopt;
    return r.getAny(key);
}

std::optional<OrderedMap<std::string, double>> optDoubleMap(const JsonReader& r, std::string_view key) {
    if (!r.has(key)) return std::nullopt;
    return r.getDoubleMap(key);
}

}  // namespace veyra
