#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>

#include "../../paint_test_support.h"
#include "player_test_support.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/views/card_detail_dialog.h"
#include "ui/views/player/player_column.h"
#include "ui/views/player/player_portrait.h"

namespace veyra {
namespace {

// The column where the body puts it in a 1920 x 1080 window, rebuilt on
// every change of the match as the body does.
struct PlayerColumnScreen {
    ScreenFixture f;
    QWidget body;
    PlayerColumn* column = nullptr;

    PlayerColumnScreen() {
        f.setPhase(GamePhase::mainPhase);
        f.setCurrentPlayer(Player::player1);
        body.resize(1920, 1080);
        column = new PlayerColumn(&body);
        column->setGeometry(1536, 0, 384, 900);
        column->refresh(f.c(), &body);
        QObject::connect(f.controller.get(), &UnifiedGameController::changed, column,
                         [this] { column->refresh(f.c(), &body); });
        body.show();
        ScreenFixture::processEvents();
    }
    PlayerState& human() { return *f.game().player1; }
    SocketSlot* slot(const char* zone, int index) {
        auto* sockets = ScreenFixture::findByName(&body, QString::fromLatin1(zone));
        return sockets ? sockets->findChild<SocketSlot*>(QStringLiteral("socketZoneSlot_%1").arg(index)) : nullptr;
    }
};

TEST(PlayerColumnStoryTest, HumanSetsATrapTogglesItDiscardsAndOpensTheScrapPile) {
    PlayerColumnScreen s;
    // 1. Player 2's card on top with "P2"; both flow displays and socket rows.
    EXPECT_EQ(s.column->topCard()->portraitFrame()->look().tag, "P2");
    EXPECT_EQ(s.column->bottomCard()->portraitFrame()->look().tag, "P1");
    EXPECT_LT(s.column->topCard()->y(), s.column->bottomCard()->y());
    for (QWidget* view : std::initializer_list<QWidget*>{s.column->topFlow(), s.column->bottomFlow(),
                                                          s.column->topSockets(), s.column->bottomSockets()})
        EXPECT_TRUE(view->isVisible());

    // 2. A selected hand card goes face down into the empty slot clicked.
    s.f.setHand(Player::player1, {fixturecards::kSnare, fixturecards::kSwordsman});
    s.f.selection().selectCard(0);
    ScreenFixture::click(s.slot("socketZones_p1", 1), QPoint(5, 5));
    const auto socketed = s.human().socketSlots[1];
    ASSERT_TRUE(socketed);
    EXPECT_EQ(socketed->card->name, fixturecards::kSnare);
    EXPECT_FALSE(socketed->isFaceUp);
    SocketSlot* trapSlot = s.slot("socketZones_p1", 1);
    EXPECT_TRUE(trapSlot->showsFace());
    EXPECT_TRUE(trapSlot->isDimmed());
    EXPECT_EQ(s.column->bottomSockets()->layoutLook().header, QStringLiteral("Veyra Sockets (1/5)"));

    // 3. The trap's power toggle switches it off, and its dot turns red.
    QWidget* toggle = s.column->bottomSockets()->findChild<QWidget*>(QStringLiteral("socketToggle_1"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isVisible());
    ScreenFixture::click(toggle);
    EXPECT_FALSE(socketed->isEnabled);
    EXPECT_EQ(trapSlot->state().indicatorColor, palette::red);
    const QImage slotImage = trapSlot->grab().toImage();
    painttest::expectRgbNear(slotImage.pixelColor(trapSlot->boxRect().width() - 7, 7), palette::red);

    // 4. The opponent's face-down card stays hidden, and a click does nothing.
    playertest::setSocket(*s.f.game().player2, 0, s.f.card(fixturecards::kBeacon));
    s.f.notify();
    SocketSlot* hidden = s.slot("socketZones_p2", 0);
    EXPECT_EQ(hidden->state().look, detail::SocketLook::hidden);
    ScreenFixture::click(hidden, QPoint(5, 5));
    EXPECT_EQ(s.f.selection().viewingCard, nullptr);

    // 5. Discard from the card detail dialog: the scrap badge counts one more.
    QWidget* badge = s.column->bottomCard()->scrapBadge();
    const int before = badge->accessibleName().toInt();
    const CardPtr sword = s.human().hand.front();
    CardDetailDialog::show(
        &s.body, sword, true, false,
        [&s, sword] {
            s.human().discardCard(sword);
            s.f.notify();
        },
        {}, true, false);
    ScreenFixture::processEvents();
    ScreenFixture::click(ScreenFixture::findByName(&s.body, QStringLiteral("cardDetailDiscard")));
    ScreenFixture::processEvents();
    EXPECT_EQ(badge->accessibleName().toInt(), before + 1);

    // 6. The badge opens the scrap pile with that card.
    ScreenFixture::click(badge);
    auto* count = ScreenFixture::findByName<QLabel>(&s.body, QStringLiteral("scrapPileCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("1 cards"));
    auto* list = ScreenFixture::findByName<QListView>(&s.body, QStringLiteral("scrapPileList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QString::fromUtf8(fixturecards::kSwordsman));
}

TEST(PlayerColumnStoryTest, EntriesByColumnHeight) {
    PlayerColumnScreen s;
    struct Case {
        int height;
        bool sockets;
        bool flow;
    };
    for (const Case& c : {Case{299, false, false}, Case{300, true, false}, Case{499, true, false},
                          Case{500, true, true}}) {
        SCOPED_TRACE(c.height);
        s.column->resize(384, c.height);
        EXPECT_EQ(s.column->topSockets()->isVisible(), c.sockets);
        EXPECT_EQ(s.column->bottomSockets()->isVisible(), c.sockets);
        EXPECT_EQ(s.column->topFlow()->isVisible(), c.flow);
        EXPECT_EQ(s.column->bottomFlow()->isVisible(), c.flow);
        // The entries tile the column down to its bottom edge.
        EXPECT_EQ(s.column->bottomCard()->geometry().bottom(), c.height - 1);
        if (!c.sockets) EXPECT_LE(std::abs(s.column->topCard()->height() - s.column->bottomCard()->height()), 1);
    }
    s.column->resize(384, 300);
    EXPECT_EQ(s.column->bottomSockets()->y() - s.column->topSockets()->geometry().bottom() - 1, 1);
    s.column->resize(384, 400);
    EXPECT_EQ(s.column->bottomSockets()->y() - s.column->topSockets()->geometry().bottom() - 1, 4);
}

TEST(PlayerColumnStoryTest, OpponentPortraitShowsItsAIPersonality) {
    PlayerColumnScreen s;
    const AIPersonalityPtr personality = sidePersonality(s.f.c(), Player::player2);
    ASSERT_NE(personality, nullptr);
    EXPECT_EQ(s.column->topCard()->portraitFrame()->inputs().personality, personality);
    EXPECT_EQ(sidePersonality(s.f.c(), Player::player1), nullptr);
    EXPECT_TRUE(s.column->bottomCard()->portraitFrame()->look().humanPlaceholder);
}

}  // namespace
}  // namespace veyra
