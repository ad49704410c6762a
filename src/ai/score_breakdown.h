#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// The named terms of one candidate's score, in the order the scorer added
// them. Each scorer adds a key at most once per breakdown.
struct ScoreBreakdown {
    OrderedMap<std::string, double> factors{};
    double total = 0.0;
    // False for a breakdown that sums only: a scorer ranks its candidates by
    // totals alone and names the terms again for the one it logs. The total
    // is the same either way: the terms are added in the same order.
    bool keepsTerms = true;

    static ScoreBreakdown totalOnly() {
        ScoreBreakdown breakdown;
        breakdown.keepsTerms = false;
        return breakdown;
    }

    void add(std::string_view key, double value);

    // "Score: 12.3" or "Score: 12.3 (forward: +2.0, stay_still: -1.0)"; zero
    // terms are kept here (as +0.0), unlike in the log's breakdown line.
    std::string toString() const;
};

// One candidate of a scorer, kept for the decision log.
struct ScoredOption {
    std::string description{};
    double score = 0.0;
    OrderedMap<std::string, double> breakdown{};
    bool chosen = false;  // nothing sets it; written as is

    Json toJson() const;
};

// "key: +1.0" / "key: -1.0": a plus sign for zero and above, one decimal.
std::string formatScoreTerm(const std::string& key, double value);

}  // namespace veyra
