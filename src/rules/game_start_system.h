#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/board_queries.h"
#include "model/card/card_effect.h"
#include "model/match/draw_vfx_info.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

inline constexpr const char* kTriggerOnGameStart = "on_game_start";
inline constexpr const char* kTriggerOnTurnStart = "on_turn_start";

// What a castle grants its player when the game starts.
struct GameStartResult {
    std::int64_t maxFlowBonus = 0;
    std::int64_t extraCards = 0;
    // One line per granting effect, in effect order.
    std::vector<std::string> messages;
    std::vector<DrawVfxInfo> drawNotices;
};

// What a castle grants its player at the start of one of its turns.
struct TurnStartResult {
    std::int64_t cardsToDraw = 0;
    std::vector<std::string> messages;
    std::vector<DrawVfxInfo> drawNotices;
};

// Extra hit points for a unit summoned beside its own castle.
struct SummonBonusResult {
    std::int64_t bonusHp = 0;
    // The last castle that contributed.
    std::optional<std::string> castleName;
    std::optional<std::string> message;
};

// Reads a castle's game-start, turn-start and summon-bonus effects and says
// what they grant. Stateless; changes nothing.
class GameStartSystem {
public:
    GameStartSystem() = delete;

    static GameStartResult processGameStartEffects(const UnitOnBoard& castle, const std::string& playerName);
    static TurnStartResult processTurnStartEffects(const UnitOnBoard& castle, std::int64_t turn,
                                                   const std::string& playerName);
    static SummonBonusResult getSummonBonusHp(const UnitMap& units, const Position& cell, Player owner);

private:
    static bool checkEffectCondition(const CardEffect& effect, std::int64_t turn);
};

}  // namespace veyra
