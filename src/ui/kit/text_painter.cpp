/*
 * Breaks plain text into lines that fit a width, ends the last one with an ellipsis when lines are
 * left over, and paints the result above its blurred shadows. Painting goes through the same line
 * breaking as the callers who only want the lines, and works everything out anew on each call.
 */
#include "ui/kit/text_painter.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include "base/numeric.h"
#include "ui/kit/box_painter.h"
#include "ui/kit/palette.h"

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
    // Written as a negation so that a width that is not a number is turned away too.
    if (!(width > 0) || text.isEmpty()) return {};
    const int limit = static_cast<int>(clampSafe(static_cast<std::int64_t>(maxLines), 1, 1'000'000));
    QString prepared = text;
    // The layout breaks lines at the line separator, not at a newline. One character replaces one,
    // so positions stay valid.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;  // start and length of each line
    // Lays out at most one line more than allowed: with a limit of 2, a third line proves the text
    // is cut, and the rest of a long text is never broken into lines.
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
        // The rest fitted whole, so the ellipsis is added by hand and the line elided again in
        // case that made it too wide.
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

void paintText(QPainter& painter, const QRectF& rect, const QString& text, const TextStyle& style) {
    // The breaks are put back as newlines, so drawText starts new lines where the layout did.
    const QString shown = elidedLines(text, style.font, rect.width(), style.maxLines).join(QLatin1Char('\n'));
    if (shown.isEmpty()) return;
    for (const TextShadow& shadow : style.shadows)
        blur::drawText(painter, rect.translated(shadow.offset), style.alignment, shown, style.font,
                       sigmaForBlurRadius(shadow.blurRadius), argbColor(shadow.color));
    // Leaves the caller's font and pen as they were.
    painter.save();
    painter.setFont(style.font);
    painter.setPen(argbColor(style.color));
    painter.drawText(rect, style.alignment, shown);
    painter.restore();
}

}  // namespace veyra
