/*
 * Checks how equipping, unequipping, using and losing items change a match, by calling an
 * ItemSystemExecutor directly and comparing refusal texts, Flow, log lines and card zones. Each
 * test builds its own ItemHarness, whose callbacks record lines and events while the messages land
 * in the match's game log. Items reach a unit in two ways: through equipItemToUnit, which takes
 * the card from the hand and charges Flow, or through the unit's own equipItem when a test only
 * needs the item in place.
 */
#include <gtest/gtest.h>

#include "activation_fixture.h"
#include "match/item_system_executor.h"

namespace veyra {
namespace {

using namespace acttest;

const std::string kItemArrow = "  \u2192 ";

// items is declared last because its constructor takes match.state and the address of hitsplats,
// which must exist by then. Its callbacks capture this, so a copied or moved harness would still
// write into the old one.
struct ItemHarness {
    Pacer pacer{Pacer::Mode::manual};
    Match match;
    HitsplatController hitsplats{pacer};
    std::vector<std::string> lines;
    std::vector<std::string> events;
    std::function<void()> onGameOverCheck;
    ItemSystemExecutor items{match.state,
                             &hitsplats,
                             nullptr,
                             nullptr,
                             [this](const std::string& line) { lines.push_back(line); },
                             [this] {
                                 // Stores how many game-log lines exist at the moment of the
                                 // check, which lets a test place the check between two particular
                                 // lines.
                                 events.push_back("game over check after " + std::to_string(messages().size()));
                                 if (onGameOverCheck) onGameOverCheck();
                             },
                             [this](const UnitPtr& u) { events.push_back("clear " + u->card->name); }};

    ItemHarness() {
        match.state->phase = GamePhase::mainPhase;
        side().flow = 5;
        side().maxFlow = 10;
    }
    PlayerState& side() const { return *match.state->player1; }
    std::vector<std::string>& messages() const { return match.state->gameLog; }
    UnitPtr carrier(const std::string& name = "Knight", Player owner = Player::player1, Position cell = {12, 6},
                    std::int64_t slots = 2) {
        return match.addWithCard(makeCarrier(name, 10, slots), owner, cell);
    }
    CardPtr inHand(const std::shared_ptr<CardModel>& card) {
        side().hand.push_back(card);
        return card;
    }
};

// Each refused case but the last breaks a later rule too, so the text that comes back shows which
// rule is checked first. "Not an item", for example, also has an enemy unit, the wrong phase and 0
// Flow.
TEST(ItemSystemExecutorTest, EquipRefusalsInOrderAndExactCostAccepted) {
    ItemHarness h;
    auto knight = h.carrier();
    auto foe = h.carrier("Foe", Player::player2, {3, 3});
    auto bare = h.match.add("Bare", Player::player1, {12, 7});
    // The cost of 3 and the equip cost of 2 are paid together, hence "need 5" below.
    auto item = h.inHand(makeItem("Blade", 3, 2));
    auto spell = h.inHand(makeSpell("Bolt", {}));
    auto stray = makeItem("Stray");
    struct Case {
        const char* name;
        CardPtr card;
        UnitPtr unit;
        GamePhase phase;
        std::int64_t flow;
        std::string refusal;
    };
    const Case cases[] = {
        {"not an item", spell, foe, GamePhase::battlePhase, 0, "Card is not an item"},
        {"enemy unit", item, foe, GamePhase::battlePhase, 0, "Can only equip items to your own units"},
        {"phase", item, knight, GamePhase::battlePhase, 0, "Can only equip items during Main Phase"},
        {"not in hand", stray, bare, GamePhase::mainPhase, 0, "Item not in hand"},
        {"no slots", item, bare, GamePhase::mainPhase, 0, "Unit cannot equip this item"},
        {"flow", item, knight, GamePhase::mainPhase, 4, "Not enough Flow (need 5, have 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.match.state->phase = c.phase;
        h.side().flow = c.flow;
        EXPECT_EQ(h.items.equipItemToUnit(c.card, c.unit), c.refusal);
        EXPECT_TRUE(knight->equippedItems.empty());
        EXPECT_EQ(h.side().hand.size(), 2u);
    }
    h.match.state->phase = GamePhase::mainPhase;
    // The last case left 4 Flow. Exactly 5 must be enough and leaves 0.
    h.side().flow = 5;
    EXPECT_EQ(h.items.equipItemToUnit(item, knight), std::nullopt);
    EXPECT_EQ(h.side().flow, 0);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 equipped Blade to Knight"}));
    EXPECT_EQ(zonesOf(*h.match.state, item), 1);
    // Flow is 0 and Blade is already worn by now, yet Knight is still listed for its second, free
    // slot: the query depends on neither Flow nor hand. Bare has no slot and Foe is an enemy.
    EXPECT_EQ(h.items.getValidEquipTargets(item), (std::vector<UnitPtr>{knight}));
}

TEST(ItemSystemExecutorTest, RefusedEquipGivesTheFlowAndTheCardBack) {
    ItemHarness h;
    // A weapon finds the armour slot free, but the slot refuses it.
    auto knightCard = makeCarrier("Knight", 10, 1);
    knightCard->stats->itemSlotTypes = {"armor"};
    auto knight = h.match.addWithCard(knightCard, Player::player1, {12, 6});
    auto spear = makeItem("Spear", 2, 1);
    spear->itemConfig->slotType = "weapon";
    h.inHand(makeUnitCard("Other"));
    h.inHand(spear);
    EXPECT_EQ(h.items.equipItemToUnit(spear, knight), "Failed to equip item");
    // The spear costs 2 + 1 = 3, so a payment that was kept would show as 2 Flow here.
    EXPECT_EQ(h.side().flow, 5);
    EXPECT_EQ(h.side().hand.back(), spear);
    EXPECT_EQ(zonesOf(*h.match.state, spear), 1);
    EXPECT_TRUE(h.messages().empty());
}

TEST(ItemSystemExecutorTest, UnequipSendsPossessedItemsHomeAndOthersToScrap) {
    ItemHarness h;
    auto knight = h.carrier();
    auto plain = h.inHand(makeItem("Blade"));
    auto spirit = h.inHand(makeItem("Wisp", 1, 0, true));
    ASSERT_EQ(h.items.equipItemToUnit(plain, knight), std::nullopt);
    ASSERT_EQ(h.items.equipItemToUnit(spirit, knight), std::nullopt);
    h.messages().clear();

    // Slot numbers follow the order of equipping: Blade went to 0 and Wisp to 1.
    EXPECT_EQ(h.items.unequipItemFromUnit(knight, 1), std::nullopt);
    EXPECT_EQ(h.items.unequipItemFromUnit(knight, 0), std::nullopt);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"Wisp (possessed) returned to hand", "Blade sent to scrap"}));
    EXPECT_EQ(h.side().hand, (std::vector<CardPtr>{spirit}));
    EXPECT_EQ(h.side().graveyard, (std::vector<CardPtr>{plain}));
    // The slot asked for is empty in all three calls from here on, yet the refusal changes with
    // the phase and then with the owner: ownership is tested first, the phase second, the slot
    // last.
    EXPECT_EQ(h.items.unequipItemFromUnit(knight, 0), "No item in that slot");
    h.match.state->phase = GamePhase::battlePhase;
    EXPECT_EQ(h.items.unequipItemFromUnit(knight, 0), "Can only unequip items during Main Phase");
    auto foe = h.carrier("Foe", Player::player2, {3, 3});
    EXPECT_EQ(h.items.unequipItemFromUnit(foe, 0), "Can only unequip from your own units");
}

// Builds an item that heals its wearer for 5 and then rests for 2 turns. An activateCost of
// nullopt means that the item has no ability to activate, while 0 means a free one; battleOnly
// ties the effect to the Battle Phase.
std::shared_ptr<CardModel> usableItem(const std::string& name, std::optional<std::int64_t> activateCost,
                                      bool battleOnly = false) {
    auto card = makeItem(name);
    card->itemConfig->activateCost = activateCost;
    card->itemConfig->cooldownTurns = 2;
    CardEffect heal = makeEffect("on_item_activate", "heal_equipped_unit");
    heal.value = 5;
    if (battleOnly) heal.condition = "battle_phase_only";
    card->effects.push_back(heal);
    return card;
}

TEST(ItemSystemExecutorTest, UseRulesCooldownUsesAndTapping) {
    ItemHarness h;
    auto knight = h.carrier("Knight", Player::player1, {12, 6}, 4);
    knight->currentHp = 8;
    auto potion = usableItem("Potion", 2);
    auto totem = usableItem("Totem", 1, true);
    auto trinket = usableItem("Trinket", std::nullopt);
    auto charm = usableItem("Charm", 0);
    // findSlotForItem runs anew for each card, so the four fill slots 0 to 3 in list order, and
    // the calls below address them by those numbers.
    for (const auto& card : {CardPtr(potion), CardPtr(totem), CardPtr(trinket), CardPtr(charm)})
        ASSERT_TRUE(knight->equipItem(card, knight->findSlotForItem(*card)));
    knight->getEquippedItem(3)->remainingUses = 0;

    EXPECT_EQ(h.items.useItemAbility(knight, 1), "Can only use Totem during Battle Phase");
    EXPECT_EQ(h.items.useItemAbility(knight, 2), "Item has no activated ability");
    EXPECT_EQ(h.items.useItemAbility(knight, 3), "Item has no uses remaining");
    h.side().flow = 1;
    EXPECT_EQ(h.items.useItemAbility(knight, 0), "Not enough Flow (need 2, have 1)");
    h.side().flow = 5;
    EXPECT_EQ(h.items.useItemAbility(knight, 0), std::nullopt);
    // The nominal 5 is shown although only 2 HP were missing.
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kItemArrow + "Knight healed for 5 HP", "P1 activated Potion"}));
    EXPECT_EQ(knight->currentHp, 10);
    EXPECT_EQ(h.side().flow, 3);
    EXPECT_FALSE(knight->isTapped);
    // The 3 Flow left would cover the cost of 2, so it is the cooldown that refuses.
    EXPECT_EQ(h.items.useItemAbility(knight, 0), "Item is on cooldown (2 turns remaining)");

    h.match.state->phase = GamePhase::battlePhase;
    EXPECT_EQ(h.items.useItemAbility(knight, 2), "Can only use items during Main Phase");
    EXPECT_EQ(h.items.useItemAbility(knight, 1), std::nullopt);
    EXPECT_TRUE(knight->isTapped);
    auto foe = h.carrier("Foe", Player::player2, {3, 3});
    EXPECT_EQ(h.items.useItemAbility(foe, 0), "Can only use items on your own units");
}

TEST(ItemSystemExecutorTest, ConsumableItemIsConsumedOntoTheScrapPile) {
    ItemHarness h;
    auto knight = h.carrier();
    auto flask = usableItem("Flask", 0);
    flask->itemConfig->consumable = true;
    ASSERT_TRUE(knight->equipItem(flask, 0));
    EXPECT_EQ(h.items.useItemAbility(knight, 0), std::nullopt);
    // Only the last line is compared, because the healing and the activation are logged before it.
    EXPECT_EQ(h.messages().back(), "Flask was consumed");
    EXPECT_TRUE(knight->equippedItems.empty());
    EXPECT_EQ(zonesOf(*h.match.state, flask), 1);
    EXPECT_EQ(h.side().graveyard, (std::vector<CardPtr>{flask}));
}

// Items are handled in slot order: Wrath, Light, Blade. Near falls from 4 to 2 HP with Wrath and
// dies of Light's 5; Tough goes from 20 through 18 to 13; Far, out of reach at {3, 3}, keeps 10.
TEST(ItemSystemExecutorTest, DeathReleasesSpiritsThenChecksGameOverBeforeTheNextItem) {
    ItemHarness h;
    auto knight = h.carrier("Knight", Player::player1, {7, 7}, 3);
    knight->effectiveness["shock"] = 2;
    auto foeNear = h.match.add("Near", Player::player2, {6, 6}, 4);
    auto foeTough = h.match.add("Tough", Player::player2, {8, 8}, 20);
    auto foeFar = h.match.add("Far", Player::player2, {3, 3}, 10);
    auto friendNear = h.match.add("Friend", Player::player1, {7, 8}, 10);
    friendNear->currentHp = 1;

    auto wrath = makeItem("Wrath", 1, 0, true);
    CardEffect nearby = makeEffect("on_spirit_released", "deal_damage_to_enemies_nearby");
    nearby.value = 2;
    wrath->effects.push_back(nearby);
    auto light = makeItem("Light", 1, 0, true);
    CardEffect burst = makeEffect("on_spirit_released", "spirit_light_burst");
    // The value is a string where a map belongs; the burst must still run, with 5 damage and 5
    // healing.
    burst.value = "not a map";
    light->effects.push_back(burst);
    auto blade = makeItem("Blade");
    for (const auto& card : {CardPtr(wrath), CardPtr(light), CardPtr(blade)})
        ASSERT_TRUE(knight->equipItem(card, knight->findSlotForItem(*card)));

    // Knight is still in the unit map during the call, yet the burst counts only Friend as an
    // ally.
    h.items.handleEquippedItemsOnDeath(knight);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{
                                kItemArrow + "Spirit dealt 2 damage to Near",
                                kItemArrow + "Spirit dealt 2 damage to Tough",
                                "Wrath was lost!",
                                kItemArrow + "Light burst healed Friend for 5 HP",
                                kItemArrow + "Light burst dealt 5 shock damage to Near",
                                kItemArrow + "Near was destroyed!",
                                kItemArrow + "Light burst dealt 5 shock damage to Tough",
                                "Light was lost!",
                                "Blade was lost!",
                            }));
    // Both checks fall between a spirit's effect and its "was lost!" line: 2 lines stand in the
    // log after Wrath's damage, 7 after Light's. Blade releases no spirit and causes no check.
    EXPECT_EQ(h.events,
              (std::vector<std::string>{"clear Knight", "game over check after 2", "game over check after 7"}));
    EXPECT_TRUE(contains(h.lines, "[SpiritLightBurst] 5 damage to 2 enemies, healed 1 allies for 5"));
    EXPECT_EQ(foeFar->currentHp, 10);
    EXPECT_EQ(foeTough->currentHp, 13);
    EXPECT_FALSE(h.match.state->units.contains(foeNear->position));
    EXPECT_TRUE(knight->equippedItems.empty());
    EXPECT_EQ(h.side().graveyard, (std::vector<CardPtr>{wrath, light, blade}));
}

// A spirit's damage can end the game in the middle of a death; whoever looks
// then must find every item card in exactly one place.
TEST(ItemSystemExecutorTest, EachItemCardIsInOnePlaceWhenASpiritEndsTheGame) {
    ItemHarness h;
    auto knight = h.carrier("Knight", Player::player1, {7, 7}, 3);
    // Blade takes slot 0 and is dealt with before Wrath's spirit acts, so the check meets one item
    // already scrapped and one in the middle of its release.
    auto blade = makeItem("Blade");
    auto wrath = makeItem("Wrath", 1, 0, true);
    CardEffect nearby = makeEffect("on_spirit_released", "deal_damage_to_enemies_nearby");
    nearby.value = 1;
    wrath->effects.push_back(nearby);
    for (const auto& card : {CardPtr(blade), CardPtr(wrath)})
        ASSERT_TRUE(knight->equipItem(card, knight->findSlotForItem(*card)));

    std::vector<std::string> seen;
    h.onGameOverCheck = [&] {
        for (const CardPtr& card : {CardPtr(blade), CardPtr(wrath)}) {
            // Adds up graveyard and equipment, so a card lost on the way gives 0 and one moved
            // without being removed gives 2.
            std::int64_t places = std::count(h.side().graveyard.begin(), h.side().graveyard.end(), card);
            for (const auto& [slot, item] : knight->equippedItems) places += item->card == card ? 1 : 0;
            seen.push_back(card->name + " " + std::to_string(places));
        }
    };
    h.items.handleEquippedItemsOnDeath(knight);
    // Two entries mean that the check ran once, although no enemy was there to be hit.
    EXPECT_EQ(seen, (std::vector<std::string>{"Blade 1", "Wrath 1"}));
    EXPECT_EQ(h.side().graveyard, (std::vector<CardPtr>{blade, wrath}));
}

}  // namespace
}  // namespace veyra
