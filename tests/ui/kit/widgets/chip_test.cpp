/*
 * Checks one chip widget in its several kinds: toggles and tiles take clicks, while labels, badges
 * and dots let the mouse through. Each test fills in a look, builds a chip from it and compares
 * the size hint with a sum of text width, paddings, icon and gap. Colours are read from a grabbed
 * image at points clear of the text, the icon and the rounded corners. The sums repeat numbers
 * from the looks, so the two must change together.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/chip.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {
namespace {

// Height, padding, icon size and gap are not set here, so the 32, 12, 16 and 6 expected of a
// toggle rest on values from outside this look.
ChipLook toggleLook(bool selected) {
    ChipLook look;
    look.fill = selected ? 0xFF1E5A8C : 0xFF424242;
    look.border = selected ? palette::blue : palette::transparent;
    look.content = selected ? palette::blue : palette::grey;
    // The weight differs between states and bold text is usually wider, so a width taken from this
    // font could jump on selection.
    look.font = kitFont(KitFamily::sans, 13, selected ? fontWeight::bold : fontWeight::regular);
    look.check = selected;
    look.boxInset = 0.5;
    return look;
}

ChipLook labelLook() {
    ChipLook look;
    look.fill = 0xFF2D4A2E;
    look.font = kitFont(KitFamily::sans, 11, fontWeight::bold);
    look.radius = 4;
    look.height = 20;
    look.padding = 6;
    look.kind = ChipKind::label;
    return look;
}

// Size hints are whole pixels, so the text's fractional width is rounded up before the paddings
// are added.
int advance(const QString& text, const QFont& font) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

TEST(ChipTest, AToggleKeepsItsWidthAcrossStatesAndReservesRoomForTheCheckMark) {
    const QFont bold = kitFont(KitFamily::sans, 13, fontWeight::bold);
    const QString text = "Has Units";
    struct Case {
        const char* name;
        std::optional<IconId> icon;
        bool selected;
        double extra;  // beyond the paddings, the text and the check mark's room
    };
    const Case cases[] = {
        {"no icon, idle", std::nullopt, false, 0},
        {"no icon, selected", std::nullopt, true, 0},
        {"an icon, idle", IconId::flask, false, 16 + 6},
        {"an icon, selected", IconId::flask, true, 16 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chip is built idle in each case and given its state afterwards, so the size is
        // checked after a change of look.
        Chip chip(text, c.icon, toggleLook(false));
        // The expected width uses this bold font even when the look's own font is regular.
        chip.setMeasureFont(bold);
        chip.setLook(toggleLook(c.selected), c.selected);
        // Padding on both sides, the text, 16 + 6 for the check mark even when idle, then the
        // icon's room. Text 70.3 wide gives 24 + 70.3 + 22 = 116.3, so 117, or 139 with an icon.
        // Rounding comes once, after the sum.
        const double width = 12 * 2 + QFontMetricsF(bold).horizontalAdvance(text) + 16 + 6 + c.extra;
        EXPECT_EQ(chip.sizeHint(), QSize(static_cast<int>(std::ceil(width)), 32));
        EXPECT_EQ(chip.isSelected(), c.selected);
        EXPECT_EQ(chip.property("selected").toBool(), c.selected);
        EXPECT_EQ(chip.text(), text);
        EXPECT_EQ(chip.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(chip.focusPolicy(), Qt::TabFocus);
    }
}

TEST(ChipTest, AToggleIsClickedAndPaintsItsFillAndBorder) {
    Chip chip("Item System", std::nullopt, toggleLook(true));
    chip.resize(chip.sizeHint());
    chip.show();
    QSignalSpy clicked(&chip, &QAbstractButton::clicked);
    // At half height a pill reaches its full width, so a point 8 px from the right edge is still
    // on the chip.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(chip.width() - 8, chip.height() / 2));
    EXPECT_EQ(clicked.count(), 1);

    const QImage picture = chip.grab().toImage();
    // The border runs round the edge, the fill inside it (a pill: checked away from the round ends).
    const int middle = chip.width() / 2;
    // An exact match on the first and last rows means the border covers them fully, unblended with
    // the fill or the background.
    EXPECT_EQ(picture.pixel(middle, 0), palette::blue);
    EXPECT_EQ(picture.pixel(middle, chip.height() - 1), palette::blue);
    EXPECT_EQ(picture.pixel(middle, 3), 0xFF1E5A8CU);
}

TEST(ChipTest, ALabelFitsItsTextCentredAndLetsTheMouseThrough) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {{"100%"}, {"1.25x"}, {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Chip chip(c.text, std::nullopt, labelLook());
        // The 12 is the 6 px padding on both sides, so empty text still gives a chip 12 wide and
        // 20 high.
        EXPECT_EQ(chip.sizeHint(), QSize(advance(c.text, labelLook().font) + 12, 20));
        EXPECT_EQ(chip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_TRUE(chip.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(chip.focusPolicy(), Qt::NoFocus);
    }
    // The fill shows in a corner-free spot at the left, where the centred text does not reach.
    Chip chip("50%", std::nullopt, labelLook());
    chip.resize(chip.sizeHint());
    const QImage picture = chip.grab().toImage();
    // x = 2 lies in the 6 px padding, and y = 10 is halfway down, past the 4 px corners.
    EXPECT_EQ(picture.pixel(2, 10), 0xFF2D4A2EU);
}

TEST(ChipTest, ABadgeMeasuresItselfAsAPlainLabelWithRoomForItsIcon) {
    struct Case {
        const char* name;
        double scale;
        std::optional<IconId> icon;
    };
    const Case cases[] = {
        {"full size, no icon", 1, std::nullopt},
        {"full size, an icon", 1, IconId::heart},
        {"smaller, an icon", 0.8, IconId::heart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipLook look;
        look.kind = ChipKind::badge;
        look.fill = palette::green;
        look.font = kitFont(KitFamily::sans, 14 * c.scale, fontWeight::bold);
        look.padding = 10 * c.scale;
        look.paddingY = 4 * c.scale;
        look.iconSize = 16 * c.scale;
        look.gap = 4 * c.scale;
        Chip chip("30/30", c.icon, look);
        PlainLabel label("30/30");
        label.setFont(look.font);
        // Margins are whole pixels, cut down rather than rounded: at scale 0.8 the vertical
        // padding of 3.2 becomes 3.
        const int padX = static_cast<int>(10 * c.scale);
        const int padY = static_cast<int>(4 * c.scale);
        // Icon and gap are scaled as one sum, 20 x 0.8 = 16, so the left margin is 8 + 16 = 24.
        // Cutting 12.8 and 3.2 down separately would give 15.
        label.setContentsMargins(padX + (c.icon ? static_cast<int>(20 * c.scale) : 0), padY, padX, padY);
        EXPECT_EQ(chip.sizeHint(), label.sizeHint());
        EXPECT_TRUE(chip.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(chip.property("text").toString(), "30/30");
    }
}

TEST(ChipTest, ATileStacksOrLinesUpItsIconAndTextAndIsClicked) {
    ChipLook look;
    look.kind = ChipKind::tile;
    look.fill = 0xFF303030;
    look.border = palette::amber;
    look.borderWidth = 2;
    look.iconColor = palette::amber;
    look.font = kitFont(KitFamily::sans, 12);
    look.radius = 8;
    look.height = 56;
    look.padding = 6;
    look.paddingY = 4;
    look.iconSize = 20;
    look.gap = 4;
    const double label = QFontMetricsF(look.font).horizontalAdvance("Sun");
    Chip chip("Sun", IconId::sun, look);
    // Stacked, the wider of icon and label sets the width. The 16 equals 6 px of padding and 2 px
    // of border on both sides, so a 22.4 px label gives 23 + 16 = 39.
    EXPECT_EQ(chip.sizeHint(), QSize(static_cast<int>(std::ceil(std::max(20.0, label))) + 16, 56));
    EXPECT_EQ(chip.minimumSizeHint(), QSize(0, 56));
    // With this policy and a zero minimum width, a layout can give a tile any width whatever its
    // hint says.
    EXPECT_EQ(chip.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(chip.focusPolicy(), Qt::StrongFocus);
    look.iconBeside = true;
    look.gap = 6;
    chip.setLook(look, true);
    // Side by side, the widths add up instead: a 22.4 px label gives 20 + 6 + 22.4 = 48.4, so 49 +
    // 16 = 65. The hint must follow a look changed after construction.
    EXPECT_EQ(chip.sizeHint(), QSize(static_cast<int>(std::ceil(20 + 6 + label)) + 16, 56));
    EXPECT_TRUE(chip.isSelected());

    chip.resize(120, 56);
    chip.show();
    QSignalSpy clicked(&chip, &QAbstractButton::clicked);
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(60, 28));
    EXPECT_EQ(clicked.count(), 1);
    const QImage picture = chip.grab().toImage();
    // The box inset by half the border, the border inside the box: rows 1
    // and 2 at the top, the fill from x = 3.
    EXPECT_EQ(picture.pixel(60, 2), palette::amber);
    // x = 5 is past the border and still left of the centred icon and text.
    EXPECT_EQ(picture.pixel(5, 28), 0xFF303030u);
}

TEST(ChipTest, ADotIsADiscInItsSquareWithItsIconAndLetsTheMouseThrough) {
    ChipLook look;
    look.kind = ChipKind::dot;
    look.fill = palette::blue;
    look.border = palette::darkGrey;
    look.radius = 7.3;
    look.height = 15;
    Chip chip({}, IconId::bolt, look);
    chip.setLook(look, true);
    // Nothing here resizes the dot: it takes its square from the look's height.
    EXPECT_EQ(chip.size(), QSize(15, 15));
    EXPECT_EQ(chip.sizeHint(), QSize(15, 15));
    EXPECT_TRUE(chip.isSelected());
    EXPECT_TRUE(chip.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage picture = chip.grab().toImage();
    // The corner pixel's centre is about 9.9 from the middle of the square, beyond the 7.3 radius,
    // while pixel (3, 7) is only 4 away.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);       // outside the disc
    EXPECT_EQ(picture.pixel(3, 7), palette::blue);    // inside the border
}

}  // namespace
}  // namespace veyra
