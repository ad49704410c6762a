/*
 * Builds text labels for the settings pages and lays out wrapped text with a chosen line spacing.
 * LineHeightLabel wraps its text itself: measuring and painting run the same layout helper with
 * the current font, so the height asked of a parent layout matches the lines drawn. Both also take
 * the distance between lines from the font's pixel size, so a new font changes them together.
 */
#include "ui/screens/settings/settings_widgets.h"

#include <QTextLayout>
#include <cmath>

#include "services/localization.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

QString settingsText(const char* key) { return QString::fromStdString(Localization::instance().tr(key)); }

PlainLabel* settingsLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                          bool italic) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, size, weight, italic));
    label->setTextColor(color);
    return label;
}

LineHeightLabel::LineHeightLabel(const QString& text, double lineHeight, QWidget* parent)
    : PlainLabel(text, parent), lineHeight_(lineHeight) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Needs a font sized in pixels, since one sized in points reports a pixel size of -1. At 14 pixels
// and a line height of 1.5 the step is 21.
double LineHeightLabel::lineStep() const { return font().pixelSize() * lineHeight_; }

namespace {

// The text's lines at `width`, their positions left to the caller.
QTextLayout* layOut(QTextLayout& layout, int width) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how much text this line takes, so it is set before the next line is
        // created.
        line.setLineWidth(std::max(1, width));
    }
    layout.endLayout();
    return &layout;
}

}  // namespace

int LineHeightLabel::lineCount(int width) const {
    QTextLayout layout(text(), font());
    return layOut(layout, width)->lineCount();
}

int LineHeightLabel::heightForWidth(int width) const {
    // Rounded up so that the last line is not cut: 3 lines of 19.6 need 58.8, which gives 59.
    return static_cast<int>(std::ceil(lineCount(width) * lineStep()));
}

QSize LineHeightLabel::sizeHint() const {
    const int width = std::max(1, fontMetrics().horizontalAdvance(text()));
    return {width, heightForWidth(width)};
}

// The height the width needs comes from heightForWidth; a minimum taken at
// the current width would hold a narrow first layout's height for good.
QSize LineHeightLabel::minimumSizeHint() const { return {0, static_cast<int>(std::ceil(lineStep()))}; }

void LineHeightLabel::paintEvent(QPaintEvent*) {
    QTextLayout layout(text(), font());
    layOut(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const double step = lineStep();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Each line centred in its own band of the line height.
        line.setPosition(QPointF(0, i * step + (step - line.height()) / 2));
        line.draw(&painter, QPointF(0, 0));
    }
}

}  // namespace veyra
