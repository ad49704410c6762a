/*
 * Checks which popup a selection leads to, and when the popup widget is shown, kept, replaced or
 * removed. The first test builds the popup's look straight from the selection and the controller's
 * view, without the host. The others go through the host in PopupRig, which refreshes on each
 * controller notification. There a popup needs a reported anchor as well as a selection, so those
 * tests select through the rig, which does both in that order.
 */
#include <QTest>

#include "popup_test_support.h"

namespace veyra::popupstest {
namespace {

// The popup box's top-left corner in the body.
QPoint hostBoxCorner(const PopupRig& rig) {
    // Needs a popup that is showing, since the pointer is used unchecked. The box is relative to
    // the popup widget, hence the added position.
    return popupBoxRect(*rig.popup()).topLeft() + rig.popup()->pos();
}

TEST(SelectionPopupHostTest, TheFirstRuleThatAppliesPicksThePopup) {
    enum class Pick { nothing, enemy, berserked, handCard };
    struct Case {
        const char* name;
        bool enemySelected;  // else the own berserked unit
        bool handCard;
        bool usersTurn;
        bool battleAbilityTargeting;
        Pick pick;
    };
    // The enemy popup appears on either side's turn, while the own unit and the hand card need the
    // user's turn. Choosing a battle ability's target hides even the enemy popup, which would
    // otherwise show in that row.
    const Case cases[] = {
        {"enemy on the user's turn", true, false, true, false, Pick::enemy},
        {"enemy on the opponent's turn", true, false, false, false, Pick::enemy},
        {"own unit on the user's turn", false, false, true, false, Pick::berserked},
        {"own unit on the opponent's turn", false, false, false, false, Pick::nothing},
        {"a battle ability choosing its target", true, false, true, true, Pick::nothing},
        {"a hand card on the user's turn", false, true, true, false, Pick::handCard},
        {"a hand card on the opponent's turn", false, true, false, false, Pick::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig;
        auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
        // Berserk in every row, so the own unit's popup can be told by its accent colour.
        own->statuses.push_back(kStatusBerserk);
        auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {7, 8});
        rig.f.setCurrentPlayer(c.usersTurn ? Player::player1 : Player::player2);
        if (c.handCard) {
            rig.f.setHand(Player::player1, {cards::kSmite});
            rig.state().selectCard(0);
        } else {
            rig.state().selectUnit(c.enemySelected ? enemy : own, c.enemySelected);
        }
        // Setting this field is all it takes to enter targeting. It is done after the selection,
        // so the row tests targeting with an enemy already selected.
        if (c.battleAbilityTargeting) rig.state().battleAbilityUnit = own;

        // build() needs neither an anchor nor working callbacks, so an unanchored selection and an
        // empty callback set are enough here.
        const SelectionPopupChoice choice =
            SelectionActionPopup(rig.state(), rig.f.c().view(), SelectionPopupCallbacks{}).build();
        switch (c.pick) {
            case Pick::nothing: EXPECT_TRUE(choice.look.isEmpty()); break;
            case Pick::enemy:
                EXPECT_EQ(choice.look.title, "Colossus");
                EXPECT_EQ(choice.look.accent, 0xFFF44336u);
                // The key identifies what the popup belongs to: a unit by its id, a hand card by
                // its kind and its index in the hand.
                EXPECT_EQ(choice.key.unitId, enemy->id);
                break;
            case Pick::berserked:
                EXPECT_EQ(choice.look.title, "Swordsman");
                EXPECT_EQ(choice.look.accent, 0xFFFF5722u);
                break;
            case Pick::handCard:
                EXPECT_EQ(choice.look.title, "Smite");
                EXPECT_TRUE(choice.look.isLarge);
                EXPECT_EQ(choice.key.kind, PopupSelectionKey::Kind::handCard);
                EXPECT_EQ(choice.key.index, 0);
                break;
        }
    }
}

TEST(SelectionPopupHostTest, ShowsOnlyWithAnAnchorAndNoTargetingMode) {
    PopupRig rig;
    auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {7, 8});
    rig.state().selectUnit(enemy, true);
    EXPECT_EQ(rig.popup(), nullptr);  // no anchor reported yet

    // The same enemy as before; what is new is that the rig reports its cell as the anchor first.
    rig.select(enemy, true);
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_TRUE(rig.popup()->isVisible());
    EXPECT_EQ(rig.popup()->objectName(), "selectionPopup");

    // Dismissing drops the anchor and keeps the selection.
    controllerPopupCallbacks(rig.f.c()).onDismiss();
    EXPECT_EQ(rig.popup(), nullptr);
    EXPECT_FALSE(rig.f.c().selectedElementRect());
    EXPECT_EQ(rig.state().selectedUnit(), enemy);
}

TEST(SelectionPopupHostTest, ARebuildThatChangesNothingKeepsTheWidgetAndItsHover) {
    PopupRig rig;
    auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {7, 7});
    own->setManifestAtk("slash", 3);
    own->setManifestAtk("stab", 2);
    rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
    rig.startBattleTurnOf(own);
    rig.select(own);
    rig.state().showAttackTypeSelection();
    // Used only to compare addresses. Once the popup has been replaced, this pointer must not be
    // followed.
    QWidget* shown = rig.popup();
    auto* slash = rig.find<CompactAttackTypeButton>("attackType_slash");
    ASSERT_NE(slash, nullptr);
    // The hover state lives in the button, so it would be lost if the refresh built an equal popup
    // anew.
    ScreenFixture::hover(slash);
    ASSERT_TRUE(slash->isHovered());

    // Sends a notification with nothing changed, which makes the host refresh.
    rig.f.notify();
    EXPECT_EQ(rig.popup(), shown);
    EXPECT_TRUE(slash->isHovered());

    // A change of look replaces it: the chooser closes, the battle menu returns.
    rig.state().cancelAttackTypeSelection();
    EXPECT_NE(rig.popup(), shown);
    EXPECT_NE(rig.findText("ATTACK..."), nullptr);
}

TEST(SelectionPopupHostTest, HiddenWhileAttackingWithAChosenTypeThenBackAtItsAnchor) {
    PopupRig rig;
    auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {7, 7});
    own->setManifestAtk("slash", 3);
    own->setManifestAtk("stab", 2);
    own->setManifestAtk("crush", 4);
    rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
    rig.startBattleTurnOf(own);
    rig.select(own);
    // Taken while the battle menu shows, as the reference for the chooser and for the popup that
    // returns later.
    const QPoint corner = hostBoxCorner(rig);
    ScreenFixture::click(rig.findText("ATTACK..."));
    ASSERT_NE(rig.find("attackType_stab"), nullptr);
    // The anchor and the units have not moved, so the chooser takes the corner the battle menu
    // had.
    EXPECT_EQ(hostBoxCorner(rig), corner);

    ScreenFixture::click(rig.find("attackType_stab"));
    EXPECT_TRUE(rig.state().showAttacks);
    EXPECT_EQ(rig.state().selectedAttackManifest, "stab");
    EXPECT_EQ(rig.popup(), nullptr);
    // The popup is hidden but its anchor is kept. That is why turning the attacks off below brings
    // it back at the same corner without a new selection.
    EXPECT_TRUE(rig.f.c().selectedElementRect());

    rig.state().toggleAttacks();
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_EQ(hostBoxCorner(rig), corner);
}

}  // namespace
}  // namespace veyra::popupstest
