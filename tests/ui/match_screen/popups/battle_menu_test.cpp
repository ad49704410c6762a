/*
 * Exercises the popup menu that a unit gets while it holds the battle turn: which entries are
 * enabled, what their labels and tooltips say, and what a press does to the selection state. Most
 * tests drive a PopupRig in a fixed order: place the units, start the battle turn, adjust flags or
 * Flow, then select the unit and look up the resulting widgets by their text. Two tests step
 * around that path: the range summary is computed from two units that are not on the board, and
 * the handler test builds its own widgets with callbacks that record what they were asked. Each
 * test, and each table case, works on its own rig, so no selection carries over.
 */
#include <QTest>

#include "base/log.h"
#include "popup_test_support.h"
#include "ui/match_screen/popups/selection_popup_builders.h"

namespace veyra::popupstest {
namespace {

// An own unit fighting with the slash damage type (ATK 3), its battle turn
// running, an enemy next to it unless `enemyFar`.
UnitPtr battleSlasher(PopupRig& rig, bool enemyFar = false) {
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
    // Setting one value gives the attack a type to name: the label becomes "ATTACK (SLASH)" and
    // the tooltip says "3 ATK". A unit without such a value gets a plain "ATTACK".
    own->setManifestAtk("slash", 3);
    // {7, 8} is one step from the unit at {7, 7}, so the slash range of 1 just reaches it, while
    // {1, 1} is far outside it.
    rig.f.placeUnit(cards::kSwordsman, Player::player2, enemyFar ? Position{1, 1} : Position{7, 8});
    return own;
}

// MOVE and ATTACK are judged separately: having moved disables only MOVE, having attacked disables
// only ATTACK, and being tapped disables both.
TEST(BattleMenuTest, MoveAndAttackFollowTheUnitsState) {
    struct Case {
        const char* name;
        std::function<UnitPtr(PopupRig&)> setUp;
        std::function<void(UnitOnBoard&)> after;  // once its battle turn runs
        bool moveEnabled;
        QString attackLabel;
        bool attackEnabled;
        QString attackTooltip;
    };
    const auto none = [](UnitOnBoard&) {};
    const std::vector<Case> cases = {
        {"ready", [](PopupRig& rig) { return battleSlasher(rig); }, none, true, "ATTACK (SLASH)", true,
         "SLASH (Range 1): 3 ATK ✓ In Range"},
        {"tapped", [](PopupRig& rig) { return battleSlasher(rig); }, [](UnitOnBoard& u) { u.isTapped = true; }, false,
         "ATTACK", false, "Already attacked"},
        {"attacked", [](PopupRig& rig) { return battleSlasher(rig); }, [](UnitOnBoard& u) { u.hasAttacked = true; },
         true, "ATTACK", false, "Already attacked"},
        {"moved", [](PopupRig& rig) { return battleSlasher(rig); }, [](UnitOnBoard& u) { u.hasMoved = true; }, false,
         "ATTACK (SLASH)", true, "SLASH (Range 1): 3 ATK ✓ In Range"},
        {"no enemy in range", [](PopupRig& rig) { return battleSlasher(rig, true); }, none, true, "ATTACK", false,
         "No enemies in range"},
        {"no damage-type values: no type to name",
         [](PopupRig& rig) {
             // The enemy stands in reach, so the attack stays enabled. What this case pins down is
             // the label, which names no type because setManifestAtk was not called.
             auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
             rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
             return own;
         },
         none, true, "ATTACK", true, ""},
        {"several types, none in reach",
         [](PopupRig& rig) {
             // With two types set the label ends in dots, because a press has to ask which one to
             // use. It keeps that form with the enemy out of reach, whereas the one-type unit
             // falls back to "ATTACK".
             auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {7, 7});
             own->setManifestAtk("slash", 2);
             own->setManifestAtk("stab", 2);
             rig.f.placeUnit(cards::kSwordsman, Player::player2, {1, 1});
             return own;
         },
         none, true, "ATTACK...", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig;
        auto own = c.setUp(rig);
        rig.startBattleTurnOf(own);
        // Runs after the turn has started, so starting it cannot overwrite the flags, and before
        // the selection, so the menu is built from them.
        c.after(*own);
        rig.select(own);
        auto* move = rig.findText("MOVE");
        // The lookup doubles as the label check: a wrong label finds nothing, and the assertion
        // below ends the test before the null pointer is used.
        auto* attack = rig.findText(c.attackLabel);
        ASSERT_NE(move, nullptr);
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(move->isEnabled(), c.moveEnabled);
        // A tapped unit is told "Already moved" as well, although its case sets only isTapped.
        EXPECT_EQ(plainToolTip(move), c.moveEnabled ? "" : "Already moved");
        EXPECT_EQ(attack->isEnabled(), c.attackEnabled);
        EXPECT_EQ(plainToolTip(attack), c.attackTooltip);
    }
}

// The tower has not moved, yet its MOVE entry is present, disabled, and carries the same tooltip
// as that of a unit that has.
TEST(BattleMenuTest, ABuildingCannotMove) {
    PopupRig rig;
    auto tower = rig.f.placeUnit(cards::kTower, Player::player1, {7, 7});
    // Phase and current battle unit are set directly here instead of through startBattleTurnOf.
    rig.f.setPhase(GamePhase::battlePhase);
    rig.f.setCurrentBattleUnit(tower);
    rig.select(tower);
    auto* move = rig.findText("MOVE");
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->isEnabled());
    EXPECT_EQ(plainToolTip(move), "Already moved");
}

TEST(BattleMenuTest, OnlyTheCurrentBattleUnitGetsAMenu) {
    PopupRig rig;
    auto own = battleSlasher(rig);
    // This unit belongs to the same player, so the missing popup comes from it not being the
    // current battle unit and not from its owner.
    auto other = rig.f.placeUnit(cards::kSwordsman, Player::player1, {9, 9});
    rig.startBattleTurnOf(own);
    rig.select(other);
    EXPECT_EQ(rig.popup(), nullptr);
    // Selecting the right unit in the same rig shows that a popup can appear here, and that
    // choosing the other one first did not spoil the turn.
    rig.select(own);
    EXPECT_NE(rig.popup(), nullptr);
}

TEST(BattleMenuTest, RangeSummaryMarksEachTypeAgainstTheDistance) {
    PopupRig rig;
    auto card = rig.cardLike(cards::kTriBlade, [](CardModel& c) {
        // Three types but a range only for slash, so stab and frost show the default range of 1.
        c.stats->basicAttackManifests = {"slash", "stab", "frost"};
        OrderedMap<std::string, ManifestAttackConfig> configs;
        configs.insert_or_assign("slash", ManifestAttackConfig{.range = 2});
        c.stats->manifestAttackConfigs = configs;
    });
    // The units are constructed directly and not placed, since the tooltip needs just the two
    // units passed to it.
    UnitOnBoard attacker(card, "a", Player::player1, {7, 7});
    attacker.basicAttackManifests = {"slash", "stab", "frost"};
    // Frost gets no value on purpose: it must still have its line, with 0 ATK, instead of being
    // dropped.
    attacker.setManifestAtk("slash", 5);
    attacker.setManifestAtk("stab", 2);
    UnitOnBoard target(card, "t", Player::player2, {7, 9});  // attack distance 2: equal to slash's range
    EXPECT_EQ(SelectionPopupBuilders::buildManifestRangeTooltip(attacker, target),
              "SLASH (Range 2): 5 ATK ✓ In Range\n"
              "STAB (Range 1): 2 ATK ✗ Out of Range\n"
              "FROST (Range 1): 0 ATK ✗ Out of Range");

    // Without stats every type has range 1.
    auto bare = rig.cardLike(cards::kTriBlade, [](CardModel& c) { c.stats.reset(); });
    // One step from the target at {7, 9}, so the default range of 1 is enough. The type "fire"
    // comes from the unit's own list, as its card has no stats to supply one.
    UnitOnBoard plain(bare, "p", Player::player1, {7, 8});
    plain.basicAttackManifests = {"fire"};
    plain.setManifestAtk("fire", 5);
    EXPECT_EQ(SelectionPopupBuilders::buildManifestRangeTooltip(plain, target), "FIRE (Range 1): 5 ATK ✓ In Range");
}

// A tap cost is payable with 0 Flow, so the first case is enabled. The second asks for 2 with 1 at
// hand, which disables the button, changes its fill and puts both numbers into the tooltip.
TEST(BattleMenuTest, AbilityButtonMirrorsTheCheck) {
    struct Case {
        const char* name;
        Json cost;
        std::int64_t flow;
        bool enabled;
        std::uint32_t fill;
        QString tooltip;
    };
    const Case cases[] = {
        {"usable", Json{{"type", "tap"}}, 0, true, 0xFF7B1FA2, "Use battle ability instead of attacking"},
        {"too little flow", Json{{"type", "flow"}, {"amount", 2}}, 1, false, palette::atPercent(0xFF616161, 30),
         "Need 2 Flow, only have 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig;
        auto own = battleSlasher(rig);
        own->card = rig.cardLike(cards::kSwordsman, [&](CardModel& card) {
            card.effects = {popupEffect("battle_ability", "rally", c.cost)};
        });
        rig.startBattleTurnOf(own);
        // Set after the turn has started, so the amount the menu reads is the one from the case.
        rig.f.setFlow(Player::player1, c.flow);
        rig.select(own);
        // The fill is read through ActionButton, so the found widget is cast first. A missing
        // button and a widget of another class both end in null and stop at the assertion.
        auto* ability = dynamic_cast<ActionButton*>(rig.findText("ABILITY"));
        ASSERT_NE(ability, nullptr);
        EXPECT_EQ(ability->isEnabled(), c.enabled);
        EXPECT_EQ(ability->popupLook().fill, c.fill);
        EXPECT_EQ(plainToolTip(ability), c.tooltip);
    }
}

TEST(BattleMenuTest, PressesAsAPlayerMakesThem) {
    // MOVE and a single-type ATTACK drop the anchor and keep the unit.
    for (const char* label : {"MOVE", "ATTACK (SLASH)"}) {
        SCOPED_TRACE(label);
        PopupRig rig;
        auto own = battleSlasher(rig);
        rig.startBattleTurnOf(own);
        rig.select(own);
        ScreenFixture::click(rig.findText(label));
        EXPECT_EQ(rig.state().showMoves, std::string(label) == "MOVE");
        EXPECT_EQ(rig.state().showAttacks, std::string(label) != "MOVE");
        // Without the anchor rectangle there is no popup, even though the unit stays selected so
        // that a target can be picked for it.
        EXPECT_FALSE(rig.f.c().selectedElementRect());
        EXPECT_EQ(rig.state().selectedUnit(), own);
        EXPECT_EQ(rig.popup(), nullptr);
    }

    // ITEMS opens the items menu in place; its CANCEL clears everything.
    {
        PopupRig rig;
        auto own = battleSlasher(rig);
        // The slot number given here returns in the row's name: slot 0 becomes "itemRow_0".
        equip(own, 0, popupItem("Longsword", 1, "weapon"));
        rig.startBattleTurnOf(own);
        rig.select(own);
        EXPECT_EQ(plainToolTip(rig.findText("ITEMS")), "Use item ability");
        ScreenFixture::click(rig.findText("ITEMS"));
        EXPECT_TRUE(rig.state().showingItemsMenu);
        ASSERT_NE(rig.find("itemRow_0"), nullptr);
        ScreenFixture::click(rig.findText("CANCEL"));
        EXPECT_FALSE(rig.state().showingItemsMenu);
        // Cancelling the items menu drops the unit too, unlike the attack type chooser below,
        // which goes one step back.
        EXPECT_EQ(rig.state().selectedUnit(), nullptr);
        EXPECT_EQ(rig.popup(), nullptr);
    }

    // The chooser's CANCEL brings the battle menu back for the same unit.
    {
        PopupRig rig;
        auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {7, 7});
        // Two types are needed to reach the chooser; with a single one the press goes straight to
        // showing the attacks.
        own->setManifestAtk("slash", 2);
        own->setManifestAtk("stab", 2);
        rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
        rig.startBattleTurnOf(own);
        rig.select(own);
        EXPECT_EQ(plainToolTip(rig.findText("ATTACK...")), "");
        ScreenFixture::click(rig.findText("ATTACK..."));
        ASSERT_NE(rig.find("attackType_slash"), nullptr);
        ScreenFixture::click(rig.findText("CANCEL"));
        EXPECT_FALSE(rig.state().showingAttackTypeSelection);
        EXPECT_EQ(rig.state().selectedUnit(), own);
        EXPECT_NE(rig.findText("ATTACK..."), nullptr);
    }

    // WAIT ends the unit's battle action; the popup goes.
    {
        PopupRig rig;
        auto own = battleSlasher(rig);
        rig.startBattleTurnOf(own);
        rig.select(own);
        ScreenFixture::click(rig.findText("WAIT"));
        EXPECT_EQ(rig.state().currentBattleUnit, nullptr);
        EXPECT_EQ(rig.popup(), nullptr);
    }
}

TEST(BattleMenuTest, AbilityAndAnAffordableItemCallTheirHandlers) {
    PopupRig rig;
    auto own = battleSlasher(rig);
    own->card = rig.cardLike(cards::kSwordsman, [](CardModel& card) {
        card.effects = {popupEffect("battle_ability", "rally", Json{{"type", "tap"}})};
    });
    equip(own, 2, popupItem("Longsword", 1, "weapon"));
    rig.startBattleTurnOf(own);
    rig.f.setFlow(Player::player1, 1);
    // Selected in the state directly, because this test builds its own widgets and does not read
    // the rig's popup.
    rig.state().selectUnit(own);

    std::vector<std::string> calls;
    // The selection's own commands go to the controller.
    SelectionPopupCallbacks callbacks = controllerPopupCallbacks(rig.f.c());
    // The recorders must be in place before the builders receive the callbacks. They refer to
    // `calls`, which is declared ahead of both widgets and so outlives them.
    callbacks.onUseBattleAbility = [&](const UnitPtr& unit) { calls.push_back("ability " + unit->id); };
    callbacks.onUseItem = [&](const UnitPtr& unit, std::int64_t slot) {
        calls.push_back("item " + unit->id + " " + std::to_string(slot));
    };
    callbacks.onDismiss = [&] { calls.push_back("dismiss"); };
    const SelectionPopupBuilders builders(rig.state(), rig.f.c().view(), callbacks);

    std::unique_ptr<QWidget> menu(buildPopupWidget(builders.buildUnitActionPopup(own)));
    menu->show();
    ScreenFixture::click(ScreenFixture::findByText(menu.get(), "ABILITY"));
    EXPECT_EQ(calls, std::vector<std::string>{"ability " + own->id});  // the popup stays

    calls.clear();
    // The same builder call now yields the item rows, because it follows the showingItemsMenu flag
    // in the state.
    rig.state().showItemsMenu();
    std::unique_ptr<QWidget> items(buildPopupWidget(builders.buildUnitActionPopup(own)));
    items->show();
    ScreenFixture::click(ScreenFixture::findByName(items.get(), "itemRow_2"));
    // The item is used first and the popup dismissed after it. Slot 2 arrives unchanged, which a
    // test with slot 0 could not tell from a default.
    EXPECT_EQ(calls, (std::vector<std::string>{"item " + own->id + " 2", "dismiss"}));
    // Neither recorder touches the state, so the flag is cleared without the help of onUseItem or
    // onDismiss.
    EXPECT_FALSE(rig.state().showingItemsMenu);
}

TEST(BattleMenuTest, EveryBuildPrintsFourConsoleLines) {
    PopupRig rig;
    auto own = battleSlasher(rig);
    rig.startBattleTurnOf(own);
    // Tapping the unit makes both canMove and canAttack false in the line expected below.
    own->isTapped = true;
    LogCapture console;
    rig.select(own);
    EXPECT_TRUE(console.contains("[PopupBuilder] buildUnitActionPopup: Swordsman"));
    EXPECT_TRUE(console.contains("[PopupBuilder]   currentBattleUnit: Swordsman"));
    EXPECT_TRUE(console.contains("[PopupBuilder]   isCurrentBattleUnit: true"));
    EXPECT_TRUE(console.contains("[PopupBuilder]   canMove: false, canAttack: false"));

    // Drops the lines of the first build, so that the next check can be met only by output that
    // came later. The second unit gets no menu, yet its build still logs.
    console.clear();
    auto other = rig.f.placeUnit(cards::kSwordsman, Player::player1, {9, 9});
    rig.select(other);
    EXPECT_TRUE(console.contains("[PopupBuilder]   isCurrentBattleUnit: false"));
}

}  // namespace
}  // namespace veyra::popupstest
