/*
 * Turns a side and a whole dialog selection into text, with "random" standing in for a deck or
 * opponent name that is absent.
 */
#include "controller/game_mode_selection.h"

namespace veyra {

namespace {
constexpr const char* kRandomText = "random";
}

const char* playerSideName(PlayerSide side) {
    switch (side) {
        case PlayerSide::sun:
            return "sun";
        case PlayerSide::moon:
            return "moon";
        case PlayerSide::random:
            break;
    }
    // Reached through the break for random; having no default case lets compilers warn when a new
    // side is not handled.
    return "random";
}

std::string toString(PlayerSide side) {
    return std::string("PlayerSide.") + playerSideName(side);
}

std::string GameModeSelection::toString() const {
    return "GameModeSelection(deck: " + deckName.value_or(kRandomText) + ", ai: " + aiName.value_or(kRandomText) +
           ", side: " + playerSideName(side) + ")";
}

}  // namespace veyra
