/*
 * Lets a test drive the real AIController through one main phase or one unit's battle step and
 * then check what it did. A test lays out the board and hand, calls makeAI, fills in the script on
 * `match`, and runs turn() or battle(). The controller calls back into ScriptedMatch, which logs
 * each request in `calls`, answers from the script and applies accepted plays to the shared
 * GameState. The card builders at namespace level supply hands with known costs and AI tags.
 * Fixture and match share the game pointer, the lifetime and the pacer by reference, so makeAI
 * must come before anything that uses `match` or `ai`.
 */
#pragma once

// An AI controller over a scripted match: the match's entry points answer as
// the test sets them and record what the AI asked for, the plays resolve on a
// small board, and every pause runs on the fixture's own pacer.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_controller.h"
#include "ai/ai_match_port.h"
#include "ai_test_support.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra::ai_test {

class ScriptedMatch : public AIMatchPort {
public:
    // Takes the game as a reference to the fixture's pointer, not to the GameState, so a match
    // built before startOver() works on the new game afterwards.
    ScriptedMatch(GameState*& game, MatchLifetime& generation, Pacer& pacer)
        : game_(game), generation_(generation), pacer_(pacer) {}

    // ---- script ----
    std::function<std::vector<UnitPtr>(const UnitPtr&)> attackTargets = [](const UnitPtr&) {
        return std::vector<UnitPtr>{};
    };
    // A nullopt entry lets one attack through, so {nullopt, "no"} accepts the first attack,
    // refuses the second and accepts the third, when the queue has run out.
    std::deque<std::optional<std::string>> attackRefusals;  // popped per attack; empty: success
    // Runs only for accepted attacks, once hasAttacked is set. The scripted attack deals no damage
    // itself, so a test that needs HP to drop or a unit to die does it here.
    std::function<void(const UnitPtr&, const UnitPtr&)> onAttack;
    std::function<std::vector<Position>(const UnitPtr&)> movePositions = [](const UnitPtr&) {
        return std::vector<Position>{};
    };
    // Unlike attackRefusals, this and the two refusals below are not used up: once set, they
    // refuse each call until the test clears them.
    std::optional<std::string> moveRefusal;
    std::optional<std::string> startRefusal;
    std::optional<std::string> resolveRefusal;
    std::int64_t displayMs = 0;
    std::vector<UnitPtr> equipTargets;
    std::function<void()> onEquipTargets;  // may throw, to fail a sub-phase

    // ---- record ----
    std::vector<std::string> calls;

    GameState& gameState() override { return *game_; }
    LifetimeToken lifetimeToken() override { return generation_.token(); }

    std::vector<UnitPtr> getValidAttackTargets(const UnitPtr& unit) override { return attackTargets(unit); }

    // The units are taken by value so that the coroutine frame keeps its own shared pointers for
    // as long as the task lives.
    QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(UnitPtr attacker, UnitPtr target,
                                                                   std::optional<std::string> manifest) override {
        // Logged before the refusal is looked up, so `calls` holds refused attempts as well; the
        // other recorded plays do the same.
        calls.push_back("attack " + attacker->id + " -> " + target->id + (manifest ? " with " + *manifest : ""));
        std::optional<std::string> refusal;
        if (!attackRefusals.empty()) {
            refusal = attackRefusals.front();
            attackRefusals.pop_front();
        }
        if (!refusal) {
            attacker->hasAttacked = true;
            if (onAttack) onAttack(attacker, target);
        }
        co_return refusal;
    }

    std::vector<Position> getValidMovePositions(const UnitPtr& unit) override { return movePositions(unit); }

    std::optional<std::string> moveUnit(const UnitPtr& unit, const Position& to) override {
        calls.push_back("move " + unit->id + " to " + to.toString());
        // A refusal leaves both the position and hasMoved as they were.
        if (moveRefusal) return moveRefusal;
        relocate(*game_, unit, to);
        unit->hasMoved = true;
        return std::nullopt;
    }

    // First half of a play: it remembers the card and position for resolveActivation but spends
    // nothing. Tributes are only written to the log and stay on the board.
    std::optional<std::string> startActivation(const CardPtr& card, std::optional<Position> targetPosition,
                                               const UnitPtr& targetUnit,
                                               const std::optional<std::vector<UnitPtr>>& tributes) override {
        std::string given;
        for (const UnitPtr& unit : tributes.value_or(std::vector<UnitPtr>{})) given += " " + unit->id;
        calls.push_back("start " + card->id + (targetPosition ? " at " + targetPosition->toString() : "") +
                        (targetUnit ? " on " + targetUnit->id : "") + (given.empty() ? "" : " giving up" + given));
        if (startRefusal) return startRefusal;
        pending_ = card;
        pendingPosition_ = targetPosition;
        pendingTarget_ = targetUnit;
        return std::nullopt;
    }

    QCoro::Task<> waitForDisplayComplete(LifetimeToken lifetime) override {
        calls.push_back("display");
        // With displayMs at 0 the task finishes without touching the pacer, so the wait adds
        // nothing to the fixture's `paused`.
        if (displayMs > 0) co_await pacer_.sleep(Pacer::Duration(displayMs), lifetime);
    }

    // Second half of a play, paying for the card and taking it out of the hand. Unless
    // resolveRefusal is set, it needs a card left by an accepted startActivation, because that
    // card is dereferenced.
    std::optional<std::string> resolveActivation() override {
        calls.push_back("resolve " + (pending_ ? pending_->id : std::string("nothing")));
        // Returns before the pending card is taken, so a refused card stays pending, unpaid and in
        // the hand.
        if (resolveRefusal) return resolveRefusal;
        PlayerState& side = game_->playerState(player);
        const CardPtr card = std::exchange(pending_, nullptr);
        // An item pays for its play and its equipping together: cost 2 with equipCost 1 spends 3
        // Flow.
        const std::int64_t equip = card->itemConfig ? card->itemConfig->equipCost : 0;
        side.spendFlow(card->cost + equip);
        // The card must be in this side's hand, as erasing the end iterator is undefined.
        side.hand.erase(std::find(side.hand.begin(), side.hand.end(), card));
        if (card->isUnit() && pendingPosition_) {
            LogCapture quiet;
            // The counter is shared by all cards of one ScriptedMatch: playing "wolf" and then
            // "bear" gives the units "wolf_1" and "bear_2".
            game_->placeUnit(std::make_shared<UnitOnBoard>(card, card->id + "_" + std::to_string(++summoned_), player,
                                                           *pendingPosition_),
                             *pendingPosition_);
        }
        return std::nullopt;
    }

    std::vector<UnitPtr> getValidEquipTargets(const CardPtr&) override {
        // Called before equipTargets is read, so the hook can also change the list for this very
        // call.
        if (onEquipTargets) onEquipTargets();
        return equipTargets;
    }

    // The side whose Flow and hand pay for plays and who owns summoned units. It has to agree with
    // the player makeAI gives the controller.
    Player player = Player::player1;

private:
    GameState*& game_;
    MatchLifetime& generation_;
    Pacer& pacer_;
    CardPtr pending_;
    std::optional<Position> pendingPosition_;
    UnitPtr pendingTarget_;
    int summoned_ = 0;
};

// A unit card for the AI's hand.
inline CardPtr unitCard(const std::string& id, int cost, int priority = 5, const Json& extraTags = Json::object()) {
    Json tags = {{"role", "utility"}, {"priority", priority}};
    // Extra tags are written last and replace defaults of the same name, so {"priority", 9} wins
    // over the `priority` argument.
    for (const auto& [key, value] : extraTags.items()) tags[key] = value;
    return card(id, {{"cost", cost}, {"stats", {{"hp", 5}, {"atk", 2}}}, {"ai_tags", tags}});
}

// A spell aimed by its first on-play effect at `target` (none: no target).
inline CardPtr spellCard(const std::string& id, int cost, const std::string& role, int priority,
                         const std::optional<std::string>& target = std::nullopt, const Json& extraTags = Json::object()) {
    Json effect = {{"trigger", "on_play"}, {"effect", "deal_damage"}, {"description", ""}};
    // Without a target the key is left out altogether rather than set to null.
    if (target) effect["target"] = *target;
    Json tags = {{"role", role}, {"priority", priority}, {"cast_timing", "any"}};
    for (const auto& [key, value] : extraTags.items()) tags[key] = value;
    return card(id, {{"type", "spell"}, {"cost", cost}, {"effects", Json::array({effect})}, {"ai_tags", tags}});
}

inline CardPtr itemCard(const std::string& id, int cost, int equipCost) {
    return card(id, {{"type", "item"}, {"cost", cost}, {"item_config", {{"equip_cost", equipCost}, {"slot_type", "weapon"}}}});
}

inline CardPtr trapCard(const std::string& id, const std::string& trigger = "when_opponent_summons") {
    return card(id, {{"type", "veyra_socket"},
                     {"socket_config", {{"one_shot", true}}},
                     {"effects", Json::array({{{"trigger", trigger}, {"effect", "deal_damage"}, {"description", ""}}})}});
}

// A spell that destroys its target outright (5 Flow), held by its card until
// the enemy champion is below half its HP.
inline CardPtr doomCard() {
    // The debuff comes first so that the spell's first on-play effect is the one that names an
    // enemy unit.
    const Json effects = Json::array({
        {{"trigger", "on_play"}, {"effect", "apply_debuff"}, {"target", "target_enemy_unit"}, {"description", ""}},
        {{"trigger", "on_play"}, {"effect", "destroy"}, {"target", "target_unit"}, {"description", ""}},
    });
    const Json tags = {{"role", "finisher"},
                       {"priority", 7},
                       {"cast_timing", "late"},
                       {"conditions", {{"enemy_king_hp_percent_below", 0.5}}}};
    return card("doom", {{"type", "spell"}, {"cost", 5}, {"effects", effects}, {"ai_tags", tags}});
}

class AIControllerTest : public ::testing::Test {
protected:
    AIControllerTest() { startOver(); }

    // A new empty match whose side (player 1) holds `flow` of 10 Flow.
    void startOver(std::int64_t flow = 10) {
        // Frees the previous GameState, so `game` must be repointed straight after. Units kept
        // from before are not on the new board.
        ownGame = emptyGame();
        game = ownGame.get();
        game->player1->flow = flow;
        game->player1->maxFlow = 10;
    }
    // AnimationConfig is a process-wide singleton, so a speed set by one test would otherwise
    // carry over into the next.
    ~AIControllerTest() override { AnimationConfig::instance().setSpeedMultiplier(1.0); }

    // A controller for player 1 over the scripted match.
    AIController& makeAI(AIConfig config = AIConfig::basic(), AIPersonalityPtr personality = nullptr,
                         std::uint64_t seed = 7) {
        // Each call builds a fresh ScriptedMatch with an empty script and log, so script it after
        // this call, not before.
        auto port = std::make_unique<ScriptedMatch>(game, generation, pacer);
        // Taken before the port is moved away; the pointer stays good only while the controller
        // that owns the port lives.
        match = port.get();
        // The controller gets the same pacer as the match, so pauses from both add up on one
        // virtual clock. The fixed default seed keeps runs repeatable.
        ai = std::make_unique<AIController>(Player::player1, config, std::move(port), std::move(personality),
                                            AIControllerOptions{seed, &pacer});
        return *ai;
    }

    static AIConfig config(AIMode mode, std::int64_t delayMs = 600, std::int64_t unitsPerTurn = 2) {
        AIConfig c = AIConfig::basic();
        c.mode = mode;
        c.actionDelayMs = delayMs;
        c.unitsPerTurn = unitsPerTurn;
        return c;
    }

    static AIPersonalityPtr personality(const std::function<void(AIPersonality&)>& edit) {
        AIPersonality p = AIPersonality::defaultPersonality();
        edit(p);
        return std::make_shared<const AIPersonality>(std::move(p));
    }

    UnitPtr put(const std::string& id, Player owner, Position at, const Json& stats = {{"hp", 10}, {"atk", 3}},
                const Json& extra = Json::object(), UnitCategory category = UnitCategory::unit) {
        auto unit = piece(id, owner, at, stats, category, extra);
        LogCapture quiet;
        // A failed placement marks the test as failed but does not stop it, and the unit is still
        // returned.
        EXPECT_TRUE(game->placeUnit(unit, at));
        return unit;
    }

    // Runs one main phase; returns the AI's lines and the paused virtual time.
    std::vector<std::string> turn() {
        AILines lines;
        // Only the difference counts, since the clock runs on between calls: 1200 ms before and
        // 1800 ms after gives a pause of 600 ms.
        const auto start = pacer.virtualNow();
        runTask(ai->processTurn());
        paused = pacer.virtualNow() - start;
        return lines.lines();
    }
    // Works like turn() for a single unit and overwrites `paused`, so read that before the next
    // run.
    std::vector<std::string> battle(const UnitPtr& unit) {
        AILines lines;
        const auto start = pacer.virtualNow();
        runTask(ai->processBattleUnit(unit));
        paused = pacer.virtualNow() - start;
        return lines.lines();
    }

    // Needs the whole line to match, whereas countOf and section compare only the beginning.
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::size_t countOf(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            return l.rfind(prefix, 0) == 0;
        }));
    }
    // The lines from the first that starts with `from` up to, not including,
    // the first later one that starts with `to`.
    static std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& from,
                                            const std::string& to) {
        std::vector<std::string> out;
        bool in = false;
        for (const auto& line : lines) {
            // The else keeps the opening line from also closing the section. With `from` and `to`
            // both "A", the lines A1, B, A2 give A1, B. If `to` never follows, the section runs to
            // the last line.
            if (!in && line.rfind(from, 0) == 0) in = true;
            else if (in && line.rfind(to, 0) == 0) break;
            if (in) out.push_back(line);
        }
        return out;
    }

    // Members are destroyed in reverse order, so `ai` and the match it owns go before the game,
    // lifetime and pacer they refer to. Keep `ai` declared after those.
    Pacer pacer{Pacer::Mode::instant};
    MatchLifetime generation;
    std::unique_ptr<GameState> ownGame;
    GameState* game = nullptr;
    // Not owned, and null until makeAI, like `ai`.
    ScriptedMatch* match = nullptr;
    std::unique_ptr<AIController> ai;
    Pacer::Duration paused{0};
};

}  // namespace veyra::ai_test
