/*
 * Checks a text widget that fits a string to a width by wrapping, by cutting with an ellipsis or
 * by shrinking its font. The widths handed to it are measured from the same font it draws in, so
 * they follow the font, while the table's heights and pixel sizes are fixed numbers. A test sets
 * look and text, gives a width by resizing or as an argument, then reads back lines, font and
 * height. Size hints, margins and painted pixels are covered as well.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QVBoxLayout>
#include <cmath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/text/fitted_text.h"

namespace veyra {
namespace {

const QChar kEllipsis(0x2026);

int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// What a person sees at a width: the lines, the height the widget asks for,
// and the font it draws in.
TEST(FittedTextTest, EachFitShowsItsLinesAtAWidth) {
    const QFont font = kitFont(KitFamily::sans, 14);
    const QString words = QStringLiteral("alpha beta gamma delta");
    const int whole = advance(font, words);
    // Room for "alpha beta" but not for "alpha beta gamma".
    const int twoWords = advance(font, QStringLiteral("alpha beta gamma")) - 2;
    struct Case {
        const char* name;
        FittedText::Fit fit;
        int maxLines;
        int width;
        QStringList lines;      // empty: one line ending in "…"
        int height;             // heightForWidth, or the fixed line height
        int pixelSize;          // of the font drawn
    };
    // DejaVu Sans at 14 px is 16 px high (its whole pixel height).
    const Case cases[] = {
        {"elide, room for all", FittedText::Fit::elide, 1, whole + 4, {words}, 16, 14},
        {"elide, one line cut", FittedText::Fit::elide, 1, twoWords, {}, 16, 14},
        {"two lines, room for all", FittedText::Fit::elide, 2, whole + 4, {words}, 16, 14},
        {"two lines wrap", FittedText::Fit::elide, 2, twoWords,
         {QStringLiteral("alpha beta"), QStringLiteral("gamma delta")}, 32, 14},
        {"shrink, room for all", FittedText::Fit::shrink, 3, whole + 4, {words}, 16, 14},
        {"shrink to half", FittedText::Fit::shrink, 1, whole / 2, {words}, 16, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FittedText text(c.fit, c.maxLines);
        text.setText(words);
        text.setLook(font, palette::white, Qt::AlignLeft | Qt::AlignTop);
        text.resize(c.width, 40);
        const QStringList shown = text.shownLines();
        // Where a cut falls depends on glyph widths, so a cut case checks only that one line ends
        // in the mark and still fits.
        if (c.lines.isEmpty()) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.front().endsWith(kEllipsis)) << shown.front().toStdString();
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown.front()), c.width);
        } else {
            EXPECT_EQ(shown, c.lines);
        }
        // The shrink case with three lines expects false here, so a line count above one is not
        // enough: the text must also be set to elide.
        EXPECT_EQ(text.hasHeightForWidth(), c.fit == FittedText::Fit::elide && c.maxLines > 1);
        // Two wrapped lines ask for 2 x 16 = 32. The text shrunk to half still asks for 16,
        // because its hint stays that of the full-size font.
        const int height = text.hasHeightForWidth() ? text.heightForWidth(c.width) : text.sizeHint().height();
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(text.shownFont(c.width).pixelSize(), c.pixelSize);
        // The whole text stays readable.
        EXPECT_EQ(text.text(), words);
    }
}

TEST(FittedTextTest, ThreeLinesCutTheLastWithAnEllipsisAndNeverAskForMore) {
    const QFont font = kitFont(KitFamily::sans, 12);
    FittedText text(FittedText::Fit::elide, 3);
    text.setLook(font, palette::white, Qt::AlignLeft | Qt::AlignTop);
    // A line takes 45 letters, so one 40-letter word fits and two with their space do not. Each
    // word gets a line, and the fourth has none left.
    text.setText(QString(40, QChar('w')) + ' ' + QString(40, QChar('w')) + ' ' + QString(40, QChar('w')) + ' ' +
                 QString(40, QChar('w')));
    const int width = advance(font, QString(45, QChar('w')));
    const QStringList lines = text.shownLines(width);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString(40, QChar('w')));
    EXPECT_EQ(lines[1], QString(40, QChar('w')));
    EXPECT_TRUE(lines[2].endsWith(kEllipsis));
    EXPECT_EQ(text.heightForWidth(width), 3 * text.lineHeight());
}

TEST(FittedTextTest, SizesFollowTheTextAndMayShrinkToNothing) {
    const QFont font = kitFont(KitFamily::sans, 12);
    FittedText text(QStringLiteral("Swordsman"));
    text.setFont(font);
    const int line = text.lineHeight();
    const int wide = advance(font, QStringLiteral("Swordsman"));
    EXPECT_EQ(text.sizeHint(), QSize(wide, line));
    // A zero minimum width lets a layout squeeze the text, but one line of height is kept.
    EXPECT_EQ(text.minimumSizeHint(), QSize(0, line));
    // Margins are room around the text.
    text.setContentsMargins(8, 2, 8, 2);
    EXPECT_EQ(text.sizeHint(), QSize(wide + 16, line + 4));
    // A minimum width set on it holds in a layout.
    QWidget holder;
    auto* row = new QHBoxLayout(&holder);
    // With the row's own margins at zero, the holder's minimum width is the text's alone.
    row->setContentsMargins(0, 0, 0, 0);
    auto* cut = new FittedText(QStringLiteral("A name far too long for its row"), &holder);
    cut->setMinimumWidth(24);
    row->addWidget(cut);
    holder.resize(10, 30);
    holder.show();
    EXPECT_EQ(holder.minimumSizeHint().width(), 24);
}

TEST(FittedTextTest, DrawsInItsColourAndKeepsPlainText) {
    // Solid blocks give many pixels of the exact text colour, where thin letters would be mostly
    // blended edges.
    FittedText text(QStringLiteral("<b>████</b>"));
    text.setLook(kitFont(KitFamily::sans, 16), palette::red, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(text.color(), palette::red);
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
    text.resize(text.sizeHint());
    const QImage picture = text.grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == QColor::fromRgba(palette::red).rgb()) ++red;
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace veyra
