/*
 * Exercises ChainManager through a probe that counts window events and records resolved links. The
 * tests open a response window, activate effects into its chain and pass priority; two passes in a
 * row resolve the chain last link first, or close a window that has none. Later cases cover
 * negation, mandatory effects, calls without a window and callbacks that call back into the
 * manager. The last two tests pin the text forms of the model types and the typed getters of
 * EventContext.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/chain_system.h"

namespace veyra {
namespace {

// Uses the name as the id too, and leaves the speed at its default, since the manager tests tell
// effects apart by pointer or by name.
EffectPtr chainEffect(const std::string& name, EffectType type = EffectType::quick,
                      std::optional<EventContext> context = std::nullopt) {
    auto effect = std::make_shared<ActivatableEffect>();
    effect->id = name;
    effect->name = name;
    effect->type = type;
    effect->contextData = std::move(context);
    return effect;
}

// The callbacks capture this, so a probe must stay where it was built: a copy's manager would go
// on counting into the original.
struct ManagerProbe {
    ChainManager manager;
    int opened = 0;
    int closed = 0;
    std::vector<std::string> resolved;

    ManagerProbe() {
        manager.onWindowOpened = [this](const ResponseWindowPtr&) { ++opened; };
        manager.onWindowClosed = [this] { ++closed; };
        manager.onLinkResolved = [this](const ChainLinkPtr& link) { resolved.push_back(link->toString()); };
    }
    // Takes the turn player's effects first, while openResponseWindow wants the opponent's list
    // first and the turn player's last. Player 1 is the turn player in each window opened here.
    ResponseWindowPtr open(std::vector<EffectPtr> turn = {}, std::vector<EffectPtr> other = {}) {
        return manager.openResponseWindow(other, ResponseTrigger::spell, EventContext{}, Player::player1, turn);
    }
};

TEST(ChainManagerTest, TwoPassesOnAnEmptyWindowCloseItOnce) {
    ManagerProbe probe;
    auto window = probe.open();
    EXPECT_EQ(probe.opened, 1);
    EXPECT_EQ(window->priorityPlayer, Player::player1);

    probe.manager.passPriority();
    EXPECT_TRUE(window->turnPlayerPassed);
    EXPECT_EQ(window->priorityPlayer, Player::player2);
    EXPECT_EQ(probe.manager.currentWindow, window);

    probe.manager.passPriority();
    EXPECT_EQ(probe.manager.currentWindow, nullptr);
    EXPECT_EQ(probe.closed, 1);
    // With the window gone, a further pass or close must not fire onWindowClosed again, so the
    // count stays at 1.
    probe.manager.passPriority();
    probe.manager.closeResponseWindow();
    EXPECT_EQ(probe.closed, 1);
}

TEST(ChainManagerTest, SortsOfferedEffectsAndReplacesAWindowSilently) {
    ManagerProbe probe;
    auto mine = chainEffect("mine");
    auto mineForced = chainEffect("mine forced", EffectType::triggerMandatory);
    auto theirs = chainEffect("theirs");
    auto theirsForced = chainEffect("theirs forced", EffectType::triggerMandatory);
    // This window is still open when the next call replaces it, and no close event is sent for it,
    // which is why closed stays at 0 below.
    probe.open({chainEffect("old")});
    auto window = probe.open({mine, mineForced}, {theirsForced, theirs});
    EXPECT_EQ(probe.closed, 0);
    EXPECT_EQ(window->turnPlayerEffects, std::vector<EffectPtr>{mine});
    EXPECT_EQ(window->opponentEffects, std::vector<EffectPtr>{theirs});
    // Mandatory effects leave the per-player lists and share one, the turn player's first,
    // whatever their place in the lists passed in.
    EXPECT_EQ(window->mandatoryEffects, (std::vector<EffectPtr>{mineForced, theirsForced}));
}

TEST(ChainManagerTest, NumbersLinksInOrderAndResolvesLastFirst) {
    ManagerProbe probe;
    auto a = chainEffect("A");
    auto b = chainEffect("B");
    auto window = probe.open({a}, {b});
    probe.manager.activateEffect(Player::player1, a);
    EXPECT_EQ(window->priorityPlayer, Player::player2);
    probe.manager.passPriority();  // player 2 passes
    EXPECT_TRUE(window->opponentPassed);
    // An activation takes back the player's earlier pass. Otherwise that old pass could count
    // towards the two that end the window, though the chain has grown since.
    probe.manager.activateEffect(Player::player2, b);
    EXPECT_FALSE(window->opponentPassed);
    // C was never offered to the window, yet it is accepted and becomes link 3.
    probe.manager.activateEffect(Player::player1, chainEffect("C"));
    EXPECT_TRUE(window->turnPlayerEffects.empty());
    EXPECT_TRUE(window->opponentEffects.empty());

    // Nobody activates between these two passes, so the chain of three resolves from 3 down to 1
    // and is filed as a single history entry.
    probe.manager.passPriority();
    probe.manager.passPriority();
    EXPECT_EQ(probe.resolved,
              (std::vector<std::string>{"Chain Link 3: C", "Chain Link 2: B", "Chain Link 1: A"}));
    ASSERT_EQ(probe.manager.chainHistory.size(), 1u);
    EXPECT_EQ(probe.manager.currentWindow, nullptr);
    EXPECT_EQ(probe.closed, 1);
}

TEST(ChainManagerTest, SkipsANegatedLinkButFilesTheChain) {
    ManagerProbe probe;
    probe.open();
    probe.manager.activateEffect(Player::player1, chainEffect("A"));
    probe.manager.activateEffect(Player::player2, chainEffect("B"));
    // Links are stored from index 0 but numbered from 1, so this negates A, which is link 1. It is
    // skipped when the chain resolves but still counts among the two links in the history.
    probe.manager.currentWindow->chain->links[0]->negated = true;
    probe.manager.passPriority();
    probe.manager.passPriority();
    EXPECT_EQ(probe.resolved, std::vector<std::string>{"Chain Link 2: B"});
    ASSERT_EQ(probe.manager.chainHistory.size(), 1u);
    EXPECT_EQ(probe.manager.chainHistory[0]->links.size(), 2u);
}

// Activating a mandatory effect does not take it off mandatoryEffects. The list is therefore not
// empty after resolution, and the same window stays open with no chain and both pass flags
// cleared, ready for another round.
TEST(ChainManagerTest, MandatoryEffectsKeepTheWindowOpenAfterResolving) {
    ManagerProbe probe;
    auto forced = chainEffect("Forced", EffectType::triggerMandatory);
    auto window = probe.open({forced});
    probe.manager.activateEffect(Player::player1, forced);
    probe.manager.passPriority();
    probe.manager.passPriority();
    EXPECT_EQ(probe.resolved, std::vector<std::string>{"Chain Link 1: Forced"});
    EXPECT_EQ(probe.manager.currentWindow, window);
    EXPECT_EQ(window->chain, nullptr);
    EXPECT_FALSE(window->turnPlayerPassed);
    EXPECT_FALSE(window->opponentPassed);
    EXPECT_EQ(window->mandatoryEffects.size(), 1u);
    EXPECT_EQ(probe.closed, 0);
}

TEST(ChainManagerTest, CopiesOnlyANonEmptyContextIntoTheLink) {
    ManagerProbe probe;
    auto window = probe.open();
    // This context is present but holds no entries, and the link ends up with no context at all,
    // so code reading a link can take a set contextData to mean there is data in it.
    probe.manager.activateEffect(Player::player1, chainEffect("empty", EffectType::quick, EventContext{}));
    EventContext context;
    context.set("effectPosition", Position(3, 4));
    probe.manager.activateEffect(Player::player2, chainEffect("full", EffectType::quick, context));
    EXPECT_FALSE(window->chain->links[0]->contextData.has_value());
    ASSERT_TRUE(window->chain->links[1]->contextData.has_value());
    EXPECT_EQ(window->chain->links[1]->contextData->position("effectPosition"), Position(3, 4));
}

TEST(ChainManagerTest, WithoutAWindowEveryOperationDoesNothing) {
    ManagerProbe probe;
    // An activation does not open a window by itself, so no chain starts and nothing reaches the
    // history.
    probe.manager.activateEffect(Player::player1, chainEffect("A"));
    probe.manager.passPriority();
    probe.manager.closeResponseWindow();
    EXPECT_EQ(probe.closed, 0);
    EXPECT_TRUE(probe.manager.chainHistory.empty());
}

// Runs a callback that changes the manager while a chain is resolving. Whatever it does, both
// links must resolve once each and the chain must be filed once. The mandatory effect alone would
// keep the first window open, so its disappearance in each case comes from the callback.
TEST(ChainManagerTest, CallbacksThatPassCloseOrReopenMidResolutionLeaveItConsistent) {
    struct Case {
        std::string name;
        std::function<void(ChainManager&)> action;
        bool windowLeft;
        int closes;
    };
    const std::vector<Case> cases = {
        {"pass twice", [](ChainManager& m) { m.passPriority(); m.passPriority(); }, false, 1},
        {"close", [](ChainManager& m) { m.closeResponseWindow(); }, false, 1},
        {"reopen", [](ChainManager& m) {
             // Replaces the window instead of closing it, hence zero closes and a window left
             // over. It also passes a PendingSummon where the probe passes an EventContext.
             m.openResponseWindow({}, ResponseTrigger::death, PendingSummon{}, Player::player2, {});
         }, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerProbe probe;
        auto forced = chainEffect("Forced", EffectType::triggerMandatory);
        auto first = probe.open({forced});
        probe.manager.activateEffect(Player::player1, forced);
        probe.manager.activateEffect(Player::player2, chainEffect("B"));
        // The callback fires for link 2 and again for link 1. The flag limits the action to the
        // first call, while link 1 is still waiting to resolve.
        bool acted = false;
        // Takes the place of the probe's own recorder, so it has to push the link text itself.
        probe.manager.onLinkResolved = [&](const ChainLinkPtr& link) {
            probe.resolved.push_back(link->toString());
            if (!acted) {
                acted = true;
                c.action(probe.manager);
            }
        };
        probe.manager.passPriority();
        probe.manager.passPriority();
        EXPECT_EQ(probe.resolved, (std::vector<std::string>{"Chain Link 2: B", "Chain Link 1: Forced"}));
        EXPECT_EQ(probe.manager.chainHistory.size(), 1u);
        EXPECT_EQ(probe.closed, c.closes);
        EXPECT_EQ(probe.manager.currentWindow != nullptr, c.windowLeft);
        // Holds for a null window as well as for a new one; what must not survive is the window
        // the chain began in.
        EXPECT_NE(probe.manager.currentWindow, first);
    }
}

TEST(ChainModelTest, TextForms) {
    auto effect = std::make_shared<ActivatableEffect>();
    effect->name = "Knight - Deal Damage";
    effect->speed = SpellSpeed::speed2;
    effect->type = EffectType::triggerMandatory;
    EXPECT_EQ(effect->toString(), "Knight - Deal Damage (Speed 2, EffectType.triggerMandatory)");
    ChainLink link{.number = 4, .effect = effect};
    EXPECT_EQ(link.toString(), "Chain Link 4: Knight - Deal Damage");
    EXPECT_EQ(toString(ResponseTrigger::death), "ResponseTrigger.death");
    // Pins the number behind the enumerator, so adding one ahead of damage or reordering them
    // fails here.
    EXPECT_EQ(static_cast<int>(ResponseTrigger::damage), 8);
    EXPECT_EQ(toString(PhaseResponsePoint::mainPhaseStart), "PhaseResponsePoint.mainPhaseStart");
    EXPECT_EQ(toString(SpellSpeed::speed3), "SpellSpeed.speed3");
}

TEST(EventContextTest, TypedGettersAnswerAbsentForAnotherKind) {
    EventContext context;
    context.set("effectPosition", Position(2, 5)).set("deadUnitAtk", std::int64_t{7}).set("itemOwner", Player::player2);
    EXPECT_EQ(context.position("effectPosition"), Position(2, 5));
    EXPECT_EQ(context.integer("deadUnitAtk"), 7);
    EXPECT_EQ(context.player("itemOwner"), Player::player2);
    // Asking for the wrong kind gives a null pointer for units and an empty optional for the other
    // getters, the same answer as for a missing key.
    EXPECT_EQ(context.unit("effectPosition"), nullptr);
    EXPECT_FALSE(context.integer("effectPosition").has_value());
    EXPECT_FALSE(context.position("missing").has_value());
    // Entries print in the order they were set, not sorted: by name, deadUnitAtk would come first.
    EXPECT_EQ(context.toString(), "{effectPosition: Position(2, 5), deadUnitAtk: 7, itemOwner: Player.player2}");
}

}  // namespace
}  // namespace veyra
