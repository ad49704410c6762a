#include "ui/kit/widgets/chip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

Chip::Chip(const QString& text, std::optional<IconId> icon, const ChipLook& look, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
    setText(text);
    setLook(look);
}

void Chip::setLook(const ChipLook& look, bool selected) {
    const bool sizeChanges = look.font != look_.font || look.check != look_.check || look.height != look_.height ||
                             look.label != look_.label || look.padding != look_.padding;
    look_ = look;
    selected_ = selected;
    if (look_.label) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    if (sizeChanges) updateGeometry();
    update();
}

void Chip::setMeasureFont(const QFont& font) {
    measureFont_ = font;
    updateGeometry();
}

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(measureFont_ ? *measureFont_ : look_.font);
    if (look_.label) {
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + static_cast<int>(2 * look_.padding),
                look_.height};
    }
    double width = look_.padding * 2 + metrics.horizontalAdvance(text()) + look_.iconSize + look_.gap;
    if (icon_) width += look_.iconSize + look_.gap;
    return {static_cast<int>(std::ceil(width)), look_.height};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = look_.radius < 0 ? height() / 2.0 : look_.radius;
    const QRectF box = QRectF(rect()).adjusted(look_.boxInset, look_.boxInset, -look_.boxInset, -look_.boxInset);
    painter.setPen(qAlpha(look_.border) ? QPen(argbColor(look_.border), 1) : QPen(Qt::NoPen));
    painter.setBrush(argbColor(look_.fill));
    painter.drawRoundedRect(box, radius, radius);
    if (look_.label) {
        paintText(painter, QRectF(rect()), text(), styles::textStyle(look_.font, look_.content, Qt::AlignCenter));
        return;
    }
    double x = look_.padding;
    const double iconTop = (height() - look_.iconSize) / 2.0;
    const QColor content = argbColor(look_.content);
    if (look_.check) {
        paintIcon(painter, IconId::check, QRectF(x, iconTop, look_.iconSize, look_.iconSize), content);
        x += look_.iconSize + look_.gap;
    }
    if (icon_) {
        paintIcon(painter, *icon_, QRectF(x, iconTop, look_.iconSize, look_.iconSize), content);
        x += look_.iconSize + look_.gap;
    }
    paintText(painter, QRectF(x, 0, width() - x - look_.padding / 2.0, height()), text(),
              styles::textStyle(look_.font, look_.content));
}

}  // namespace veyra
