/*
 * Turns free-form card values into a whole number or into display text; the text form calls itself
 * on the items of lists and maps, so {"a": [1, "b"]} comes out as {a: [1, b]}.
 */
#include "model/card/effect_values.h"

namespace veyra {

std::int64_t amountOr(const std::optional<Json>& value, std::int64_t fallback) {
    if (!value) return fallback;
    return jsonInteger(*value).value_or(fallback);
}

std::string jsonTextForm(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ", ";
            out += jsonTextForm(value[i]);
        }
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += it.key() + ": " + jsonTextForm(it.value());
        }
        return out + "}";
    }
    // Numbers, booleans and null end the recursion here.
    return value.dump();
}

}  // namespace veyra
