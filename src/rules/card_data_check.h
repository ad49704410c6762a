#pragma once

#include <string>
#include <vector>

#include "model/card/card_model.h"

namespace veyra {

// The card's effect values that a rule system would find of the wrong kind
// during a match (where it skips the effect with a line), found up front:
// one line per bad effect, "effects[<index>] <trigger>/<effect>: <problem>",
// the problem naming the key. Empty for a card the rules read cleanly. The
// card loader's validation reports these first.
std::vector<std::string> cardDataProblems(const CardModel& card);

}  // namespace veyra
