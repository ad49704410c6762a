// Portraits of the AI opponents: a hooded bust in the character's colours
// under the emblem of its arcana, with no lettering. Everything is derived from
// the personality file (colours, id), so the output is the same on every run.

#include "portrait_art.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

// The halo height, bust and face below use fixed pixel coordinates laid out for a 256-pixel
// square, so changing this value alone moves them out of place.
constexpr int kSize = 256;
constexpr int kJpegQuality = 82;
// An exclusive limit: writePortraits reports a file of exactly 20480 bytes as too large.
constexpr int kMaxBytes = 20 * 1024;

// 32-bit FNV-1a over the UTF-8 bytes. It depends on the text alone, whereas Qt's own string hash
// can be seeded differently on each run and would turn the rays differently every time.
std::uint32_t fnv1a(const QString& text) {
    std::uint32_t h = 2166136261u;
    for (char c : text.toUtf8()) {
        // The cast keeps the byte in 0 to 255. Where char is signed, a byte such as 0xC3 would
        // otherwise be sign-extended and flip the upper 24 bits of the hash as well.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// Angles run clockwise from straight up, because y grows downwards on the canvas: 0 degrees gives
// (0, -radius) and 90 degrees gives (radius, 0).
QPointF polar(double radius, double degrees) {
    const double a = qDegreesToRadians(degrees - 90.0);
    return {radius * std::cos(a), radius * std::sin(a)};
}

// Alternates outer and inner corners 180 / points degrees apart, starting with a tip at the angle
// given by turn. With 4 points the eight corners lie 45 degrees apart and the tips fall at 0, 90,
// 180 and 270 degrees.
QPainterPath star(int points, double outer, double inner, double turn = 0) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const QPointF pt = polar(i % 2 ? inner : outer, turn + 180.0 * i / points);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Cuts a smaller disc, moved right and up, out of the full one, which leaves the body of the moon
// at the lower left. The shift has to exceed about 0.14 of the radius; below that the cut no
// longer reaches the rim and a ring with an off-centre hole remains.
QPainterPath crescent(double radius, double shift) {
    QPainterPath moon;
    moon.addEllipse(QPointF(0, 0), radius, radius);
    QPainterPath bite;
    bite.addEllipse(QPointF(shift, -shift * 0.35), radius * 0.85, radius * 0.85);
    return moon.subtracted(bite);
}

// Runs from the bottom tip up the left lobe to the notch and back down the mirrored right lobe. It
// ends where it began, so the outline has no gap although the subpath is not closed explicitly.
QPainterPath heart(double cx, double cy, double s) {
    QPainterPath path;
    path.moveTo(cx, cy + 0.45 * s);
    path.cubicTo(cx - 0.9 * s, cy - 0.15 * s, cx - 0.45 * s, cy - 0.85 * s, cx, cy - 0.35 * s);
    path.cubicTo(cx + 0.45 * s, cy - 0.85 * s, cx + 0.9 * s, cy - 0.15 * s, cx, cy + 0.45 * s);
    return path;
}

// The emblems, drawn in a box from -1 to 1 with the painter's pen and brush
// already set (filled shapes use the brush, lines the pen).
using Emblem = std::function<void(QPainter&)>;

// The change lasts until the brush is set again or restored, so emblems that mix fills and lines
// draw their filled shapes first or set the brush again afterwards. drawPortrait's save and
// restore keep it from reaching the rest of the picture.
void lineOnly(QPainter& p) { p.setBrush(Qt::NoBrush); }

// The index is the arcana number read from the personality's id, so an entry's position decides
// who gets it. Inserting or removing one shifts the emblems of all later numbers.
const Emblem kEmblems[] = {
    // 0 unused (no Fool in the catalogue)
    [](QPainter& p) { p.drawEllipse(QPointF(0, 0), 0.8, 0.8); },
    // 1 The Magician: the lemniscate
    [](QPainter& p) {
        lineOnly(p);
        QPainterPath path;
        // The bound is inclusive: step 120 comes back to the starting point (0.9, 0) and closes
        // the curve. At steps 30 and 90 the cosine is zero, so both passes cross at the centre.
        for (int i = 0; i <= 120; ++i) {
            const double t = 2 * M_PI * i / 120;
            const double d = 1 + std::sin(t) * std::sin(t);
            const QPointF pt(0.9 * std::cos(t) / d, 0.9 * std::sin(t) * std::cos(t) / d);
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        p.drawPath(path);
    },
    // 2 The High Priestess: two pillars and the moon between them
    [](QPainter& p) {
        p.drawRect(QRectF(-0.85, -0.8, 0.22, 1.6));
        p.drawRect(QRectF(0.63, -0.8, 0.22, 1.6));
        p.drawPath(crescent(0.38, 0.2));
    },
    // 3 The Empress: the sign of Venus
    [](QPainter& p) {
        lineOnly(p);
        p.drawEllipse(QPointF(0, -0.3), 0.45, 0.45);
        p.drawLine(QPointF(0, 0.15), QPointF(0, 0.9));
        p.drawLine(QPointF(-0.3, 0.55), QPointF(0.3, 0.55));
    },
    // 4 The Emperor: a crown
    [](QPainter& p) {
        QPolygonF crown({{-0.8, 0.5}, {-0.8, -0.4}, {-0.4, 0.05}, {0, -0.7}, {0.4, 0.05}, {0.8, -0.4}, {0.8, 0.5}});
        p.drawPolygon(crown);
        p.drawRect(QRectF(-0.8, 0.6, 1.6, 0.2));
    },
    // 5 The Hierophant: the triple cross
    [](QPainter& p) {
        lineOnly(p);
        p.drawLine(QPointF(0, -0.9), QPointF(0, 0.9));
        p.drawLine(QPointF(-0.3, -0.55), QPointF(0.3, -0.55));
        p.drawLine(QPointF(-0.45, -0.2), QPointF(0.45, -0.2));
        p.drawLine(QPointF(-0.6, 0.15), QPointF(0.6, 0.15));
    },
    // 6 The Lovers: two hearts
    [](QPainter& p) {
        p.drawPath(heart(-0.32, 0.05, 0.9));
        p.drawPath(heart(0.32, 0.05, 0.9));
    },
    // 7 The Chariot: a canopy on two wheels
    [](QPainter& p) {
        p.drawRect(QRectF(-0.7, -0.55, 1.4, 0.7));
        lineOnly(p);
        for (double x : {-0.5, 0.5}) {
            p.drawEllipse(QPointF(x, 0.5), 0.3, 0.3);
            p.drawLine(QPointF(x - 0.3, 0.5), QPointF(x + 0.3, 0.5));
            p.drawLine(QPointF(x, 0.2), QPointF(x, 0.8));
        }
    },
    // 8 Strength: a lion's mane
    [](QPainter& p) {
        p.drawPath(star(14, 0.9, 0.62));
        p.save();
        // Pen and brush arrive in the same accent colour, so the inner disc needs a darker tone,
        // here the brightness divided by 2.5, to show against the mane.
        p.setBrush(p.pen().color().darker(250));
        p.drawEllipse(QPointF(0, 0), 0.45, 0.45);
        p.restore();
    },
    // 9 The Hermit: a lantern holding a star
    [](QPainter& p) {
        lineOnly(p);
        p.drawLine(QPointF(0, -0.95), QPointF(0, -0.7));
        QPolygonF lantern({{-0.35, -0.7}, {0.35, -0.7}, {0.5, -0.45}, {0.5, 0.6}, {-0.5, 0.6}, {-0.5, -0.45}});
        p.drawPolygon(lantern);
        p.drawLine(QPointF(-0.6, 0.75), QPointF(0.6, 0.75));
        p.save();
        // The outline above switched the brush off; the star takes its fill from the pen, which
        // still holds the accent colour.
        p.setBrush(p.pen().color());
        p.drawPath(star(6, 0.32, 0.16).translated(0, 0.08));
        p.restore();
    },
    // 10 Wheel of Fortune: an eight-spoked wheel
    [](QPainter& p) {
        lineOnly(p);
        p.drawEllipse(QPointF(0, 0), 0.85, 0.85);
        p.drawEllipse(QPointF(0, 0), 0.22, 0.22);
        // The spokes start at the hub's rim and stop at the wheel's, leaving the hub empty.
        for (int i = 0; i < 8; ++i) p.drawLine(polar(0.22, i * 45.0), polar(0.85, i * 45.0));
    },
    // 11 Justice: the scales and the sword
    [](QPainter& p) {
        lineOnly(p);
        p.drawLine(QPointF(0, -0.9), QPointF(0, 0.85));
        p.drawLine(QPointF(-0.75, -0.45), QPointF(0.75, -0.45));
        p.drawLine(QPointF(-0.3, 0.85), QPointF(0.3, 0.85));
        for (double x : {-0.6, 0.6}) {
            p.drawLine(QPointF(x, -0.45), QPointF(x - 0.25, 0.15));
            p.drawLine(QPointF(x, -0.45), QPointF(x + 0.25, 0.15));
            // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting
            // at 180 and sweeping 180 more draws the lower half, a pan whose rim lies at y = 0.15,
            // where the two chains end.
            p.drawArc(QRectF(x - 0.3, -0.1, 0.6, 0.5), 180 * 16, 180 * 16);
        }
    },
    // 12 The Hanged Man: the tau cross over a reversed triangle
    [](QPainter& p) {
        lineOnly(p);
        p.drawLine(QPointF(-0.8, -0.8), QPointF(0.8, -0.8));
        p.drawLine(QPointF(0, -0.8), QPointF(0, -0.2));
        p.drawPolygon(QPolygonF({{-0.5, -0.2}, {0.5, -0.2}, {0, 0.8}}));
    },
    // 13 Death: the scythe
    [](QPainter& p) {
        lineOnly(p);
        p.drawLine(QPointF(0.35, -0.8), QPointF(0.15, 0.95));
        p.drawLine(QPointF(0.0, 0.2), QPointF(0.45, 0.25));
        QPainterPath blade;
        blade.moveTo(0.35, -0.8);
        blade.cubicTo(-0.15, -0.95, -0.65, -0.75, -0.9, -0.25);
        blade.cubicTo(-0.55, -0.5, -0.1, -0.58, 0.33, -0.55);
        blade.closeSubpath();
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(blade);
        p.restore();
    },
    // 14 Temperance: water poured between two cups
    [](QPainter& p) {
        p.drawPolygon(QPolygonF({{-0.9, -0.7}, {-0.4, -0.7}, {-0.5, -0.2}, {-0.8, -0.2}}));
        p.drawPolygon(QPolygonF({{0.4, 0.2}, {0.9, 0.2}, {0.8, 0.7}, {0.5, 0.7}}));
        // The cups need the fill and the stream must not have it: with a brush set, the open curve
        // would be filled across the chord between its ends.
        lineOnly(p);
        QPainterPath stream;
        stream.moveTo(-0.45, -0.6);
        stream.cubicTo(0.2, -0.7, 0.6, -0.3, 0.65, 0.2);
        p.drawPath(stream);
    },
    // 15 The Devil: the reversed pentagram
    [](QPainter& p) {
        lineOnly(p);
        QPolygonF pentagram;
        // Steps of 144 degrees visit every second corner, at 180, 324, 108, 252 and 36 degrees, so
        // joining them in order gives the crossing lines of the star and not a plain pentagon.
        // Starting at 180 puts one tip at the bottom.
        for (int i = 0; i < 5; ++i) pentagram << polar(0.9, 180.0 + i * 144.0);
        p.drawPolygon(pentagram);
        p.drawEllipse(QPointF(0, 0), 0.9, 0.9);
    },
    // 16 The Tower: a crenellated tower struck by lightning
    [](QPainter& p) {
        p.drawPolygon(QPolygonF({{-0.35, 0.9}, {-0.35, -0.45}, {-0.5, -0.45}, {-0.5, -0.75}, {-0.3, -0.75},
                                 {-0.3, -0.6}, {-0.1, -0.6}, {-0.1, -0.75}, {0.1, -0.75}, {0.1, -0.6},
                                 {0.3, -0.6}, {0.3, -0.75}, {0.5, -0.75}, {0.5, -0.45}, {0.35, -0.45},
                                 {0.35, 0.9}}));
        p.save();
        p.setBrush(p.pen().color().lighter(140));
        p.drawPolygon(QPolygonF({{0.9, -0.95}, {0.45, -0.2}, {0.7, -0.2}, {0.35, 0.45}, {0.95, -0.4}, {0.7, -0.4}}));
        p.restore();
    },
    // 17 The Star: a great star among small ones
    [](QPainter& p) {
        p.drawPath(star(8, 0.75, 0.3).translated(0, 0.05));
        for (const QPointF c : {QPointF(-0.75, -0.75), QPointF(0.75, -0.7), QPointF(-0.8, 0.7), QPointF(0.78, 0.72)}) {
            p.drawPath(star(4, 0.14, 0.05).translated(c));
        }
    },
    // 18 The Moon: a crescent with falling drops
    [](QPainter& p) {
        p.drawPath(crescent(0.62, 0.3).translated(0, -0.2));
        for (const double x : {-0.45, 0.0, 0.45}) p.drawEllipse(QPointF(x, 0.75), 0.07, 0.11);
    },
    // 19 The Sun: a disc with long and short rays
    [](QPainter& p) {
        p.drawEllipse(QPointF(0, 0), 0.42, 0.42);
        lineOnly(p);
        // Even steps fall on multiples of 45 degrees and get the long rays, odd steps the short
        // ones. Starting at 0.55 leaves a gap around the disc of radius 0.42.
        for (int i = 0; i < 16; ++i) p.drawLine(polar(0.55, i * 22.5), polar(i % 2 ? 0.75 : 0.95, i * 22.5));
    },
    // 20 Judgement: the herald's trumpet and banner
    [](QPainter& p) {
        p.drawPolygon(QPolygonF({{-0.9, -0.05}, {-0.9, -0.15}, {0.25, -0.12}, {0.85, -0.55}, {0.85, 0.45},
                                 {0.25, 0.02}, {-0.9, 0.05}}));
        // The banner hanging from it, with its cross.
        p.drawRect(QRectF(-0.6, 0.2, 0.6, 0.6));
        p.save();
        // The banner is filled with the pen's own colour, so a cross drawn with the same pen would
        // vanish in it. Copying the pen keeps its width and round caps while the colour is
        // darkened.
        QPen cross = p.pen();
        cross.setColor(p.pen().color().darker(220));
        p.setPen(cross);
        p.drawLine(QPointF(-0.3, 0.3), QPointF(-0.3, 0.7));
        p.drawLine(QPointF(-0.5, 0.5), QPointF(-0.1, 0.5));
        p.restore();
    },
    // 21 The World: the wreath with the four corners
    [](QPainter& p) {
        lineOnly(p);
        p.drawEllipse(QPointF(0, 0), 0.5, 0.75);
        p.save();
        p.setBrush(p.pen().color());
        for (int i = 0; i < 12; ++i) {
            // polar() takes a single radius, so the points on this ellipse, 0.5 wide and 0.75
            // high, are worked out directly.
            const double a = qDegreesToRadians(i * 30.0);
            p.drawEllipse(QPointF(0.5 * std::cos(a), 0.75 * std::sin(a)), 0.08, 0.08);
        }
        for (const QPointF c : {QPointF(-0.85, -0.85), QPointF(0.85, -0.85), QPointF(-0.85, 0.85), QPointF(0.85, 0.85)}) {
            p.drawEllipse(c, 0.1, 0.1);
        }
        p.restore();
    },
};

// Eris, the card outside the deck: the golden apple.
void drawApple(QPainter& p) {
    QPainterPath apple;
    apple.moveTo(0, -0.45);
    apple.cubicTo(0.55, -0.85, 1.05, -0.2, 0.7, 0.45);
    apple.cubicTo(0.5, 0.85, 0.15, 0.8, 0, 0.7);
    apple.cubicTo(-0.15, 0.8, -0.5, 0.85, -0.7, 0.45);
    apple.cubicTo(-1.05, -0.2, -0.55, -0.85, 0, -0.45);
    p.drawPath(apple);
    lineOnly(p);
    p.drawLine(QPointF(0, -0.45), QPointF(0.1, -0.85));
    p.save();
    p.setBrush(p.pen().color());
    QPainterPath leaf;
    leaf.moveTo(0.1, -0.75);
    leaf.quadTo(0.45, -1.0, 0.65, -0.8);
    leaf.quadTo(0.35, -0.6, 0.1, -0.75);
    p.drawPath(leaf);
    p.restore();
}

struct PortraitInfo {
    QString id;
    QColor primary;
    QColor secondary;
    QColor accent;
    int arcana = -1;  // -1: the apple
};

// Paints from back to front, each layer covering the one before: background, rays, bust, glow and
// ring, emblem, frame. The result depends on info alone.
QImage drawPortrait(const PortraitInfo& info) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const std::uint32_t h = fnv1a(info.id);

    // Background: the primary colour fading into the secondary.
    QRadialGradient bg(QPointF(kSize / 2.0, kSize * 0.38), kSize * 0.75);
    bg.setColorAt(0, info.primary.lighter(125));
    bg.setColorAt(0.55, info.primary);
    bg.setColorAt(1, info.secondary);
    // A new QImage has undefined pixels. This fill covers all of them, so the layers above never
    // blend with leftover memory.
    p.fillRect(image.rect(), bg);

    // Faint rays behind the emblem, turned by the id so no two look alike.
    const QPointF halo(kSize / 2.0, 70);
    QColor faint = info.accent;
    faint.setAlpha(40);
    p.setPen(QPen(faint, 2));
    // Gives 12 to 21 rays. The twist below leaves out the lowest eight bits of the hash, so ids
    // with the same count usually differ in angle. A hash of 1000007, for instance, gives 12 + 7 =
    // 19 rays turned by 3906 % 360 = 306 degrees.
    const int rays = 12 + static_cast<int>(h % 10);
    const double twist = (h >> 8) % 360;
    for (int i = 0; i < rays; ++i) {
        const double a = twist + 360.0 * i / rays;
        // The rays begin just outside the ring of radius 50, and the bust painted next covers
        // those that point down into it.
        p.drawLine(halo + polar(52, a), halo + polar(200, a));
    }

    // The hooded bust.
    const QColor cloak = info.secondary.darker(140);
    QPainterPath bust;
    // Starts and ends on the bottom edge, and the right half mirrors the left with x replaced by
    // 256 - x. The top of the hood, at y = 124, stays just below the ring, whose lowest point is
    // 70 + 50 = 120.
    bust.moveTo(34, kSize);
    bust.cubicTo(40, 218, 80, 202, 100, 196);
    bust.cubicTo(78, 170, 82, 132, 128, 124);
    bust.cubicTo(174, 132, 178, 170, 156, 196);
    bust.cubicTo(176, 202, 216, 218, 222, kSize);
    bust.closeSubpath();
    p.setPen(QPen(info.accent, 3));
    p.setBrush(cloak);
    p.drawPath(bust);
    QPainterPath face;
    face.addEllipse(QPointF(128, 168), 24, 30);
    // Stays in force for the glow disc further down too, which would otherwise get a hard outline.
    p.setPen(Qt::NoPen);
    p.setBrush(info.secondary.darker(260));
    p.drawPath(face);

    // The halo ring and the emblem.
    QRadialGradient glow(halo, 58);
    QColor glowColour = info.accent;
    glowColour.setAlpha(110);
    glow.setColorAt(0, glowColour);
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.drawEllipse(halo, 58, 58);
    p.setPen(QPen(info.accent, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(halo, 50, 50);

    p.save();
    p.translate(halo);
    // One emblem unit becomes 36 pixels around the halo's centre, so a shape reaching 0.95 ends
    // about 34 pixels out, within the ring of 50. The pen is scaled as well: its width of 0.11
    // comes out at about 4 pixels.
    p.scale(36, 36);
    QPen emblemPen(info.accent, 0.11);
    emblemPen.setJoinStyle(Qt::RoundJoin);
    emblemPen.setCapStyle(Qt::RoundCap);
    p.setPen(emblemPen);
    p.setBrush(info.accent);
    // Both bounds matter: an id without the prefix leaves -1, and a two-digit number can be as
    // high as 99 while the table ends at 21. Either case gets the apple.
    if (info.arcana >= 0 && info.arcana < static_cast<int>(std::size(kEmblems))) kEmblems[info.arcana](p);
    else drawApple(p);
    p.restore();

    // A thin frame in the accent colour.
    p.setPen(QPen(info.accent, 4));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its rectangle, so insetting by half the pen width of 4 lets the frame
    // cover pixels 0 to 4 along each side with nothing clipped.
    p.drawRect(QRectF(2, 2, kSize - 4, kSize - 4));
    // The painter has to release the image before it is returned.
    p.end();
    return image;
}

}  // namespace

// Works through the files in name order. A failure is reported on stderr and the loop goes on, so
// one run lists every faulty file; the result is then -1 however many portraits were written. With
// no matching files it returns 0.
int writePortraits(const QDir& root) {
    const QDir dir(root.filePath("assets/ai_personalities"));
    const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
    // Needs exactly two digits between the underscores at the start of the id: "arcana_07_x"
    // captures "07", which toInt reads in base ten as 7.
    const QRegularExpression arcanaId("^arcana_(\\d{2})_");
    int written = 0;
    bool ok = true;
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        QJsonParseError error;
        // A file that cannot be opened and one that does not parse both end as an empty document,
        // so the single check below covers them together with valid JSON whose top level is not an
        // object.
        const QJsonDocument doc = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error)
                                                               : QJsonDocument();
        if (!doc.isObject()) {
            std::fprintf(stderr, "%s: cannot read the personality\n", qPrintable(file));
            ok = false;
            continue;
        }
        // Missing keys give empty objects and then empty strings, so a file without an appearance
        // section ends at the path check below, before anything is drawn.
        const QJsonObject look = doc.object()["character"].toObject()["appearance"].toObject();
        PortraitInfo info;
        info.id = doc.object()["id"].toString();
        info.primary = QColor(look["primaryColor"].toString());
        info.secondary = QColor(look["secondaryColor"].toString());
        info.accent = QColor(look["accentColor"].toString());
        const auto match = arcanaId.match(info.id);
        if (match.hasMatch()) info.arcana = match.captured(1).toInt();
        const QString path = look["portraitPath"].toString();
        // The target comes from the data file, so it must be relative and begin with assets/. The
        // prefix alone is not enough: "assets/../x.jpg" has it and would still leave the folder.
        // The test for two dots also refuses a plain name such as "a..b.jpg".
        if (path.isEmpty() || path.contains("..") || QDir::isAbsolutePath(path) || !path.startsWith("assets/")) {
            std::fprintf(stderr, "%s: refusing portrait path '%s'\n", qPrintable(file), qPrintable(path));
            ok = false;
            continue;
        }
        const QString target = root.filePath(path);
        // QImage::save does not create folders. If mkpath fails, the save below fails too and
        // reports it.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!drawPortrait(info).save(target, "JPEG", kJpegQuality)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(target));
            ok = false;
            continue;
        }
        // The size is only known once the file is on disk. A portrait over the limit stays there
        // and is counted, but the run as a whole still returns -1.
        if (QFileInfo(target).size() >= kMaxBytes) {
            std::fprintf(stderr, "%s is %lld bytes, over the limit\n", qPrintable(path), QFileInfo(target).size());
            ok = false;
        }
        ++written;
    }
    return ok ? written : -1;
}
