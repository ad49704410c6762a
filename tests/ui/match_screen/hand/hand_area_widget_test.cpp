/*
 * Exercises the strip that shows a player's hand: its geometry, the look of its cards, selection,
 * arrow scrolling, the detail dialog and discards. Except for the pure geometry test, each case
 * builds its own HandRig, fills the hand, and drives real card and arrow widgets with simulated
 * input. The outcome is then read back from several sides: the computed look, the selection state,
 * the position reports, the game model and sometimes the painted pixels. Clicks and direct model
 * changes are followed by processEvents before the checks, since the strip and the dialog may
 * react through the event loop.
 */
#include <QTest>
#include <QTimer>

#include "base/log.h"
#include "hand_test_rig.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra::handtest {
namespace {

// Pins both sides of two separate switches. The width decides the arrow reserve (20 at 299, 32 at
// 300), while the height decides the compact arrows (79 is compact, 80 is not).
TEST(HandGeometryTest, CardSizeAndArrowReserveAtTheirThresholds) {
    struct Case {
        double width, height;
        double cardWidth, cardHeight, reserve;
        bool compact;
    };
    // Card width comes from the raw height, not from the clamped one. At 30 high, 30 * 0.71 * 1.2
    // = 25.56 is lifted to 40; starting from the clamped 55 would give 46.86 and fail. At 300
    // high, 255.6 is cut to 120.
    for (const Case& c : {
             Case{299, 100, 100 * 0.71 * 1.2, 100, 20, false},
             Case{300, 100, 100 * 0.71 * 1.2, 100, 32, false},
             Case{300, 79, 79 * 0.71 * 1.2, 79, 32, true},
             Case{300, 80, 80 * 0.71 * 1.2, 80, 32, false},
             // The limits: 40..120 wide, 55..170 high.
             Case{800, 30, 40, 55, 32, true},
             Case{800, 300, 120, 170, 32, false},
         }) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.width).arg(c.height).toStdString());
        const HandGeometry g = handGeometry(c.width, c.height);
        EXPECT_DOUBLE_EQ(g.cardWidth, c.cardWidth);
        EXPECT_DOUBLE_EQ(g.cardHeight, c.cardHeight);
        EXPECT_EQ(g.arrowReserve, c.reserve);
        // The row starts 4 px beyond the reserve, so a 32 px reserve gives an inset of 36. The
        // position and scroll numbers in later tests build on that 36.
        EXPECT_EQ(g.rowInset, c.reserve + 4);
        EXPECT_EQ(g.compactArrows, c.compact);
        EXPECT_EQ(g.arrowStripWidth, c.compact ? 22 : 32);
        EXPECT_EQ(g.arrowButton, c.compact ? QSizeF(18, 30) : QSizeF(28, 48));
        EXPECT_EQ(g.chevronSize, c.compact ? 16 : 24);
    }
}

TEST(HandAreaWidgetTest, AnEmptyHandNamesThePhaseOnGrey) {
    // Setup has a prompt of its own; the main and battle phases share one text. The phase is set
    // before the hand, so the look built for the empty hand already carries it.
    for (const auto& [phase, text] : {std::pair{GamePhase::setup, "Place your King and Castle to begin"},
                                      std::pair{GamePhase::mainPhase, "No cards in hand"},
                                      std::pair{GamePhase::battlePhase, "No cards in hand"}}) {
        SCOPED_TRACE(toString(phase));
        HandRig rig;
        rig.f.setPhase(phase);
        rig.setHand({});
        EXPECT_EQ(emptyHandText(rig.hand->look().phase), QString(text));
        EXPECT_EQ(rig.card(0), nullptr);
        EXPECT_FALSE(rig.arrow(false)->isVisible());
        EXPECT_FALSE(rig.arrow(true)->isVisible());
        const QImage shot = rig.hand->grab().toImage();
        // Pixel (3, 3) lies within the 8 px padding, away from the centred text, so it shows the
        // bare background.
        EXPECT_EQ(shot.pixel(3, 3), palette::darkGrey);
        // The line is drawn in the middle, light on the grey.
        bool light = false;
        // Scans one row at half the height of the 200 px strip, across the middle third of its 900
        // px. A single pixel brighter than 120 is enough, which keeps the check independent of
        // font and exact glyph shapes.
        for (int x = 300; x < 600 && !light; ++x) light = qGray(shot.pixel(x, 100)) > 120;
        EXPECT_TRUE(light);
    }
}

TEST(HandAreaWidgetTest, CardsSitInsideThePaddingAndTheReserve) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    // 200 high: 184 inside the padding; 900 wide: the 32 px reserve.
    const HandGeometry& g = rig.hand->handGeometryNow();
    EXPECT_DOUBLE_EQ(g.cardWidth, 120);
    EXPECT_DOUBLE_EQ(g.cardHeight, 170);
    // geometry() is relative to the parent widget, so the parent's own position is added to get
    // coordinates within the strip.
    const QRect first = rig.card(0)->geometry().translated(rig.card(0)->parentWidget()->pos());
    const QRect second = rig.card(1)->geometry().translated(rig.card(1)->parentWidget()->pos());
    // Centred in the height inside the padding.
    EXPECT_EQ(first.topLeft(), QPoint(8 + 32 + 4, 8 + 7));
    // QRect::right() is left + width - 1, hence the extra 1 to obtain the true gap of 8 px.
    EXPECT_EQ(second.left() - first.right() - 1, 8);
    EXPECT_EQ(first.size(), QSize(120, 170));
}

// A card aimed at one unit is playable when the controller's answer names a
// target: every spelling of the enemy, ally and any-unit targets counts, and
// an enemy only when the human sees it.
TEST(HandAreaWidgetTest, PlayabilityFollowsTheControllersTargets) {
    // `targets` is the size of the controller's answer and `playable` is what the strip makes of
    // it. They are listed separately because zero targets does not always mean unplayable: a card
    // with no target, or one aimed at a group, stays playable with none.
    struct Case {
        const char* name;
        std::optional<std::string> target;
        bool ally, visibleEnemy, hiddenEnemy;
        std::size_t targets;
        bool playable;
    };
    // "any, both" places three units but expects 2 targets: the ally and the seen enemy count, the
    // hidden enemy does not. "ally, only an enemy" makes sure that a visible unit of the wrong
    // side is not accepted.
    const Case cases[] = {
        {"no target", std::nullopt, false, false, false, 0, true},
        {"enemy, none", "enemy_unit", false, false, false, 0, false},
        {"enemy, only hidden", "target_enemy", false, false, true, 0, false},
        {"enemy, seen", "target_enemy_unit", false, true, false, 1, true},
        {"ally, none", "ally_unit", false, false, false, 0, false},
        {"ally, one", "target_ally", true, false, false, 1, true},
        {"ally, only an enemy", "target_ally_unit", false, true, false, 0, false},
        {"any, only hidden", "any_unit", false, false, true, 0, false},
        {"any, ally", "target_unit", true, false, false, 1, true},
        {"any, seen enemy", "any_unit", false, true, false, 1, true},
        {"any, both", "target_unit", true, true, true, 2, true},
        {"plain unit on an empty board", "unit", false, false, false, 0, false},
        {"a group aimed at by itself", "adjacent_enemies", false, false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandRig rig;
        // Starts from an empty board, so that the target counts depend on nothing but the units
        // this case places.
        rig.f.game().units.clear();
        if (c.ally) rig.f.placeUnit(cards::kSwordsman, Player::player1, {12, 3});
        if (c.visibleEnemy) rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 7});
        if (c.hiddenEnemy) rig.f.placeUnit(cards::kSwordsman, Player::player2, {1, 1});
        // The visible cells are those of the ally and of the seen enemy. (1, 1) is left out, and
        // that alone makes the third unit hidden.
        rig.f.setVisibleCells(Player::player1, {{7, 7}, {12, 3}});
        // Varies only the target of the first effect, so the cases differ in nothing else about
        // the card. front() needs the base card to have at least one effect.
        auto spell = rig.cardLike(cards::kSmite, [&](CardModel& made) { made.effects.front().target = c.target; });
        rig.setHandCards({spell});
        EXPECT_EQ(rig.f.selection().handCardPlay(spell).targets.size(), c.targets);
        const HandCardLook& look = rig.hand->look().looks.at(0);
        EXPECT_EQ(look.isPlayable, c.playable);
        EXPECT_EQ(look.glowColor, c.playable ? std::optional(palette::greenAccent) : std::nullopt);
    }
}

// Cost decides the dimming and the green glow but is no gate for selecting: the card that costs 6
// is dimmed and not playable, yet a tap still selects it. The cheaper copy beside it shows that
// dimming is decided card by card.
TEST(HandAreaWidgetTest, AffordabilityDimsButNeverStopsASelection) {
    HandRig rig;
    auto dear = rig.cardLike(cards::kSwordsman, [](CardModel& made) { made.cost = 6; });
    rig.setHandCards({dear, rig.f.card(cards::kSwordsman)});
    const HandLook& look = rig.hand->look();
    EXPECT_TRUE(look.looks[0].isDimmed);
    EXPECT_FALSE(look.looks[0].isPlayable);
    EXPECT_EQ(look.looks[0].glowColor, std::nullopt);
    EXPECT_FALSE(look.looks[1].isDimmed);
    EXPECT_TRUE(look.looks[1].isPlayable);

    ScreenFixture::click(rig.card(0));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().selectedHandIndex, 0);
    // The look is fetched again after the click. Selection now gives the card a yellow glow,
    // although it had none before because it was unaffordable.
    const HandCardLook& chosen = rig.hand->look().looks[0];
    EXPECT_EQ(chosen.glowColor, palette::yellow);
    EXPECT_DOUBLE_EQ(chosen.glowOpacity, 0.7);
}

TEST(HandAreaWidgetTest, OnTheOpponentsTurnTheStripDimsAndATapOnlySelects) {
    HandRig rig;
    rig.f.setCurrentPlayer(Player::player2);
    rig.setHand({cards::kSwordsman, cards::kSmite});
    const HandLook& look = rig.hand->look();
    EXPECT_DOUBLE_EQ(look.opacity, 0.6);
    // Compares with the green glow rather than with no glow, so another colour would be accepted;
    // what must not appear is the sign that a card can be played now.
    for (const HandCardLook& card : look.looks) EXPECT_NE(card.glowColor, std::optional(palette::greenAccent));

    ScreenFixture::click(rig.card(0));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().selectedHandIndex, 0);
    // Off turn, the tap changes the selection but sends no position report, unlike a tap on the
    // human's own turn.
    EXPECT_TRUE(rig.reports.empty());

    ScreenFixture::doubleClick(rig.card(1));
    ScreenFixture::processEvents();
    // The dialog still opens for reading. This must be an ASSERT, because the lookups below search
    // inside the dialog.
    ASSERT_NE(rig.dialog(), nullptr);
    EXPECT_EQ(ScreenFixture::findByName(rig.dialog(), "cardDetailDiscard"), nullptr);
    EXPECT_EQ(ScreenFixture::findByName(rig.dialog(), "cardDetailPlay"), nullptr);
}

TEST(HandAreaWidgetTest, PossessedItemsShowTheirTagOrBadge) {
    HandRig rig;
    // A unit with an item slot, so the blade has a taker.
    auto bearerCard = rig.cardLike(cards::kSwordsman, [](CardModel& made) { made.stats->itemSlots = 1; });
    auto bearer = std::make_shared<UnitOnBoard>(bearerCard, "bearer", Player::player1, Position{9, 5});
    // The bearer goes straight into the unit map, under the same cell that it holds as its own
    // position. It has to be there before the hand is set, so that the first look finds a unit
    // able to take the blade.
    rig.f.game().units.insert_or_assign(Position{9, 5}, bearer);
    rig.setHand({cards::kCursedBlade, cards::kLongsword});
    // Not yet carried: the sparkle badge with its tooltip.
    HandCardLook free = rig.hand->look().looks[0];
    EXPECT_EQ(free.mark, HandCardMark::possessedBadge);
    EXPECT_TRUE(free.isPlayable);
    ASSERT_TRUE(rig.card(0)->possessedBadge()->isVisible());
    EXPECT_EQ(plainToolTip(rig.card(0)->possessedBadge()), "Possessed Item - Returns to hand when unequipped");
    // The ordinary Longsword is the control: an item that is not possessed gets no mark, even with
    // a free slot on the board.
    EXPECT_EQ(rig.hand->look().looks[1].mark, HandCardMark::none);
    EXPECT_FALSE(rig.card(1)->possessedBadge()->isVisible());

    // Carried by a unit: the tag, a dark red background, dimmed, not playable.
    bearer->equippedItems.insert_or_assign(0, std::make_shared<EquippedItem>(rig.f.card(cards::kCursedBlade)));
    // The equipping above changed the model directly, so the notification has to be sent by hand;
    // it is what makes the strip work out its looks again.
    rig.f.notify();
    ScreenFixture::processEvents();
    const HandCardLook& bound = rig.hand->look().looks[0];
    EXPECT_EQ(bound.mark, HandCardMark::equippedTag);
    EXPECT_TRUE(bound.isEquippedPossessed);
    EXPECT_TRUE(bound.isDimmed);
    EXPECT_FALSE(bound.isPlayable);
    EXPECT_EQ(bound.backgroundColor, std::optional(palette::atPercent(0xFFB71C1C, 70)));
    EXPECT_FALSE(rig.card(0)->possessedBadge()->isVisible());
    // The orange tag along the card's top edge.
    const QRect card = rig.card(0)->geometry().translated(rig.card(0)->parentWidget()->pos());
    const QImage shot = rig.hand->grab().toImage();
    // Samples a point 20 px in and 4 px down, inside the tag. The mask drops the alpha byte,
    // leaving only red, green and blue to compare.
    EXPECT_EQ(QColor(shot.pixel(card.left() + 20, card.top() + 4)).rgb() & 0xFFFFFF, 0xEF6C00u);
    // The dialog offers no Play for it.
    ScreenFixture::doubleClick(rig.card(0));
    ScreenFixture::processEvents();
    ASSERT_NE(rig.dialog(), nullptr);
    EXPECT_EQ(ScreenFixture::findByName(rig.dialog(), "cardDetailPlay"), nullptr);
    // Being equipped rules out playing but not discarding, as the card still sits in the hand.
    EXPECT_NE(ScreenFixture::findByName(rig.dialog(), "cardDetailDiscard"), nullptr);
}

TEST(HandAreaWidgetTest, ATapOnTheSelectedCardClearsTheWholeSelection) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    ScreenFixture::click(rig.card(1));
    ScreenFixture::processEvents();
    ASSERT_EQ(rig.f.selection().selectedHandIndex, 1);
    ASSERT_EQ(rig.reports.size(), 1u);
    // Sets a viewed card that is not in the hand. If the second tap reset only the index, this
    // would survive, so its loss shows that the whole selection was cleared.
    rig.f.selection().viewingCard = rig.f.card(cards::kBeacon);

    ScreenFixture::click(rig.card(1));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().selectedHandIndex, std::nullopt);
    EXPECT_EQ(rig.f.selection().viewingCard, nullptr);
    // Still the one report from the selecting tap: deselecting must not report a position.
    EXPECT_EQ(rig.reports.size(), 1u);
}

TEST(HandAreaWidgetTest, ATapReportsTheCardsRectangleWithItsTraceLines) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    // Capture starts once the hand is set, so that the exact comparison below covers the tap
    // alone.
    LogCapture log;
    ScreenFixture::click(rig.card(1));
    ScreenFixture::processEvents();
    ASSERT_EQ(rig.reports.size(), 1u);
    // Second card: 8 + 36 + 128 from the left, 15 from the top, 120 x 170.
    EXPECT_EQ(rig.reports[0], QRectF(172, 15, 120, 170));
    // Compares count, order and wording at once. isSelected=false shows the state from before the
    // tap takes effect. The two spellings are both intended here: hand_card_1 is the key,
    // handCard_1 the context.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[HandArea] Card tapped at index 1, isMyTurn=true, isSelected=false",
                               "[HandArea] _reportCardPosition called for index 1",
                               "[HandArea]   humanPlayer=Player.player1, currentPlayer=Player.player1",
                               "[HandArea]   currentPhase=GamePhase.mainPhase",
                               "[HandArea] key: hand_card_1, currentContext: handCard_1",
                               "[HandArea] Reporting position: (172, 15), size: (120, 170)",
                           }));
    // The key belongs to the index.
    EXPECT_EQ(rig.hand->getCardKey(1), "hand_card_1");
}

// A double click delivers a first click that selects. If the second were handled as another tap on
// the selected card, it would clear the selection again; index 0 afterwards proves that it does
// not.
TEST(HandAreaWidgetTest, ADoubleClickOpensTheDialogWithoutTogglingTheSelection) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    ScreenFixture::doubleClick(rig.card(0));
    ScreenFixture::processEvents();
    // The first click selected it; the second opened the dialog.
    EXPECT_EQ(rig.f.selection().selectedHandIndex, 0);
    ASSERT_NE(rig.dialog(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.dialog(), "Swordsman"), nullptr);
    // A unit on the human's turn may be played from it: Play selects it
    // without a new report.
    QWidget* play = ScreenFixture::findByName(rig.dialog(), "cardDetailPlay");
    ASSERT_NE(play, nullptr);
    // The double click already left index 0 selected, so it is cleared first; otherwise the final
    // check would pass even if Play did nothing.
    rig.f.selection().clearSelection();
    // Taken after the double click, so any report from its first click is in the baseline and only
    // a new one from Play would show.
    const std::size_t reports = rig.reports.size();
    ScreenFixture::click(play);
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.dialog(), nullptr);
    EXPECT_EQ(rig.f.selection().selectedHandIndex, 0);
    EXPECT_EQ(rig.reports.size(), reports);
}

TEST(HandAreaWidgetTest, HoverTellsTheStateWhichCardIsUnderThePointer) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    ScreenFixture::hover(rig.card(1));
    EXPECT_EQ(rig.f.selection().hoveredCardIndex, 1);
    // The rebuilds hovering causes keep the card widgets.
    HandCardWidget* kept = rig.card(1);
    // (4, 4) is inside the strip but within its 8 px padding, so the pointer is over no card and
    // the hovered index must become empty.
    ScreenFixture::hover(rig.hand, QPoint(4, 4));
    EXPECT_EQ(rig.f.selection().hoveredCardIndex, std::nullopt);
    // Compares addresses: a card widget replaced in the middle of hovering or pressing would lose
    // the pointer, so rebuilds must reuse it.
    EXPECT_EQ(rig.card(1), kept);
}

TEST(HandAreaWidgetTest, ArrowsAppearScrollWhileHeldAndGoWhenTheHandFits) {
    HandRig rig;
    // Nine cards overflow the row: 9 * 128 = 1152 against 812 leaves 340 px to scroll. The 8 px
    // gap after the last card is counted too.
    const std::vector<std::string> many(9, cards::kSwordsman);
    rig.setHand(many);
    // Nine cards of 120 + 8 in a row 900 - 16 - 72 wide.
    EXPECT_DOUBLE_EQ(rig.hand->maxScrollExtent(), 9 * 128 - (900 - 16 - 72));
    EXPECT_FALSE(rig.arrow(false)->isVisible());
    ASSERT_TRUE(rig.arrow(true)->isVisible());
    EXPECT_EQ(rig.hand->scrollTimer(), nullptr);

    // Holding the right arrow: 8 px a tick, the left arrow appears.
    QTest::mousePress(rig.arrow(true), Qt::LeftButton, {}, rig.arrow(true)->rect().center());
    // The timer exists only during a hold. The test calls scrollTick itself, so the distances
    // depend on the number of calls and not on elapsed time: three ticks of 8 px make 24.
    ASSERT_NE(rig.hand->scrollTimer(), nullptr);
    EXPECT_EQ(rig.hand->scrollTimer()->interval(), 16);
    for (int i = 0; i < 3; ++i) rig.hand->scrollTick();
    EXPECT_DOUBLE_EQ(rig.hand->scrollOffset(), 24);
    EXPECT_TRUE(rig.arrow(false)->isVisible());
    QTest::mouseRelease(rig.arrow(true), Qt::LeftButton, {}, rig.arrow(true)->rect().center());
    EXPECT_EQ(rig.hand->scrollTimer(), nullptr);

    // Held to the end, it stays at the maximum; the arrow goes and the hold with it.
    QTest::mousePress(rig.arrow(true), Qt::LeftButton, {}, rig.arrow(true)->rect().center());
    // The previous release finished its card at 128, so 212 px remain and the 27th tick reaches
    // the end. The bound of 100 keeps a hold that fails to stop from looping forever.
    for (int i = 0; i < 100 && rig.hand->scrollTimer(); ++i) rig.hand->scrollTick();
    EXPECT_DOUBLE_EQ(rig.hand->scrollOffset(), rig.hand->maxScrollExtent());
    EXPECT_FALSE(rig.arrow(true)->isVisible());
    EXPECT_EQ(rig.hand->scrollTimer(), nullptr);
    // The card widgets moved with the row.
    EXPECT_EQ(rig.card(0)->x(), static_cast<int>(-rig.hand->maxScrollExtent()));

    // The wheel does not scroll the row.
    const double before = rig.hand->scrollOffset();
    // An angle delta of 120 is one ordinary wheel notch. It is sent directly to a card, where a
    // user's pointer would be.
    QWheelEvent wheel(QPointF(100, 50), rig.card(3)->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rig.card(3), &wheel);
    EXPECT_DOUBLE_EQ(rig.hand->scrollOffset(), before);

    // The hand shrinks until it fits: no arrows, back at the start.
    rig.setHand({cards::kSwordsman, cards::kSmite});
    EXPECT_DOUBLE_EQ(rig.hand->maxScrollExtent(), 0);
    EXPECT_DOUBLE_EQ(rig.hand->scrollOffset(), 0);
    EXPECT_FALSE(rig.arrow(false)->isVisible());
    EXPECT_FALSE(rig.arrow(true)->isVisible());
    // Asking for an index past the end of the hand gives null, so the widgets of the removed cards
    // are no longer reachable.
    EXPECT_EQ(rig.card(2), nullptr);
}

// Nine cards of 120 + 8 in a row 812 wide: the row reaches 340 px. Each step
// presses an arrow, lets the hold run `ticks` ticks and lets go, on from the
// step before; a click is a press and a release with no tick between.
TEST(HandAreaWidgetTest, AClickOnAnArrowMovesTheRowOneCardAndAHoldScrollsOn) {
    HandRig rig;
    rig.setHand(std::vector<std::string>(9, cards::kSwordsman));
    ASSERT_DOUBLE_EQ(rig.hand->maxScrollExtent(), 340);
    struct Step {
        const char* what;
        bool right;
        int ticks;
        double offset;
        int firstWhole;  // the first card wholly inside the row
        bool leftShown, rightShown;
    };
    // Releasing tops a short hold up to 128 px from where the press began: 3 ticks make 24, then
    // 128. After 20 ticks, 160 px are already covered, so it stays at 128 + 160 = 288. Leftwards,
    // 5 ticks reach 248 and finish at 288 - 128 = 160. The target is not snapped to card edges:
    // from the end, 340 - 128 = 212. Both ends clamp, as 256 + 128 becomes 340 and 84 - 128
    // becomes 0.
    for (const Step& s : {
             Step{"click right", true, 0, 128, 1, true, true},
             Step{"click right again", true, 0, 256, 2, true, true},
             Step{"click right stops at the end", true, 0, 340, 3, true, false},
             Step{"click left", false, 0, 212, 2, true, true},
             Step{"click left again", false, 0, 84, 1, true, true},
             Step{"click left stops at the start", false, 0, 0, 0, false, true},
             Step{"a short hold finishes its card", true, 3, 128, 1, true, true},
             Step{"a hold past a card stops where it is", true, 20, 288, 3, true, true},
             Step{"a short hold left finishes its card", false, 5, 160, 2, true, true},
         }) {
        SCOPED_TRACE(s.what);
        QWidget* arrow = rig.arrow(s.right);
        // Steps share one rig and start where the last one ended, so a missing arrow ends the test
        // instead of letting later steps fail for the wrong reason.
        ASSERT_TRUE(arrow->isVisible());
        QTest::mousePress(arrow, Qt::LeftButton, {}, arrow->rect().center());
        for (int i = 0; i < s.ticks; ++i) rig.hand->scrollTick();
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, arrow->rect().center());
        EXPECT_EQ(rig.hand->scrollTimer(), nullptr);
        EXPECT_DOUBLE_EQ(rig.hand->scrollOffset(), s.offset);
        // Takes the first card whose left edge is not cut off. At offset 340, card 2 sits at 256 -
        // 340 = -84 and card 3 at 384 - 340 = 44, so the answer is 3.
        int firstWhole = -1;
        for (int i = 0; i < 9 && firstWhole < 0; ++i)
            if (rig.card(i)->x() >= 0) firstWhole = i;
        EXPECT_EQ(firstWhole, s.firstWhole);
        EXPECT_EQ(rig.card(s.firstWhole)->x(), s.firstWhole * 128 - static_cast<int>(s.offset));
        EXPECT_EQ(rig.arrow(false)->isVisible(), s.leftShown);
        EXPECT_EQ(rig.arrow(true)->isVisible(), s.rightShown);
    }
}

// The dialog's Discard of card `opened`: the scrap pile, the hand and the
// selection indices afterwards.
TEST(HandAreaWidgetTest, DiscardFromTheDialogKeepsTheIndicesOnTheirCards) {
    // Indices are positions in the hand before the discard, those ending in After are positions
    // once it is done. An empty optional means nothing is selected.
    struct Case {
        const char* name;
        int opened;
        std::optional<std::int64_t> selected, discardChoice;
        std::optional<std::int64_t> selectedAfter, discardChoiceAfter;
    };
    const Case cases[] = {
        {"left of the selection: the selection follows its card", 0, 2, std::nullopt, 1, std::nullopt},
        {"the selected card: the selection goes", 1, 1, std::nullopt, std::nullopt, std::nullopt},
        {"right of the selection: it stays", 2, 0, std::nullopt, 0, std::nullopt},
        {"a discard choice above it moves down", 0, std::nullopt, 2, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandRig rig;
        // Copies of one card share its object: the opened copy must go.
        const CardPtr twin = rig.f.card(cards::kSwordsman);
        const CardPtr smite = rig.f.card(cards::kSmite);
        // Positions 0 and 2 hold the same pointer, so a removal that searched by pointer would
        // take position 0 when 2 was opened and leave the wrong order.
        rig.setHandCards({twin, smite, twin});
        ScreenFixture::doubleClick(rig.card(c.opened));
        ScreenFixture::processEvents();
        // Set only after the double click, because its first click selects the opened card and
        // would overwrite the index under test.
        rig.f.selection().selectedHandIndex = c.selected;
        rig.f.selection().selectedDiscardCardIndex = c.discardChoice;
        QWidget* discard = rig.dialog() ? ScreenFixture::findByName(rig.dialog(), "cardDetailDiscard") : nullptr;
        ASSERT_NE(discard, nullptr);
        ScreenFixture::click(discard);
        ScreenFixture::processEvents();

        std::vector<CardPtr> expected{twin, smite, twin};
        expected.erase(expected.begin() + c.opened);
        EXPECT_EQ(rig.handCards(), expected);
        ASSERT_EQ(rig.f.game().playerState(Player::player1).graveyard.size(), 1u);
        EXPECT_EQ(rig.f.selection().selectedHandIndex, c.selectedAfter);
        EXPECT_EQ(rig.f.selection().selectedDiscardCardIndex, c.discardChoiceAfter);
        // The new index must lead to the same card as the old one did. With 0 discarded and 2
        // selected, index 1 of the shortened hand has to give the twin again.
        if (c.selectedAfter) {
            const std::vector<CardPtr> hand{twin, smite, twin};
            EXPECT_EQ(rig.f.selection().selectedCard(), hand[static_cast<std::size_t>(c.selected.value())]);
        }
        EXPECT_EQ(rig.card(2), nullptr);
    }
}

// The dialog was opened for index 1, but after the erase Smite sits at 0 and index 1 is past the
// end. Discard must neither remove the card now elsewhere nor read beyond the hand, so the hand
// and the scrap pile stay as they are.
TEST(HandAreaWidgetTest, ADiscardOfACardNoLongerAtItsIndexDoesNothing) {
    HandRig rig;
    rig.setHand({cards::kSwordsman, cards::kSmite});
    ScreenFixture::doubleClick(rig.card(1));
    ScreenFixture::processEvents();
    // The hand changed while the dialog stood open.
    rig.handCards().erase(rig.handCards().begin());
    QWidget* discard = ScreenFixture::findByName(rig.dialog(), "cardDetailDiscard");
    ASSERT_NE(discard, nullptr);
    ScreenFixture::click(discard);
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.handCards(), std::vector<CardPtr>{rig.f.card(cards::kSmite)});
    EXPECT_TRUE(rig.f.game().playerState(Player::player1).graveyard.empty());
}

TEST(HandAreaWidgetTest, AReleasedStripTakesNoInput) {
    HandRig rig;
    rig.setHand({cards::kSwordsman});
    HandCardWidget* card = rig.card(0);
    rig.hand->release();
    EXPECT_EQ(rig.card(0), nullptr);
    ScreenFixture::processEvents();
    // With no card widget left to click, the handlers are called directly, as a late event would.
    // Both must return without selecting or opening anything.
    rig.hand->onCardTap(0);
    rig.hand->showCardDetail(0);
    EXPECT_EQ(rig.f.selection().selectedHandIndex, std::nullopt);
    EXPECT_EQ(rig.dialog(), nullptr);
    (void)card;
}

}  // namespace
}  // namespace veyra::handtest
