#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Plain text cut to the room it has and drawn with optional soft shadows.
namespace veyra {

// The lines `text` takes in `width` with `font`, broken at word boundaries
// (anywhere inside a word too long for a line) and at its own line breaks,
// at most `maxLines` of them (fewer than 1 counts as 1): when the text needs
// more, the last kept line is cut and ends with "…". No room gives no lines.
QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines);
// The one-line form.
QString elidedLine(const QString& text, const QFont& font, double width);

// A soft copy of the text beneath it: blurred with
// sigma = sigmaForBlurRadius(blurRadius) and moved by `offset`.
struct TextShadow {
    std::uint32_t color = 0;
    double blurRadius = 0;
    QPointF offset;
};

struct TextStyle {
    QFont font;
    std::uint32_t color = 0xFFFFFFFF;
    // Alignment flags within the rectangle (Qt::AlignmentFlag).
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int maxLines = 1;
    std::vector<TextShadow> shadows{};
};

// Draws `text` as plain text in `rect`: cut to the rectangle's width and the
// style's line count, its shadows first.
void paintText(QPainter& painter, const QRectF& rect, const QString& text, const TextStyle& style);

// What QFontMetricsF(font) gives, kept per font (and text): shaping a text or
// finding a font's engine costs more than copying the kept picture of the
// text it places, and panels place the same few texts on every frame.
double textAdvance(const QFont& font, const QString& text);
double fontHeight(const QFont& font);
double fontLineSpacing(const QFont& font);
double fontAscent(const QFont& font);

}  // namespace veyra
