/*
 * Tests unit pictures in two stages: unitArtLook turns a unit and its flags into a plain
 * description, and UnitArtPainter draws that description into a cell. The look tests compare
 * fields directly, with no painting. The painter tests draw into a transparent image and probe
 * single pixels, alpha values or copied regions. Where art matters, a temporary bundle feeds an
 * image cache that is handed to the painter, and the counters of both show what was reused. The
 * last test also covers the widget's size when there is nothing to show.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "../paint_test_support.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/unit_art_widget.h"
#include "views_test_support.h"

namespace veyra {
namespace {

using viewstest::makeCard;
using viewstest::makeUnit;
using viewstest::withArt;

constexpr double kUnitArtCell = 64;
constexpr double kUnitArtMargin = 18;

// A transparent image with the look painted into a 64 px cell 18 px from its
// top-left corner.
QImage unitArtPaint(UnitArtPainter& painter, const UnitArtLook& look) {
    // The canvas is 18 + 64 + 18 = 100 px, which leaves a transparent border where a glow outside
    // the cell can be seen. The painter comes from the caller, so its compose count carries over
    // from one call to the next.
    return painttest::paintInto(100, 100, [&](QPainter& p) {
        painter.paint(p, QRectF(kUnitArtMargin, kUnitArtMargin, kUnitArtCell, kUnitArtCell), look);
    });
}

// Takes cell coordinates and adds the margin, so (0, 0) is the cell's top-left pixel at (18, 18)
// in the image. Fractions are cut off, not rounded.
QColor unitArtPixel(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(kUnitArtMargin + x), static_cast<int>(kUnitArtMargin + y));
}

// One unit with the look expected of it when no flag is set; an empty strip means that no text is
// shown.
struct UnitArtKindCase {
    std::string name;
    UnitPtr unit;
    UnitArtKind kind;
    bool star;
    std::string strip;
    double pip;
    double borderWidth;
    std::uint32_t borderColor;
};

TEST(UnitArtLookTest, KindsStarsStripsAndPips) {
    auto art = [](const std::string& id) { return withArt(makeCard(id, "unit"), "assets/art/good.png"); };
    auto starter = art("starter");
    starter->isStartingUnit = true;
    // The castle piece and the units carry their owner's colour in the border, while the wall and
    // the castle with art have a brown one whoever owns them. The star appears for the champion
    // and for the starting unit, although the latter has the plain unit category. Buildings are
    // made without an attack, so their strip holds hit points alone or nothing.
    const std::vector<UnitArtKindCase> cases = {
        {"castle piece", makeUnit(art("castle_building"), Player::player1, UnitCategory::building, 30),
         UnitArtKind::castlePiece, false, "30", 0, 1, palette::blue},
        {"wall", makeUnit(makeCard("wall_structure", "unit"), Player::player2, UnitCategory::building, 5),
         UnitArtKind::wallBlock, false, "", 0, 1.5, 0xFF5C4A3D},
        {"castle with art", makeUnit(art("castle_keep"), Player::player2, UnitCategory::building, 40),
         UnitArtKind::structureWithArt, false, "40", 5, 2, 0xFF5C4A3D},
        {"unit", makeUnit(art("soldier"), Player::player1, UnitCategory::unit, 12, 3), UnitArtKind::unit, false,
         "3/12", 6, 1, palette::blue},
        {"champion", makeUnit(art("hero"), Player::player2, UnitCategory::champion, 20, 4), UnitArtKind::unit, true,
         "4/20", 6, 1, palette::red},
        {"starting unit", makeUnit(starter, Player::player1, UnitCategory::unit, 8, 2), UnitArtKind::unit, true, "2/8",
         6, 1, palette::blue},
    };
    for (const UnitArtKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitArtLook look = unitArtLook(*c.unit, {});
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.star, c.star);
        EXPECT_EQ(look.stripText, c.strip);
        EXPECT_EQ(look.pipSize, c.pip);
        EXPECT_EQ(look.borderWidth, c.borderWidth);
        EXPECT_EQ(look.borderColor, c.borderColor);
        // Without flags no kind may glow, so a glow can come only from a state.
        EXPECT_TRUE(look.glows.empty());
    }
}

TEST(UnitArtLookTest, StripShowsHitPointsAloneWithoutPositiveAttack) {
    const auto card = makeCard("soldier", "unit");
    struct Case {
        std::optional<std::int64_t> atk;
        std::int64_t hp;
        std::string text;
    };
    // Zero, absent and negative attack all drop the "atk/" part. Hit points have no such rule: 1
    // attack with 0 hit points still reads "1/0".
    for (const Case& c : std::vector<Case>{{3, 12, "3/12"}, {0, 7, "7"}, {std::nullopt, 7, "7"}, {-2, 7, "7"},
                                           {1, 0, "1/0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unitArtLook(*makeUnit(card, Player::player1, UnitCategory::unit, c.hp, c.atk), {}).stripText, c.text);
    }
    // Only the first basic damage type counts.
    auto unit = makeUnit(card, Player::player1, UnitCategory::unit, 9, 0);
    // makeUnit has already put "slash" with attack 0 in first place, so "fire" with 5 comes second
    // and the strip stays at "9" instead of "5/9".
    unit->basicAttackManifests.push_back("fire");
    unit->setManifestAtk("fire", 5);
    EXPECT_EQ(unitArtLook(*unit, {}).stripText, "9");
}

// Each case but the last sets two neighbouring flags and expects the stronger one to win. Chained
// together, the cases fix the whole order: active, moving, tribute picked, tribute target, attack,
// spell, can act. A new state needs a case against each of its neighbours.
TEST(UnitArtLookTest, FirstTrueFlagDecidesTheFrame) {
    struct Case {
        std::string name;
        UnitArtFlags flags;
        UnitFrameState state;
        std::uint32_t border;
        double width;
        std::size_t glows;
        UnitGlowLayer firstGlow;
    };
    // Starts from default flags and lets the case switch on just the ones it names.
    auto flags = [](auto set) {
        UnitArtFlags f;
        set(f);
        return f;
    };
    const std::vector<Case> cases = {
        {"active over moving", flags([](UnitArtFlags& f) { f.isActiveUnit = f.isMoving = true; }),
         UnitFrameState::activeUnit, palette::amber, 3, 3, {palette::amber, 0.95, 6, 16}},
        {"moving over tribute picked", flags([](UnitArtFlags& f) { f.isMoving = f.isTributeSelected = true; }),
         UnitFrameState::moving, palette::cyanAccent, 2, 1, {palette::cyanAccent, 0.8, 3, 10}},
        {"tribute picked over target", flags([](UnitArtFlags& f) { f.isTributeSelected = f.isTributeTarget = true; }),
         UnitFrameState::tributeSelected, palette::red, 3, 3, {palette::red, 0.95, 5, 14}},
        {"tribute target over attack", flags([](UnitArtFlags& f) { f.isTributeTarget = f.isAttackTarget = true; }),
         UnitFrameState::tributeTarget, palette::redAccent, 2, 2, {palette::red, 0.6, 3, 10}},
        {"attack over spell", flags([](UnitArtFlags& f) { f.isAttackTarget = f.isSpellTarget = true; }),
         UnitFrameState::attackTarget, palette::yellow, 3, 3, {palette::yellow, 0.95, 5, 14}},
        {"spell over can act", flags([](UnitArtFlags& f) { f.isSpellTarget = f.canAct = true; }),
         UnitFrameState::spellTarget, palette::purpleAccent, 3, 2, {palette::purpleAccent, 0.9, 4, 12}},
        {"can act", flags([](UnitArtFlags& f) { f.canAct = true; }), UnitFrameState::canAct, palette::greenAccent, 2, 1,
         {palette::greenAccent, 0.7, 1, 8}},
    };
    // The owner is player 2, whose own border is red too, so the tribute-picked case is told apart
    // by its state, width and glows rather than by its colour.
    const auto unit = makeUnit(makeCard("soldier", "unit"), Player::player2, UnitCategory::unit, 5, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitArtLook look = unitArtLook(*unit, c.flags);
        EXPECT_EQ(look.frame, c.state);
        EXPECT_EQ(look.borderColor, c.border);
        EXPECT_EQ(look.borderWidth, c.width);
        // This has to stop the test on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(look.glows.size(), c.glows);
        EXPECT_EQ(look.glows.front(), c.firstGlow);
    }
}

TEST(UnitArtLookTest, BuildingsIgnoreEveryFlagButTheCastlePieceDoesNot) {
    // Sets all seven flags by position, so a flag added to the struct would not be covered here
    // until the list grows.
    UnitArtFlags all{true, true, true, true, true, true, true};
    const auto wall = makeUnit(makeCard("wall_structure", "unit"), Player::player1, UnitCategory::building, 5);
    const auto castle =
        makeUnit(withArt(makeCard("castle_keep", "unit"), "assets/art/good.png"), Player::player1, UnitCategory::building, 40);
    for (const auto& unit : {wall, castle}) {
        SCOPED_TRACE(unit->card->id);
        const UnitArtLook look = unitArtLook(*unit, all);
        // Comparing whole looks catches a flag that leaks into any compared field, not just the
        // frame and the glows checked next.
        EXPECT_EQ(look, unitArtLook(*unit, {}));
        EXPECT_EQ(look.frame, UnitFrameState::none);
        EXPECT_TRUE(look.glows.empty());
    }
    // This card has the building category as well, and no art, yet it reacts to flags. With all of
    // them set, the active state wins as it does for a unit.
    const auto piece = makeUnit(makeCard("castle_building", "unit"), Player::player2, UnitCategory::building, 30);
    EXPECT_EQ(unitArtLook(*piece, all).frame, UnitFrameState::activeUnit);
    EXPECT_EQ(unitArtLook(*piece, {}).borderColor, palette::red);
}

TEST(UnitArtLookTest, OwnerColourFollowsTheSeat) {
    // The look has no notion of who is human: player 2 is red whoever plays it.
    const auto card = makeCard("soldier", "unit");
    EXPECT_EQ(unitArtLook(*makeUnit(card, Player::player1, UnitCategory::unit, 3), {}).ownerColor, palette::blue);
    EXPECT_EQ(unitArtLook(*makeUnit(card, Player::player2, UnitCategory::unit, 3), {}).ownerColor, palette::red);
}

TEST(UnitArtPainterTest, ArtOrOwnerFallbackFillsAUnitCell) {
    // Declared in this order so that the painter goes before the cache, and the cache before the
    // bundle, each having been given a pointer to the one above it.
    viewstest::ArtBundle bundle;
    ArtImageCache art(bundle.bundle());
    UnitArtPainter painter(&art);
    struct Case {
        std::string path;
        bool showsArt;
    };
    // Apart from the good picture, each path must end in the fallback: a file that is absent,
    // bytes that do not decode, a path with "..", and a card with no art at all.
    for (const Case& c : std::vector<Case>{{viewstest::kGoodArt, true},
                                           {viewstest::kMissingArt, false},
                                           {viewstest::kBrokenArt, false},
                                           {"assets/../art/good.png", false},
                                           {"", false}}) {
        SCOPED_TRACE(c.path);
        auto card = makeCard("soldier_" + std::to_string(c.path.size()), "unit");
        // For the empty path withArt is not called, so the case tests a card without art rather
        // than art with an empty path.
        if (!c.path.empty()) withArt(card, c.path);
        const QImage image =
            unitArtPaint(painter, unitArtLook(*makeUnit(card, Player::player2, UnitCategory::unit, 4), {}));
        const QColor centre = unitArtPixel(image, 32, 20);
        if (c.showsArt) {
            // The art is pure green, but the owner tint may lie over it, so only the order of the
            // channels is checked and not the exact colour.
            EXPECT_GT(centre.green(), centre.red());
        } else {
            // The owner colour at 0.7 under the owner tint: red whatever the alpha.
            painttest::expectRgbNear(centre, palette::red, 4);
            // The fallback has to stay see-through, which sets it apart from a solid owner fill of
            // the same hue.
            EXPECT_LT(centre.alpha(), 255);
        }
    }
}

TEST(UnitArtPainterTest, StructureArtFillsEightyPercentAndFallsBackToTheOwnerColour) {
    viewstest::ArtBundle bundle;
    ArtImageCache art(bundle.bundle());
    UnitArtPainter painter(&art);
    // The id starts with "castle_" and the card has art, the same combination that gives the
    // structure-with-art look in the kinds test. The path is part of the id, so the two castles
    // are different cards.
    auto paintCastle = [&](const char* path) {
        auto card = withArt(makeCard(std::string("castle_") + path, "unit"), path);
        return unitArtPaint(painter, unitArtLook(*makeUnit(card, Player::player2, UnitCategory::building, 40), {}));
    };
    const QImage good = paintCastle(viewstest::kGoodArt);
    const QImage missing = paintCastle(viewstest::kMissingArt);
    // Inside the 80 % area (the border is 2 px, the art starts 6 px further).
    EXPECT_GT(unitArtPixel(good, 20, 20).green(), 150);
    const QColor fallback = unitArtPixel(missing, 20, 20);
    // The bounds are loose because the owner colour is blended with what lies beneath it.
    EXPECT_GT(fallback.red(), 190);
    EXPECT_LT(fallback.green(), 110);
    // The frame's brown margin outside it is the same either way.
    EXPECT_EQ(unitArtPixel(good, 4, 20), unitArtPixel(missing, 4, 20));
    painttest::expectRgbNear(unitArtPixel(missing, 0, 20), 0xFF5C4A3D, 2);
}

TEST(UnitArtPainterTest, CastlePieceIsASquareOwnerBoxWithItsStateBorder) {
    // No image cache is passed, as this card has no art to load.
    UnitArtPainter painter;
    const auto piece = makeUnit(makeCard("castle_building", "unit"), Player::player1, UnitCategory::building, 30);
    UnitArtFlags attack;
    attack.isAttackTarget = true;
    const QImage image = unitArtPaint(painter, unitArtLook(*piece, attack));
    // Square corners: the corner carries the yellow 3 px border.
    painttest::expectRgbNear(unitArtPixel(image, 1, 1), palette::yellow, 2);
    // The glow reaches outside the cell.
    EXPECT_GT(painttest::alphaAt(image, static_cast<int>(kUnitArtMargin) - 3, 50), 0);
    // Without a state: the owner's 1 px border around the owner colour at 0.8.
    const QImage plain = unitArtPaint(painter, unitArtLook(*piece, {}));
    // The border is now 1 px wide, so (0, 0) is the only corner pixel on it, whereas (1, 1) was
    // enough for the 3 px state border above.
    painttest::expectRgbNear(unitArtPixel(plain, 0, 0), palette::blue, 2);
    const QColor fill = unitArtPixel(plain, 8, 8);
    painttest::expectRgbNear(fill, palette::blue, 2);
    // 0.8 * 255 = 204. The colour check above still holds because pixelColor gives the colour
    // without the alpha multiplied in.
    EXPECT_EQ(fill.alpha(), 204);
    // The same pixel that had a glow under the attack flag must be empty here, which ties the glow
    // to the state.
    EXPECT_EQ(painttest::alphaAt(plain, static_cast<int>(kUnitArtMargin) - 3, 50), 0);
}

// Guards the reuse of work: an equal look must not be composed again, and a changed look must not
// decode the art again.
TEST(UnitArtPainterTest, SameLookComposesOnceAndHitPointsChangeTheStrip) {
    viewstest::ArtBundle bundle;
    ArtImageCache art(bundle.bundle());
    UnitArtPainter painter(&art);
    const auto card = withArt(makeCard("soldier", "unit"), viewstest::kGoodArt);
    const auto unit = makeUnit(card, Player::player1, UnitCategory::unit, 12, 3);
    const QImage first = unitArtPaint(painter, unitArtLook(*unit, {}));
    const QImage second = unitArtPaint(painter, unitArtLook(*unit, {}));
    EXPECT_EQ(painter.composeCount(), 1u);
    EXPECT_EQ(art.decodeCount(), 1u);
    EXPECT_EQ(first, second);

    // The strip goes from "3/12" to "3/4", which makes a different look: one more composition, but
    // still a single decode.
    unit->currentHp = 4;
    const QImage hurt = unitArtPaint(painter, unitArtLook(*unit, {}));
    EXPECT_EQ(painter.composeCount(), 2u);
    EXPECT_EQ(art.decodeCount(), 1u);
    // The strip (the bottom 11 px) changes; the art above it does not.
    EXPECT_NE(first.copy(18, 72, 64, 10), hurt.copy(18, 72, 64, 10));
    // Rows 30 to 59 of the image are rows 12 to 41 of the cell, clear of the strip that begins at
    // row 53.
    EXPECT_EQ(first.copy(18, 30, 64, 30), hurt.copy(18, 30, 64, 30));
}

// A missing unit, or a side that is not a number, makes the widget zero-sized instead of failing.
// The painter must likewise leave the image untouched for a cell of zero or infinite width.
TEST(UnitArtPainterTest, NothingToShowHasZeroSizeAndDrawsNothing) {
    UnitArtWidget none(nullptr, {}, QSizeF(64, 64));
    EXPECT_EQ(none.size(), QSize(0, 0));
    EXPECT_EQ(none.sizeHint(), QSize(0, 0));
    const auto unit = makeUnit(makeCard("soldier", "unit"), Player::player1, UnitCategory::unit, 3);
    UnitArtWidget unsized(unit, {}, QSizeF(std::nan(""), 64));
    EXPECT_EQ(unsized.size(), QSize(0, 0));
    UnitArtWidget cell(unit, {}, QSizeF(64, 64));
    EXPECT_EQ(cell.size(), QSize(64, 64));
    EXPECT_EQ(cell.look().stripText, "3");

    UnitArtPainter painter;
    // Both calls draw into one image, so a single blank check covers the two bad rectangles.
    const QImage image = painttest::paintInto(20, 20, [&](QPainter& p) {
        painter.paint(p, QRectF(0, 0, 0, 10), cell.look());
        painter.paint(p, QRectF(0, 0, INFINITY, 10), cell.look());
    });
    EXPECT_TRUE(painttest::isBlank(image));
}

}  // namespace
}  // namespace veyra
