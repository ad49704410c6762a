#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/chip.h"

namespace veyra {
namespace {

ChipLook toggleLook(bool selected) {
    ChipLook look;
    look.fill = selected ? 0xFF1E5A8C : 0xFF424242;
    look.border = selected ? palette::blue : palette::transparent;
    look.content = selected ? palette::blue : palette::grey;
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
    look.label = true;
    return look;
}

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
        Chip chip(text, c.icon, toggleLook(false));
        chip.setMeasureFont(bold);
        chip.setLook(toggleLook(c.selected), c.selected);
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
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(chip.width() - 8, chip.height() / 2));
    EXPECT_EQ(clicked.count(), 1);

    const QImage picture = chip.grab().toImage();
    // The border runs round the edge, the fill inside it (a pill: checked away from the round ends).
    const int middle = chip.width() / 2;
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
        EXPECT_EQ(chip.sizeHint(), QSize(advance(c.text, labelLook().font) + 12, 20));
        EXPECT_EQ(chip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_TRUE(chip.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(chip.focusPolicy(), Qt::NoFocus);
    }
    // The fill shows in a corner-free spot at the left, where the centred text does not reach.
    Chip chip("50%", std::nullopt, labelLook());
    chip.resize(chip.sizeHint());
    const QImage picture = chip.grab().toImage();
    EXPECT_EQ(picture.pixel(2, 10), 0xFF2D4A2EU);
}

}  // namespace
}  // namespace veyra
