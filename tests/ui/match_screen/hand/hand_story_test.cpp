/*
 * Plays the hand through the real gameplay body, from mouse clicks on its window to the state of
 * the match. The rig brings the fixture's match to player1's main phase with 5 Flow and then
 * builds the body over it. A test fills the hand, notifies the controller, lets the screen settle
 * and taps widgets that it finds by name or text. It then checks what is drawn, such as popup,
 * glow and card positions, against the selection and the player's hand and slots. Positions are
 * mapped to the body first, so that rectangles of different widgets can be compared.
 */
#include <QTest>

#include "hand_test_rig.h"
#include "model/match/socketed_card.h"
#include "screen_fixture/settle.h"
#include "ui/kit/paint/palette.h"
#include "ui/match_screen/popups/popup_look.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra::handtest {
namespace {

// The gameplay body over the fixture's match on the human's main phase, the
// intro over; input goes through the window, so whatever lies on top takes it.
struct HandStoryRig {
    // The match is put into its main phase before the body is built, so the body is laid out from
    // that state and not from the intro. The events in between let work queued by these calls
    // finish first.
    explicit HandStoryRig(QSize size = {1280, 720}) {
        f.c().onPreBattleIntroComplete();
        f.setCurrentPlayer(Player::player1);
        f.setPhase(GamePhase::mainPhase);
        f.setFlow(Player::player1, 5);
        ScreenFixture::processEvents();
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(size);
        body->show();
        ScreenFixture::processEvents();
    }
    // A null point means the centre. QPoint(0, 0) is also null, so a tap on the very corner of a
    // widget cannot be asked for. The ASSERT leaves this function only: after a missing widget the
    // calling test goes on, marked as failed.
    void tap(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        const QPoint point = at.isNull() ? widget->rect().center() : at;
        QTest::mouseClick(body->windowHandle(), Qt::LeftButton, {}, widget->mapTo(body.get(), point));
        // A tap can set off several rounds of rebuilding and layout, so the lookups that follow it
        // need more than one pass of the event loop.
        settle(3 * kDefaultSettleRounds);
    }
    HandAreaWidget* hand() const { return ScreenFixture::findByName<HandAreaWidget>(body.get(), "handArea"); }
    // Null when no visible card has this index, which is also how a test sees that the hand became
    // shorter. Hidden widgets of the same name are passed over, as a replaced card can still be a
    // child until it is deleted.
    QWidget* card(int i) const {
        for (auto* found : hand()->findChildren<QWidget*>("handCard_" + QString::number(i)))
            if (found->isVisible()) return found;
        return nullptr;
    }
    // Null both when the body has no selection popup layer and when the layer holds no popup.
    QWidget* popup() const {
        auto* layer = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
        return layer ? layer->popup() : nullptr;
    }
    // Moves the box from the popup's own coordinates to those of its parent. The popup is
    // dereferenced unchecked, so assert that there is one before calling this.
    QRect popupBox() const { return popupBoxRect(*popup()).translated(popup()->pos()); }
    QWidget* slotDialog() const {
        QWidget* found = ScreenFixture::findByName(body.get(), "socketSlotDialog");
        return found && found->isVisible() ? found : nullptr;
    }
    // Writes a picture only when the environment variable names a folder. The result of saving is
    // ignored, so a folder that cannot be written to does not fail a test.
    void savePicture(const QString& name) const {
        const QString folder = qEnvironmentVariable("VEYRA_POPUP_PICTURES");
        if (!folder.isEmpty()) body->grab().save(folder + "/" + name + ".png");
    }

    ScreenFixture f;
    // Declared after the fixture and so destroyed before it: the body refers to the fixture's
    // controller and settings until its end.
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST(HandStoryTest, AUnitCardIsCastFromTheHandOrSocketedAndCastFromItsSlot) {
    HandStoryRig rig;
    rig.f.setHand(Player::player1, {cards::kSwordsman, cards::kSmite, cards::kLongsword, cards::kBeacon});
    rig.f.notify();
    settle(3 * kDefaultSettleRounds);
    ASSERT_NE(rig.hand(), nullptr);

    // A tap on the affordable unit: its yellow glow, and the popup just
    // above the hand with its cost and CAST.
    rig.tap(rig.card(0));
    EXPECT_EQ(rig.f.selection().selectedHandIndex, 0);
    EXPECT_EQ(rig.hand()->look().looks[0].glowColor, std::optional(palette::yellow));
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.popup(), "1 Flow"), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.popup(), "CAST"), nullptr);
    const QRect handArea = rig.body->region(BodyRegion::hand)->geometry();
    // QRect::bottom() is the last row inside the rectangle. A box that just touches the strip
    // therefore ends at top - 1, and this check allows one row of overlap.
    EXPECT_LE(rig.popupBox().bottom(), handArea.top());
    EXPECT_GE(rig.popupBox().left(), 0);
    EXPECT_LE(rig.popupBox().right(), rig.body->width());
    rig.savePicture("hand_card_popup");

    // SOCKET, then a free row of the slot dialog.
    rig.tap(ScreenFixture::findByText(rig.popup(), "SOCKET"));
    ASSERT_NE(rig.slotDialog(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.slotDialog(), "Select Socket Slot"), nullptr);
    // Slots count from 0 in names and in the model and from 1 in the texts, so this row is the one
    // the popup later calls "Socket 2".
    rig.tap(ScreenFixture::findByName(rig.slotDialog(), "socketSlot_1"));
    EXPECT_EQ(rig.slotDialog(), nullptr);
    // A reference, not a copy: the checks after the later taps read the player's state as it is
    // then.
    PlayerState& human = rig.f.game().playerState(Player::player1);
    ASSERT_TRUE(human.socketSlots[1]);
    EXPECT_EQ(human.socketSlots[1]->card, rig.f.card(cards::kSwordsman));
    EXPECT_FALSE(human.socketSlots[1]->isFaceUp);
    EXPECT_EQ(human.hand.size(), 3u);
    EXPECT_EQ(rig.f.selection().selectedHandIndex, std::nullopt);
    EXPECT_EQ(rig.popup(), nullptr);
    // Four cards had the indices 0 to 3. With one socketed the rest move up to 0 to 2, and no card
    // is shown at 3.
    EXPECT_EQ(rig.card(3), nullptr);

    // The socketed card chosen for casting, with no anchor before: its popup
    // opens beside the slot.
    EXPECT_FALSE(rig.f.c().selectedElementRect());
    QWidget* zone = ScreenFixture::findByName(rig.body.get(), "socketZones_p1");
    // Searched inside player1's zone, so that a slot of the same name elsewhere in the body cannot
    // be found instead.
    QWidget* slot = ScreenFixture::findByName(zone, "socketZoneSlot_1");
    rig.tap(slot);
    EXPECT_EQ(rig.f.selection().selectedSocketSlot, 1);
    ASSERT_TRUE(rig.f.c().selectedElementRect());
    const QRect slotRect(slot->mapTo(rig.body.get(), QPoint(0, 0)), slot->size());
    // The anchor is a QRectF, and toAlignedRect() rounds it outwards to whole pixels. It has to
    // overlap the slot, not match it exactly.
    EXPECT_TRUE(rig.f.c().selectedElementRect()->toAlignedRect().intersects(slotRect));
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.popup(), "Socket 2 (Face-Down)"), nullptr);
    rig.savePicture("socketed_card_popup");

    // CAST takes it out of the slot and casts it.
    rig.tap(ScreenFixture::findByText(rig.popup(), "CAST"));
    EXPECT_FALSE(human.socketSlots[1]);
    // The card has left the slot without being discarded.
    EXPECT_TRUE(human.graveyard.empty());
    EXPECT_EQ(rig.popup(), nullptr);
}

// The body with a full hand, one card chosen and two it cannot afford,
// kept readable at both window sizes.
TEST(HandStoryTest, AFullHandStaysInsideTheStripAtBothSizes) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        HandStoryRig rig(size);
        rig.f.setFlow(Player::player1, 1);
        rig.f.setHand(Player::player1, {cards::kSwordsman, cards::kTriBlade, cards::kSmite, cards::kLongsword,
                                        cards::kCursedBlade, cards::kBeacon, cards::kSnare, cards::kColossus});
        PlayerState& human = rig.f.game().playerState(Player::player1);
        // The cost is raised on a copy, so the fixture's own card keeps its cost. A second copy
        // goes to index 6, and with 1 Flow against a cost of 4 both cards must be dimmed.
        auto dear = std::make_shared<CardModel>(*human.hand[1]);
        dear->cost = 4;
        human.hand[1] = dear;
        human.hand[6] = std::make_shared<CardModel>(*dear);
        rig.f.notify();
        settle(3 * kDefaultSettleRounds);
        rig.tap(rig.card(0));
        ASSERT_NE(rig.popup(), nullptr);

        HandAreaWidget* hand = rig.hand();
        const QRect strip(hand->mapTo(rig.body.get(), QPoint(0, 0)), hand->size());
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            QWidget* card = rig.card(i);
            ASSERT_NE(card, nullptr);
            const QRect face(card->mapTo(rig.body.get(), QPoint(0, 0)), card->size());
            // Whole in height, never below the strip's 8 px padding.
            EXPECT_GE(face.top(), strip.top() + 8);
            // For a strip of rows 0 to 199 the padding takes rows 192 to 199, which makes 199 - 8
            // = 191 the last free row. The + 1 leaves one row for rounding.
            EXPECT_LE(face.bottom(), strip.bottom() - 8 + 1);
        }
        EXPECT_TRUE(rig.hand()->look().looks[1].isDimmed);
        EXPECT_TRUE(rig.hand()->look().looks[6].isDimmed);
        EXPECT_GE(rig.popupBox().left(), 0);
        EXPECT_LE(rig.popupBox().right(), size.width());
        EXPECT_LE(rig.popupBox().bottom(), strip.top());
        rig.savePicture(QString("hand_full_%1").arg(size.width()));
    }
}

// A hand too long for the strip, clicked through the window at both sizes:
// the right arrow brings the next card to where the first stood, the left
// arrow brings the row back.
TEST(HandStoryTest, AClickOnAHandArrowMovesTheRowOneCardAtBothSizes) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        HandStoryRig rig(size);
        std::vector<std::string> names;
        // Four rounds of four names make 16 cards, enough to overflow the strip at the wider
        // window too.
        for (int i = 0; i < 4; ++i)
            for (const char* name : {cards::kSwordsman, cards::kTriBlade, cards::kSmite, cards::kLongsword})
                names.push_back(name);
        rig.f.setHand(Player::player1, names);
        rig.f.notify();
        settle(3 * kDefaultSettleRounds);
        HandAreaWidget* hand = rig.hand();
        // Without something to scroll the arrows would have no work, and the checks below would
        // say nothing.
        ASSERT_GT(hand->maxScrollExtent(), 0);
        QWidget* right = ScreenFixture::findByName(hand, "handArrowRight");
        QWidget* left = ScreenFixture::findByName(hand, "handArrowLeft");
        ASSERT_TRUE(right->isVisible());
        ASSERT_FALSE(left->isVisible());
        // Looks the card up again on each call, so the answer belongs to the widget shown now and
        // not to one from before a scroll.
        const auto at = [&](int i) { return rig.card(i)->mapTo(rig.body.get(), QPoint(0, 0)); };
        const QPoint first = at(0);
        const QPoint second = at(1);
        rig.savePicture(QString("hand_arrows_before_%1").arg(size.width()));

        rig.tap(right);
        // Exact equality at two neighbouring places shows that one click moves the row by the
        // distance from one card to the next, neither more nor less.
        EXPECT_EQ(at(1), first);
        EXPECT_EQ(at(2), second);
        EXPECT_TRUE(left->isVisible());
        rig.savePicture(QString("hand_arrows_after_right_%1").arg(size.width()));

        rig.tap(left);
        EXPECT_EQ(hand->scrollOffset(), 0);
        EXPECT_EQ(at(0), first);
        EXPECT_FALSE(left->isVisible());
        rig.savePicture(QString("hand_arrows_after_left_%1").arg(size.width()));
    }
}

}  // namespace
}  // namespace veyra::handtest
