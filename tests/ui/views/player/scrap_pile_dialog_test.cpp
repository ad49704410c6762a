/*
 * Opens the scrap pile dialog over a shown window, then reads it back through the object names of
 * its labels, its list and its close button. The cards go into the player's graveyard before the
 * dialog opens, because the dialog lists the pile as it stood at that moment. The row texts are
 * checked apart from this, on the look computed for a single card, with no window. The layers are
 * held in a QPointer, which turns null once the layer is deleted, so a closed dialog can be told
 * from an open one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "player_test_support.h"
#include "screen_fixture/settle.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/views/player/scrap_pile_dialog.h"

namespace veyra {
namespace {

QString scrapLabelText(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// 1280 x 720 leaves space round the 400 x 500 box, so a click near the window's corner lands on
// the scrim.
struct ScrapDialogWindow {
    QWidget window;
    ScrapDialogWindow() {
        window.resize(1280, 720);
        window.show();
    }
};

TEST(ScrapPileDialogTest, TitleCountAndEmptyText) {
    ScrapDialogWindow w;
    auto player = playertest::makePlayer("<i>Bob</i>");
    QPointer<ModalLayer> layer = ScrapPileDialog::show(&w.window, *player);
    ASSERT_TRUE(layer);
    EXPECT_EQ(scrapLabelText(layer, "scrapPileTitle"), QStringLiteral("<i>Bob</i>'s Scrap Pile"));
    // A QLabel left to detect the format itself would take <i> as markup and drop the tags, so the
    // name's literal text depends on this setting.
    EXPECT_EQ(layer->findChild<QLabel*>(QStringLiteral("scrapPileTitle"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(scrapLabelText(layer, "scrapPileCount"), QStringLiteral("0 cards"));
    EXPECT_EQ(scrapLabelText(layer, "scrapPileEmpty"), QStringLiteral("Scrap pile is empty"));
    // An empty pile gets no list view at all, not a list with zero rows.
    EXPECT_EQ(layer->findChild<QListView*>(), nullptr);
    EXPECT_EQ(layer->box()->size(), QSize(400, 500));

    // 80 wide letters can't fit a 400 px box. Just the start and the ellipsis are compared, since
    // the place of the cut depends on the font.
    auto longName = playertest::makePlayer(std::string(80, 'W'));
    QPointer<ModalLayer> second = ScrapPileDialog::show(&w.window, *longName);
    const QString title = scrapLabelText(second, "scrapPileTitle");
    EXPECT_TRUE(title.endsWith(QStringLiteral("…")));
    EXPECT_TRUE(title.startsWith(QStringLiteral("WWW")));
}

TEST(ScrapPileDialogTest, ListsThePileOldestFirstAsItWasWhenOpened) {
    ScrapDialogWindow w;
    auto player = playertest::makePlayer("Ann");
    player->graveyard.push_back(playertest::makeCard("first", kCardTypeSpell));
    QPointer<ModalLayer> layer = ScrapPileDialog::show(&w.window, *player);
    EXPECT_EQ(scrapLabelText(layer, "scrapPileCount"), QStringLiteral("1 cards"));
    // Added while the dialog is open: the row count below must stay at 1.
    player->graveyard.push_back(playertest::makeCard("second", kCardTypeSpell));
    auto* list = layer->findChild<QListView*>(QStringLiteral("scrapPileList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Card first"));

    auto ordered = playertest::makePlayer("Ann");
    // New cards go to the back of the graveyard, so index 0 is the oldest. Row 0 must read "Card
    // a" and row 2 "Card c".
    for (const char* id : {"a", "b", "c"}) ordered->graveyard.push_back(playertest::makeCard(id, kCardTypeUnit));
    QPointer<ModalLayer> second = ScrapPileDialog::show(&w.window, *ordered);
    auto* secondList = second->findChild<QListView*>(QStringLiteral("scrapPileList"));
    ASSERT_EQ(secondList->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(secondList->model()->index(row, 0).data().toString(), QStringLiteral("Card ") + QChar('a' + row));
}

TEST(ScrapPileDialogTest, RowTexts) {
    // The helper takes hp, atk, def, while the row prints atk/def/hp: 12, 3, 2 becomes "3/2/12".
    auto withStats = playertest::withStats(playertest::makeCard("k", kCardTypeUnit, "white", 4), 12, 3, 2);
    auto noAtk = playertest::withStats(playertest::makeCard("w", kCardTypeUnit, "black", 1), 12);
    auto spell = playertest::makeCard("s", kCardTypeSpell, "strange", 2);
    auto item = playertest::makeCard("i", kCardTypeItem, "neutral", 0);
    struct Case {
        const char* name;
        CardPtr card;
        std::uint32_t karma;
        IconId icon;
        QString subtitle;
        // No value means the card has no stats and the row no stats text. A card with stats but no
        // atk or def prints a dash for each, as in "-/-/12".
        std::optional<QString> stats;
    };
    const Case cases[] = {
        {"unit with stats", withStats, palette::amber, IconId::person, "UNIT • WHITE", QString("3/2/12")},
        {"absent atk and def", noAtk, palette::deepPurple, IconId::person, "UNIT • BLACK", QString("-/-/12")},
        {"unknown karma", spell, palette::blue, IconId::wand, "SPELL • STRANGE", std::nullopt},
        {"neutral item", item, palette::grey, IconId::helpOutline, "ITEM • NEUTRAL", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrapCardTileLook look = ScrapCardTile::look(*c.card);
        EXPECT_EQ(look.karmaColor, c.karma);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.subtitle, c.subtitle);
        EXPECT_EQ(look.stats, c.stats);
        EXPECT_EQ(look.cost, QString::number(c.card->cost));
    }
}

TEST(ScrapPileDialogTest, FortyCardsScrollAndOnlyVisibleRowsArePainted) {
    ScrapDialogWindow w;
    auto player = playertest::makePlayer("Ann");
    for (int i = 0; i < 40; ++i) player->graveyard.push_back(playertest::makeCard(std::to_string(i), kCardTypeUnit));
    QPointer<ModalLayer> layer = ScrapPileDialog::show(&w.window, *player);
    auto* list = layer->findChild<QListView*>(QStringLiteral("scrapPileList"));
    ASSERT_NE(list, nullptr);
    // The paint counter belongs to this delegate class, so the cast must succeed before the counts
    // can be read.
    auto* delegate = dynamic_cast<ScrapCardTileDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    layer->grab();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // The 2 allows for rows cut off at the top and bottom edges. With a viewport of 400 px and
    // rows of 60 px, for example, the limit would be 6 + 2 = 8, far below 40.
    const int visibleRows = list->viewport()->height() / ScrapCardTile::rowHeight() + 2;
    EXPECT_GT(delegate->paintCount(), 0u);
    EXPECT_LE(delegate->paintCount(), static_cast<std::size_t>(visibleRows));
}

TEST(ScrapPileDialogTest, ClosesByCrossScrimAndEscape) {
    for (const char* way : {"cross", "scrim", "escape"}) {
        SCOPED_TRACE(way);
        ScrapDialogWindow w;
        auto player = playertest::makePlayer("Ann");
        QPointer<ModalLayer> layer = ScrapPileDialog::show(&w.window, *player);
        ASSERT_TRUE(layer);
        // Comparing the const char* values with == would compare addresses; std::string compares
        // the text.
        const std::string how = way;
        if (how == "cross") {
            QTest::mouseClick(layer->findChild<QWidget*>(QStringLiteral("scrapPileClose")), Qt::LeftButton);
        } else if (how == "scrim") {
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QTest::keyClick(layer, Qt::Key_Escape);
        }
        // The layer may be deleted at once or just marked as answered, so both are accepted here.
        // After settle(0) it must be gone.
        EXPECT_TRUE(!layer || layer->isAnswered());
        settle(0);
        EXPECT_FALSE(layer);
    }
}

}  // namespace
}  // namespace veyra
