/*
 * Checks the portrait from its small helpers up to the painted result. Helpers for geometry,
 * colours and paths are compared with exact values, the frame's look is checked against side, turn
 * and personality, and the AI portrait is painted with different picture sources to see which one
 * is used. The order of choice is a developer file, then the bundle, then a colour gradient with
 * an initial; without a personality a placeholder is drawn. Pixel checks sample spots where just
 * one layer is expected.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "../../paint_test_support.h"
#include "../views_test_support.h"
#include "player_test_support.h"
#include "services/app_mode_config.h"
#include "services/directory_asset_bundle.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/player/player_portrait.h"
#include "ui/views/player/side_palette.h"

namespace veyra {
namespace {

using detail::BracketCorner;

TEST(PlayerPortraitGeometryTest, CornerBracketsAreOpenPathsOfTwoLines) {
    struct Case {
        BracketCorner corner;
        std::array<QPointF, 3> points;
    };
    // Width and height differ, so a bracket that swaps them fails. In each row the middle point is
    // the corner itself, where the two lines meet.
    const double w = 10, h = 6;
    const Case cases[] = {
        {BracketCorner::topLeft, {QPointF(0, h), QPointF(0, 0), QPointF(w, 0)}},
        {BracketCorner::topRight, {QPointF(0, 0), QPointF(w, 0), QPointF(w, h)}},
        {BracketCorner::bottomLeft, {QPointF(0, 0), QPointF(0, h), QPointF(w, h)}},
        {BracketCorner::bottomRight, {QPointF(w, 0), QPointF(w, h), QPointF(0, h)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        EXPECT_EQ(detail::cornerBracketPoints(c.corner, w, h), c.points);
    }
}

TEST(PlayerPortraitGeometryTest, GridLinesEveryTwentyPixelsBelowTheExtentAndNoneAtZero) {
    EXPECT_EQ(detail::webcamGridLines(65), (std::vector<double>{20, 40, 60}));
    // A line that would fall on the far edge is left out: 60 gives 20 and 40, and an extent of 20
    // gives none.
    EXPECT_EQ(detail::webcamGridLines(60), (std::vector<double>{20, 40}));
    EXPECT_EQ(detail::webcamGridLines(20), std::vector<double>{});
    EXPECT_EQ(detail::webcamGridLines(0), std::vector<double>{});
}

TEST(PlayerPortraitColorTest, OnlyFullHexadecimalTextsParse) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> color;
    };
    // Six digits get full opacity, and with eight the first pair is the alpha. The last two texts
    // have the right length of seven characters, so they fail on their digits alone: G and a
    // second # are not hexadecimal.
    const Case cases[] = {
        {"#7A4FD0", 0xFF7A4FD0},   {"#7a4fd0", 0xFF7A4FD0}, {"#807A4FD0", 0x807A4FD0},
        {"#123", std::nullopt},    {"#12345", std::nullopt}, {"#1234567", std::nullopt},
        {"7A4FD0", std::nullopt},  {"", std::nullopt},       {"purple", std::nullopt},
        {"#GG4FD0", std::nullopt}, {"##7A4FD", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detail::parseColor(c.text), c.color);
    }
}

TEST(PlayerPortraitPathTest, AssetsPrefixAndExactSvgSuffix) {
    EXPECT_EQ(detail::portraitAssetPath("ai_portraits/ada.jpg"), "assets/ai_portraits/ada.jpg");
    // A path that already has the prefix is left alone, so applying the rule twice does no harm.
    EXPECT_EQ(detail::portraitAssetPath("assets/ai_portraits/ada.jpg"), "assets/ai_portraits/ada.jpg");
    EXPECT_TRUE(detail::isSvgPortrait("ai_portraits/ada.svg"));
    EXPECT_FALSE(detail::isSvgPortrait("ai_portraits/ada.SVG"));
    // Only the end of the path counts, and in lower case; ".svg" in the middle does not make a
    // vector picture.
    EXPECT_FALSE(detail::isSvgPortrait("ai_portraits/ada.svg.png"));
}

TEST(PlayerPortraitPathTest, InitialIsTheFirstCharacterInCapitals) {
    EXPECT_EQ(detail::portraitInitial("zed"), "Z");
    EXPECT_EQ(detail::portraitInitial("Ada"), "A");
    EXPECT_EQ(detail::portraitInitial(""), "?");
    // The first letter takes two bytes in UTF-8, so cutting off a single byte would give a broken
    // character instead of a capital.
    EXPECT_EQ(detail::portraitInitial("élan"), "É");
}

// ---- the frame ----

TEST(PlayerPortraitFrameTest, TagPaletteAndTurnMarkerFollowSideAndTurn) {
    struct Case {
        bool isPlayer2;
        bool isCurrentTurn;
        const char* tag;
        SidePalette side;
        double border;
    };
    // All four combinations of side and turn: the side alone picks the palette and the tag, the
    // turn alone the border width and the marker.
    const Case cases[] = {
        {true, false, "P2", kRedSide, 2},
        {false, true, "P1", kBlueSide, 3},
        {true, true, "P2", kRedSide, 3},
        {false, false, "P1", kBlueSide, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.isCurrentTurn ? " current" : ""));
        PortraitFrameInputs inputs{nullptr, "Bob", c.isPlayer2, 90, 4.0 / 3.0, true, c.isCurrentTurn};
        const PortraitFrameLook look = portraitFrameLook(inputs);
        EXPECT_EQ(look.tag, c.tag);
        EXPECT_EQ(look.tagColor, c.side.shade800);
        EXPECT_EQ(look.primary, c.side.shade400);
        EXPECT_EQ(look.accent, c.side.shade200);
        EXPECT_EQ(look.borderWidth, c.border);
        // On the current turn the border is the opaque light shade; otherwise it is the middle
        // shade at 60 percent.
        EXPECT_EQ(look.borderColor, c.isCurrentTurn ? c.side.shade200 : palette::atPercent(c.side.shade400, 60));
        EXPECT_EQ(look.showTurnMarker, c.isCurrentTurn);
        // The size is the height, and the width follows from the ratio: 90 x 4 / 3 = 120.
        EXPECT_EQ(look.box, QSizeF(120, 90));

        // What is seen: the tag's box in palette 800, and the green marker
        // at the top right only on the current turn.
        PlayerPortraitFrame frame(inputs);
        // A widget that is not in a layout does not take its hinted size by itself; the box and
        // the pixels below are measured after this.
        frame.resize(frame.sizeHint());
        const QImage image = frame.grab().toImage();
        const QRectF box = frame.boxRect();
        // The border width is part of the offset, so the sample stays 9 pixels inside the border
        // whether it is 2 or 3 wide.
        const QPoint tagPixel = (box.topLeft() + QPointF(c.border + 9, c.border + 9)).toPoint();
        painttest::expectRgbNear(image.pixelColor(tagPixel), c.side.shade800);
        const QPoint markerPixel = (box.topRight() + QPointF(-c.border - 9, c.border + 12)).toPoint();
        if (c.isCurrentTurn) painttest::expectRgbNear(image.pixelColor(markerPixel), palette::green);
        else EXPECT_NE(image.pixelColor(markerPixel).rgb(), QColor::fromRgba(palette::green).rgb());
    }
}

TEST(PlayerPortraitFrameTest, TheTurnMarkerShowsItsWholeWordAtEverySize) {
    // Frames from the smallest column to a 1920x1080 window's and beyond; at
    // some sizes the layout's rounding cut the word the chip was measured
    // for to "TU…".
    for (int tenths = 400; tenths <= 3000; ++tenths) {
        // Counting in whole tenths covers 40.0 to 300.0 without the drift of adding 0.1 over and
        // over.
        const double size = tenths / 10.0;
        SCOPED_TRACE(size);
        const detail::TurnMarkerLayout marker = detail::turnMarkerLayout(size, 200, 4);
        // The text comes back unchanged only if it fits the width, so equality proves that nothing
        // was cut.
        EXPECT_EQ(elidedLine(kPortraitTurnText, marker.font, marker.text.width()), kPortraitTurnText);
        // The right edge stays put at every size, so a wider chip grows to the left.
        EXPECT_DOUBLE_EQ(marker.chip.right(), 194);
        EXPECT_LE(marker.text.right(), marker.chip.right());
        // Stops at the first size that fails; otherwise one fault could be reported for each of
        // the 2601 sizes.
        if (HasFailure()) return;
    }
}

TEST(PlayerPortraitFrameTest, NameAndTitleRule) {
    auto ai = playertest::makePersonality("Vex", "the Cold");
    auto untitled = playertest::makePersonality("Mira", "");
    struct Case {
        AIPersonalityPtr personality;
        bool showName;
        QString name;
        QString title;
    };
    // A personality's name takes the place of the given one, and only a personality brings a
    // title. With names switched off both texts are empty, even though the personality has them.
    const Case cases[] = {
        {nullptr, true, "<i>Bob</i>", ""},  // plain text: the characters as typed
        {ai, true, "Vex", "the Cold"},
        {untitled, true, "Mira", ""},
        {ai, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const PortraitFrameLook look =
            portraitFrameLook({c.personality, "<i>Bob</i>", false, 120, 4.0 / 3.0, c.showName, false});
        EXPECT_EQ(look.showName, c.showName);
        EXPECT_EQ(look.name, c.name);
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.humanPlaceholder, c.personality == nullptr);
    }
}

TEST(PlayerPortraitFrameTest, ColoursThatDoNotParseFallBackToThePalette) {
    // Two kinds of bad text: one with too few digits, one that is no colour at all. The frame is
    // player 2's, so each falls back to its own red shade.
    auto ai = playertest::makePersonality("Vex", "", "", "#123", "nonsense");
    const PortraitFrameLook look = portraitFrameLook({ai, "", true, 90, 4.0 / 3.0, false, false});
    EXPECT_EQ(look.primary, kRedSide.shade400);
    EXPECT_EQ(look.accent, kRedSide.shade200);
    auto coloured = playertest::makePersonality("Vex", "", "", "#112233", "#445566");
    const PortraitFrameLook own = portraitFrameLook({coloured, "", true, 90, 4.0 / 3.0, false, false});
    EXPECT_EQ(own.primary, 0xFF112233u);
    EXPECT_EQ(own.accent, 0xFF445566u);
}

// ---- the AI character portrait ----

// Paints the portrait alone into a transparent square.
QImage paintPortraitAlone(const AICharacterPortraitInputs& inputs, const PortraitSources& sources,
                          PortraitPicture* picture = nullptr) {
    // The size is cut to whole pixels for the image; the tests pass whole sizes, so the portrait
    // fills it exactly.
    const int side = static_cast<int>(inputs.size);
    return painttest::paintInto(side, side, [&](QPainter& p) {
        const PortraitPicture drawn = AICharacterPortrait::paint(p, QPointF(0, 0), inputs, sources);
        if (picture) *picture = drawn;
    });
}

TEST(AICharacterPortraitTest, PicturesAndTheirFallbacks) {
    playertest::PortraitBundle bundle;
    // The cache and the sources use the same bundle, so raster and vector pictures are looked up
    // among the same files.
    ArtImageCache art(bundle.bundle());
    const PortraitSources sources{&art, bundle.bundle()};
    struct Case {
        const char* path;
        PortraitPicture picture;
        QRgb centre;  // the pixel at (1, 1): the picture, or the fallback's gradient
    };
    // Primary #102030: its 30 % to 60 % gradient at the top-left corner.
    const QRgb gradient = qRgba(0x10, 0x20, 0x30, 77);
    // The gradient starts at 30 percent opacity: 0.3 x 255 = 76.5, rounded to 77. An empty path, a
    // missing or broken file and a path with ".." all end there. The alpha thus tells the fallback
    // from a picture, which is opaque.
    const Case cases[] = {
        {"", PortraitPicture::colorFallback, gradient},
        {"portraits/green.png", PortraitPicture::bundleImage, qRgb(0, 0xC0, 0)},
        {"assets/portraits/green.png", PortraitPicture::bundleImage, qRgb(0, 0xC0, 0)},
        {"portraits/broken.png", PortraitPicture::colorFallback, gradient},
        {"portraits/missing.png", PortraitPicture::colorFallback, gradient},
        {"portraits/pink.svg", PortraitPicture::bundleSvg, qRgb(0xFF, 0x00, 0x80)},
        {"portraits/broken.svg", PortraitPicture::colorFallback, gradient},
        // Upper case is no SVG: the file is read as a raster picture.
        {"portraits/upper.SVG", PortraitPicture::bundleImage, qRgb(0, 0xC0, 0)},
        {"../portraits/green.png", PortraitPicture::colorFallback, gradient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto personality = playertest::makePersonality("vex", "", c.path, "#102030", "#FFFFFF");
        PortraitPicture picture{};
        const QImage image = paintPortraitAlone({personality, 60, false}, sources, &picture);
        EXPECT_EQ(picture, c.picture);
        const QColor seen = image.pixelColor(1, 1);
        const QColor expected = QColor::fromRgba(c.centre);
        // The tolerance of 3 allows for rounding and for the gradient having moved on a little by
        // pixel (1, 1).
        EXPECT_NEAR(seen.alpha(), expected.alpha(), 3);
        EXPECT_NEAR(seen.red(), expected.red(), 3);
        EXPECT_NEAR(seen.green(), expected.green(), 3);
        EXPECT_NEAR(seen.blue(), expected.blue(), 3);
    }
}

TEST(AICharacterPortraitTest, FallbackShowsTheCapitalInitialInTheAccentColour) {
    auto personality = playertest::makePersonality("vex", "", "", "#102030", "#FF0000");
    // Empty sources are enough here: without a path there is no picture to look up.
    const QImage image = paintPortraitAlone({personality, 80, false}, {});
    // Somewhere on the middle row the initial's strokes are red.
    int red = 0;
    // The primary colour has little red, so a strongly red pixel can only come from the initial.
    // Scanning the middle half of the row avoids depending on the exact shape of the letter.
    for (int x = 20; x < 60; ++x)
        if (image.pixelColor(x, 40).red() > 200 && image.pixelColor(x, 40).green() < 60) ++red;
    EXPECT_GT(red, 0);
}

TEST(AICharacterPortraitTest, PlaceholderWithoutPersonalityAndGreyForUnparsedColours) {
    PortraitPicture picture{};
    const QImage image = paintPortraitAlone({nullptr, 50, false}, {}, &picture);
    EXPECT_EQ(picture, PortraitPicture::placeholder);
    // Sampled near the top and off centre, where the placeholder's background is seen.
    painttest::expectRgbNear(image.pixelColor(10, 4), palette::darkGrey);

    // These are valid colour names elsewhere, but only the # form parses here, so the gradient
    // turns grey. Its alpha of 77 at the corner shows that the gradient itself is still the same.
    auto unparsed = playertest::makePersonality("vex", "", "", "red", "blue");
    const QImage grey = paintPortraitAlone({unparsed, 50, false}, {});
    const QColor corner = grey.pixelColor(1, 1);
    EXPECT_NEAR(corner.alpha(), 77, 3);
    painttest::expectRgbNear(corner, palette::grey);
}

TEST(AICharacterPortraitTest, TemporaryArtIsStamped) {
    auto plain = playertest::makePersonality("vex", "", "", "#102030", "#FFFFFF");
    auto temp = playertest::makePersonality("vex", "", "", "#102030", "#FFFFFF", true);
    // The two personalities differ only in the last flag, so any difference between the images is
    // the stamp. It is drawn on the colour fallback too, as neither has a picture.
    EXPECT_NE(paintPortraitAlone({plain, 80, false}, {}), paintPortraitAlone({temp, 80, false}, {}));
}

TEST(AICharacterPortraitTest, FrameDrawsThePrimaryBorder) {
    auto personality = playertest::makePersonality("vex", "", "", "#00FF00", "#FFFFFF");
    AICharacterPortrait portrait({personality, 100, true});
    portrait.resize(100, 100);
    const QImage image = portrait.grab().toImage();
    // One pixel below the top edge at mid width, which lies in the border and away from the
    // corners.
    painttest::expectRgbNear(image.pixelColor(50, 1), 0xFF00FF00);
}

TEST(AICharacterPortraitTest, DeveloperFileIsPreferredAndFittedUncropped) {
    playertest::PortraitBundle bundle;
    QTemporaryDir developer;
    // Saving an image does not create folders, so the path has to exist first.
    QDir().mkpath(developer.path() + "/assets/portraits");
    // A wide blue picture: fitted, it leaves the square's top empty.
    QImage wide(20, 10, QImage::Format_ARGB32);
    // The bundle's file of the same name is green, so blue shows that the developer's file was
    // taken.
    wide.fill(QColor(0, 0, 255));
    wide.save(developer.path() + "/assets/portraits/green.png");
    // Put in place before any picture is asked for, so that the cache's lookups already find the
    // developer folder.
    viewstest::ArtCacheDeveloperFolder folder(developer.path(), AppMode::debug);
    ArtImageCache art(bundle.bundle());
    const PortraitSources sources{&art, bundle.bundle()};

    auto personality = playertest::makePersonality("vex", "", "portraits/green.png", "#102030", "#FFFFFF");
    PortraitPicture picture{};
    const QImage image = paintPortraitAlone({personality, 60, false}, sources, &picture);
    EXPECT_EQ(picture, PortraitPicture::developerImage);
    painttest::expectRgbNear(image.pixelColor(30, 30), 0xFF0000FF);
    // 20 x 10 fitted into 60 becomes 60 x 30, from y 15 to 45. Row 5 lies above it and must be
    // fully clear: no cropping to fill the square, and no gradient behind the picture.
    EXPECT_EQ(painttest::alphaAt(image, 30, 5), 0);

    // A path that climbs out of the bundle is not looked up below the folder.
    auto climbing = playertest::makePersonality("vex", "", "assets/portraits/../portraits/green.png", "#102030",
                                                "#FFFFFF");
    // The path would lead back to the same green.png, yet the ".." alone rules it out in both
    // places. The choice is asked for directly, without painting.
    EXPECT_EQ(AICharacterPortrait::pictureFor({climbing, 60, false}, sources), PortraitPicture::colorFallback);
}

}  // namespace
}  // namespace veyra
