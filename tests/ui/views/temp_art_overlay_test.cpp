/*
 * Grabs the overlay and a bare child as images and compares their pixels. The tests cover an
 * overlay without its mark, the font size behind the mark, and the tint beside the letters, whose
 * position is rebuilt from the same font helpers.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "../paint_test_support.h"
#include "ui/kit/paint/fonts.h"
#include "ui/views/temp_art_overlay.h"

namespace veyra {
namespace {

// A child picture: white with a black bar across its top.
class TempArtChild : public QWidget {
public:
    TempArtChild() { setFixedSize(200, 200); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, 0, 200, 20), Qt::black);
    }
};

TEST(TempArtOverlayTest, WithoutTheMarkItIsTheChildAlone) {
    TempArtChild alone;
    TempArtOverlay overlay(new TempArtChild, false);
    EXPECT_FALSE(overlay.isTemp());
    EXPECT_EQ(overlay.size(), QSize(200, 200));
    EXPECT_EQ(overlay.grab().toImage(), alone.grab().toImage());

    TempArtOverlay marked(new TempArtChild, true);
    EXPECT_TRUE(marked.isTemp());
    EXPECT_NE(marked.grab().toImage(), alone.grab().toImage());
}

TEST(TempArtOverlayTest, MarkSizeFollowsTheShorterSide) {
    EXPECT_DOUBLE_EQ(tempMarkFontSize(QSizeF(100, 140), 0.15), 15);
    // The shorter side is 50, so 50 * 0.15 = 7.5; the width of 200 plays no part.
    EXPECT_DOUBLE_EQ(tempMarkFontSize(QSizeF(200, 50), 0.15), 7.5);
    EXPECT_DOUBLE_EQ(tempMarkFontSize(QSizeF(0, 50), 0.15), 0);
}

TEST(TempArtOverlayTest, BadgeTintsTheLabelBoxOnlyWhenOn) {
    TempArtChild alone;
    TempArtOverlay marked(new TempArtChild, true);
    const QImage plain = alone.grab().toImage();
    const QImage image = marked.grab().toImage();
    // A point in the label box beside the text, along the turned axis.
    const double s = tempMarkFontSize(QSizeF(200, 200), 0.15);
    // The size is 200 * 0.15 = 30, which makes the letter spacing 3. The sample point below
    // depends on this font's text width.
    const QFont font = withLetterSpacing(kitFont(KitFamily::sans, s, fontWeight::bold), 0.1 * s);
    const double along = QFontMetricsF(font).horizontalAdvance("TEMP") / 2 + 0.4 * s;
    // The distance is half the text width plus 0.4 * 30 = 12, turned by -0.3 rad about the centre;
    // the negative sine moves the point up and to the right.
    const int x = static_cast<int>(100 + along * std::cos(-0.3));
    const int y = static_cast<int>(100 + along * std::sin(-0.3));
    const QColor before = plain.pixelColor(x, y);
    const QColor after = image.pixelColor(x, y);
    // The point has to miss the child's black bar, so that a colour cast can come only from the
    // mark.
    EXPECT_EQ(before, QColor(Qt::white));
    EXPECT_GT(after.red(), after.green() + 5);
    EXPECT_GT(after.red(), after.blue() + 5);
    // Far from the mark the child shows unchanged.
    EXPECT_EQ(image.pixelColor(5, 190), plain.pixelColor(5, 190));
}

}  // namespace
}  // namespace veyra
