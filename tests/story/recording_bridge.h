/*
 * Stands in for the game behind StoryBridgeActions, so that story code can run without a match.
 * Each override writes its name and arguments as one line of text and hands it to record, which
 * either throws or appends the line to `calls` and returns `answer`. The bool overrides pass that
 * answer on and the void ones drop it, so a refusal shows only through the former.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "story/story_bridge_actions.h"

namespace veyra::storytest {

// Records every bridge call as text; the answering calls answer `answer`.
class RecordingBridge : public StoryBridgeActions {
public:
    // In call order. A call stopped by `throwOn` is not in it.
    std::vector<std::string> calls;
    bool answer = true;

    // Tests compare the whole text, as in "spawnUnit(zealot, Position(3, 4), Player.player1)", so
    // a changed separator or argument order breaks their expectations.
    bool spawnUnit(const std::string& cardId, Position position, Player player) override {
        return record("spawnUnit(" + cardId + ", " + position.toString() + ", " + toString(player) + ")");
    }
    bool moveUnit(Position from, Position to) override {
        return record("moveUnit(" + from.toString() + ", " + to.toString() + ")");
    }
    bool removeUnit(Position position) override { return record("removeUnit(" + position.toString() + ")"); }
    bool setUnitHp(Position position, std::int64_t hp) override {
        return record("setUnitHp(" + position.toString() + ", " + std::to_string(hp) + ")");
    }
    bool modifyUnitStat(Position position, const std::string& stat, std::int64_t amount) override {
        return record("modifyUnitStat(" + position.toString() + ", " + stat + ", " + std::to_string(amount) + ")");
    }
    bool drawCard(Player player) override { return record("drawCard(" + toString(player) + ")"); }
    bool addCardToHand(Player player, const std::string& cardId) override {
        return record("addCardToHand(" + toString(player) + ", " + cardId + ")");
    }
    bool removeCardFromHand(Player player, std::int64_t index) override {
        return record("removeCardFromHand(" + toString(player) + ", " + std::to_string(index) + ")");
    }
    void setFlow(Player player, std::int64_t amount) override {
        record("setFlow(" + toString(player) + ", " + std::to_string(amount) + ")");
    }
    void addFlow(Player player, std::int64_t amount) override {
        record("addFlow(" + toString(player) + ", " + std::to_string(amount) + ")");
    }
    void forcePhase(GamePhase phase) override { record("forcePhase(" + toString(phase) + ")"); }
    void endTurn() override { record("endTurn()"); }
    void highlightTile(Position position) override { record("highlightTile(" + position.toString() + ")"); }
    void highlightCard(Player player, std::int64_t index) override {
        record("highlightCard(" + toString(player) + ", " + std::to_string(index) + ")");
    }
    void highlightUnit(Position position) override { record("highlightUnit(" + position.toString() + ")"); }
    void clearHighlights() override { record("clearHighlights()"); }
    void winBattle() override { record("winBattle()"); }
    void loseBattle() override { record("loseBattle()"); }
    void setAiBehavior(const std::string& behavior) override { record("setAiBehavior(" + behavior + ")"); }
    // An unset position is written as null, which keeps it apart from a real cell:
    // "playEffect(default, null)".
    void playEffect(const std::string& effectType, std::optional<Position> position) override {
        record("playEffect(" + effectType + ", " + (position ? position->toString() : "null") + ")");
    }
    void playSound(const std::string& soundId) override { record("playSound(" + soundId + ")"); }
    // std::to_string gives a double six decimals, so an intensity of 2 is recorded as
    // "screenShake(2.000000)".
    void screenShake(double intensity) override { record("screenShake(" + std::to_string(intensity) + ")"); }
    void pauseGame() override { record("pauseGame()"); }
    void resumeGame() override { record("resumeGame()"); }

    // A call whose text starts with this throws std::runtime_error("bridge failed").
    std::string throwOn{};

private:
    // The throw comes before the push, so a failed call leaves no entry. The match is by prefix:
    // "setFlow" stops the call for both players, "setFlow(Player.player1" for one. The empty check
    // is needed because every string starts with the empty string.
    bool record(std::string call) {
        if (!throwOn.empty() && call.starts_with(throwOn)) throw std::runtime_error("bridge failed");
        calls.push_back(std::move(call));
        return answer;
    }
};

}  // namespace veyra::storytest
