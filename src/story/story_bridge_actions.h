#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/board_enums.h"
#include "model/board/position.h"

namespace veyra {

// What story actions may do to a running battle. The story-game bridge
// implements it over the match; the action executor only calls it. The
// operations that answer report whether the change was made.
class StoryBridgeActions {
public:
    virtual ~StoryBridgeActions() = default;

    virtual bool spawnUnit(const std::string& cardId, Position position, Player player) = 0;
    virtual bool moveUnit(Position from, Position to) = 0;
    virtual bool removeUnit(Position position) = 0;
    virtual bool setUnitHp(Position position, std::int64_t hp) = 0;
    virtual bool modifyUnitStat(Position position, const std::string& stat, std::int64_t amount) = 0;
    virtual bool drawCard(Player player) = 0;
    virtual bool addCardToHand(Player player, const std::string& cardId) = 0;
    virtual bool removeCardFromHand(Player player, std::int64_t handIndex) = 0;
    virtual void setFlow(Player player, std::int64_t amount) = 0;
    virtual void addFlow(Player player, std::int64_t amount) = 0;
    virtual void forcePhase(GamePhase phase) = 0;
    virtual void endTurn() = 0;
    virtual void highlightTile(Position position) = 0;
    virtual void highlightCard(Player player, std::int64_t handIndex) = 0;
    virtual void highlightUnit(Position position) = 0;
    virtual void clearHighlights() = 0;
    virtual void winBattle() = 0;
    virtual void loseBattle() = 0;
    virtual void setAiBehavior(const std::string& behavior) = 0;
    virtual void playEffect(const std::string& effectType, std::optional<Position> position) = 0;
    virtual void playSound(const std::string& soundId) = 0;
    virtual void screenShake(double intensity) = 0;
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
};

}  // namespace veyra
