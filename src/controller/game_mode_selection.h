#pragma once

#include <string>

namespace veyra {

// The player's choices from the game-mode dialog, handed to the debug gameplay
// screen through its route's argument. The route table passes it on unread.
struct GameModeSelection {
    std::string deckId;
    std::string aiOpponent;
    std::string side;
};

}  // namespace veyra
