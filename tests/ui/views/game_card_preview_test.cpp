/*
 * Checks how a card's face is measured, coloured and painted, mostly by painting it into an
 * off-screen image and reading single pixels back. The helpers build the inputs, paint the face at
 * a fixed margin and translate face coordinates into image coordinates, so the tests can also
 * sample the shadow and glow outside the face. Metrics, icons, suit colours and name lines are
 * checked directly through their functions, without painting. Where two pictures are compared, the
 * same inputs are painted twice with only the tested setting changed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "../paint_test_support.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/game_card_preview.h"
#include "views_test_support.h"

namespace veyra {
namespace {

using viewstest::makeCard;
using viewstest::withArt;

// Room on each side of the face. Samples at negative offsets rely on it: x = -4 reads image column
// 16, and an offset below -20 would fall outside the image.
constexpr double kCardFaceMargin = 20;

// The face painted at (20, 20) into a transparent image with room for its
// shadows.
QImage cardFacePaint(CardFacePainter& painter, const CardFaceInputs& inputs) {
    // The margin counts twice, once per side: a 120 x 170 face gets a 160 x 210 image.
    return painttest::paintInto(static_cast<int>(inputs.width + 2 * kCardFaceMargin),
                                static_cast<int>(inputs.height + 2 * kCardFaceMargin),
                                [&](QPainter& p) { painter.paint(p, QPointF(kCardFaceMargin, kCardFaceMargin), inputs); });
}

// Takes face coordinates, with (0, 0) at the face's top-left corner. The cast drops the fraction,
// so x = 0.5 reads column 20, the first column of the face.
QColor cardFacePixel(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(kCardFaceMargin + x), static_cast<int>(kCardFaceMargin + y));
}

// The default size is below the compact boundary, so tests that don't pass a size exercise the
// compact layout.
CardFaceInputs cardFaceInputs(CardPtr card, double width = 120, double height = 170) {
    CardFaceInputs inputs;
    inputs.card = std::move(card);
    inputs.width = width;
    inputs.height = height;
    return inputs;
}

// At width 160 the layout switches between heights 199.5 and 200, with 200 itself already on the
// full side.
TEST(CardFaceTest, MetricsOnBothSidesOfTheCompactBoundary) {
    struct Case {
        double width, height;
        bool compact;
        double cost, suit, type, name, gap, border, radius;
    };
    // Font sizes and gap take one of two fixed sets, while border and radius scale with the width
    // alone: 120 / 64 = 1.875 and 120 / 16 = 7.5. That is why the 160 wide rows share 2.5 and 10
    // whether compact or not.
    const std::vector<Case> cases = {
        {120, 170, true, 13, 12, 7, 9, 4, 1.875, 7.5},
        {160, 199.5, true, 13, 12, 7, 9, 4, 2.5, 10},
        {160, 200, false, 17, 14, 10, 11, 6, 2.5, 10},
        {160, 240, false, 17, 14, 10, 11, 6, 2.5, 10},
        {80, 113, true, 13, 12, 7, 9, 4, 1.25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CardFaceMetrics m = cardFaceMetrics(c.width, c.height);
        EXPECT_EQ(m.compact, c.compact);
        EXPECT_EQ(m.costFontSize, c.cost);
        EXPECT_EQ(m.suitFontSize, c.suit);
        EXPECT_EQ(m.typeFontSize, c.type);
        EXPECT_EQ(m.nameFontSize, c.name);
        EXPECT_EQ(m.badgeGap, c.gap);
        EXPECT_DOUBLE_EQ(m.borderWidth, c.border);
        EXPECT_DOUBLE_EQ(m.cornerRadius, c.radius);
        // Glow and shadow scale from a 160 wide face, also in the compact layout: a width of 120
        // gives a spread of 2.25, a glow blur of 9 and a karma shadow blur of 6.
        EXPECT_DOUBLE_EQ(m.glowSpread, 3 * c.width / 160);
        EXPECT_DOUBLE_EQ(m.glowBlur, 12 * c.width / 160);
        EXPECT_DOUBLE_EQ(m.karmaShadowBlur, 8 * c.width / 160);
    }
}

TEST(CardFaceTest, FrameAndPlaceholderTakeTheKarmaColour) {
    CardFacePainter painter;
    const std::vector<std::pair<std::string, std::uint32_t>> karmas = {
        {"white", palette::amber}, {"black", palette::deepPurple}, {"neutral", palette::grey}, {"chaos", palette::blue}};
    for (const auto& [karma, color] : karmas) {
        SCOPED_TRACE(karma);
        EXPECT_EQ(cardFaceKarmaColor(karma), color);
        // One painter serves all the karmas, so a face composed for an earlier card must not come
        // back here; the karma in the id keeps the cards distinct. At this width the border is
        // 1.875 thick, so the sampled column lies wholly inside it.
        const QImage image = cardFacePaint(painter, cardFaceInputs(makeCard("k_" + karma, "spell", karma)));
        // The left border halfway down, at full strength.
        const QColor border = cardFacePixel(image, 0.5, 85);
        painttest::expectRgbNear(border, color, 3);
        EXPECT_EQ(border.alpha(), 255);
    }
}

// The icon follows the card's type: both socket types share the bolt, while a possessed item and
// the type "relic" get the stacked cards.
TEST(CardFaceTest, PlaceholderIconByCardKind) {
    auto equipment = makeCard("sword", "equipment");
    equipment->itemConfig = ItemConfig{};
    auto possessed = makeCard("cursed", "item");
    possessed->itemConfig = ItemConfig{};
    possessed->itemConfig->possessed = true;
    const std::vector<std::pair<CardPtr, IconId>> cases = {
        {makeCard("soldier", "unit"), IconId::person},     {makeCard("smite", "spell"), IconId::wand},
        {makeCard("snare", "socket"), IconId::bolt},        {makeCard("beacon", "veyra_socket"), IconId::bolt},
        {equipment, IconId::shield},                        {possessed, IconId::stackedCards},
        {makeCard("odd", "relic"), IconId::stackedCards},
    };
    for (const auto& [card, icon] : cases) {
        SCOPED_TRACE(card->id);
        EXPECT_EQ(GameCardPreview::getCardTypeIcon(*card), icon);
    }
}

// Whether any pixel of the region is near `argb`.
bool cardFaceRegionHas(const QImage& image, const QRect& region, std::uint32_t argb) {
    const QColor want = QColor::fromRgba(argb);
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            // The pixel must be fully opaque, which leaves out translucent shadow, and each
            // channel may differ by at most 24. The slack admits shades slightly off the pure
            // colour.
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && std::abs(c.red() - want.red()) < 25 && std::abs(c.green() - want.green()) < 25 &&
                std::abs(c.blue() - want.blue()) < 25)
                return true;
        }
    return false;
}

TEST(CardFaceTest, SuitSymbolOnlyWithASuitInTheCardsElseTheStatsColour) {
    // The cards have white karma, whose frame is amber, so a red or green match in the badge area
    // has to come from the suit colour. The card without a suit confirms this by matching neither.
    CardFacePainter painter;
    auto own = makeCard("own_suit", "unit", "white");
    // With hearts on the card and clubs in its stats, the card's own suit must win: red is found
    // and green is not.
    own->suit = "hearts";
    own->stats = CardStats{};
    own->stats->suit = "clubs";
    auto fromStats = makeCard("stats_suit", "unit", "white");
    fromStats->stats = CardStats{};
    fromStats->stats->suit = "clubs";
    const auto none = makeCard("no_suit", "unit", "white");
    EXPECT_EQ(GameCardPreview::getSuitColor(*own), palette::red);
    EXPECT_EQ(GameCardPreview::getSuitColor(*fromStats), palette::green);

    // The cost badge sits in the top-left corner.
    const QRect badge(static_cast<int>(kCardFaceMargin), static_cast<int>(kCardFaceMargin), 40, 50);
    struct Case {
        CardPtr card;
        bool red, green;
    };
    for (const Case& c : std::vector<Case>{{own, true, false}, {fromStats, false, true}, {none, false, false}}) {
        SCOPED_TRACE(c.card->id);
        const QImage image = cardFacePaint(painter, cardFaceInputs(c.card));
        EXPECT_EQ(cardFaceRegionHas(image, badge, palette::red), c.red);
        EXPECT_EQ(cardFaceRegionHas(image, badge, palette::green), c.green);
    }
}

TEST(CardFaceTest, DimmingHalvesTheContentsButNotTheFrame) {
    viewstest::ArtBundle bundle;
    ArtImageCache art(bundle.bundle());
    // The painter gets the address of the art cache, so the cache is declared first and is
    // destroyed after it.
    CardFacePainter painter(&art);
    const auto card = withArt(makeCard("dimmed", "unit", "white"), viewstest::kGoodArt);
    CardFaceInputs inputs = cardFaceInputs(card);
    const QImage bright = cardFacePaint(painter, inputs);
    // Only this flag changes between the two pictures. A green value of 200 in the bright art must
    // then read between 97 and 103.
    inputs.isDimmed = true;
    const QImage dimmed = cardFacePaint(painter, inputs);
    // The art in the middle, over the black background.
    EXPECT_NEAR(cardFacePixel(dimmed, 60, 85).green(), cardFacePixel(bright, 60, 85).green() / 2.0, 3);
    // Exact equality, without tolerance: dimming must not touch the border at all.
    EXPECT_EQ(cardFacePixel(dimmed, 0.5, 85), cardFacePixel(bright, 0.5, 85));
    // Outside the face the karma shadow is the same.
    EXPECT_EQ(cardFacePixel(dimmed, -3, 85), cardFacePixel(bright, -3, 85));
}

TEST(CardFaceTest, GlowOnlyWithAGlowColour) {
    CardFacePainter painter;
    CardFaceInputs inputs = cardFaceInputs(makeCard("glow", "spell", "neutral"));
    const QImage plain = cardFacePaint(painter, inputs);
    inputs.glowColor = palette::red;
    inputs.glowOpacity = 1;
    const QImage glowing = cardFacePaint(painter, inputs);
    // With a spread of 2.25 at this width, the sample lies beyond the solid part of the glow, in
    // its blurred edge.
    const QColor outside = cardFacePixel(glowing, -4, 85);
    EXPECT_GT(outside.alpha(), cardFacePixel(plain, -4, 85).alpha());
    EXPECT_GT(outside.red(), outside.green() + 60);
    // The face itself is the same picture.
    EXPECT_EQ(cardFacePixel(glowing, 60, 85), cardFacePixel(plain, 60, 85));
    // Two paints but one composition: changing the glow must not make the painter compose the face
    // again.
    EXPECT_EQ(painter.composeCount(), 1u);
}

TEST(CardFaceTest, LongNameIsCutToTwoLinesWithAnEllipsis) {
    auto card = makeCard("long", "unit");
    card->name = "The Keeper of the Seventh Gate Beyond the Long Twilight Road";
    // The name is far too long for a 120 wide face, so both lines are used and the last one ends
    // in the ellipsis.
    const QStringList lines = cardFaceNameLines(*card, 120, 170);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QString::fromUtf8("…")));
    // A name that fits stays on one line, with no empty second line and no ellipsis.
    card->name = "Smite";
    EXPECT_EQ(cardFaceNameLines(*card, 120, 170), QStringList{"Smite"});
}

// A long word is drawn smaller rather than broken or cut: each word of the
// name shows whole on the narrow faces of a crowded hand.
TEST(CardFaceTest, ANameBreaksBetweenItsWordsOnANarrowFace) {
    auto card = makeCard("bone", "unit");
    for (const char* name : {"Bone Legionnaire", "Moonlit Ward Plate", "Shieldmaiden of the Cup"}) {
        card->name = name;
        for (const double width : {72.0, 80.0, 120.0}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(width));
            // The height keeps the 120 to 170 proportion: width 72 gives 102 and width 80 about
            // 113.3, so all three faces use the compact layout.
            const QStringList lines = cardFaceNameLines(*card, width, width * 170 / 120);
            // Stops here on an empty list, since back() below needs at least one line.
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_FALSE(lines.back().endsWith(QString::fromUtf8("…")));
            // Joining with spaces restores the name only if every break fell between words; a
            // split inside "Legionnaire" would leave an extra space.
            EXPECT_EQ(lines.join(QLatin1Char(' ')), QString::fromUtf8(name));
        }
    }
}

// Art that can't be shown must fall back to the given background colour. The good path runs
// through the same loop to show that the sampled centre pixel does carry the art when there is
// some.
TEST(CardFaceTest, UnshownPictureLeavesTheBackground) {
    viewstest::ArtBundle bundle;
    ArtImageCache art(bundle.bundle());
    CardFacePainter painter(&art);
    constexpr std::uint32_t background = 0xFF400000;
    for (const char* path : {viewstest::kGoodArt, viewstest::kMissingArt, viewstest::kBrokenArt, "/etc/hosts"}) {
        SCOPED_TRACE(path);
        CardFaceInputs inputs = cardFaceInputs(withArt(makeCard(std::string("bg_") + path, "unit"), path));
        inputs.backgroundColor = background;
        const QColor centre = cardFacePixel(cardFacePaint(painter, inputs), 60, 85);
        // The std::string makes this compare the characters; == on two char pointers would compare
        // addresses.
        if (std::string(path) == viewstest::kGoodArt)
            painttest::expectRgbNear(centre, viewstest::kArtColor, 3);
        else
            painttest::expectRgbNear(centre, background, 1);
    }
}

// A null card, a NaN width or a zero height each give the widget a size of 0 x 0, while valid
// inputs give exactly the requested size. The painter is held to the same rule: a width of -5 must
// leave the image blank.
TEST(CardFaceTest, NothingToShowHasZeroSize) {
    const auto card = makeCard("sized", "unit");
    GameCardPreview none(cardFaceInputs(nullptr));
    EXPECT_EQ(none.size(), QSize(0, 0));
    GameCardPreview unsized(cardFaceInputs(card, std::nan(""), 170));
    EXPECT_EQ(unsized.sizeHint(), QSize(0, 0));
    GameCardPreview flat(cardFaceInputs(card, 120, 0));
    EXPECT_EQ(flat.size(), QSize(0, 0));
    GameCardPreview face(cardFaceInputs(card, 130, 175));
    EXPECT_EQ(face.size(), QSize(130, 175));
    CardFacePainter painter;
    EXPECT_TRUE(painttest::isBlank(painttest::paintInto(
        50, 50, [&](QPainter& p) { painter.paint(p, QPointF(0, 0), cardFaceInputs(card, -5, 170)); })));
}

}  // namespace
}  // namespace veyra
