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

// A picture of `size`, clear but for discs of `colour` at `centres`.
QImage skyDiscs(QSize size, std::initializer_list<QPoint> centres, const QColor& colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPoint& centre : centres) p.drawEllipse(QPointF(centre), 30.5, 30.5);
    return image;
}

SkyPictures::Picture skyPieced(const QImage& image) {
    SkyPictures::Picture picture{image, QPoint(40, 20), {}};
    picture.pieces = SkyPictures::piecesOf(picture.image);
    return picture;
}

// The whole pictures mixed: a copy of `from`, and over it `to` at `toward`,
// each pixel in proportion.
QImage wholeMix(const QImage& from, const QImage& to, double toward) {
    QImage image(from.size(), from.format());
    QPainter m(&image);
    m.setCompositionMode(QPainter::CompositionMode_Source);
    m.drawImage(0, 0, from);
    m.setOpacity(toward);
    m.drawImage(0, 0, to);
    return image;
}

int pixelsApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += p[x] != q[x];
    }
    return count;
}

// The pieces hold every pixel that is not clear, and leave out the clear
// stretch between two discs far apart; a small picture is drawn whole.
TEST(SkyPicturesTest, PiecesHoldAllThePictureShows) {
    const QColor white(255, 255, 255, 200);
    EXPECT_TRUE(SkyPictures::piecesOf(skyDiscs(QSize(250, 250), {{50, 50}, {200, 200}}, white)).empty());

    const QImage image = skyDiscs(QSize(600, 300), {{50, 50}, {550, 250}}, white);
    const std::vector<QRect> pieces = SkyPictures::piecesOf(image);
    ASSERT_FALSE(pieces.empty());
    int area = 0;
    for (const QRect& piece : pieces) area += piece.width() * piece.height();
    EXPECT_LT(area, 600 * 300 / 10);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool held = std::any_of(pieces.begin(), pieces.end(), [&](const QRect& r) { return r.contains(x, y); });
            outside += line[x] != 0 && !held;
        }
    }
    EXPECT_EQ(outside, 0);
}

// Two states mixed in their pieces show the very pixels of the whole
// pictures mixed: where `to` is clear `from` fades all the same, and what an
// earlier mix left outside the new pieces is cleared.
TEST(SkyPicturesTest, MixingInPiecesGivesTheWholeMix) {
    const QSize size(320, 300);
    const QImage from = skyDiscs(size, {{60, 60}, {160, 150}}, QColor(180, 100, 230, 180));
    const QImage to = skyDiscs(size, {{160, 150}, {260, 240}}, QColor(250, 220, 150, 220));
    const QImage earlier = skyDiscs(size, {{60, 240}, {260, 60}}, QColor(90, 200, 255));
    struct Case {
        const char* name;
        double toward;
        bool afterEarlier;
        double sameStatesBefore;  // the same two states mixed first at this step; none at 0
    };
    for (const Case& c : {Case{"a quarter of the way", 0.25, false, 0}, Case{"half way", 0.5, false, 0},
                          Case{"over an earlier mix", 0.8125, true, 0},
                          Case{"over a mix of the same states further on", 0.25, false, 0.75}}) {
        SCOPED_TRACE(c.name);
        const SkyPictures::Picture a = skyPieced(from);
        const SkyPictures::Picture b = skyPieced(to);
        ASSERT_FALSE(a.pieces.empty());
        ASSERT_FALSE(b.pieces.empty());
        SkyPictures::Picture mix;
        if (c.afterEarlier) SkyPictures::mixPieces(mix, skyPieced(earlier), skyPieced(earlier), 0.5);
        if (c.sameStatesBefore > 0) SkyPictures::mixPieces(mix, a, b, c.sameStatesBefore);
        SkyPictures::mixPieces(mix, a, b, c.toward);
        EXPECT_EQ(mix.at, a.at);
        EXPECT_EQ(pixelsApart(mix.image, wholeMix(from, to, c.toward)), 0);
    }
}

}  // namespace
}  // namespace veyra
