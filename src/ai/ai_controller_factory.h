#pragma once

#include <memory>

#include "ai/ai_match_port.h"
#include "match/game_manager.h"

namespace veyra {

// The factory that hosts and tests install on each GameManager: a controller
// with the idle config for the skip preset and the basic one otherwise, on
// the game manager's pacer, its decisions seeded from the game manager's
// random source.
AIControllerFactory aiControllerFactory();

// A GameManager's entry points as the AI plays through them: its commands,
// its card activation executor and queue and its item executor. Before a
// match is initialised the plays are refused with the game manager's
// "No match in progress".
std::unique_ptr<AIMatchPort> gameManagerPort(GameManager& gameManager);

}  // namespace veyra
