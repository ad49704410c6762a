#include "ui/kit/text/fitted_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/text_painter.h"

namespace veyra {

FittedText::FittedText(const QString& text, QWidget* parent) : PlainLabel(text, parent) {}

FittedText::FittedText(Fit fit, int maxLines, QWidget* parent) : PlainLabel({}, parent), fit_(fit) {
    setMaxLines(maxLines);
}

void FittedText::setFit(Fit fit) {
    if (fit == fit_) return;
    fit_ = fit;
    forgetPicture();
    updateGeometry();
    update();
}

void FittedText::setMaxLines(int lines) {
    lines = std::max(1, lines);
    if (lines == maxLines_) return;
    maxLines_ = lines;
    forgetPicture();
    updateGeometry();
    update();
}

void FittedText::setLook(const QFont& font, std::uint32_t color, Qt::Alignment alignment) {
    setFont(font);
    setTextColor(color);
    setAlignment(alignment);
}

std::uint32_t FittedText::color() const { return palette().color(QPalette::WindowText).rgba(); }

int FittedText::lineCount() const { return fit_ == Fit::shrink ? 1 : maxLines_; }

int FittedText::lineHeight() const { return QFontMetrics(font()).height(); }

QFont FittedText::shownFont(int width) const {
    QFont shown = font();
    if (fit_ != Fit::shrink) return shown;
    const double natural = QFontMetricsF(shown).horizontalAdvance(text());
    if (natural > width && natural > 0 && shown.pixelSize() > 0) {
        shown.setPixelSize(std::max(1, static_cast<int>(std::floor(shown.pixelSize() * width / natural))));
    }
    return shown;
}

QStringList FittedText::shownLines() const { return shownLines(contentsRect().width()); }

QStringList FittedText::shownLines(int width) const {
    const QFont shown = shownFont(width);
    // A line whose advance fits is shown whole (a line breaker may count a
    // spaced font's last gap and cut it).
    if (lineCount() == 1 && width > 0 && !text().isEmpty() && !text().contains(QLatin1Char('\n')) &&
        QFontMetricsF(shown).horizontalAdvance(text()) <= width)
        return {text()};
    return elidedLines(text(), shown, width, lineCount());
}

bool FittedText::hasHeightForWidth() const { return lineCount() > 1; }

int FittedText::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    const int lines = static_cast<int>(std::max<qsizetype>(1, shownLines(room).size()));
    return lines * lineHeight() + margins.top() + margins.bottom();
}

QSize FittedText::sizeHint() const {
    const QMargins margins = contentsMargins();
    // One line asks for the whole pixels its text covers. Several lines ask
    // for the text's advance in whole pixels dropped, as the story's episode
    // cards were measured: a card sized at its hint keeps a long description
    // in its two lines.
    const int width = lineCount() > 1 ? QFontMetrics(font()).horizontalAdvance(text())
                                       : static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    return {width + margins.left() + margins.right(), lineHeight() + margins.top() + margins.bottom()};
}

QSize FittedText::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {0, lineHeight() + margins.top() + margins.bottom()};
}

void FittedText::paintContent(QPainter& painter) const {
    const QRect room = contentsRect();
    const QFont shown = shownFont(room.width());
    const QStringList lines = shownLines(room.width());
    if (lines.isEmpty()) return;
    TextStyle style;
    style.font = shown;
    style.color = color();
    style.maxLines = 1;
    if (lineCount() == 1) {
        // The line as worked out above, drawn as it is.
        painter.setFont(shown);
        painter.setPen(QColor::fromRgba(style.color));
        painter.drawText(room, static_cast<int>(alignment()) | Qt::TextSingleLine, lines.front());
        return;
    }
    // Line after line from the top, each a whole line height below the last.
    const Qt::Alignment vertical = (alignment() & Qt::AlignTop) ? Qt::AlignTop : Qt::AlignVCenter;
    style.alignment = static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | vertical);
    const int step = lineHeight();
    for (int i = 0; i < lines.size(); ++i) {
        paintText(painter, QRectF(room.left(), room.top() + i * step, room.width(), step), lines[i], style);
    }
}

}  // namespace veyra
