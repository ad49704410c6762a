#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log_sink.h"
#include "model/board/position.h"
#include "model/match/game_state.h"
#include "model/match/setup_sub_phase.h"

namespace veyra {

// The set-up phase of a match: each side puts its champion and then its castle
// into its own base. One side may be placed automatically (debug matches);
// the other places by hand through the two placement commands, and the match
// starts once that side's castle stands.
class SetupExecutor {
public:
    static constexpr const char* kNotInSetupPhase = "Not in setup phase";
    static constexpr const char* kAlreadyPlacedChampion = "Already placed Champion";
    static constexpr const char* kInvalidChampionPosition = "Invalid position for Champion";
    static constexpr const char* kMustPlaceChampionFirst = "Must place Champion first";
    static constexpr const char* kInvalidCastlePosition =
        "Invalid position for Castle (must be in starting base, not occupied, and not blocking center exit)";
    static constexpr const char* kNowPlaceCastle = "Now place your Castle";
    static constexpr std::int64_t kChampionZIndex = 15;
    static constexpr std::int64_t kCastleZIndex = 10;
    // The square placeKingDuringSetup uses (player 1's base).
    static constexpr Position kKingSquare{13, 7};

    explicit SetupExecutor(std::shared_ptr<GameState> gameState);

    std::shared_ptr<GameState> gameState;
    SetupSubPhase subPhase = SetupSubPhase::placeChampion;
    bool debugMode = false;
    LogSink onLog;
    // Called once the hand-placed side's castle stands.
    std::function<void()> onSetupComplete;

    Player aiPlayer() const { return aiPlayer_; }
    void configure(Player aiPlayer, bool debugMode);

    // Null on success, else the refusal text; a refusal changes nothing.
    std::optional<std::string> placeChampionDuringSetup(const Position& position);
    std::optional<std::string> placeCastleDuringSetup(const Position& position);
    std::optional<std::string> placeKingDuringSetup();

    // Free squares of the current player's base, row by row.
    std::vector<Position> getValidChampionPositions() const;
    // The same without the base's centre exit, which a castle would block.
    std::vector<Position> getValidCastlePositions() const;

    // Puts the automatic side's champion and castle on their fixed squares and
    // hands the set-up to the other side. Leaves the hand placement's step
    // alone: the match starts only when the other side has placed too.
    void aiAutoPlaceSetup();

    // The centre exit of a side's base.
    static Position centreExit(Player player);

private:
    void placeChampionForPlayer(Player player, const Position& position);
    void placeCastleForPlayer(Player player, const Position& position);
    void log(const std::string& text) const;

    Player aiPlayer_ = Player::player2;
};

}  // namespace veyra
