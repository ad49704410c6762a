#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

#include "ui/screens/title/sky_pictures.h"
#include "ui/screens/title/star_field.h"
#include "ui/screens/title/title_look.h"

namespace veyra {
namespace {

// A moving sky: every value changes from one frame to the next.
SkyValues movingSkyAt(int frame) {
    SkyValues values;
    values.nebula = 0.2 + 0.011 * frame;
    values.twinkle = 0.1 + 0.013 * frame;
    values.planet = 0.05 + 0.004 * frame;
    values.orbit = 0.3 + 0.001 * frame;
    values.shootingStar = 0.1;
    return values;
}

QImage plainSky(const SpaceObjects& sky, QSize size, const SkyValues& values) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromRgba(titleTone::space));
    paintStarField(painter, QSizeF(size), sky, values);
    return image;
}

struct SkyDifference {
    int largest = 0;      // levels of one channel
    int overFour = 0;     // pixels off by more than four levels
};

SkyDifference differenceOf(const QImage& a, const QImage& b) {
    SkyDifference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int off = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                      std::abs(qBlue(p[x]) - qBlue(q[x]))});
            d.largest = std::max(d.largest, off);
            if (off > 4) ++d.overFour;
        }
    }
    return d;
}

// The cached sky shows what the plain painters draw: its first frame exactly
// (drawn the plain way while nothing is cached), and once its pictures are
// made, within a few levels where states are cross-faded.
TEST(SkyPicturesTest, FramesFromThePicturesMatchThePlainSky) {
    RandomSource random(11);
    const SpaceObjects sky = generateSpaceObjects(random);
    const QSize size(480, 270);
    SkyPictures pictures(sky);
    QImage cached(size, QImage::Format_ARGB32_Premultiplied);
    // Qt's complaints while the sky paints: a cross-fade between two states
    // whose pictures were both trimmed to nothing (a glow at no light) began
    // a painter on an empty picture, and the game's error hook sent each to
    // the console as an error.
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { complaints.append(text); });
    for (int frame = 0; frame <= 240; ++frame) {
        cached.fill(Qt::black);  // the sky paints every pixel
        {
            QPainter painter(&cached);
            pictures.paint(painter, QSizeF(size), movingSkyAt(frame));
        }
        if (frame != 0 && frame != 60) continue;
        SCOPED_TRACE(frame);
        const SkyDifference d = differenceOf(cached, plainSky(sky, size, movingSkyAt(frame)));
        if (frame == 0) {
            EXPECT_EQ(d.largest, 0);
        } else {
            EXPECT_LE(d.largest, 16);
            EXPECT_LT(d.overFour, size.width() * size.height() / 100);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(" | ").toStdString();
}

}  // namespace
}  // namespace veyra
