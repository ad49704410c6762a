#pragma once

#include <optional>
#include <string>

namespace veyra {

// The side the user plays in a debug match. sun is player 1, who acts first
// in sun cycles; moon is player 2; random leaves the choice to the host.
enum class PlayerSide { random, sun, moon };

// The bare value name: "random", "sun", "moon".
const char* playerSideName(PlayerSide side);
// "PlayerSide." followed by the value name.
std::string toString(PlayerSide side);

// The choices of the game-mode dialog, handed to the debug gameplay screen
// through its route's argument. The deck name is a saved deck's (none: a
// random deck); the screen reads that deck and deals it to the user's side.
struct GameModeSelection {
    std::optional<std::string> deckName{};
    std::optional<std::string> aiPersonalityId{};
    std::optional<std::string> aiName{};
    PlayerSide side = PlayerSide::random;

    // "GameModeSelection(deck: <deck>, ai: <ai name>, side: <side>)", an absent
    // text written as "random".
    std::string toString() const;
};

}  // namespace veyra
