#include "controller/hand_choice.h"

#include <algorithm>

#include "controller/match_selection.h"

namespace veyra {

void followPlayedHandCard(MatchSelection& state, const std::vector<CardPtr>& before) {
    const std::vector<CardPtr> after = state.currentHand();
    // The first place where the two differ is the card that left (copies of
    // one card are told apart by where they stood); the cards behind it moved
    // down by one, and whatever follows them was drawn meanwhile.
    std::size_t left = 0;
    while (left < before.size() && left < after.size() && after[left] == before[left]) ++left;
    if (left >= before.size()) return;
    const std::size_t behind = before.size() - left - 1;
    if (after.size() < left + behind) return;
    const auto behindBefore = before.begin() + static_cast<std::ptrdiff_t>(left) + 1;
    if (!std::equal(behindBefore, before.end(), after.begin() + static_cast<std::ptrdiff_t>(left))) return;
    state.handCardRemoved(static_cast<std::int64_t>(left));
}

}  // namespace veyra
