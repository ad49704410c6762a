/*
 * Plays cards through the activation path and checks refusal texts, payment and where each card
 * ends up. startActivation checks a play and queues it in the manager; resolve takes the oldest
 * one, checks it again, pays and then summons, casts or equips. Between the two calls the tests
 * change Flow, phase, board or target, as can happen while a play is waiting. Both calls return a
 * text for a refusal and nothing otherwise, and an item that fizzles for lack of a target or slot
 * is no refusal. Hands and scrap piles are compared by card pointer, and zonesOf counts the zones
 * that hold a card.
 */
#include <gtest/gtest.h>

#include "activation_fixture.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "feedback/game_action_log.h"
#include "match/card_activation_executor.h"
#include "match/item_system_executor.h"
#include "match/summon_executor.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using namespace acttest;

const std::string kCostArrow = "  \u2192 ";

// The activation path of a match on a manual pacer: every cell is grass,
// player 1's main phase with 10 Flow.
struct ActivationHarness {
    // Members are built in the order of their declaration, and the executors take the ones above
    // them, so pacer, match, hitsplats, manager and sink must stay ahead of the executors.
    Pacer pacer{Pacer::Mode::manual};
    Match match;
    HitsplatController hitsplats{pacer};
    CardActivationManager manager{pacer};
    std::vector<std::string> lines;
    int boardChanges = 0;
    // The lambda writes into the lines of this very object, so the harness must not be copied or
    // moved.
    LogSink sink = [this](const std::string& line) { lines.push_back(line); };
    SpellEffectExecutor spells{match.state, &hitsplats, sink, nullptr, nullptr, pacer};
    ItemSystemExecutor items{match.state, &hitsplats, nullptr, nullptr, sink, nullptr, nullptr};
    // There is no chain controller here, so nothing answers a cast; the forced discard test builds
    // an executor with one.
    CardActivationExecutor executor{
        match.state, manager, nullptr, nullptr, nullptr, &spells, &items, sink, [this] { ++boardChanges; }};
    SummonExecutor summons{match.state, nullptr, nullptr, nullptr, sink, [this] { ++boardChanges; }, nullptr};

    ActivationHarness() {
        // Rows and columns run from 0 to 14, which makes row 15 the first one off the board.
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 15; ++c) match.state->tiles.insert_or_assign(Position{r, c}, Tile{.position = {r, c}});
        match.state->phase = GamePhase::mainPhase;
        p1().flow = 10;
        p1().maxFlow = 10;
        executor.hitsplatController = &hitsplats;
    }
    GameState& state() const { return *match.state; }
    PlayerState& p1() const { return *match.state->player1; }
    std::vector<std::string>& messages() const { return match.state->gameLog; }
    CardPtr inHand(CardPtr card) {
        p1().hand.push_back(card);
        return card;
    }
    // Starts the play and resolves it at once; the start must be accepted.
    std::optional<std::string> play(const CardPtr& card, std::optional<Position> cell = std::nullopt,
                                    UnitPtr target = nullptr,
                                    std::optional<std::vector<UnitPtr>> tributes = std::nullopt,
                                    bool fromSocket = false) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // refused start resolve still runs, and its result then says little about this card.
        auto refusal = executor.startActivation(card, fromSocket, cell, target, tributes);
        EXPECT_EQ(refusal, std::nullopt);
        auto result = executor.resolve();
        drain();
        return result;
    }
};

std::shared_ptr<CardModel> withCastCost(std::shared_ptr<CardModel> card, const std::string& type, std::int64_t count,
                                        std::optional<CastCostFilter> filter = std::nullopt) {
    // Changes the card it is given and returns the same one, so it should wrap a card that no
    // other test step relies on; the filter is copied in.
    card->castCost = CastCost{.type = type, .count = count, .filter = filter};
    return card;
}

TEST(CardActivationValidationTest, ChecksRunInOrderWithTheirTexts) {
    ActivationHarness h;
    auto hero = makeUnitCard("Hero", 10);
    hero->stats->isHeroUnit = true;
    auto champion = h.match.add("Champ", Player::player1, {14, 7}, 10, 0, 0, UnitCategory::champion);
    auto ownHero = h.match.addWithCard(hero, Player::player1, {13, 5});
    auto squire = h.match.add("Squire", Player::player1, {13, 6});
    // No visible positions are set, so this enemy stands on the board unseen, and Storm finds no
    // target.
    auto foe = h.match.add("Foe", Player::player2, {2, 7});
    CastCostFilter noChampion{.excludeChampion = true};
    auto tribute = withCastCost(makeUnitCard("Titan"), kCastCostSacrificeUnits, 2, noChampion);
    auto discard = withCastCost(makeSpell("Pact", {}), kCastCostDiscardCards, 2);
    auto blood = withCastCost(makeSpell("Blood", {}), kCastCostPayHp, 5);
    auto socket = std::make_shared<CardModel>();
    socket->name = "Trap";
    socket->type = "socket";
    auto item = makeItem("Blade");
    auto storm = makeSpell("Storm", {spellEffect("damage_all_visible_enemies", "all_visible_enemies", 2)});
    auto mend = makeSpell("Mend", {spellEffect("heal_lowest_ally", "", 2)});
    auto pricey = makeUnitCard("Pricey");
    pricey->cost = 11;
    auto plain = makeUnitCard("Plain");
    for (const CardPtr& c : {CardPtr(hero), CardPtr(tribute), CardPtr(discard), CardPtr(blood), CardPtr(socket),
                             CardPtr(item), CardPtr(storm), CardPtr(mend), CardPtr(pricey), CardPtr(plain)})
        h.inHand(c);
    // The 5 HP serve two cases. They equal Blood's price, which is refused because a payment must
    // leave the champion alive, and they make him a damaged ally for Mend.
    champion->currentHp = 5;

    struct Case {
        const char* name;
        CardPtr card;
        bool fromSocket;
        std::optional<Position> cell;
        UnitPtr target;
        std::optional<std::vector<UnitPtr>> tributes;
        GamePhase phase;
        std::optional<std::string> refusal;
    };
    const std::vector<UnitPtr> one{squire};
    const std::vector<UnitPtr> withChampion{squire, champion};
    // Where two checks would fail, the expected text shows which one runs first. Stray and Pricey
    // are played in the battle phase, yet the hand and the Flow are named before the phase; (2, 7)
    // is both occupied and outside the zone, and occupied wins. The champion makes up the needed
    // number of 2 tributes and is then turned down by the filter. An item without a target is
    // accepted, since that is settled at resolution.
    const Case cases[] = {
        {"not in hand", makeUnitCard("Stray"), false, {}, {}, {}, GamePhase::battlePhase, "Card not in hand"},
        {"flow before phase", pricey, false, {}, {}, {}, GamePhase::battlePhase, "Not enough Flow (need 11, have 10)"},
        {"phase", plain, false, {}, {}, {}, GamePhase::battlePhase, "Can only play cards during Main Phase"},
        {"hero already there", hero, false, {}, {}, {}, GamePhase::mainPhase, "You already control a Hero"},
        {"no tribute",
         tribute,
         false,
         {},
         {},
         {},
         GamePhase::mainPhase,
         "Card requires tribute - select 2 units to sacrifice"},
        {"too few tributes", tribute, false, {}, {}, one, GamePhase::mainPhase, "Need 2 tribute units (selected 1)"},
        {"champion filtered out",
         tribute,
         false,
         {},
         {},
         withChampion,
         GamePhase::mainPhase,
         "Champ cannot be tributed for this summon"},
        {"discard", discard, false, {}, {}, {}, GamePhase::mainPhase, std::nullopt},
        {"hp equal", blood, false, {}, {}, {}, GamePhase::mainPhase, "Not enough HP to pay (need 5, champion has 5)"},
        {"occupied outside zone", plain, false, Position{2, 7}, {}, {}, GamePhase::mainPhase, "Position occupied"},
        {"outside zone",
         plain,
         false,
         Position{7, 7},
         {},
         {},
         GamePhase::mainPhase,
         "Can only place units in your deployment zone"},
        {"off the board", plain, false, Position{15, 7}, {}, {}, GamePhase::mainPhase, "Invalid position"},
        {"socket card", socket, false, {}, {}, {}, GamePhase::mainPhase, "Unknown card type"},
        {"item target without slots",
         item,
         false,
         {},
         squire,
         {},
         GamePhase::mainPhase,
         "Target unit cannot equip this item"},
        {"nothing visible", storm, false, {}, {}, {}, GamePhase::mainPhase, "No visible enemy units to target"},
        {"nobody hurt", mend, false, {}, {}, {}, GamePhase::mainPhase, std::nullopt},
        {"socket cast skips the hand", makeUnitCard("Spark"), true, {}, {}, {}, GamePhase::mainPhase, std::nullopt},
        {"item without target", item, false, {}, {}, {}, GamePhase::mainPhase, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.state().phase = c.phase;
        // An accepted play leaves the manager busy, so it is emptied before each case. Idle after
        // the call then means that this very case was refused.
        h.manager.reset();
        EXPECT_EQ(h.executor.startActivation(c.card, c.fromSocket, c.cell, c.target, c.tributes), c.refusal);
        EXPECT_EQ(h.manager.isIdle(), c.refusal.has_value());
    }
    // The discard cost counts the other cards in hand; the champion is hurt, so Mend passes.
    h.p1().hand = {discard, plain};
    EXPECT_EQ(h.executor.validateCastCost(*discard, Player::player1), "Need 2 cards to discard (have 1)");
    champion->currentHp = champion->maxHp();
    EXPECT_EQ(h.executor.validateSpellTargets(*mend), "No damaged allies to heal");
    blood->castCost->count = 4;
    EXPECT_EQ(h.executor.validateCastCost(*blood, Player::player1), std::nullopt);
    (void)ownHero;
    (void)foe;
}

TEST(CardActivationValidationTest, TributeFilterKeepsBoardOrderAndAppliesEveryCondition) {
    ActivationHarness h;
    auto champion = h.match.add("Champ", Player::player1, {14, 7}, 10, 0, 0, UnitCategory::champion);
    auto wallCard = makeUnitCard("Wall", 10);
    wallCard->stats->isStructure = true;
    h.match.addWithCard(wallCard, Player::player1, {13, 5});
    auto beastCard = makeUnitCard("Beast", 10);
    beastCard->unitSubtypes = std::vector<std::string>{"beast"};
    auto beast = h.match.addWithCard(beastCard, Player::player1, {13, 6});
    auto undeadCard = makeUnitCard("Ghoul", 10);
    undeadCard->unitSubtypes = std::vector<std::string>{"beast", "undead"};
    h.match.addWithCard(undeadCard, Player::player1, {13, 7});
    auto weakBeast = h.match.addWithCard(beastCard, Player::player1, {13, 8});
    weakBeast->currentHp = 2;
    h.match.add("Foe", Player::player2, {2, 7});

    auto plainCost = withCastCost(makeUnitCard("Titan"), kCastCostSacrificeUnits, 1);
    // The foe is left out and the five own units remain. The champion on row 14 leads the list and
    // was added first, so the order does not go by row.
    EXPECT_EQ(h.executor.getValidTributeTargets(*plainCost, Player::player1).size(), 5u);
    EXPECT_EQ(h.executor.getValidTributeTargets(*plainCost, Player::player1).front(), champion);
    // The conditions must hold together. Champ and Wall are excluded and lack the beast subtype
    // besides, Ghoul is a beast but also undead, and the second Beast has 2 HP against a minimum
    // of 3, so one unit is left.
    CastCostFilter filter{.excludeChampion = true,
                          .excludeStructure = true,
                          .requiredSubtypes = std::vector<std::string>{"beast"},
                          .excludedSubtypes = std::vector<std::string>{"undead"},
                          .minHp = 3};
    auto filtered = withCastCost(makeUnitCard("Titan"), kCastCostSacrificeUnits, 1, filter);
    EXPECT_EQ(h.executor.getValidTributeTargets(*filtered, Player::player1), (std::vector<UnitPtr>{beast}));
    filter.minHp.reset();
    filter.maxHp = 2;
    // The card holds its own copy of the filter, so the change must be stored again. The upper
    // limit includes its value: 2 HP passes a maxHp of 2, and the Beast with 10 HP drops out.
    filtered->castCost->filter = filter;
    EXPECT_EQ(h.executor.getValidTributeTargets(*filtered, Player::player1), (std::vector<UnitPtr>{weakBeast}));
    EXPECT_TRUE(h.executor.getValidTributeTargets(*makeUnitCard("Free"), Player::player1).empty());
}

TEST(CardActivationResolveTest, SummonWithASquareAndAfterwardsWithPlaceUnitAfterCast) {
    ActivationHarness h;
    auto bonus = makeEffect("passive", "summon_bonus_hp");
    bonus.value = 3;
    auto keepCard = makeUnitCard("Keep", 20);
    keepCard->subtype = "castle";
    keepCard->effects = {bonus};
    h.p1().castleUnit = h.match.addWithCard(keepCard, Player::player1, {14, 7}, UnitCategory::building);

    auto squire = h.inHand(makeUnitCard("Squire", 4));
    // CardPtr points to a const card. Writing through the cast relies on the card having been
    // created as a changeable CardModel.
    const_cast<CardModel&>(*squire).cost = 2;
    // With a cell the summon is finished within resolve: the card leaves the hand, 2 of the 10
    // Flow are paid and the unit stands on the board.
    EXPECT_EQ(h.play(squire, Position{13, 7}), std::nullopt);
    auto placed = h.state().units.at(Position{13, 7});
    EXPECT_TRUE(placed->id.starts_with("player1_unit_"));
    EXPECT_EQ(h.p1().flow, 8);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 summoned Squire at Position(13, 7)"}));
    EXPECT_EQ(h.boardChanges, 1);
    EXPECT_EQ(zonesOf(h.state(), squire), 1);

    auto page = h.inHand(makeUnitCard("Page", 4));
    h.messages().clear();
    // Without a cell Page leaves the hand but no unit appears, and placeUnitAfterCast must finish
    // the summon. A refused cell does not use up the card, so the call can be repeated until a
    // cell fits.
    EXPECT_EQ(h.play(page), std::nullopt);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 casts Page"}));
    EXPECT_EQ(zonesOf(h.state(), page), 0);  // held by the controller until placed
    EXPECT_EQ(h.summons.placeUnitAfterCast(page, Position{13, 7}), "Position occupied");
    EXPECT_EQ(h.summons.placeUnitAfterCast(page, Position{7, 7}), "Can only place units in your deployment zone");
    EXPECT_EQ(h.summons.placeUnitAfterCast(page, Position{13, 8}), std::nullopt);
    auto pageUnit = h.state().units.at(Position{13, 8});
    // The card gives 4 HP and the Keep 3. The bonus raises the maximum along with the current
    // value, so the new unit starts at full HP.
    EXPECT_EQ(pageUnit->currentHp, 7);
    EXPECT_EQ(pageUnit->maxHp(), 7);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 casts Page", "Keep grants +3 HP to summoned unit",
                                                      "P1 placed Page at Position(13, 8)"}));
    EXPECT_TRUE(contains(h.lines, "[Summon] Page gained +3 HP from Keep"));
    EXPECT_EQ(h.boardChanges, 2);
}

TEST(CardActivationResolveTest, TributesLeaveTheBoardWithoutTheScrapPileAndTheirItemsDoNotVanish) {
    ActivationHarness h;
    auto a = h.match.addWithCard(makeCarrier("A"), Player::player1, {13, 5});
    auto b = h.match.add("B", Player::player1, {13, 6});
    auto blade = makeItem("Blade");
    // A carries an item, which tells apart the two fates below: the card of a tributed unit leaves
    // the counted zones, while its item goes to the owner's scrap pile.
    ASSERT_TRUE(a->equipItem(blade, 0));
    GameActionLog actions;
    h.state().actionLog = &actions;
    auto titan = h.inHand(withCastCost(makeUnitCard("Titan", 20), kCastCostSacrificeUnits, 2));
    // Tributes are paid before the new unit is placed, hence the order of the three lines.
    EXPECT_EQ(h.play(titan, Position{13, 7}, nullptr, std::vector<UnitPtr>{a, b}), std::nullopt);
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{"P1 tributed A", "P1 tributed B", "P1 summoned Titan at Position(13, 7)"}));
    EXPECT_FALSE(h.state().units.contains(Position{13, 5}));
    EXPECT_FALSE(h.state().units.contains(Position{13, 6}));
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{blade}));
    EXPECT_EQ(zonesOf(h.state(), a->card), 0);
    EXPECT_EQ(zonesOf(h.state(), blade), 1);
    EXPECT_TRUE(contains(h.lines, "[CardActivationExecutor]   -> Sacrificing A at Position(13, 5)"));
    ASSERT_EQ(actions.size(), 3u);
    // Entries of the action log leave out the player, unlike the message "P1 tributed A".
    EXPECT_EQ(actions.actions()[0].text, "Tributed A");
    EXPECT_EQ(actions.actions()[0].category, ActionCategory::effect);
}

TEST(CardActivationResolveTest, SpellAppliesEffectsUpToTheFirstDrawBeforeResolveReturns) {
    ActivationHarness h;
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    // A spell is aimed only at an enemy its caster sees.
    h.state().visiblePositions[Player::player1].insert(Position{3, 3});
    // The draw in the middle splits the spell. Before resolve returns, the foe loses 2, from 10 to
    // 8, and the first of the two cards is drawn; the second card and the last 3 damage come after
    // 200 ms on the pacer.
    auto spell = h.inHand(makeSpell("Surge",
                                    {spellEffect("damage", "target_unit", 2), spellEffect("draw_cards", "", 2),
                                     spellEffect("damage", "target_unit", 3)},
                                    4));
    ASSERT_EQ(h.executor.startActivation(spell, false, std::nullopt, foe), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    EXPECT_EQ(foe->currentHp, 8);
    EXPECT_EQ(h.p1().hand.size(), 1u);
    EXPECT_EQ(h.p1().flow, 6);
    // The card is scrapped and the manager is free while effects are still pending, so an idle
    // manager does not mean that the spell has finished its work.
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{spell}));
    EXPECT_TRUE(h.manager.isIdle());
    h.pacer.advance(200ms);
    drain();
    EXPECT_EQ(foe->currentHp, 5);
    EXPECT_EQ(h.p1().hand.size(), 2u);
    EXPECT_EQ(h.messages().front(), "P1 cast Surge");
    EXPECT_EQ(h.executor.resolve(), "No active activation");
}

TEST(CardActivationResolveTest, ForcedDiscardAnsweringTheCastTakesAnotherCardNotTheSpell) {
    ActivationHarness h;
    LogCapture quiet;
    FakeClock clock;
    IdGenerator ids{clock};
    ChainController chain{ids, clock};
    chain.gameState = h.match.state;
    // Shares the harness's state, manager and effect executors but adds the chain controller, so
    // that a cast can now be answered.
    CardActivationExecutor executor{h.match.state, h.manager, &chain, nullptr, nullptr, &h.spells, &h.items, h.sink,
                                    [] {}};
    // The opponent's socket makes the caster discard the first card of the hand.
    auto sealCard = std::make_shared<CardModel>();
    sealCard->id = "socket_Seal";
    sealCard->name = "Seal";
    sealCard->type = "socket";
    sealCard->socketConfig = VeyraSocketConfig{};
    sealCard->effects = {makeEffect("when_opponent_plays_spell", "discard_one_card")};
    auto seal = std::make_shared<SocketedCard>("seal_1", sealCard, Player::player2, 0, 1, false);
    seal->isInCooldown = false;
    h.state().player2->socketSlots[0] = seal;

    // Rain lies in front of Keeper, and the discard takes the first card. If the spell were still
    // in hand when the socket answers, Rain itself would be taken. It must leave the hand and
    // reach the scrap pile first, as the order of the pile shows.
    auto rain = h.inHand(makeSpell("Rain", {}, 2));
    auto keeper = h.inHand(makeUnitCard("Keeper", 3));
    ASSERT_EQ(executor.startActivation(rain, false, std::nullopt, nullptr), std::nullopt);
    EXPECT_EQ(executor.resolve(), std::nullopt);
    drain();
    ASSERT_TRUE(quiet.contains("[ChainController] [EffectResolver] Result: Forced opponent to discard Keeper"));
    EXPECT_TRUE(h.p1().hand.empty());
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{rain, keeper}));
    EXPECT_EQ(zonesOf(h.state(), rain), 1);
    EXPECT_EQ(h.p1().flow, 8);
}

TEST(CardActivationResolveTest, ItemOutcomesKeepEveryCardInOneZone) {
    struct Case {
        const char* name;
        bool possessed;
        int target;  // 0 none, 1 carrier, 2 full carrier, 3 restricted carrier
        std::string message;
        std::int64_t flowAfter;
        bool inHand;
        bool inScrap;
        bool equipped;
    };
    // Relic costs 2 to cast and 2 to equip, out of 10 Flow. Equipping pays both and leaves 6. A
    // missing or invalid target costs the cast alone, which leaves 8 and the card in the scrap
    // pile. A full carrier costs nothing, and the card stays in hand.
    const Case cases[] = {
        {"equips plain", false, 1, "P1 equipped Relic to Knight", 6, false, false, true},
        {"equips possessed", true, 1, "P1 equipped Relic to Knight", 6, false, false, true},
        {"no target", false, 0, "P1 cast Relic - fizzled (no target)", 8, false, true, false},
        {"no slot", false, 2, "P1 cast Relic - fizzled (no slot)", 10, true, false, false},
        {"no slot possessed", true, 2, "P1 cast Relic - fizzled (no slot)", 10, true, false, false},
        {"invalid target", false, 3, "P1 cast Relic - fizzled (invalid target)", 8, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivationHarness h;
        auto relic = makeItem("Relic", 2, 2, c.possessed);
        // Knight is no hero, so this restriction makes him an invalid target.
        if (c.target == 3) relic->itemConfig->unitRestrictions = std::vector<std::string>{"hero"};
        h.inHand(relic);
        UnitPtr target;
        if (c.target) target = h.match.addWithCard(makeCarrier("Knight", 10, 1), Player::player1, {13, 7});
        if (c.target == 2) { ASSERT_TRUE(target->equipItem(makeItem("Other"), 0)); }
        // The play is checked when started; the board may change before it resolves.
        ASSERT_EQ(h.executor.startActivation(relic, false, std::nullopt, c.target == 1 ? target : nullptr),
                  std::nullopt);
        // Targets 2 and 3 are left out at the start and put in here. The current activation is
        // const, so a changed copy takes its place.
        if (c.target > 1) {
            CardActivation changed = *h.manager.currentActivation;
            changed.targetUnit = target;
            h.manager.currentActivation = std::make_shared<const CardActivation>(changed);
        }
        EXPECT_EQ(h.executor.resolve(), std::nullopt);
        EXPECT_EQ(h.messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(h.p1().flow, c.flowAfter);
        EXPECT_EQ(h.p1().hand.size(), c.inHand ? 1u : 0u);
        EXPECT_EQ(h.p1().graveyard.size(), c.inScrap ? 1u : 0u);
        EXPECT_EQ(target && target->getEquippedItem(0) && target->getEquippedItem(0)->card == relic, c.equipped);
        EXPECT_EQ(zonesOf(h.state(), relic), 1);
    }
}

TEST(CardActivationMendTest, CastItemThatCannotFitCostsNothingAndStaysInHand) {
    ActivationHarness h;
    auto knightCard = makeCarrier("Knight", 10, 1);
    // The one slot takes armor and Spear is a weapon. The start lets the play through, and resolve
    // finds no fitting slot before anything is paid.
    knightCard->stats->itemSlotTypes = {"armor"};
    auto knight = h.match.addWithCard(knightCard, Player::player1, {13, 7});
    auto spear = makeItem("Spear", 2, 1);
    spear->itemConfig->slotType = "weapon";
    h.inHand(spear);
    EXPECT_EQ(h.play(spear, std::nullopt, knight), std::nullopt);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 cast Spear - fizzled (no slot)"}));
    EXPECT_EQ(h.p1().flow, 10);
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{spear}));
    EXPECT_TRUE(knight->equippedItems.empty());

    // The equip cost counts in the re-check: 2 Flow do not pay for a 2 + 1 item, exactly 3 do.
    auto relic = h.inHand(makeItem("Relic", 2, 1));
    auto page = h.match.addWithCard(makeCarrier("Page"), Player::player1, {13, 8});
    ASSERT_EQ(h.executor.startActivation(relic, false, std::nullopt, page), std::nullopt);
    // Flow is lowered after the start has accepted the play. The refusal leaves Relic in hand,
    // which is what lets it be started again with 3.
    h.p1().flow = 2;
    EXPECT_EQ(h.executor.resolve(), "Not enough Flow (need 3, have 2)");
    h.p1().flow = 3;
    EXPECT_EQ(h.play(relic, std::nullopt, page), std::nullopt);
    EXPECT_EQ(h.p1().flow, 0);
    EXPECT_EQ(zonesOf(h.state(), relic), 1);
}

TEST(CardActivationMendTest, QueuedPlaysAreCheckedAgainWhenTheyResolve) {
    ActivationHarness h;
    h.p1().flow = 3;
    auto first = h.inHand(makeUnitCard("First"));
    auto second = h.inHand(makeUnitCard("Second"));
    const_cast<CardModel&>(*first).cost = 3;
    const_cast<CardModel&>(*second).cost = 3;
    // Starting reserves no Flow, so three plays that cost 3 each are accepted against 3 Flow.
    // First takes it all, the first entry for Second is refused and leaves the queue, and after
    // the refill the other entry goes through.
    ASSERT_EQ(h.executor.startActivation(first), std::nullopt);
    ASSERT_EQ(h.executor.startActivation(second), std::nullopt);
    ASSERT_EQ(h.executor.startActivation(second), std::nullopt);  // the same card twice
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), "Not enough Flow (need 3, have 0)");
    h.p1().flow = 3;
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), "No active activation");

    auto third = h.inHand(makeUnitCard("Third"));
    // Third and Late keep the helper's cost, which 0 Flow can cover. The first entry takes the
    // card out of the hand, so the second one finds it missing.
    ASSERT_EQ(h.executor.startActivation(third), std::nullopt);
    ASSERT_EQ(h.executor.startActivation(third), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), "Card not in hand");

    auto late = h.inHand(makeUnitCard("Late"));
    ASSERT_EQ(h.executor.startActivation(late), std::nullopt);
    // The phase is checked again as well. Late stays in hand after the refusal, since the start
    // had not taken it out.
    h.state().phase = GamePhase::battlePhase;
    EXPECT_EQ(h.executor.resolve(), "Can only play cards during Main Phase");
    EXPECT_EQ(h.messages(), (std::vector<std::string>{
                                "P1 casts First",
                                "P1's Second fizzled: Not enough Flow (need 3, have 0)",
                                "P1 casts Second",
                                "P1 casts Third",
                                "P1's Third fizzled: Card not in hand",
                                "P1's Late fizzled: Can only play cards during Main Phase",
                            }));
    EXPECT_TRUE(contains(h.lines, "[CardActivationExecutor] resolve refused: Card not in hand"));
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{late}));
    EXPECT_EQ(h.p1().flow, 0);
    EXPECT_TRUE(h.manager.isIdle());
}

TEST(CardActivationMendTest, SquareTakenDuringTheDisplayRefusesWithoutPaying) {
    ActivationHarness h;
    auto squire = h.inHand(makeUnitCard("Squire"));
    ASSERT_EQ(h.executor.startActivation(squire, false, Position{13, 7}), std::nullopt);
    h.match.add("Intruder", Player::player1, {13, 7});
    EXPECT_EQ(h.executor.resolve(), "Position occupied");
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{squire}));
    EXPECT_EQ(h.p1().flow, 10);

    // A blocked tile passes the start and is refused when the unit is to be placed. The card must
    // still be in hand at that point, so a failed placement may not cost it.
    h.state().tiles.at(Position{13, 8}).type = TileType::blocked;
    ASSERT_EQ(h.executor.startActivation(squire, false, Position{13, 8}), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), "Failed to place unit");
    EXPECT_EQ(h.messages().back(), "P1's Squire fizzled: Failed to place unit");
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{squire}));
}

TEST(CardActivationMendTest, TargetKilledDuringTheDisplayCountsAsAbsent) {
    ActivationHarness h;
    auto foe = h.match.add("Foe", Player::player2, {3, 3}, 10);
    h.state().visiblePositions[Player::player1].insert(Position{3, 3});
    auto knight = h.match.addWithCard(makeCarrier("Knight"), Player::player1, {13, 7});
    auto bolt = h.inHand(makeSpell("Bolt", {spellEffect("damage", "target_unit", 2)}));
    auto relic = h.inHand(makeItem("Relic"));
    ASSERT_EQ(h.executor.startActivation(bolt, false, std::nullopt, foe), std::nullopt);
    ASSERT_EQ(h.executor.startActivation(relic, false, std::nullopt, knight), std::nullopt);
    // Both targets leave the board while their plays are queued. Targets are matched as units and
    // not by cell, so Other, standing on Knight's old cell, does not receive Relic.
    h.state().removeUnit(foe);
    h.state().removeUnit(knight);
    h.match.add("Other", Player::player1, {13, 7});  // another unit on the knight's cell
    // Neither play is refused: both go through and then fizzle for lack of a target.
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    EXPECT_EQ(h.executor.resolve(), std::nullopt);
    drain();
    EXPECT_EQ(foe->currentHp, 10);
    EXPECT_EQ(h.messages(),
              (std::vector<std::string>{"P1 cast Bolt",
                                        kCostArrow + "Damage effect fizzled: unknown target type \"target_unit\"",
                                        "P1 cast Relic - fizzled (no target)"}));
    EXPECT_TRUE(contains(h.lines, "[SpellResolve]   activation.targetUnit: null"));
    EXPECT_EQ(zonesOf(h.state(), relic), 1);
}

TEST(CardActivationMendTest, SocketCastsNeverTouchTheHand) {
    ActivationHarness h;
    auto bolt = makeSpell("Bolt", {}, 2);
    h.inHand(bolt);  // a copy of the very card in hand
    // The socket flag means that the hand is neither checked nor emptied, while the 2 Flow are
    // paid all the same. The same pointer now stands in the hand and in the scrap pile, so the
    // one-zone count is not used here.
    ASSERT_EQ(h.play(bolt, std::nullopt, nullptr, std::nullopt, true), std::nullopt);
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{bolt}));
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{bolt}));
    EXPECT_EQ(h.p1().flow, 8);

    // Refused at resolution: the card, already out of its slot, goes to the scrap pile.
    h.p1().hand.clear();
    h.p1().graveyard.clear();
    auto spark = makeUnitCard("Spark");
    ASSERT_EQ(h.executor.startActivation(spark, true), std::nullopt);
    h.state().phase = GamePhase::endPhase;
    EXPECT_EQ(h.executor.resolve(), "Can only play cards during Main Phase");
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{spark}));
    EXPECT_EQ(zonesOf(h.state(), spark), 1);
}

TEST(CardActivationMendTest, HpAndDiscardCostsArePaidAndCheckedAgain) {
    ActivationHarness h;
    auto champion = h.match.add("Champ", Player::player1, {14, 7}, 10, 0, 0, UnitCategory::champion);
    // The price in HP passes the shield by and is taken from the HP alone: 10 becomes 7, and the
    // shield keeps its 5.
    champion->addShield(ShieldInstance{.currentValue = 5, .maxValue = 5});
    auto blood = h.inHand(withCastCost(makeSpell("Blood", {}), kCastCostPayHp, 3));
    auto pact = h.inHand(withCastCost(makeSpell("Pact", {}), kCastCostDiscardCards, 2));
    auto x = h.inHand(makeUnitCard("X"));
    auto y = h.inHand(makeUnitCard("Y"));
    auto z = h.inHand(makeUnitCard("Z"));
    EXPECT_EQ(h.play(blood), std::nullopt);
    EXPECT_EQ(champion->currentHp, 7);
    EXPECT_EQ(champion->shields[0].currentValue, 5);
    // Pact is out of the hand before the discards are picked, so the 2 cards come from the front
    // of what is left: X, then Y. The cast card is scrapped ahead of the cards it discards.
    EXPECT_EQ(h.play(pact), std::nullopt);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"P1 cast Blood", kCostArrow + "Sacrificed 3 HP", "P1 cast Pact",
                                                      kCostArrow + "Discarded X", kCostArrow + "Discarded Y"}));
    EXPECT_EQ(h.p1().hand, (std::vector<CardPtr>{z}));
    EXPECT_EQ(h.p1().graveyard, (std::vector<CardPtr>{blood, pact, x, y}));

    // Checked again at resolution: the champion lost HP in between.
    h.p1().hand.push_back(blood);
    // Blood lies first in the pile from its earlier cast. It is back in hand for another play, so
    // the old entry has to go or the card would be in two zones.
    h.p1().graveyard.erase(h.p1().graveyard.begin());
    ASSERT_EQ(h.executor.startActivation(blood), std::nullopt);
    // The start passed with 7 HP. With exactly 3 left the price of 3 would bring the champion to
    // 0, so the play is refused and nothing is taken.
    champion->currentHp = 3;
    EXPECT_EQ(h.executor.resolve(), "Not enough HP to pay (need 3, champion has 3)");
    EXPECT_EQ(champion->currentHp, 3);
    EXPECT_EQ(zonesOf(h.state(), blood), 1);
}

}  // namespace
}  // namespace veyra
