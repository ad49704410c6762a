/*
 * Checks what happens when objects of the hand strip disappear in the middle of an interaction.
 * One test deletes the strip during an arrow hold; the other ends the match under an open card
 * dialog and then presses a dialog button.
 */
#include <QTest>
#include <QTimer>

#include "hand_test_rig.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra::handtest {
namespace {

TEST(HandAreaLifetimeTest, AStripRemovedWhileAnArrowIsHeldLeavesNoTimer) {
    HandRig rig;
    rig.setHand(std::vector<std::string>(9, cards::kSwordsman));
    QWidget* arrow = rig.arrow(true);
    ASSERT_TRUE(arrow->isVisible());
    QTest::mousePress(arrow, Qt::LeftButton, {}, arrow->rect().center());
    // QPointer turns null when its object is destroyed, so the timer can be checked later without
    // touching freed memory.
    const QPointer<QTimer> timer = rig.hand->scrollTimer();
    ASSERT_TRUE(timer);
    // Deleted with the button still down, so no release arrives to end the hold; the timer has to
    // go with the strip.
    delete rig.hand;
    rig.hand = nullptr;
    ScreenFixture::processEvents();
    EXPECT_FALSE(timer);
}

// The match goes while the card's dialog stands open over the body: its
// buttons then touch nothing of the match.
TEST(HandAreaLifetimeTest, TheDialogOutlivingItsMatchDoesNothing) {
    for (const char* button : {"cardDetailDiscard", "cardDetailPlay"}) {
        SCOPED_TRACE(button);
        // A fresh fixture for each button, since the match is destroyed in every round. It is
        // declared before the body and therefore outlives it.
        ScreenFixture f;
        f.c().onPreBattleIntroComplete();
        f.setCurrentPlayer(Player::player1);
        f.setPhase(GamePhase::mainPhase);
        f.setHand(Player::player1, {cards::kSwordsman});
        auto body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(1280, 720);
        body->show();
        ScreenFixture::processEvents();
        QWidget* card = ScreenFixture::findByName(body.get(), "handCard_0");
        ASSERT_NE(card, nullptr);
        ScreenFixture::doubleClick(card);
        ScreenFixture::processEvents();
        // Looked up while the match still exists; the button itself must survive the reset, as it
        // is clicked afterwards.
        QWidget* pressed = ScreenFixture::findByName(body.get(), button);
        ASSERT_NE(pressed, nullptr);
        f.controller.reset();
        ScreenFixture::processEvents();
        ScreenFixture::click(pressed);
        ScreenFixture::processEvents();
        // Either outcome is accepted, the card widget gone or merely hidden. Getting here at all
        // already shows that the click survived without a match.
        EXPECT_EQ(ScreenFixture::findByName(body.get(), "handCard_0") == nullptr ||
                      !ScreenFixture::findByName(body.get(), "handCard_0")->isVisible(),
                  true);
    }
}

}  // namespace
}  // namespace veyra::handtest
