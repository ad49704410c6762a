/*
 * Gathers a candidate's score as a running total plus, unless told to sum only, its named terms,
 * and renders the result as log text or JSON.
 */
#include "ai/score_breakdown.h"

#include "base/numeric.h"

namespace veyra {

void ScoreBreakdown::add(std::string_view key, double value) {
    // Writing a key twice would keep only the later term while the total counts both, so the
    // printed terms would no longer add up to it.
    if (keepsTerms) factors[std::string(key)] = value;
    total += value;
}

std::string ScoreBreakdown::toString() const {
    std::string out = "Score: " + formatOneDecimal(total);
    if (factors.empty()) return out;
    out += " (";
    bool first = true;
    for (const auto& [key, value] : factors) {
        if (!first) out += ", ";
        first = false;
        out += formatScoreTerm(key, value);
    }
    out += ')';
    return out;
}

Json ScoredOption::toJson() const {
    Json out = Json::object();
    out["description"] = description;
    out["score"] = score;
    out["breakdown"] = mapToJson(breakdown);
    out["chosen"] = chosen;
    return out;
}

std::string formatScoreTerm(const std::string& key, double value) {
    // A negative zero is still zero: written "+0.0", never "+-0.0".
    if (value == 0.0) value = 0.0;
    return key + ": " + (value >= 0.0 ? "+" : "") + formatOneDecimal(value);
}

}  // namespace veyra
