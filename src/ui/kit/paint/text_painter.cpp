#include "ui/kit/paint/text_painter.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <optional>
#include <tuple>

#include "base/numeric.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/lru_cache.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"

namespace veyra {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// A kept line without the break or spaces the layout left at its end.
QString trimmedEnd(QString line) {
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator)) line.chop(1);
    return line;
}

}  // namespace

QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines) {
    if (!(width > 0) || text.isEmpty()) return {};
    const int limit = static_cast<int>(clampSafe(static_cast<std::int64_t>(maxLines), 1, 1'000'000));
    QString prepared = text;
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;  // start and length of each line
    while (static_cast<int>(spans.size()) <= limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();

    QStringList lines;
    const bool cut = static_cast<int>(spans.size()) > limit;
    const int kept = cut ? limit : static_cast<int>(spans.size());
    for (int i = 0; i < kept; ++i) lines << trimmedEnd(prepared.mid(spans[i].first, spans[i].second));
    if (cut) {
        // The last kept line runs on to the next break and is cut there, so
        // it shows as much as fits before the ellipsis; text that fits whole
        // (it stopped at a break) still gets one.
        const int start = spans[static_cast<std::size_t>(kept - 1)].first;
        int end = prepared.indexOf(QChar::LineSeparator, start);
        if (end < 0) end = static_cast<int>(prepared.size());
        const QString rest = trimmedEnd(prepared.mid(start, end - start));
        const QFontMetricsF metrics(font);
        QString last = metrics.elidedText(rest, Qt::ElideRight, width);
        if (!last.endsWith(kEllipsis)) last = metrics.elidedText(rest + kEllipsis, Qt::ElideRight, width);
        if (!last.endsWith(kEllipsis)) last += kEllipsis;
        lines.back() = last;
    }
    return lines;
}

QString elidedLine(const QString& text, const QFont& font, double width) {
    const QStringList lines = elidedLines(text, font, width, 1);
    return lines.isEmpty() ? QString() : lines.front();
}

namespace {

// Everything about a font that changes how its text is laid out or drawn, as
// bytes: QFont::key() spells the same out as text, which costs several times
// the lookup it serves on every label of every frame.
QByteArray fontIdentity(const QFont& font) {
    QByteArray bytes;
    bytes.reserve(96);
    for (const QString& family : font.families()) {
        bytes.append(reinterpret_cast<const char*>(family.constData()), family.size() * 2);
        appendKey(bytes, QChar(0));
    }
    appendKey(bytes, QChar(0));
    const QString styleName = font.styleName();
    bytes.append(reinterpret_cast<const char*>(styleName.constData()), styleName.size() * 2);
    appendKey(bytes, QChar(0));
    appendKey(bytes, font.pointSizeF());
    appendKey(bytes, font.pixelSize());
    appendKey(bytes, font.letterSpacing());
    appendKey(bytes, font.wordSpacing());
    const int values[] = {font.weight(), font.style(), font.stretch(), font.styleHint(), font.styleStrategy(),
                          font.letterSpacingType(), font.capitalization(), font.hintingPreference(),
                          (font.underline() ? 1 : 0) | (font.overline() ? 2 : 0) | (font.strikeOut() ? 4 : 0) |
                              (font.fixedPitch() ? 8 : 0) | (font.kerning() ? 16 : 0)};
    for (int value : values) appendKey(bytes, value);
    return bytes;
}

// The lines of a text as paintText shows them, kept per text, font, width
// and line count: laying text out shapes it, and a panel paints the same
// labels on every frame of an animation around it.
using LinesKey = std::tuple<QString, QByteArray, double, int>;

QStringList keptLines(const QString& text, const QFont& font, const QByteArray& identity, double width, int maxLines) {
    // No room gives no lines; a width that is not a number has no order to keep it by.
    if (!(width > 0) || text.isEmpty()) return {};
    static LruCache<LinesKey, QStringList> kept(2048);
    LinesKey key{text, identity, width, maxLines};
    if (QStringList* found = kept.find(key)) return *found;
    return kept.insert(key, elidedLines(text, font, width, maxLines));
}

// Drawn text kept as pictures, for the same reason.
PictureCache& textPictures() {
    static PictureCache cache(8 * 1024 * 1024);
    return cache;
}

// Room around a text's rectangle for the edges of its glyphs.
constexpr int kTextMargin = 3;

void drawTextDirectly(QPainter& painter, const QRectF& rect, const QString& shown, const TextStyle& style) {
    painter.save();
    painter.setFont(style.font);
    painter.setPen(argbColor(style.color));
    painter.drawText(rect, style.alignment, shown);
    painter.restore();
}

// The text from its picture; false when it must be drawn directly.
bool drawCachedText(QPainter& painter, const QRectF& rect, const QString& shown, const TextStyle& style,
                    const QByteArray& identity) {
    const std::optional<PixelPlace> place = pixelPlace(painter, rect.topLeft());
    if (!place || !painter.device()) return false;
    const QSize size(static_cast<int>(std::ceil(place->within.x() + rect.width())) + 2 * kTextMargin,
                     static_cast<int>(std::ceil(place->within.y() + rect.height())) + 2 * kTextMargin);
    PictureCache& cache = textPictures();
    if (!cache.keeps(size)) return false;
    // Point sizes become pixels by the device's resolution.
    const int dpiX = painter.device()->logicalDpiX();
    const int dpiY = painter.device()->logicalDpiY();
    const bool antialiased = painter.testRenderHint(QPainter::TextAntialiasing);

    QByteArray key;
    key.reserve(128);
    key.append(reinterpret_cast<const char*>(shown.constData()), shown.size() * 2);
    appendKey(key, QChar(0));
    key.append(identity);
    appendKey(key, place->within);
    appendKey(key, rect.size());
    appendKey(key, style.alignment);
    appendKey(key, style.color);
    appendKey(key, dpiX);
    appendKey(key, dpiY);
    appendKey(key, antialiased);

    const QImage* picture = cache.find(key);
    if (!picture) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing, antialiased);
            drawTextDirectly(p, QRectF(place->within + QPointF(kTextMargin, kTextMargin), rect.size()), shown, style);
        }
        picture = &cache.insert(key, std::move(image));
    }
    drawAtPixel(painter, place->whole - QPoint(kTextMargin, kTextMargin), *picture);
    return true;
}

}  // namespace

void paintText(QPainter& painter, const QRectF& rect, const QString& text, const TextStyle& style) {
    // The font's identity keys both the lines and the picture: made once.
    const QByteArray identity = fontIdentity(style.font);
    const QStringList lines = keptLines(text, style.font, identity, rect.width(), style.maxLines);
    if (lines.isEmpty()) return;
    const QString shown = lines.join(QLatin1Char('\n'));
    if (shown.isEmpty()) return;
    for (const TextShadow& shadow : style.shadows)
        blur::drawText(painter, rect.translated(shadow.offset), style.alignment, shown, style.font,
                       sigmaForBlurRadius(shadow.blurRadius), argbColor(shadow.color));
    if (!drawCachedText(painter, rect, shown, style, identity)) drawTextDirectly(painter, rect, shown, style);
}

namespace {

// A font's vertical measures, kept per font.
struct FontMeasures {
    double height = 0;
    double lineSpacing = 0;
    double ascent = 0;
};

const FontMeasures& fontMeasures(const QFont& font) {
    static LruCache<QByteArray, FontMeasures> kept(256);
    const QByteArray identity = fontIdentity(font);
    if (const FontMeasures* found = kept.find(identity)) return *found;
    const QFontMetricsF metrics(font);
    return kept.insert(identity, FontMeasures{metrics.height(), metrics.lineSpacing(), metrics.ascent()});
}

}  // namespace

double textAdvance(const QFont& font, const QString& text) {
    if (text.isEmpty()) return 0;
    static LruCache<std::pair<QString, QByteArray>, double> kept(2048);
    std::pair<QString, QByteArray> key{text, fontIdentity(font)};
    if (const double* found = kept.find(key)) return *found;
    return kept.insert(key, QFontMetricsF(font).horizontalAdvance(text));
}

double fontHeight(const QFont& font) { return fontMeasures(font).height; }

double fontLineSpacing(const QFont& font) { return fontMeasures(font).lineSpacing; }

double fontAscent(const QFont& font) { return fontMeasures(font).ascent; }

}  // namespace veyra
