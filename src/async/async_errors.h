#pragma once

#include <stdexcept>
#include <string>

namespace veyra {

// Thrown into a coroutine whose match was reset or destroyed while it waited;
// it unwinds the coroutine without touching the match again.
class GameReset : public std::runtime_error {
public:
    static constexpr const char* kMessage = "Match was reset";
    GameReset() : std::runtime_error(kMessage) {}
};

// A wait that ran past its timeout.
class WaitTimeout : public std::runtime_error {
public:
    static constexpr const char* kMessage = "Wait timed out";
    WaitTimeout() : std::runtime_error(kMessage) {}
};

// The one-shot signal a coroutine waited on was destroyed without completing.
class OneShotAbandoned : public std::runtime_error {
public:
    static constexpr const char* kMessage = "Completion was abandoned before it completed";
    OneShotAbandoned() : std::runtime_error(kMessage) {}
};

}  // namespace veyra
