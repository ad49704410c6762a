/*
 * Exercises response windows from opening at a phase point, through passes and activations, to the
 * resolving of chain links on a board. Opening gathers effects for both sides, drops those without
 * a target and skips the window when none is left; two passes in a row then resolve the chain or
 * close the window. The executor tests put links straight on the chain manager, which bypasses
 * those offers. The turn tests add a double that passes for AI players and for sides with nothing
 * to offer, and its close signal must be armed before a window opens.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/one_shot.h"
#include "async/run_task.h"
#include "base/log.h"
#include "chain/effect_parser.h"
#include "chain/response_manager.h"
#include "controller_fixture.h"

namespace veyra {
namespace {

using chaintest::Board;
using chaintest::entryCard;
using chaintest::Entry;
using chaintest::linesAfter;
using P = Player;
using Point = PhaseResponsePoint;

// The order matters: the trigger list in the first test is matched to this one by index.
const std::vector<Point> kAllPoints = {Point::drawPhaseEnd,  Point::standbyPhaseStart, Point::standbyPhaseEnd,
                                       Point::mainPhaseStart, Point::mainPhaseEnd,      Point::endPhaseStart,
                                       Point::endPhaseEnd};

// A board (player 1's turn) with a response manager over it.
struct PhaseRig : Board {
    // Two separate streams are kept: capture sees the manager's printed diagnostics, while logs
    // receives what goes through onLog, such as passes and resolved links. A test that expects
    // logs to be empty says nothing about printing.
    LogCapture capture;
    ResponseManager manager;
    std::vector<std::string> logs;
    int opened = 0;
    int closed = 0;

    PhaseRig() {
        manager.gameState = state;
        manager.onLog = [this](const std::string& line) { logs.push_back(line); };
        manager.onWindowOpened = [this](const ResponseWindowPtr&) { ++opened; };
        manager.onWindowClosed = [this] { ++closed; };
    }
    UnitPtr unit(const std::string& name, Player owner, Position cell, const std::vector<Entry>& entries = {},
                 std::int64_t hp = 10, UnitCategory category = UnitCategory::unit) {
        return add(name, owner, cell, hp, category, entryCard(name, entries));
    }
    std::vector<std::string> printed() const { return linesAfter(capture, "[ResponseManager] "); }
    bool printedLine(const std::string& line) const { return capture.contains("[ResponseManager] " + line); }
};

TEST(ResponseManagerTest, MapsEachPointToItsTriggerWithThePhaseInTheContext) {
    const std::vector<ResponseTrigger> triggers = {
        ResponseTrigger::phaseEnd,   ResponseTrigger::phaseStart, ResponseTrigger::phaseEnd, ResponseTrigger::phaseStart,
        ResponseTrigger::phaseEnd,   ResponseTrigger::phaseStart, ResponseTrigger::phaseEnd};
    for (std::size_t i = 0; i < kAllPoints.size(); ++i) {
        SCOPED_TRACE(toString(kAllPoints[i]));
        PhaseRig rig;
        rig.unit("Duelist", P::player2, {2, 2}, {{"quick_strike", "deal_damage"}});
        rig.manager.openPhaseResponseWindow(kAllPoints[i]);
        ASSERT_TRUE(rig.manager.hasActiveWindow());
        const auto& window = *rig.manager.chainManager.currentWindow;
        EXPECT_EQ(window.trigger, triggers[i]);
        EXPECT_EQ(std::get<EventContext>(window.triggerData).phasePoint("phase"), kAllPoints[i]);
        EXPECT_EQ(window.turnPlayer, P::player1);
        EXPECT_EQ(window.opponentEffects.size(), 1u);
        EXPECT_EQ(rig.opened, 1);
    }
}

TEST(ResponseManagerTest, UsesEachKindOfEffectOnlyAtItsPoints) {
    struct Case {
        std::string trigger;
        Player owner;
        std::vector<Point> usable;
    };
    // An empty list means the trigger opens nothing at any of the seven points. main_phase has two
    // rows because it works for the turn player and not for the other side.
    const std::vector<Case> cases = {
        {"quick_strike", P::player2, kAllPoints},
        {"counter", P::player1, kAllPoints},
        {"activated_ability", P::player1, {}},
        {"main_phase", P::player1, {Point::mainPhaseStart, Point::mainPhaseEnd}},
        {"main_phase", P::player2, {}},
        {"when_you_draw", P::player2, {Point::drawPhaseEnd}},
        {"on_standby", P::player1, {Point::standbyPhaseStart, Point::standbyPhaseEnd}},
        {"if_end_phase", P::player2, {Point::endPhaseStart, Point::endPhaseEnd}},
        {"on_death", P::player1, {}},
        {"passive", P::player1, {}},
    };
    for (const auto& c : cases) {
        for (Point point : kAllPoints) {
            SCOPED_TRACE(c.trigger + " of " + std::string(valueName(c.owner)) + " at " + toString(point));
            PhaseRig rig;
            rig.unit("Adept", c.owner, {5, 5}, {{c.trigger, "heal"}});
            rig.manager.openPhaseResponseWindow(point);
            const bool usable = std::find(c.usable.begin(), c.usable.end(), point) != c.usable.end();
            // The count line is checked as well as the window: it shows that an unusable effect
            // was left out while collecting, not later by the target filter.
            const std::string line =
                (c.owner == P::player1 ? "Turn player effects: " : "Non-turn player effects: ") + std::string(usable ? "1" : "0");
            EXPECT_TRUE(rig.printedLine(line));
            EXPECT_EQ(rig.manager.hasActiveWindow(), usable);
        }
    }
}

TEST(ResponseManagerTest, PrintsTheWholeDecisionAndLandsMandatoryEffectsInTheSharedList) {
    PhaseRig rig;
    rig.unit("Scribe", P::player1, {5, 5}, {{"when_draw", "draw"}});
    rig.unit("Rogue", P::player2, {3, 3}, {{"quick_strike", "deal_damage", "enemy_unit"}});
    rig.manager.openPhaseResponseWindow(Point::drawPhaseEnd);
    EXPECT_EQ(rig.printed(), (std::vector<std::string>{
                                 "openPhaseResponseWindow: PhaseResponsePoint.drawPhaseEnd",
                                 "Collecting effects for turn player: Player.player1",
                                 "Turn player effects: 1",
                                 "Non-turn player effects: 1",
                                 "Valid turn player effects: 1/1",
                                 "Valid non-turn player effects: 1/1",
                                 "Opening response window with 2 total valid effects",
                             }));
    const auto& window = *rig.manager.chainManager.currentWindow;
    // Scribe's draw effect is counted with the turn player's effects in the printed lines, yet the
    // window keeps it in the mandatory list, leaving player 1's own offers empty.
    ASSERT_EQ(window.mandatoryEffects.size(), 1u);
    EXPECT_EQ(window.mandatoryEffects[0]->name, "Scribe - Draw");
    EXPECT_TRUE(window.turnPlayerEffects.empty());
    // Both pass: the window closes without anything resolving.
    rig.manager.passPriority();
    rig.manager.passPriority();
    EXPECT_FALSE(rig.manager.hasActiveWindow());
    EXPECT_EQ(rig.logs, (std::vector<std::string>{"P1 passes priority", "P2 passes priority"}));
    EXPECT_EQ(rig.closed, 1);
    EXPECT_TRUE(rig.side(P::player1).hand.empty());
}

TEST(ResponseManagerTest, SkipsThePointWhenNobodyHasAnything) {
    PhaseRig rig;
    rig.unit("Guard", P::player1, {5, 5}, {{"on_attack", "heal"}});
    // Neither entry fits: on_attack is no use at the end of the draw phase, and a spell in hand
    // needs a quick entry to be offered.
    rig.side(P::player2).hand.push_back(entryCard("Slow Spell", {{"on_play", "heal"}}, false, 1, "neutral", "spell"));
    rig.manager.openPhaseResponseWindow(Point::drawPhaseEnd);
    EXPECT_EQ(rig.printed().back(), "No effects, skipping response window");
    EXPECT_EQ(rig.opened, 0);
    // Without a window a pass says nothing.
    rig.manager.passPriority();
    EXPECT_TRUE(rig.logs.empty());
}

TEST(ResponseManagerTest, OffersTheFastEntriesOfQuickSpellsInHand) {
    PhaseRig rig;
    auto& hand = rig.side(P::player2).hand;
    // One of four entries qualifies. Flash's on_play entry is slow, Plain has nothing quick, and
    // Snap Trap is quick but a trap, not a spell.
    hand.push_back(entryCard("Flash", {{"quick", "heal"}, {"on_play", "draw"}}, false, 1, "neutral", "spell"));
    hand.push_back(entryCard("Plain", {{"on_play", "draw"}}, false, 1, "neutral", "spell"));
    hand.push_back(entryCard("Snap Trap", {{"quick", "destroy"}}, false, 1, "neutral", "trap"));
    rig.manager.openPhaseResponseWindow(Point::mainPhaseEnd);
    ASSERT_TRUE(rig.manager.hasActiveWindow());
    const auto& offered = rig.manager.chainManager.currentWindow->opponentEffects;
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->name, "Flash - Heal");
    EXPECT_EQ(offered[0]->sourceUnit, nullptr);
}

TEST(ResponseManagerTest, DropsEffectsWithoutTargetsButCountsWallsAsUnits) {
    {
        PhaseRig rig;
        // Rogue needs an enemy and none is on the board, so the one collected effect is dropped
        // and the count reads 0/1.
        rig.unit("Rogue", P::player1, {3, 3}, {{"quick_strike", "deal_damage", "Enemy_Unit"}});
        rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
        EXPECT_TRUE(rig.printedLine("Filtering out Rogue - Deal Damage - no valid targets"));
        EXPECT_TRUE(rig.printedLine("Valid turn player effects: 0/1"));
        EXPECT_EQ(rig.printed().back(), "No valid activatable effects, auto-passing response window");
        EXPECT_FALSE(rig.manager.hasActiveWindow());
    }
    {
        PhaseRig rig;
        rig.unit("Rogue", P::player1, {3, 3}, {{"quick_strike", "deal_damage", "enemy_unit"}});
        // A building with no effects of its own is enough of a target for enemy_unit, which turns
        // the count into 1/1.
        rig.unit("Wall", P::player2, {7, 7}, {}, 5, UnitCategory::building);
        rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
        EXPECT_TRUE(rig.printedLine("Valid turn player effects: 1/1"));
        EXPECT_TRUE(rig.manager.hasActiveWindow());
    }
}

TEST(ResponseManagerTest, ACollectionErrorCountsThatSideAsEmpty) {
    PhaseRig rig;
    auto broken = rig.unit("Broken", P::player2, {3, 3}, {{"quick_strike", "heal"}});
    // Taking the card away after placement makes collecting player 2's effects fail; the error is
    // caught per side, so player 1's effect still opens a window.
    broken->card = nullptr;
    rig.unit("Rogue", P::player1, {5, 5}, {{"quick_strike", "heal"}});
    rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
    const auto lines = rig.printed();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Turn player effects: 1");
    EXPECT_EQ(lines[3], "ERROR collecting non-turn player effects: Unit Broken_1 has no card");
    EXPECT_TRUE(lines[4].starts_with("Stack: "));
    EXPECT_EQ(lines[5], "Valid turn player effects: 1/1");
    EXPECT_TRUE(rig.manager.hasActiveWindow());
}

TEST(ResponseManagerTest, ResetClosesTheWindowOnceAndClearsTheHistory) {
    PhaseRig rig;
    rig.unit("Rogue", P::player1, {5, 5}, {{"quick_strike", "heal"}});
    rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
    // No chain was resolved here, so one is put in by hand to give reset something to clear.
    rig.manager.chainManager.chainHistory.push_back(std::make_shared<Chain>());
    rig.manager.reset();
    EXPECT_FALSE(rig.manager.hasActiveWindow());
    EXPECT_EQ(rig.closed, 1);
    EXPECT_TRUE(rig.manager.chainManager.chainHistory.empty());
    rig.manager.reset();
    EXPECT_EQ(rig.closed, 1);
}

TEST(ResponseManagerTest, WithoutAGameStateNothingOpens) {
    PhaseRig rig;
    rig.unit("Rogue", P::player1, {5, 5}, {{"quick_strike", "heal"}});
    // The manager returns before its first printed line when the state is null, so capture stays
    // empty even though a unit with a usable effect exists.
    rig.manager.gameState = nullptr;
    rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
    EXPECT_TRUE(rig.capture.lines().empty());
    EXPECT_EQ(rig.manager.passPriorityFor(P::player1), std::optional<std::string>(ResponseManager::kNoOpenWindow));
}

// ---- the link executor ----

struct ExecCase {
    std::string label;
    std::string action;
    std::optional<Json> value;
    // Places units; answers the target (or null) and the source unit (or null).
    std::function<std::pair<UnitPtr, UnitPtr>(PhaseRig&)> setup;
    std::function<void(PhaseRig&, const UnitPtr& target)> check;
};

TEST(ResponseManagerExecutorTest, CarriesOutEachActionOnTheBoard) {
    // Returns a setup function, not a unit: the inner lambda copies hp and def because it runs
    // after this call has returned.
    auto enemy = [](std::int64_t hp, std::int64_t def = 0) {
        return [=](PhaseRig& r) {
            auto u = r.unit("Orc", P::player2, {4, 4}, {}, hp);
            u->def = def;
            return std::pair<UnitPtr, UnitPtr>{u, nullptr};
        };
    };
    auto removed = [](PhaseRig& r, const UnitPtr& t) {
        EXPECT_FALSE(r.onBoard(t));
        EXPECT_EQ(r.side(P::player2).graveyard.back(), t->card);
    };
    // Sums behind the less obvious rows: DEF 2 turns 5 damage into 3, so 10 HP becomes 7; a value
    // of 2.5 reads as 0 but 1 damage still lands, leaving 9; and a heal of 8 on 4 HP would give 12
    // but stops at 10.
    const std::vector<ExecCase> cases = {
        {"deal_damage lowered by DEF", "deal_damage", Json(5), enemy(10, 2),
         [](PhaseRig& r, const UnitPtr& t) {
             EXPECT_EQ(t->currentHp, 7);
             EXPECT_TRUE(r.onBoard(t));
         }},
        {"deal_damage of a real amount counts as 0, at least 1 lands", "deal_damage", Json(2.5), enemy(10),
         [](PhaseRig&, const UnitPtr& t) { EXPECT_EQ(t->currentHp, 9); }},
        {"deal_damage takes a unit left at 0 HP off the board", "deal_damage", Json(20), enemy(10), removed},
        {"destroy takes the target off the board", "destroy", std::nullopt, enemy(10), removed},
        {"deal_damage without a target does nothing", "deal_damage", Json(5),
         [](PhaseRig& r) {
             // Orc is placed but not returned as target, so the row shows that the manager does
             // not pick a victim by itself.
             r.unit("Orc", P::player2, {4, 4});
             return std::pair<UnitPtr, UnitPtr>{nullptr, nullptr};
         },
         [](PhaseRig& r, const UnitPtr&) { EXPECT_EQ(r.state->units.begin()->second->currentHp, 10); }},
        {"heal up to the card's HP", "heal", Json(8), enemy(4),
         [](PhaseRig&, const UnitPtr& t) { EXPECT_EQ(t->currentHp, 10); }},
        {"heal_adjacent heals the source's other neighbours of its side", "heal_adjacent", Json(2),
         [](PhaseRig& r) {
             // Near touches the source diagonally, Far is two steps away and Foe is next to it but
             // on the other side, so Near alone is healed.
             auto source = r.unit("Nymph", P::player1, {5, 5}, {}, 4);
             r.unit("Near", P::player1, {6, 6}, {}, 5);
             r.unit("Far", P::player1, {7, 7}, {}, 5);
             r.unit("Foe", P::player2, {5, 6}, {}, 5);
             return std::pair<UnitPtr, UnitPtr>{nullptr, source};
         },
         [](PhaseRig& r, const UnitPtr&) {
             std::vector<std::int64_t> hp;
             for (const auto& [cell, u] : r.state->units) hp.push_back(u->currentHp);
             // The values follow the order of placing: Nymph stays at 4, Near goes from 5 to 7,
             // Far and Foe keep 5. The source does not heal itself.
             EXPECT_EQ(hp, (std::vector<std::int64_t>{4, 7, 5, 5}));
         }},
        {"draw moves cards from the deck to the hand", "draw", Json(2),
         [](PhaseRig& r) {
             for (const char* name : {"A", "B", "C"}) r.side(P::player1).deck.push_back(entryCard(name, {}));
             return std::pair<UnitPtr, UnitPtr>{nullptr, nullptr};
         },
         [](PhaseRig& r, const UnitPtr&) {
             EXPECT_EQ(r.side(P::player1).hand.size(), 2u);
             // Cards leave the front of the deck, so A arrives first and one of the three remains.
             EXPECT_EQ(r.side(P::player1).hand[0]->name, "A");
             EXPECT_EQ(r.side(P::player1).deck.size(), 1u);
             EXPECT_EQ(r.side(P::player1).cardsDrawnThisTurn, 2);
         }},
        {"buff_stats with a map", "buff_stats", Json{{"atk", 2}, {"def", 1}, {"hp", 9}}, enemy(10, 1),
         [](PhaseRig&, const UnitPtr& t) {
             EXPECT_EQ(t->atk, 2);
             EXPECT_EQ(t->def, 2);
         }},
        {"buff_stats with a number", "buff_stats", Json(3), enemy(10),
         [](PhaseRig&, const UnitPtr& t) {
             EXPECT_EQ(t->atk, 3);
             EXPECT_EQ(t->def, 3);
         }},
        {"an unknown action is reported", "summon_dragon", std::nullopt, enemy(10),
         [](PhaseRig& r, const UnitPtr&) {
             // An unknown action does not stop the link: after the report it still logs that it
             // resolves.
             EXPECT_EQ(r.logs, (std::vector<std::string>{"P2 passes priority", "P1 passes priority",
                                                         "Effect summon_dragon not implemented",
                                                         "Chain Link 1: Test - summon_dragon resolves"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PhaseRig rig;
        auto [target, source] = c.setup(rig);
        auto effect = std::make_shared<ActivatableEffect>();
        effect->name = "Test - " + c.action;
        effect->action = c.action;
        effect->value = c.value;
        effect->owner = P::player1;
        effect->sourceUnit = source;
        // Opened straight on the chain manager: the link goes in, both pass.
        rig.manager.chainManager.openResponseWindow({}, ResponseTrigger::phaseStart, EventContext{}, P::player1, {});
        // This route takes the effect although the window offers none, and logs no activation
        // line, which is why logs starts with a pass. Priority moves to the other side, so P2
        // passes before P1.
        rig.manager.chainManager.activateEffect(P::player1, effect, target);
        rig.manager.passPriority();
        rig.manager.passPriority();
        EXPECT_FALSE(rig.manager.hasActiveWindow());
        ASSERT_GE(rig.logs.size(), 3u);
        EXPECT_EQ(rig.logs[0], "P2 passes priority");
        EXPECT_EQ(rig.logs[1], "P1 passes priority");
        // Holds for actions that change nothing as well, since this line is logged for the link
        // and not for its outcome on the board.
        EXPECT_EQ(rig.logs.back(), "Chain Link 1: Test - " + c.action + " resolves");
        c.check(rig, target);
    }
}

TEST(ResponseManagerExecutorTest, NegateAttackMarksTheFirstAttackLink) {
    PhaseRig rig;
    auto make = [](const std::string& name, const std::string& trigger, const std::string& action) {
        auto e = std::make_shared<ActivatableEffect>();
        e->name = name;
        e->trigger = trigger;
        e->action = action;
        return e;
    };
    auto strike = make("Strike", "on_attack", "deal_damage");
    rig.manager.chainManager.openResponseWindow({}, ResponseTrigger::phaseStart, EventContext{}, P::player1, {});
    rig.manager.chainManager.activateEffect(P::player1, strike, nullptr);
    // Parry goes on as link 2 and links resolve last in, first out, so it marks Strike before
    // Strike's turn comes.
    rig.manager.chainManager.activateEffect(P::player2, make("Parry", "quick", "negate_attack"), nullptr);
    rig.manager.passPriority();
    rig.manager.passPriority();
    // No line for link 1 follows: a negated link is passed over without logging a resolve. P1
    // passes first because P2 was the last to activate.
    EXPECT_EQ(rig.logs, (std::vector<std::string>{"P1 passes priority", "P2 passes priority",
                                                  "Chain Link 2: Parry resolves"}));
}

// ---- the turn manager's side, and a human holding priority ----

// Stands in for the turn manager: the automatic pass runs as a separate task
// from the event loop, and the window's close completes the turn loop's wait.
class TurnManagerDouble {
public:
    // Takes over both window callbacks, so a rig's opened and closed counters stand still once
    // this is attached and closes has to be read instead. The callbacks hold this, and the manager
    // is held by reference, so neither object may be moved while in use.
    explicit TurnManagerDouble(ResponseManager& manager) : manager_(manager) {
        manager_.onWindowOpened = [this](const ResponseWindowPtr&) {
            // Queued rather than called directly, so the pass starts after the opening call has
            // returned and phase can reach its wait.
            QTimer::singleShot(0, qApp, [this] { autoPass(); });
        };
        manager_.onWindowClosed = [this] {
            ++closes;
            // A close may come before a phase was started or after the signal was already
            // completed; both cases are skipped here.
            if (closed_ && !closed_->isSettled()) closed_->complete();
        };
    }

    std::function<bool(Player)> isPlayerAI;
    std::vector<std::string> lines;
    int closes = 0;

    // The phase point: open, and wait for the close when a window opened.
    QCoro::Task<> phase(Point point) {
        // Armed before opening so that a close arriving at any later moment has something to
        // complete.
        closed_ = std::make_unique<OneShot<>>();
        manager_.openPhaseResponseWindow(point);
        // When the point is skipped no close will come, and waiting would hang.
        if (manager_.hasActiveWindow()) co_await closed_->wait();
    }
    // The opening half of phase, for callers such as a constructor that cannot co_await;
    // waitForClose later waits on the same signal.
    void startPhase(Point point) {
        closed_ = std::make_unique<OneShot<>>();
        manager_.openPhaseResponseWindow(point);
    }
    QCoro::Task<> waitForClose() {
        if (manager_.hasActiveWindow()) co_await closed_->wait();
    }
    // The player's commands re-run the automatic pass so the other side answers.
    std::optional<std::string> pass(Player player) {
        auto refusal = manager_.passPriorityFor(player);
        // A refused command must leave the window as it was, so the automatic pass follows just
        // the accepted ones.
        if (!refusal) autoPass();
        return refusal;
    }
    std::optional<std::string> activate(Player player, const EffectPtr& effect, const UnitPtr& target) {
        auto refusal = manager_.activateEffectFor(player, effect, target);
        if (!refusal) autoPass();
        return refusal;
    }
    void autoPass() {
        // The current window is read anew on each round, since a pass may close it; the loop ends
        // on null or at a human with something to play.
        while (ResponseWindowPtr window = manager_.chainManager.currentWindow) {
            const Player player = window->priorityPlayer;
            // An unset isPlayerAI means both players count as human; calling an empty
            // std::function would throw.
            const bool ai = isPlayerAI && isPlayerAI(player);
            const auto& offered = player == window->turnPlayer ? window->turnPlayerEffects : window->opponentEffects;
            // AI players pass even with effects on offer, and a human with none is passed for, so
            // the loop stops just for a human who has a choice.
            if (!ai && !offered.empty()) return;
            lines.push_back("[TurnManager] Auto-passing for " + std::string(valueName(player)) + " (" +
                            (ai ? "AI player" : "no available effects") + ")");
            manager_.passPriority();
        }
    }

private:
    ResponseManager& manager_;
    std::unique_ptr<OneShot<>> closed_;
};

// Runs what the event loop has queued (the scheduled automatic pass).
void runQueued() { QCoreApplication::sendPostedEvents(); }

TEST(ResponseManagerTurnTest, TheAutomaticPassClosesAWindowThatOnlyAnAIPlayerCouldUse) {
    PhaseRig rig;
    TurnManagerDouble turns(rig.manager);
    turns.isPlayerAI = [](Player p) { return p == P::player2; };
    // Player 2 could use Rogue's effect but is the AI, and player 1 has none, so both are passed
    // for and the window closes unaided.
    rig.unit("Rogue", P::player2, {3, 3}, {{"quick_strike", "heal"}});
    runTask(turns.phase(Point::mainPhaseStart));
    EXPECT_FALSE(rig.manager.hasActiveWindow());
    EXPECT_EQ(turns.lines, (std::vector<std::string>{"[TurnManager] Auto-passing for player1 (no available effects)",
                                                     "[TurnManager] Auto-passing for player2 (AI player)"}));
    EXPECT_EQ(turns.closes, 1);
}

struct HumanRig : PhaseRig {
    TurnManagerDouble turns{manager};
    UnitPtr rogue;
    UnitPtr orc;
    EffectPtr strike;

    HumanRig() {
        turns.isPlayerAI = [](Player p) { return p == P::player2; };
        rogue = unit("Rogue", P::player1, {3, 3}, {{"quick_strike", "deal_damage", "enemy_unit", Json(4)}});
        orc = unit("Orc", P::player2, {4, 4}, {{"quick_guard", "heal"}});
        turns.startPhase(Point::mainPhaseEnd);
        // Lets the queued pass run now. It stops at once because player 1 is human and holds the
        // strike, so each test begins with the window open and no passes logged.
        runQueued();
        // Taken from the window because activation accepts the offered object itself, not a copy
        // that looks the same.
        strike = manager.chainManager.currentWindow->turnPlayerEffects.at(0);
    }
};

TEST(ResponseManagerTurnTest, AHumanHoldingEffectsKeepsTheWindowUntilPassing) {
    HumanRig rig;
    ASSERT_TRUE(rig.manager.hasActiveWindow());
    EXPECT_EQ(rig.manager.chainManager.currentWindow->priorityPlayer, P::player1);
    EXPECT_TRUE(rig.turns.lines.empty());

    // The AI answers inside this call, so both passes are done and the window is closed when it
    // returns.
    EXPECT_EQ(rig.turns.pass(P::player1), std::nullopt);
    runTask(rig.turns.waitForClose());
    EXPECT_FALSE(rig.manager.hasActiveWindow());
    EXPECT_EQ(rig.logs, (std::vector<std::string>{"P1 passes priority", "P2 passes priority"}));
    EXPECT_EQ(rig.orc->currentHp, 10);
}

TEST(ResponseManagerTurnTest, AHumanActivationResolvesOnceTheAIHasPassed) {
    HumanRig rig;
    EXPECT_EQ(rig.turns.activate(P::player1, rig.strike, rig.orc), std::nullopt);
    runTask(rig.turns.waitForClose());
    EXPECT_FALSE(rig.manager.hasActiveWindow());
    EXPECT_EQ(rig.orc->currentHp, 6);
    // The AI's effect is still on offer after the chain, so both pass once more.
    EXPECT_EQ(rig.logs, (std::vector<std::string>{"P1 activates Rogue - Deal Damage", "P2 passes priority",
                                                  "P1 passes priority", "Chain Link 1: Rogue - Deal Damage resolves",
                                                  "P2 passes priority", "P1 passes priority"}));
    // Resolving the chain is not a close; the single one comes after the second pair of passes.
    EXPECT_EQ(rig.turns.closes, 1);
}

TEST(ResponseManagerTurnTest, RefusalsChangeNothing) {
    HumanRig rig;
    // Refers into the manager's window, so it may be used up to the reset at the end and not
    // beyond.
    const auto& window = *rig.manager.chainManager.currentWindow;
    const EffectPtr aiEffect = window.opponentEffects.at(0);
    // Same contents, other object: it shows that offers are compared by identity.
    const auto lookalike = std::make_shared<ActivatableEffect>(*rig.strike);
    struct Case {
        std::string label;
        std::function<std::optional<std::string>()> call;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"pass out of turn", [&] { return rig.turns.pass(P::player2); }, ResponseManager::kNotYourPriority},
        {"activate out of turn", [&] { return rig.turns.activate(P::player2, aiEffect, rig.rogue); },
         ResponseManager::kNotYourPriority},
        {"the other side's effect", [&] { return rig.turns.activate(P::player1, aiEffect, rig.orc); },
         ResponseManager::kEffectNotAvailable},
        {"an equal but different effect object", [&] { return rig.turns.activate(P::player1, lookalike, rig.orc); },
         ResponseManager::kEffectNotAvailable},
        {"an own unit for an enemy target", [&] { return rig.turns.activate(P::player1, rig.strike, rig.rogue); },
         ResponseManager::kInvalidTarget},
        {"no target", [&] { return rig.turns.activate(P::player1, rig.strike, nullptr); }, ResponseManager::kInvalidTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.call(), std::optional<std::string>(c.refusal));
        EXPECT_EQ(window.priorityPlayer, P::player1);
        EXPECT_EQ(window.chain, nullptr);
        EXPECT_EQ(window.turnPlayerEffects.size(), 1u);
        EXPECT_FALSE(window.turnPlayerPassed);
        EXPECT_TRUE(rig.logs.empty());
    }
    // With the window gone, even calls that would have been accepted before get the no-window
    // answer.
    rig.manager.reset();
    EXPECT_EQ(rig.turns.pass(P::player1), std::optional<std::string>(ResponseManager::kNoOpenWindow));
    EXPECT_EQ(rig.turns.activate(P::player1, rig.strike, rig.orc), std::optional<std::string>(ResponseManager::kNoOpenWindow));
}

TEST(ResponseManagerTurnTest, TheTargetFollowsTheEffectsTargetWord) {
    struct Case {
        std::optional<std::string> word;
        std::string given;     // "enemy", "own", "gone", "none"
        std::string expected;  // the link's target name, "none", or the refusal
    };
    // self puts in the source whatever was given, and position or no word at all drop the given
    // unit. The other words test it: enemy_unit is matched without regard to case, and a unit not
    // on the board is refused.
    const std::vector<Case> cases = {
        {"self", "enemy", "Rogue"},          {"unit", "enemy", "Orc"},           {"ENEMY_UNIT", "own", "Invalid target"},
        {"enemy_unit", "gone", "Invalid target"}, {"ally_unit", "own", "Ally"}, {"friendly_unit", "enemy", "Invalid target"},
        {"any_unit", "enemy", "Orc"},        {"any_unit", "own", "Ally"},        {"any_unit", "none", "Invalid target"},
        {"position", "enemy", "none"},       {std::nullopt, "enemy", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or("(none)") + " given " + c.given);
        PhaseRig rig;
        auto rogue = rig.unit("Rogue", P::player1, {3, 3}, {{"quick_strike", "heal", c.word}});
        auto ally = rig.unit("Ally", P::player1, {3, 4});
        auto orc = rig.unit("Orc", P::player2, {4, 4});
        // An enemy that was never added to the board, so just its absence there can make
        // enemy_unit refuse it.
        auto gone = std::make_shared<UnitOnBoard>(entryCard("Ghost", {}), "ghost", P::player2, Position(9, 9));
        rig.manager.openPhaseResponseWindow(Point::mainPhaseStart);
        ASSERT_TRUE(rig.manager.hasActiveWindow());
        const auto window = rig.manager.chainManager.currentWindow;
        const UnitPtr given = c.given == "enemy" ? orc : c.given == "own" ? ally : c.given == "gone" ? gone : nullptr;
        const auto refusal = rig.manager.activateEffectFor(P::player1, window->turnPlayerEffects.at(0), given);
        // An unexpected refusal fails too, as its text cannot equal a unit name; in the other
        // direction, an accepted row that expects a refusal fails on the name below.
        if (refusal) {
            EXPECT_EQ(*refusal, c.expected);
            continue;
        }
        ASSERT_NE(window->chain, nullptr);
        const auto& target = window->chain->links.at(0)->targetUnit;
        EXPECT_EQ(target ? target->card->name : "none", c.expected);
        // No double is attached here, so nobody passes and the link stays unresolved on the chain.
        EXPECT_EQ(rig.logs, (std::vector<std::string>{"P1 activates Rogue - Heal"}));
    }
}

}  // namespace
}  // namespace veyra
