// Draws one picture per card of the catalogue and writes it to the card's
// art.imagePath, plus the generic placeholder. Usage: card_art <repository root>
// With "portraits" after the root it draws the AI opponents' portraits instead
// (see portrait_art.cpp).
//
// The pictures are generated, not painted: karma sets the palette, the suit or
// arcana numeral is the emblem, and the card's kind and number are lettered on
// it. A hash of the card id varies the ornament so no two cards look alike, and
// keeps the output identical from run to run.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "portrait_art.h"

namespace {

// Size of a card picture in pixels. Frame, band and centre are computed from it, but the ornament
// radii, the emblem box and the font sizes are fixed numbers and would not follow a change.
constexpr int kWidth = 256;
constexpr int kHeight = 356;
constexpr int kJpegQuality = 80;

const char* const kCardFolders[] = {"assets/cards/major_arcana", "assets/cards/minor_arcana", "assets/cards/tokens"};
const char* const kPlaceholderPath = "assets/placeholder.png";

// top and bottom are the ends of the background gradient, and bottom also colours the label band.
// ink is for lettering and faint lines, frame for the outer border.
struct Palette {
    QColor top;
    QColor bottom;
    QColor ink;
    QColor frame;
};

// Any karma other than "white" or "black", an absent one included, gets the last palette.
Palette paletteFor(const QString& karma) {
    if (karma == "white") return {QColor("#f6efdc"), QColor("#d8c08a"), QColor("#5a4520"), QColor("#b08d3c")};
    if (karma == "black") return {QColor("#3a1850"), QColor("#0e0714"), QColor("#d9b8f0"), QColor("#8d5fb0")};
    return {QColor("#35595f"), QColor("#142629"), QColor("#cdeaec"), QColor("#6fa3a8")};
}

// The last colour serves cards with an unknown or absent suit. Arcana are sent here without a suit
// on purpose, so they share it too.
QColor suitColour(const QString& suit) {
    if (suit == "hearts") return QColor("#c8394e");
    if (suit == "diamonds") return QColor("#e08a2e");
    if (suit == "clubs") return QColor("#3f9a62");
    if (suit == "spades") return QColor("#3d78b5");
    return QColor("#e0b84c");
}

// The symbols are single characters, which keeps them within the large emblem size in drawCard.
// The last one stands in for an unknown or absent suit.
QString suitSymbol(const QString& suit) {
    if (suit == "hearts") return QString::fromUtf8("\u2665");
    if (suit == "diamonds") return QString::fromUtf8("\u2666");
    if (suit == "clubs") return QString::fromUtf8("\u2663");
    if (suit == "spades") return QString::fromUtf8("\u2660");
    return QString::fromUtf8("\u2726");
}

// FNV-1a: stable across runs and platforms, unlike qHash.
std::uint32_t stableHash(const QString& text) {
    std::uint32_t h = 2166136261u;
    for (char c : text.toUtf8()) {
        // char may be signed, and then a byte above 127 would be widened with its high bits set.
        // The cast keeps the hash the same on every platform for ids outside ASCII.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// What the drawing code needs from a card's JSON, already turned into text. An empty subEmblem
// means that nothing is drawn below the emblem.
struct CardInfo {
    QString id;
    QString name;
    QString type;
    QString karma;
    QString rarity;
    QString suit;
    QString cardNumber;
    QString kindLabel;
    QString emblem;
    QString subEmblem;
    bool arcana = false;
};

// Reads the JSON without failing: absent or wrongly typed fields become empty text or false and
// fall through to the default branches.
CardInfo describe(const QJsonObject& card) {
    CardInfo info;
    info.id = card["id"].toString();
    info.name = card["name"].toString();
    info.type = card["type"].toString();
    info.karma = card["karma"].toString();
    info.rarity = card["rarity"].toString();
    info.cardNumber = card["card_number"].toString();
    const QJsonObject stats = card["stats"].toObject();
    // The top-level suit wins; the one under stats is used only when the former is absent or not a
    // string.
    info.suit = card["suit"].toString(stats["suit"].toString());
    info.arcana = card["is_major_arcana"].toBool();

    const bool hero = stats["isHeroUnit"].toBool();
    const bool castle = stats["is_castle"].toBool();
    const QString rank = stats["heroRank"].toString();
    // The first match decides, so an arcana that is also a hero shows its numeral, not its rank. A
    // hero shows the first letter of its rank, for example "K" for "king". Tokens and plain cards
    // leave subEmblem empty.
    if (info.arcana) {
        info.emblem = card["special_condition"].toObject()["numeral"].toString();
        info.subEmblem = QString::fromUtf8("\u2726");
    } else if (hero) {
        info.emblem = rank.left(1).toUpper();
        info.subEmblem = suitSymbol(info.suit);
    } else if (castle) {
        info.emblem = QString::fromUtf8("\u265c");
        info.subEmblem = suitSymbol(info.suit);
    } else if (info.type == "veyra_socket" || info.type == "socket") {
        info.emblem = QString::fromUtf8("\u25c8");
        info.subEmblem = suitSymbol(info.suit);
    } else if (info.rarity == "token") {
        info.emblem = QString::fromUtf8("\u2727");
    } else {
        info.emblem = suitSymbol(info.suit);
    }

    // The order differs from the emblem's: token comes first here, so a token that is a hero shows
    // its rank letter but is labelled "TOKEN".
    if (info.rarity == "token") info.kindLabel = "TOKEN";
    else if (hero) info.kindLabel = "CHAMPION";
    else if (castle) info.kindLabel = "CASTLE";
    else if (info.type == "unit") info.kindLabel = "UNIT";
    else if (info.type == "spell") info.kindLabel = "SPELL";
    else if (info.type == "item" || info.type == "equipment") info.kindLabel = "ITEM";
    else if (info.type == "veyra_socket" || info.type == "socket") info.kindLabel = "SOCKET";
    else info.kindLabel = info.type.toUpper();
    // Added in front of the kind, so an arcana spell reads "ARCANA SPELL".
    if (info.arcana) info.kindLabel = "ARCANA " + info.kindLabel;
    return info;
}

// Takes each count from a different part of the id's hash. For h = 0x345678: h % 9 = 0 gives 8
// rays, 0x3456 % 360 gives a twist of 78 degrees, 0x34 % 3 = 1 gives 3 rings, and 3 % 8 = 3 gives
// 8 stars. The ranges are 8 to 16 rays, 2 to 4 rings and 5 to 12 stars. Changing a shift or a
// modulus redraws the ornaments of existing cards.
void drawOrnament(QPainter& p, const CardInfo& info, const Palette& pal, const QPointF& centre) {
    const std::uint32_t h = stableHash(info.id);
    const int rays = 8 + static_cast<int>(h % 9);
    const double twist = (h >> 8) % 360;
    const int rings = 2 + static_cast<int>((h >> 16) % 3);

    QColor faint = pal.ink;
    faint.setAlpha(45);
    p.setPen(QPen(faint, 1.5));
    for (int i = 0; i < rays; ++i) {
        const double a = qDegreesToRadians(twist + 360.0 * i / rays);
        // Rays start at 58, just inside the first ring at 62, and end at 150. That is more than
        // half the picture's width, so those near the horizontal are cut off at the edge.
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 58, centre + QPointF(std::cos(a), std::sin(a)) * 150);
    }
    QColor ring = suitColour(info.arcana ? QString() : info.suit);
    ring.setAlpha(110);
    for (int r = 0; r < rings; ++r) {
        p.setPen(QPen(ring, r == 0 ? 3.0 : 1.5));
        p.setBrush(Qt::NoBrush);
        const double radius = 62 + r * 14;
        p.drawEllipse(centre, radius, radius);
    }
    // A ring of small stars whose count is the card's own.
    const int stars = 5 + static_cast<int>((h >> 20) % 8);
    p.setPen(Qt::NoPen);
    p.setBrush(faint.lighter(160));
    for (int i = 0; i < stars; ++i) {
        const double a = qDegreesToRadians(twist / 2 + 360.0 * i / stars);
        // The stars sit outside the last ring: with 3 rings the radii are 62, 76 and 90, and the
        // stars lie at 62 + 42 + 10 = 114.
        const QPointF c = centre + QPointF(std::cos(a), std::sin(a)) * (62 + rings * 14 + 10);
        p.drawEllipse(c, 2.5, 2.5);
    }
}

void drawFrame(QPainter& p, const Palette& pal, const QColor& accent) {
    // drawOrnament leaves its star brush set; without this reset the rounded rectangles would be
    // filled and cover the picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.frame, 6));
    // A pen is centred on its path, so 6 px on a rectangle inset by 3 covers exactly the outer 6
    // px of the picture.
    p.drawRoundedRect(QRectF(3, 3, kWidth - 6, kHeight - 6), 14, 14);
    p.setPen(QPen(accent, 2));
    p.drawRoundedRect(QRectF(11, 11, kWidth - 22, kHeight - 22), 10, 10);
}

// Paints from back to front: gradient, glow, ornament, frame, emblem, then corner texts and label
// band. Each layer covers the ones before it, so the order matters.
QImage drawCard(const CardInfo& info) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const Palette pal = paletteFor(info.karma);
    const QColor accent = suitColour(info.arcana ? QString() : info.suit);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient bg(0, 0, 0, kHeight);
    bg.setColorAt(0, pal.top);
    bg.setColorAt(1, pal.bottom);
    // A new QImage holds undefined pixels, so this opaque fill has to cover the whole picture
    // before anything translucent is blended onto it.
    p.fillRect(image.rect(), bg);

    // The centre is (128, 166), 12 px above the middle, to balance the label band that starts at
    // 282.
    const QPointF centre(kWidth / 2.0, kHeight / 2.0 - 12);
    QRadialGradient glow(centre, 120);
    QColor glowColour = accent;
    glowColour.setAlpha(90);
    glow.setColorAt(0, glowColour);
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(image.rect(), glow);

    drawOrnament(p, info, pal, centre);
    drawFrame(p, pal, accent);

    // Emblem: the suit, the numeral of an arcana, or the rank of a champion.
    QFont emblemFont(info.arcana ? "DejaVu Serif" : "DejaVu Sans");
    emblemFont.setBold(true);
    // Up to two characters, such as "IV", get 76 px; longer ones, such as "VII", drop to 48 px.
    emblemFont.setPixelSize(info.emblem.size() > 2 ? 48 : 76);
    p.setFont(emblemFont);
    const QRectF emblemRect(centre.x() - 90, centre.y() - 56, 180, 112);
    p.setPen(QColor(0, 0, 0, 90));
    // The dark copy, shifted by (2, 3), must come first so that it lies under the emblem as a
    // shadow.
    p.drawText(emblemRect.translated(2, 3), Qt::AlignCenter, info.emblem);
    // A factor below 100 makes lighter() darken. The accent is therefore darkened on the pale
    // "white" palette and lightened on the others.
    p.setPen(info.arcana ? pal.ink : accent.lighter(info.karma == "white" ? 90 : 125));
    p.drawText(emblemRect, Qt::AlignCenter, info.emblem);
    if (!info.subEmblem.isEmpty()) {
        QFont sub("DejaVu Sans");
        sub.setPixelSize(26);
        p.setFont(sub);
        p.setPen(accent);
        p.drawText(QRectF(centre.x() - 40, centre.y() + 40, 80, 34), Qt::AlignCenter, info.subEmblem);
    }

    // Card number in the corner, kind on the lower band. The name is not
    // drawn: every card face prints it under the picture, once.
    QFont small("DejaVu Sans");
    small.setPixelSize(13);
    small.setBold(true);
    p.setFont(small);
    p.setPen(pal.ink);
    p.drawText(QRectF(20, 18, kWidth - 40, 20), Qt::AlignRight | Qt::AlignVCenter, info.cardNumber);
    // Shares the number's rectangle but is aligned to the other side. It is drawn for every card,
    // with the fallback symbol when the suit is unknown.
    p.drawText(QRectF(20, 18, kWidth - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, suitSymbol(info.suit));

    QColor band = pal.bottom;
    // The band is translucent, so the ornament still shows faintly behind the label.
    band.setAlpha(170);
    p.fillRect(QRectF(14, kHeight - 74, kWidth - 28, 58), band);
    p.setPen(accent);
    p.drawLine(QPointF(20, kHeight - 74), QPointF(kWidth - 20, kHeight - 74));
    QFont label("DejaVu Sans");
    label.setPixelSize(12);
    label.setBold(true);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(label);
    p.setPen(pal.ink);
    p.drawText(QRectF(14, kHeight - 70, kWidth - 28, 18), Qt::AlignCenter, info.kindLabel);
    // Ends painting explicitly, so that the painter has let go of the image before it is returned.
    p.end();
    return image;
}

QImage drawPlaceholder() {
    // Only these fields are set. With no suit, the colour and corner symbol are the fallbacks, and
    // the fixed id gives the same ornament on each run.
    CardInfo info;
    info.id = "placeholder";
    info.karma = "neutral";
    info.emblem = "?";
    info.kindLabel = "NO PICTURE";
    // Half size keeps the lossless file small; views scale it anyway.
    return drawCard(info).scaled(kWidth / 2, kHeight / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool save(const QImage& image, const QString& path, const char* format, int quality) {
    // QImage::save does not create folders. The result of mkpath is not needed, since a folder
    // that could not be made shows up as a failed save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QGuiApplication is constructed, so this has to come first. It
    // lets the tool run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // argc is tested first, so argv[2] is read only when it exists.
    const bool portraits = argc == 3 && std::strcmp(argv[2], "portraits") == 0;
    if (argc != 2 && !portraits) {
        std::fprintf(stderr, "usage: card_art <repository root> [portraits]\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (portraits) {
        const int count = writePortraits(root);
        // A negative count signals failure and becomes exit code 1; a wrong command line gives 2.
        if (count < 0) return 1;
        std::printf("wrote %d portraits\n", count);
        return 0;
    }
    int written = 0;
    bool ok = true;
    for (const char* folder : kCardFolders) {
        const QDir dir(root.filePath(folder));
        // Sorting by name fixes the order of work and messages. A folder that does not exist gives
        // an empty list, not an error.
        const QStringList files = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
                ok = false;
                continue;
            }
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
            // Covers both text that does not parse and valid JSON whose top level is not an
            // object. As with the other errors in this loop, the run goes on and only the exit
            // code remembers it.
            if (!doc.isObject()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error.errorString()));
                ok = false;
                continue;
            }
            const QJsonObject card = doc.object();
            const QString imagePath = card["art"].toObject()["imagePath"].toString();
            // A card without a picture path is skipped silently and does not count as an error.
            if (imagePath.isEmpty()) continue;
            // The path comes from card data and decides where a file is written. It has to be
            // relative and start with "assets/", and "assets/../x.jpg" is refused for its "..".
            if (imagePath.contains("..") || QDir::isAbsolutePath(imagePath) || !imagePath.startsWith("assets/")) {
                std::fprintf(stderr, "%s: refusing art path %s\n", qPrintable(file), qPrintable(imagePath));
                ok = false;
                continue;
            }
            // save stands before "&& ok" so that it still runs after an earlier failure; the other
            // way round, one bad card would stop all later writes.
            ok = save(drawCard(describe(card)), root.filePath(imagePath), "JPEG", kJpegQuality) && ok;
            ++written;
        }
    }
    // A quality of -1 asks Qt for the format's default setting.
    ok = save(drawPlaceholder(), root.filePath(kPlaceholderPath), "PNG", -1) && ok;
    std::printf("wrote %d card pictures and %s\n", written, kPlaceholderPath);
    return ok ? 0 : 1;
}
