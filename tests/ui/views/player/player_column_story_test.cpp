/*
 * Plays through the player column on a whole game screen body, with real clicks, instead of
 * testing its widgets one by one. A fixture supplies the controller, match and settings; the body
 * is built on them, and its widgets are found by object name. After a click or a changed match the
 * queued events must be processed before anything is checked, since the body rebuilds from its
 * queue. The long story shares one screen, and its later steps rest on the hand and scrap pile
 * left by earlier ones.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <memory>

#include "ui/kit/paint/palette.h"
#include "../../paint_test_support.h"
#include "player_test_support.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/views/card_detail_dialog.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/socket_zones.h"
#include "ui/views/player/player_portrait.h"

namespace veyra {
namespace {

// The gameplay body at 1920 x 1080 over the fixture's match, the human on
// player 1 in their main phase, after the pre-battle intro.
struct PlayerColumnScreen {
    // Declared before the body, so it is destroyed after it: the body is given a pointer to the
    // fixture's settings.
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;

    PlayerColumnScreen() {
        // The intro is finished and its events run before phase and current player are set, so the
        // body is built over a match already in the human's main phase.
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        f.setCurrentPlayer(Player::player1);
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(1920, 1080);
        body->show();
        notify();
    }
    // The controller's notification, then the body's queued rebuild.
    void notify() {
        f.notify();
        ScreenFixture::processEvents();
    }
    PlayerState& human() { return *f.game().player1; }
    template <class T = QWidget>
    T* find(const QString& name) {
        return ScreenFixture::findByName<T>(body.get(), name);
    }
    // Slot names carry only an index and repeat in both players' zones, so the zone is found
    // first. Gives null when the zone or the slot is absent.
    SocketSlot* slot(const char* zone, int index) {
        QWidget* sockets = find(QString::fromLatin1(zone));
        return sockets ? sockets->findChild<SocketSlot*>(QStringLiteral("socketZoneSlot_%1").arg(index)) : nullptr;
    }
};

TEST(PlayerColumnStoryTest, HumanSetsATrapTogglesItDiscardsAndOpensTheScrapPile) {
    PlayerColumnScreen s;
    // 1. Player 2's card on top with "P2"; both flow displays and socket rows.
    auto* top = s.find<PlayerInfoCard>(QStringLiteral("playerInfoCard_p2"));
    auto* bottom = s.find<PlayerInfoCard>(QStringLiteral("playerInfoCard_p1"));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->portraitFrame()->look().tag, "P2");
    EXPECT_EQ(bottom->portraitFrame()->look().tag, "P1");
    // Each card's own y is relative to its parent, so both corners are mapped into the body before
    // they are compared.
    EXPECT_LT(top->mapTo(s.body.get(), QPoint()).y(), bottom->mapTo(s.body.get(), QPoint()).y());
    for (const char* name : {"flowDisplay_p1", "flowDisplay_p2", "socketZones_p1", "socketZones_p2"}) {
        SCOPED_TRACE(name);
        QWidget* view = s.find(QString::fromLatin1(name));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
    }
    auto* humanSockets = s.find<SocketZones>(QStringLiteral("socketZones_p1"));

    // 2. A selected hand card goes face down into the empty slot clicked.
    s.f.setHand(Player::player1, {fixturecards::kSnare, fixturecards::kSwordsman});
    // Index 0 is the snare. Once it is socketed, the swordsman is the only card left in hand,
    // which step 5 discards.
    s.f.selection().selectCard(0);
    ScreenFixture::click(s.slot("socketZones_p1", 1), QPoint(5, 5));
    ScreenFixture::processEvents();
    // Kept for step 3, which reads isEnabled through it: the toggle has to change this same
    // object, not put a new one in the slot.
    const auto socketed = s.human().socketSlots[1];
    ASSERT_TRUE(socketed);
    EXPECT_EQ(socketed->card->name, fixturecards::kSnare);
    EXPECT_FALSE(socketed->isFaceUp);
    SocketSlot* trapSlot = s.slot("socketZones_p1", 1);
    // The owner sees the face of a face-down card, dimmed to show that it is set. Step 4 checks
    // the opposite for the opponent's card.
    EXPECT_TRUE(trapSlot->showsFace());
    EXPECT_TRUE(trapSlot->isDimmed());
    EXPECT_EQ(humanSockets->layoutLook().header, QStringLiteral("Veyra Sockets (1/5)"));

    // 3. The trap's power toggle switches it off, and its dot turns red.
    QWidget* toggle = humanSockets->findChild<QWidget*>(QStringLiteral("socketToggle_1"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isVisible());
    ScreenFixture::click(toggle);
    ScreenFixture::processEvents();
    EXPECT_FALSE(socketed->isEnabled);
    EXPECT_EQ(trapSlot->state().indicatorColor, palette::red);
    const QImage slotImage = trapSlot->grab().toImage();
    // The dot is sampled 7 pixels in from the box's top right corner. The box's own width is used,
    // as the slot widget may be larger than its box.
    painttest::expectRgbNear(slotImage.pixelColor(trapSlot->boxRect().width() - 7, 7), palette::red);

    // 4. The opponent's face-down card stays hidden, and a click does nothing.
    playertest::setSocket(*s.f.game().player2, 0, s.f.card(fixturecards::kBeacon));
    // The socket was written straight into the match, so the body has to be told; the clicks in
    // steps 2 and 3 need only the event loop.
    s.notify();
    SocketSlot* hidden = s.slot("socketZones_p2", 0);
    EXPECT_EQ(hidden->state().look, detail::SocketLook::hidden);
    ScreenFixture::click(hidden, QPoint(5, 5));
    ScreenFixture::processEvents();
    EXPECT_EQ(s.f.selection().viewingCard, nullptr);

    // 5. Discard from the card detail dialog: the scrap badge counts one more.
    QWidget* badge = bottom->scrapBadge();
    // The badge's accessible name is the bare count, which lets the test read the number without
    // looking at pixels.
    const int before = badge->accessibleName().toInt();
    const CardPtr sword = s.human().hand.front();
    CardDetailDialog::show(
        s.body.get(), sword, true, false,
        [&s, sword] {
            // The card is captured by value, so the pointer stays good after the discard takes it
            // out of the hand.
            s.human().discardCard(sword);
            s.f.notify();
        },
        {}, true, false);
    ScreenFixture::processEvents();
    ScreenFixture::click(s.find(QStringLiteral("cardDetailDiscard")));
    ScreenFixture::processEvents();
    EXPECT_EQ(badge->accessibleName().toInt(), before + 1);

    // 6. The badge opens the scrap pile with that card.
    ScreenFixture::click(badge);
    auto* count = s.find<QLabel>(QStringLiteral("scrapPileCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("1 cards"));
    auto* list = s.find<QListView>(QStringLiteral("scrapPileList"));
    ASSERT_NE(list, nullptr);
    // Fatal on a mismatch, so that row 0 exists when its text is read below.
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QString::fromUtf8(fixturecards::kSwordsman));
}

TEST(PlayerColumnStoryTest, OpponentPortraitShowsItsAIPersonality) {
    PlayerColumnScreen s;
    const AIPersonalityPtr personality = s.body->sidePersonality(Player::player2);
    ASSERT_NE(personality, nullptr);
    auto* top = s.find<PlayerInfoCard>(QStringLiteral("playerInfoCard_p2"));
    auto* bottom = s.find<PlayerInfoCard>(QStringLiteral("playerInfoCard_p1"));
    // The very same personality object is expected, not merely one with an equal name.
    EXPECT_EQ(top->portraitFrame()->inputs().personality, personality);
    EXPECT_EQ(top->portraitFrame()->look().name, QString::fromStdString(personality->character.name));
    EXPECT_TRUE(bottom->portraitFrame()->look().humanPlaceholder);
    EXPECT_TRUE(bottom->portraitFrame()->look().showTurnMarker);
    EXPECT_FALSE(top->portraitFrame()->look().showTurnMarker);
}

}  // namespace
}  // namespace veyra
