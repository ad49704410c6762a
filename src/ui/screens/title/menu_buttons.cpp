/*
 * Three kinds of button that draw themselves in paintEvent on a PaintedButton base. Each paint
 * first asks a callback for the opacity and stops at zero or below. It then lays out icon and text
 * inside the current rect, so nothing is cached between paints. The callbacks are read only while
 * painting, so whatever drives an animation must also request repaints. The first two kinds share
 * paintFilledBox and scale their sizes by the value given to setScale, while the third uses fixed
 * sizes.
 */
#include "ui/screens/title/menu_buttons.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/screens/title/title_look.h"

namespace veyra {

namespace {

// The upper limit is applied first, so `lo` wins if the limits ever cross. At scale 0.5 an 18 px
// font becomes 9 and is raised to its lower limit of 12.
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// The ordinary hover and press feedback of a filled button: the content
// colour laid over the fill.
std::uint32_t feedbackOverlay(const PaintedButton& button, std::uint32_t color) {
    // Pressed is tested before hovered because a pressed button is normally under the mouse too,
    // and the weaker tint would otherwise win.
    if (button.isDown()) return withAlpha(color, alphaForPercent(16)).rgba();
    if (button.underMouse()) return withAlpha(color, alphaForPercent(8)).rgba();
    return palette::transparent;
}

void paintFilledBox(QPainter& p, const QRectF& box, std::uint32_t color, double radius, double border,
                    std::uint32_t overlay) {
    BoxStyle style;
    style.fill = argbAtOpacity(color, 0.2);
    style.borderWidth = border;
    style.borderColor = argbAtOpacity(color, 0.5).rgba();
    style.radii = CornerRadii::all(radius);
    paintBox(p, box, style);
    // The overlay comes after paintBox, so it tints what is already drawn. Pen and brush stay
    // changed afterwards, which is why callers set their own pen before drawing text.
    if (qAlpha(overlay) > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(overlay));
        p.drawPath(roundedBoxPath(box, style.radii));
    }
}

}  // namespace

MenuButton::MenuButton(const QString& title, const QString& subtitle, std::uint32_t color, IconId icon,
                       MenuButtonMotion motion, QWidget* parent)
    : PaintedButton(title, ButtonLook{}, parent),
      subtitle_(subtitle),
      color_(color),
      icon_(icon),
      motion_(std::move(motion)) {
    // Makes Qt repaint on mouse enter and leave; the hover tint is worked out only during a paint.
    setAttribute(Qt::WA_Hover);
}

// Only repaints. A layout that depends on the height has to call contentHeight() after this, as
// both arguments feed into it.
void MenuButton::setScale(double s, bool showSubtitle) {
    scale_ = s;
    showSubtitle_ = showSubtitle;
    update();
}

double MenuButton::contentHeight() const {
    const double s = scale_;
    double h = clampTo(18 * s, 12, 18) * 1.3;
    if (showSubtitle_) h += clampTo(12 * s, 9, 12) * 1.3;
    return std::max(clampTo(56 * s, 36, 56), h + 16 * s);
}

void MenuButton::paintEvent(QPaintEvent*) {
    const double opacity = motion_.opacity();
    if (opacity <= 0) return;
    const double s = scale_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    // Moves the drawing only: the widget's geometry stays put, and what is shifted past its edge
    // is clipped.
    p.translate(0, motion_.shift());
    const double border = clampTo(2 * s, 1, 2);
    // Inset by half the border, so that a stroke centred on this edge stays within the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    paintFilledBox(p, box, color_, 12 * s, border, feedbackOverlay(*this, color_));

    const double iconSize = clampTo(36 * s, 20, 36);
    const double padding = 16 * s;
    const QRectF iconBox(box.left() + padding, box.center().y() - iconSize / 2, iconSize, iconSize);
    paintIcon(p, icon_, iconBox, argbColor(color_));

    const double arrowSize = clampTo(20 * s, 14, 20);
    const QRectF arrowBox(box.right() - padding - arrowSize, box.center().y() - arrowSize / 2, arrowSize, arrowSize);
    paintIcon(p, IconId::chevronRight, arrowBox, argbAtOpacity(color_, 0.7));

    const double textLeft = iconBox.right() + 16 * s;
    // The text gets what icon and arrow leave. For a 300 px button at scale 1 it runs from 69 to
    // 255, so 186 px; a very narrow button gets 0 rather than a negative width.
    const double textWidth = std::max(0.0, arrowBox.left() - 8 * s - textLeft);
    const QFont titleFont = kitFont(KitFamily::sans, clampTo(18 * s, 12, 18), fontWeight::bold);
    const QFont subFont = kitFont(KitFamily::sans, clampTo(12 * s, 9, 12));
    const double titleH = QFontMetricsF(titleFont).height();
    // Zero when hidden, which centres the title alone.
    const double subH = showSubtitle_ ? QFontMetricsF(subFont).height() : 0;
    double y = box.center().y() - (titleH + subH) / 2;
    p.setFont(titleFont);
    p.setPen(argbColor(color_));
    p.drawText(QRectF(textLeft, y, textWidth, titleH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, textWidth));
    if (showSubtitle_) {
        y += titleH;
        p.setFont(subFont);
        p.setPen(argbAtOpacity(color_, 0.7));
        p.drawText(QRectF(textLeft, y, textWidth, subH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(subFont).elidedText(subtitle_, Qt::ElideRight, textWidth));
    }
}

SmallMenuButton::SmallMenuButton(const QString& label, std::uint32_t color, IconId icon, MenuButtonMotion motion,
                                 QWidget* parent)
    : PaintedButton(label, ButtonLook{}, parent), color_(color), icon_(icon), motion_(std::move(motion)) {
    setAttribute(Qt::WA_Hover);
}

void SmallMenuButton::paintEvent(QPaintEvent*) {
    const double opacity = motion_.opacity();
    if (opacity <= 0) return;
    const double s = scale_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    p.translate(0, motion_.shift());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintFilledBox(p, box, color_, 10 * s, 1, feedbackOverlay(*this, color_));
    const double iconSize = clampTo(24 * s, 16, 24);
    const QFont font = kitFont(KitFamily::sans, clampTo(12 * s, 9, 12), fontWeight::bold);
    const double labelH = QFontMetricsF(font).height();
    // Icon, gap and label are centred as one block.
    const double top = box.center().y() - (iconSize + 2 * s + labelH) / 2;
    paintIcon(p, icon_, QRectF(box.center().x() - iconSize / 2, top, iconSize, iconSize), argbColor(color_));
    p.setFont(font);
    p.setPen(argbColor(color_));
    p.drawText(QRectF(box.left() + 4, top + iconSize + 2 * s, box.width() - 8, labelH), Qt::AlignCenter,
               QFontMetricsF(font).elidedText(text(), Qt::ElideRight, box.width() - 8));
}

namespace {
// Shared by sizeHint and paintEvent, so the measured width matches the drawn text.
QFont returnFont() {
    return withLetterSpacing(kitFont(KitFamily::sans, 12, fontWeight::medium), 1);
}
}  // namespace

// Both callbacks must be set: paintEvent calls them unchecked, and an empty std::function throws.
ReturnToStarsButton::ReturnToStarsButton(const QString& text, std::function<double()> opacity,
                                         std::function<double()> ambient, QWidget* parent)
    : PaintedButton(text, ButtonLook{}, parent), opacity_(std::move(opacity)), ambient_(std::move(ambient)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QSize ReturnToStarsButton::sizeHint() const {
    const QFontMetricsF metrics(returnFont());
    // Padding, icon, gap, text, padding: a 100 px text gives 154. paintEvent repeats these numbers
    // and does not elide, so change both together.
    const double w = 14 + 18 + 8 + metrics.horizontalAdvance(text()) + 14;
    const double h = 10 + std::max(18.0, metrics.height()) + 10;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void ReturnToStarsButton::paintEvent(QPaintEvent*) {
    const double opacity = opacity_();
    if (opacity <= 0) return;
    const double v = ambient_();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    BoxStyle style;
    style.fill = linearFill({0, 0}, {1, 1}, {{0.0, argbColor(titleTone::deepPurple900)}, {1.0, QColor(0, 0, 0, 128)}});
    style.borderWidth = 1;
    style.borderColor = titleTone::lightPurple;
    style.radii = CornerRadii::all(20);
    paintBox(p, box, style);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? alphaForPercent(16) : alphaForPercent(8)));
        p.drawPath(roundedBoxPath(box, style.radii));
    }
    // At an ambient value of 0 both colours keep their base tone; at 1 the icon is 30 % of the way
    // to white and the text 20 %.
    const QColor iconColor = lerpColor(argbColor(titleTone::lightPurple), Qt::white, 0.3 * v);
    const QColor textColor = lerpColor(argbColor(titleTone::palePurple), Qt::white, 0.2 * v);
    const QRectF iconBox(box.left() + 14, box.center().y() - 9, 18, 18);
    paintIcon(p, IconId::moon, iconBox, iconColor);
    p.setFont(returnFont());
    p.setPen(textColor);
    p.drawText(QRectF(iconBox.right() + 8, box.top(), box.right() - iconBox.right() - 8, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace veyra
