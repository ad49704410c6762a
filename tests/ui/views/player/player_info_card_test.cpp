/*
 * Checks the card that gathers a player's portrait and stats. Layout and badge functions are
 * tested as plain calculations over tables of sizes and hit points; then whole cards are resized,
 * shown and grabbed to see which stats appear at which width, which colours position and side
 * give, and that the scrap badge passes on a click. Cards are sized before their contents are
 * read, since the size decides what they hold.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "ui/kit/paint/palette.h"
#include "ui/views/player/side_palette.h"
#include "../../paint_test_support.h"
#include "player_test_support.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/player_portrait.h"

namespace veyra {
namespace {

TEST(PlayerInfoCardLayoutTest, FormsAtTheirHeightAndWidthBoundaries) {
    struct Case {
        QSize size;
        PlayerCardForm form;
        double padding;
        bool portraitName;
        bool tiny;
        bool castle;
    };
    // The first rows hold the width at 200 and move the height over the form switches at 40 and 70
    // and the portrait name, which needs more than 100. The last rows hold the height at 80 and
    // move the width: tiny stats below 60, the castle from 180.
    const Case cases[] = {
        {QSize(200, 39), PlayerCardForm::nameOnly, 2, false, false, true},
        {QSize(200, 40), PlayerCardForm::nameAndStats, 2, false, false, true},
        {QSize(200, 69), PlayerCardForm::nameAndStats, 2, false, false, true},
        {QSize(200, 70), PlayerCardForm::portraitAndStats, 2, false, false, true},
        {QSize(200, 100), PlayerCardForm::portraitAndStats, 4, false, false, true},
        {QSize(200, 101), PlayerCardForm::portraitAndStats, 4, true, false, true},
        {QSize(59, 80), PlayerCardForm::portraitAndStats, 2, false, true, false},
        {QSize(60, 80), PlayerCardForm::portraitAndStats, 2, false, false, false},
        {QSize(179, 80), PlayerCardForm::portraitAndStats, 2, false, false, false},
        {QSize(180, 80), PlayerCardForm::portraitAndStats, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        const PlayerCardLayout layout = playerCardLayout(c.size);
        EXPECT_EQ(layout.form, c.form);
        EXPECT_EQ(layout.padding, c.padding);
        EXPECT_EQ(layout.portraitShowsName, c.portraitName);
        EXPECT_EQ(layout.tinyStats, c.tiny);
        EXPECT_EQ(layout.showCastle, c.castle);
    }
}

TEST(PlayerInfoCardLayoutTest, PortraitSizeFormula) {
    struct Case {
        QSize size;
        double portrait;
    };
    // Two limits compete and the smaller wins: the height less r, twice the padding and 2, or
    // three quarters of the width inside the padding. At 200 x 160 they are 118 and 144, so the
    // height decides. One pixel more, from 119 to 120, makes the portrait smaller because r grows
    // by 8. At width 10 the second limit is only 4.5, hence the floor of 20.
    const Case cases[] = {
        {QSize(200, 160), 118},  // r 32, p 4: 160 - 32 - 8 - 2
        {QSize(200, 119), 85},   // r 24, p 4: 119 - 24 - 8 - 2
        {QSize(200, 120), 78},   // r 32 from 120
        {QSize(40, 80), 27},     // (40 - 4) x 0.75
        {QSize(10, 70), 20},     // never below 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        EXPECT_DOUBLE_EQ(playerCardLayout(c.size).portraitSize, c.portrait);
    }
}

TEST(PlayerInfoCardBadgeTest, HpBadgesOnBothSidesOfTheirThresholds) {
    auto champion = playertest::withStats(playertest::makeCard("c", kCardTypeUnit), 10);
    auto bare = playertest::makeCard("b", kCardTypeUnit);
    struct Case {
        const char* name;
        HpBadgeKind kind;
        CardPtr card;
        std::optional<std::int64_t> hp;  // absent: no unit
        QString value;
        std::uint32_t fill;
    };
    // The number before the slash is the unit's, the one after it the card's. The first is not
    // held to the second, so 12/10 can occur, and a card without stats counts as 0. The champion's
    // colour changes between 5 and 6, the castle's between 10 and 11.
    const Case cases[] = {
        {"champion at 5", HpBadgeKind::champion, champion, 5, "5/10", 0xFFD32F2F},
        {"champion at 6", HpBadgeKind::champion, champion, 6, "6/10", 0xFF388E3C},
        {"castle at 10", HpBadgeKind::castle, champion, 10, "10/10", 0xFFF57C00},
        {"castle at 11", HpBadgeKind::castle, champion, 11, "11/10", 0xFF1976D2},
        {"healed above the card", HpBadgeKind::champion, champion, 12, "12/10", 0xFF388E3C},
        {"card without stats", HpBadgeKind::champion, bare, 7, "7/0", 0xFF388E3C},
        {"no champion", HpBadgeKind::champion, nullptr, std::nullopt, "--", palette::darkGrey},
        {"no castle", HpBadgeKind::castle, nullptr, std::nullopt, "--", palette::darkGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<UnitOnBoard> unit;
        // Without hit points the pointer stays null, which is how the look function is told that
        // there is no unit.
        if (c.hp) unit = playertest::makeUnitWithHp(c.card, Player::player1, *c.hp);
        const HpBadgeLook look = hpBadgeLook(c.kind, unit.get());
        EXPECT_EQ(look.label, c.kind == HpBadgeKind::champion ? "♔" : "♜");
        EXPECT_EQ(look.value, c.value);
        EXPECT_EQ(look.fill, c.fill);
        // The dash for a missing unit is drawn in faint white, so it does not read as a value.
        EXPECT_EQ(look.valueColor, c.hp ? palette::white : palette::atPercent(palette::white, 38));
    }
}

TEST(PlayerInfoCardBadgeTest, HandWarnsAboveSixInBothForms) {
    // The short form drops the limit from the text but keeps the warning, so 7 still warns though
    // no "/6" is seen.
    EXPECT_EQ(handBadgeLook(6, false), (HandBadgeLook{"6/6", false}));
    EXPECT_EQ(handBadgeLook(7, false), (HandBadgeLook{"7/6", true}));
    EXPECT_EQ(handBadgeLook(6, true), (HandBadgeLook{"6", false}));
    EXPECT_EQ(handBadgeLook(7, true), (HandBadgeLook{"7", true}));
}

// Reduces the bar to its kinds in order, so one comparison covers which items are there, their
// sequence and any duplicate.
std::vector<StatsBarItem::Kind> barKinds(const PlayerInfoCard& card) {
    std::vector<StatsBarItem::Kind> kinds;
    for (const StatsBarItem& item : card.statsBarItems()) kinds.push_back(item.kind);
    return kinds;
}

TEST(PlayerInfoCardTest, StatsBarItemsByWidth) {
    using K = StatsBarItem::Kind;
    auto player = playertest::makePlayer("Ann");
    struct Case {
        int width;
        std::vector<K> kinds;
        bool scrapBadge;
    };
    // Width adds items in steps: at 59 there is neither divider nor scrap, at 150 both are there,
    // and from 180 the castle joins right after the champion. The scrap item and the badge widget
    // come and go together.
    const Case cases[] = {
        {59, {K::championHp, K::deck, K::hand}, false},
        {150, {K::championHp, K::divider, K::deck, K::hand, K::scrap}, true},
        {180, {K::championHp, K::castleHp, K::divider, K::deck, K::hand, K::scrap}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget window;
        // The window owns the card. It also has to be shown, because isVisible is false for a
        // child while an ancestor is hidden.
        auto* card = new PlayerInfoCard({player, false, false, {}, nullptr, false}, &window);
        card->resize(c.width, 160);
        window.show();
        EXPECT_EQ(barKinds(*card), c.kinds);
        EXPECT_EQ(card->scrapBadge()->isVisible(), c.scrapBadge);
        // Every item lies within the bar.
        for (const StatsBarItem& item : card->statsBarItems())
            EXPECT_TRUE(card->statsBarRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(item.rect));
    }
}

TEST(PlayerInfoCardTest, BackgroundByPositionAndFrameBySide) {
    // The human as player 2: the upper card, its frame tagged by its own side,
    // whoever plays it.
    auto second = playertest::makePlayer("Ann", Player::player2);
    PlayerInfoCard card({second, false, true, {}, nullptr, true});
    card.resize(200, 160);
    card.show();
    EXPECT_EQ(card.portraitFrame()->look().tag, "P2");
    EXPECT_EQ(card.portraitFrame()->look().tagColor, kRedSide.shade800);
    // The same result as in the size formula test: 160 - 32 - 8 - 2.
    EXPECT_EQ(card.portraitFrame()->inputs().size, 118);
    EXPECT_TRUE(card.portraitFrame()->look().showTurnMarker);
    EXPECT_EQ(card.portraitFrame()->look().name, "Ann");
    const QImage image = card.grab().toImage();
    // Pixel (1, 1) lies in the padding, which is 4 at this height, so nothing but the card's
    // background is there.
    painttest::expectRgbNear(image.pixelColor(1, 1), PlayerInfoCard::kTopBackground);

    // The AI as player 1: the lower card, "P1" in blue though it is the opponent.
    auto first = playertest::makePlayer("Bo", Player::player1);
    PlayerInfoCard lower({first, true, false, {}, nullptr, false});
    lower.resize(200, 160);
    lower.show();
    EXPECT_EQ(lower.portraitFrame()->look().tag, "P1");
    EXPECT_EQ(lower.portraitFrame()->look().tagColor, kBlueSide.shade800);
    painttest::expectRgbNear(lower.grab().toImage().pixelColor(1, 1), PlayerInfoCard::kBottomBackground);
}

TEST(PlayerInfoCardTest, ClickOnScrapBadgeRunsItsAction) {
    auto player = playertest::makePlayer("Ann");
    player->graveyard.push_back(playertest::makeCard("x", kCardTypeSpell));
    // Declared before the window, so the counter outlives the card whose action refers to it.
    int taps = 0;
    QWidget window;
    auto* card = new PlayerInfoCard({player, false, false, [&taps] { ++taps; }, nullptr, false}, &window);
    // At this width the scrap badge is shown; a card 59 wide would hide it and leave nothing to
    // click.
    card->resize(200, 160);
    window.show();
    QWidget* badge = card->findChild<QWidget*>(QStringLiteral("scrapBadge"));
    ASSERT_NE(badge, nullptr);
    QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    EXPECT_EQ(taps, 1);
}

TEST(PlayerInfoCardTest, NoPlayerGivesZeroSize) {
    PlayerInfoCard card({nullptr, false, false, {}, nullptr, false});
    EXPECT_EQ(card.sizeHint(), QSize(0, 0));
}

}  // namespace
}  // namespace veyra
