/*
 * Puts a match into a series of situations that each bring up a selection popup, and checks at two
 * window sizes that the popup's box stays within the window. Each size and case gets a new
 * PopupRig, so no match state passes from one case to the next. A setup places units and cards
 * first, starts a battle turn where one is needed, then reports an anchor and selects; submenus
 * are opened after that. The test then measures the popup the rig shows and can save a picture of
 * the window.
 */
#include <QDir>
#include <functional>

#include "model/match/socketed_card.h"
#include "popup_test_support.h"

namespace veyra::popupstest {
namespace {

// Each case sets up a selection whose popup the rig then shows.
struct PicturesCase {
    const char* name;
    // Has to leave a popup showing: the test asserts one right after this call, and a failed
    // assertion there ends the whole test, not just the case.
    std::function<void(PopupRig&)> setUp;
};

// Gives the placed unit a changed copy of the card, so the fixture card itself stays as it was.
// The unit keeps its own list of basic attacks, which is therefore read again from the new card.
UnitPtr picturesBattleUnit(PopupRig& rig, const char* name, Position cell, std::function<void(CardModel&)> change) {
    auto unit = rig.f.placeUnit(name, Player::player1, cell);
    unit->card = rig.cardLike(name, std::move(change));
    unit->basicAttackManifests = unit->card->effectiveBasicAttackManifests();
    return unit;
}

const std::vector<PicturesCase>& picturesCases() {
    // Built on the first call and then shared by both window sizes. The setups capture nothing and
    // work only on the rig they are given, so they can be run again.
    static const std::vector<PicturesCase> cases = {
        {"battle_menu",
         [](PopupRig& rig) {
             auto own = picturesBattleUnit(rig, cards::kSwordsman, {7, 7}, [](CardModel& card) {
                 card.name = "Swordsman of the Long Northern Road";
                 card.effects = {popupEffect("battle_ability", "rally", Json{{"type", "tap"}})};
             });
             equip(own, 0, popupItem("Longsword", 1, "weapon"));
             rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
             // Comes after the units are placed and before the selection, because it runs the
             // battle phase on until this unit is the one to act.
             rig.startBattleTurnOf(own);
             rig.select(own);
         }},
        {"attack_chooser_three",
         [](PopupRig& rig) {
             // Row 0 leaves no room above the anchor, so this case covers a popup placed beside
             // its unit instead of over it.
             auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {0, 7});
             own->setManifestAtk("slash", 3);
             own->setManifestAtk("stab", 2);
             own->setManifestAtk("crush", 4);
             rig.f.placeUnit(cards::kSwordsman, Player::player2, {1, 7});
             rig.startBattleTurnOf(own);
             rig.select(own);
             rig.state().showAttackTypeSelection();
         }},
        {"attack_chooser_two_hovered",
         [](PopupRig& rig) {
             auto own = rig.f.placeUnit(cards::kTriBlade, Player::player1, {7, 7});
             // Replaces the list the unit got from its card, so that the chooser offers these
             // attacks instead of slash, stab and crush.
             own->basicAttackManifests = {"fire", "shock"};
             own->setManifestAtk("fire", 5);
             own->setManifestAtk("shock", 3);
             rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
             rig.startBattleTurnOf(own);
             rig.select(own);
             rig.state().showAttackTypeSelection();
             // Comes last because the button exists only once the chooser is up; the saved picture
             // then shows it hovered.
             ScreenFixture::hover(rig.find("attackType_fire"));
         }},
        {"items_menu",
         [](PopupRig& rig) {
             // Row 14, column 0 is the bottom left corner of the 15 by 15 board.
             auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {14, 0});
             equip(own, 0, popupItem("Longsword of Endless Dawn and Dusk", 1, "weapon"));
             equip(own, 1, popupItem("Cursed Blade", 5, std::nullopt, true));
             // With 2 flow the longsword's cost of 1 can be paid and the cursed blade's cost of 5
             // cannot, so the menu holds one item of each sort.
             rig.f.setFlow(Player::player1, 2);
             rig.startBattleTurnOf(own);
             rig.select(own);
             rig.state().showItemsMenu();
         }},
        {"main_phase",
         [](PopupRig& rig) {
             // Column 14 is the board's right edge. No phase is set here, since a new rig already
             // stands in player one's main phase.
             auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 14});
             own->card = rig.cardLike(cards::kSwordsman, [](CardModel& card) {
                 card.stats->itemSlots = 2;
                 // The two costs have different JSON shapes: a bare string, and an object with a
                 // type and an amount.
                 card.effects = {
                     popupEffect("activated_ability", "discard_for_flow", Json("discard")),
                     popupEffect("activated_ability", "sacrifice_for_damage", Json{{"type", "flow"}, {"amount", 9}},
                                 "Pay nine flow to strike every foe")};
             });
             auto item = equip(own, 0, popupItem("Longsword", 1, "weapon"));
             // equip returns the same object the unit holds, so this changes the equipped item
             // itself.
             item->currentCooldown = 2;
             rig.select(own);
         }},
        {"discard_chooser",
         [](PopupRig& rig) {
             auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {3, 3});
             own->card = rig.cardLike(cards::kSwordsman, [](CardModel& card) {
                 card.effects = {popupEffect("activated_ability", "discard_for_flow", Json("discard"),
                                             "Discard a card to gain flow")};
             });
             rig.f.setHand(Player::player1, {cards::kSmite, cards::kColossus, cards::kSnare, cards::kBeacon,
                                             cards::kLongsword, cards::kCursedBlade, cards::kTower, cards::kTriBlade});
             rig.select(own);
             rig.state().showUnitAbilitiesMenu();
             rig.state().selectAbilityDiscardCard(1);
         }},
        {"berserked",
         [](PopupRig& rig) {
             auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {12, 12});
             own->statuses.push_back(kStatusBerserk);
             rig.select(own);
         }},
        {"enemy",
         [](PopupRig& rig) {
             auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {6, 2});
             rig.f.setVisibleCells(Player::player1, {{6, 2}});
             rig.select(enemy, true);
         }},
        {"hand_card_equipped_long_name",
         [](PopupRig& rig) {
             auto bearer = rig.f.placeUnit(cards::kSwordsman, Player::player1, {9, 5});
             equip(bearer, 0, rig.f.card(cards::kCursedBlade));
             // The copy differs from the fixture card in its name alone, so it still has the id of
             // the blade the bearer has equipped.
             rig.f.game().playerState(Player::player1).hand = {rig.cardLike(
                 cards::kCursedBlade, [](CardModel& card) { card.name = "Cursed Blade of the Hollow Crown in Ash"; })};
             // A hand card has no board cell, so the anchor is given by hand and before the
             // selection. In a 720 px high window it spans y 610 to 710.
             rig.f.c().onSelectedElementPositionChanged(QRectF(40, rig.window.height() - 110, 80, 100));
             rig.state().selectCard(0);
         }},
        {"hand_card_continuous_socket_at_the_right",
         [](PopupRig& rig) {
             rig.f.setHand(Player::player1, {cards::kBeacon});
             rig.f.c().onSelectedElementPositionChanged(QRectF(rig.window.width() - 390, rig.window.height() - 110, 80, 100));
             rig.state().selectCard(0);
         }},
        {"socketed_card",
         [](PopupRig& rig) {
             // Slot 2 is named three times: as the array index, as the card's own slot and in the
             // selection below.
             rig.f.game().playerState(Player::player1).socketSlots[2] = std::make_shared<SocketedCard>(
                 "s2", rig.f.card(cards::kSmite), Player::player1, 2, 1, false);
             rig.f.c().onSelectedElementPositionChanged(QRectF(rig.window.width() - 300, 330, 44, 44));
             rig.state().selectSocketedCardForCast(2);
         }},
    };
    return cases;
}

// Every popup lies wholly inside the body at the two common window sizes.
// With VEYRA_POPUP_PICTURES set to a folder, the screens are saved there.
TEST(PopupPicturesTest, EveryPopupLiesInsideTheBody) {
    // Empty when the variable is not set, which skips the saving. The folder has to exist already,
    // since saving a pixmap does not create it.
    const QString folder = qEnvironmentVariable("VEYRA_POPUP_PICTURES");
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        for (const PicturesCase& c : picturesCases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            PopupRig rig(size);
            c.setUp(rig);
            ASSERT_NE(rig.popup(), nullptr);
            // popupBoxRect is relative to the popup widget, so the widget's position is added
            // before the box is compared with the window.
            const QRect box = popupBoxRect(*rig.popup()).translated(rig.popup()->pos());
            EXPECT_FALSE(box.isEmpty());
            EXPECT_TRUE(rig.window.rect().contains(box))
                << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            if (!folder.isEmpty()) {
                // The width in the name keeps the two sizes apart, as in enemy_1280.png and
                // enemy_1920.png.
                rig.window.grab().save(QDir(folder).filePath(QString("%1_%2.png").arg(c.name).arg(size.width())));
            }
        }
    }
}

}  // namespace
}  // namespace veyra::popupstest
