/*
 * Checks the shipped card data against the chain controller that has to resolve it. The first test
 * walks the catalogue, picks the effect keywords of one-shot sockets and of units with hook
 * triggers, and requires each to have an effect handler or a place in the rule-owned list. The
 * second plays one shipped socket card through a whole attack, with real feedback controllers
 * attached, and follows it from trigger to scrap pile. Both read the same catalogue, which is
 * loaded on first use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "controller_fixture.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "model/card/card_catalogue.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

using chaintest::ControllerRig;
using P = Player;

// The keywords that the rule systems carry out themselves (combat reactions
// and on-death effects); the chain lets them fizzle.
const std::set<std::string> kRuleOwnedKeywords = {"thorns",  "counter_damage", "push_back",     "curse",
                                                  "explode", "summon_token",   "return_to_hand"};

// The unit triggers that the chain controller's hooks resolve.
const std::set<std::string> kHookTriggers = {"on_summon",  "when_summoned", "when_opponent_summons", "on_death",
                                             "when_destroyed", "when_unit_dies", "when_attacked",
                                             "when_opponent_attacks", "on_attack", "end_of_turn"};

// The lambda runs once, on the first call, and later calls return the same object, so references
// into the catalogue stay good for the whole run. The log capture lives only while the cards are
// being read.
const CardCatalogue& shippedCards() {
    static const CardCatalogue catalogue = [] {
        LogCapture quiet;
        return readCardCatalogue(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
    }();
    return catalogue;
}

bool isTriggerSocket(const CardModel& card) { return card.socketConfig && card.socketConfig->oneShot; }

TEST(ShippedChainCardsTest, EveryKeywordTheHooksResolveHasAHandlerOrBelongsToTheRules) {
    FakeClock clock;
    IdGenerator ids{clock};
    ChainController controller{ids, clock};
    const auto& handlers = controller.effectResolver.handlers;
    std::set<std::string> unknown;
    std::set<std::string> usedRuleKeywords;
    int sockets = 0;
    int summonUnits = 0;
    // The rule-owned list is looked up first, so a keyword that is listed and also has a handler
    // still counts as used here. The loop over the list at the end of the test catches that
    // overlap.
    auto judge = [&](const CardModel& card, const CardEffect& entry) {
        SCOPED_TRACE(card.name + ": " + entry.trigger + " -> " + entry.effect);
        if (kRuleOwnedKeywords.count(entry.effect)) usedRuleKeywords.insert(entry.effect);
        else if (!handlers.contains(entry.effect)) unknown.insert(card.name + ": " + entry.effect);
    };
    for (const CardPtr& card : shippedCards().all()) {
        if (isTriggerSocket(*card)) {
            // Skipping cards without effects also keeps `front()` below off an empty list.
            if (card->effects.empty()) continue;
            ++sockets;
            // A socket resolves its first "when_" entry, whichever entry matched the event, so
            // only that one is judged. With entries on_play, when_a and when_b, that is when_a.
            auto entry = std::find_if(card->effects.begin(), card->effects.end(),
                                      [](const CardEffect& e) { return e.trigger.starts_with("when_"); });
            judge(*card, entry != card->effects.end() ? *entry : card->effects.front());
            continue;
        }
        bool summons = false;
        for (const CardEffect& entry : card->effects) {
            if (!kHookTriggers.count(entry.trigger)) continue;
            // A flag rather than a count, so a unit with several summon entries still adds 1 to
            // `summonUnits`.
            summons = summons || entry.trigger == "on_summon" || entry.trigger == "when_summoned";
            judge(*card, entry);
        }
        summonUnits += summons ? 1 : 0;
    }
    EXPECT_TRUE(unknown.empty()) << [&] {
        std::string all;
        for (const auto& u : unknown) all += u + "; ";
        return all;
    }();
    // A keyword that left the cards (or gained a handler) leaves the list too.
    EXPECT_EQ(usedRuleKeywords, kRuleOwnedKeywords);
    for (const auto& keyword : kRuleOwnedKeywords) EXPECT_FALSE(handlers.contains(keyword)) << keyword;
    // A card that is missing from the catalogue adds nothing to `unknown`, so the totals are
    // pinned too. Adding or removing a one-shot socket with effects, or a unit with a summon
    // trigger, means changing these numbers.
    EXPECT_EQ(sockets, 9);
    EXPECT_EQ(summonUnits, 11);
}

TEST(ShippedChainCardsTest, AnAttackIntoHolyBarrierIsPreventedAndTheSocketIsScrapped) {
    const auto& cards = shippedCards().all();
    auto found = std::find_if(cards.begin(), cards.end(), [](const CardPtr& c) { return c->name == "Holy Barrier"; });
    ASSERT_NE(found, cards.end());
    const CardPtr barrier = *found;

    ControllerRig rig;
    DirectoryAssetBundle noFiles;
    VfxDatabase database{&noFiles};
    runTask(database.initialize());
    FakeClock vfxClock{1'000'000};
    // The test advances neither this pacer nor its clock, so the notification and the pictures can
    // still be read as active after the attack.
    Pacer pacer{Pacer::Mode::manual};
    pacer.bindClock(&vfxClock);
    VfxController vfx(database, pacer, vfxClock);
    HitsplatController hitsplats(pacer, vfxClock);
    UnitOverlayController overlays(vfxClock);
    SocketNotificationController notifications(pacer, vfxClock);
    // Wired as the match's game manager wires them.
    rig.controller.vfxController = &vfx;
    rig.controller.effectResolver.vfxController = &vfx;
    rig.controller.effectResolver.hitsplatController = &hitsplats;
    rig.controller.effectResolver.unitOverlayController = &overlays;
    rig.controller.onSocketTriggered = [&](const std::string& name, const std::string& karma, const Position& cell,
                                           const std::optional<std::string>& description, const CardPtr& card) {
        notifications.showNotification(card, name, description, karma, cell);
    };

    PlayerState& owner = rig.side(P::player2);
    owner.flow = 1;
    owner.maxFlow = 3;
    // Built by hand around the catalogue's own card pointer, which the graveyard check below
    // compares by identity.
    auto socket = std::make_shared<SocketedCard>("p2_socket_0_1", barrier, P::player2, 0, 1, false);
    socket->isInCooldown = false;
    owner.socketSlots[0] = socket;
    auto attacker = rig.unit("Raider", P::player1, {6, 5});
    auto defender = rig.unit("Warden", P::player2, {5, 5});

    EXPECT_TRUE(rig.controller.onAttackDeclared(attacker, defender));
    EXPECT_EQ(owner.socketSlots[0], nullptr);
    EXPECT_EQ(owner.graveyard.back(), barrier);
    // The owner started with 1 Flow, so the trigger has used it up.
    EXPECT_EQ(owner.flow, 0);
    const auto shown = notifications.activeNotifications();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.begin()->second.cardName, "Holy Barrier");
    // The notice belongs at the defender's cell, (5, 5), not at the attacker's, (6, 5).
    EXPECT_EQ(shown.begin()->second.position, Position(5, 5));
    // The barrier's own picture and the socket's.
    std::vector<std::string> played;
    for (const auto& [id, instance] : vfx.activeEffects())
        played.push_back(instance.definition->id + " " + instance.targetPosition.toString());
    // More than one picture may be active, so the socket's is searched for by id and cell instead
    // of by position in the list.
    EXPECT_NE(std::find(played.begin(), played.end(), "socket_trigger_white Position(5, 5)"), played.end());
    EXPECT_EQ(rig.controller.chainManager.currentWindow, nullptr);
}

}  // namespace
}  // namespace veyra
