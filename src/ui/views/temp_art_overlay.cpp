/*
 * Draws a slanted text badge over an area, either directly through a painter or as a widget
 * wrapped around another one. Text size, padding and corner radius follow the area's shorter side,
 * while the border and the shadows keep fixed sizes. The wrapper takes over the child and adds the
 * painting layer above it when the art is marked temporary. Each resize gives both the wrapper's
 * whole rectangle, so the badge stays centred on the child.
 */
#include "ui/views/temp_art_overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr double kTurn = -0.3;  // radians, counter-clockwise
constexpr const char* kTempText = "TEMP";
constexpr double kLetterSpacing = 0.1;  // of the text size
// The two rooms and the corner radius are multiples of the text size, as the letter spacing is.
constexpr double kSideRoom = 0.8;
constexpr double kTopRoom = 0.3;
constexpr double kCornerRadius = 0.2;
constexpr double kBorderWidth = 2;
constexpr double kBorderOpacity = 0.8;
constexpr double kTextShadowOpacity = 0.5;
constexpr double kTextShadowBlur = 4;
constexpr double kBoxShadowOpacity = 0.3;
constexpr double kBoxShadowBlur = 8;

// The layer over the child that paints the mark.
class TempMarkLayer : public QWidget {
public:
    TempMarkLayer(const TempMarkStyle& style, QWidget* parent) : QWidget(parent), style_(style) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintTempMark(painter, QRectF(rect()), style_);
    }

private:
    TempMarkStyle style_;
};

}  // namespace

double tempMarkFontSize(QSizeF area, double sizeFactor) {
    // A 100 x 60 area with factor 0.15 gives a text size of 9.
    return sizeFactor * std::min(area.width(), area.height());
}

void paintTempMark(QPainter& painter, const QRectF& area, const TempMarkStyle& style) {
    const double s = tempMarkFontSize(area.size(), style.sizeFactor);
    // The negated test also stops NaN, which a plain s <= 0 would let through.
    if (!(s > 0) || !std::isfinite(s)) return;
    const QFont font = withLetterSpacing(kitFont(KitFamily::sans, s, fontWeight::bold), kLetterSpacing * s);
    const QFontMetricsF metrics(font);
    const QString text = QString::fromLatin1(kTempText);
    // The spacing follows every letter, the last one included.
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    // At text size 9 the box is 14.4 wider and 5.4 higher than the text.
    const QSizeF boxSize(textSize.width() + 2 * kSideRoom * s, textSize.height() + 2 * kTopRoom * s);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the turn pivots there and both rectangles below are laid out
    // around (0, 0).
    painter.translate(area.center());
    // QPainter takes degrees, clockwise when positive, so this is about -17.2 and the text rises
    // to the right.
    painter.rotate(kTurn * 180.0 / M_PI);
    const QRectF box(-boxSize.width() / 2, -boxSize.height() / 2, boxSize.width(), boxSize.height());
    paintBox(painter, box,
             styles::boxStyle(argbAtOpacity(style.badgeColor, style.opacity), kBorderWidth,
                             styles::argbOpacity(style.textColor, kBorderOpacity), CornerRadii::all(kCornerRadius * s),
                             {styles::boxShadow(styles::argbOpacity(palette::black, kBoxShadowOpacity), kBoxShadowBlur, 0,
                                               QPointF(2, 2))}));
    const QRectF textRect(-textSize.width() / 2, -textSize.height() / 2, textSize.width(), textSize.height());
    paintText(painter, textRect.adjusted(-s, 0, s, 0), text,
              styles::textStyle(font, style.textColor, Qt::AlignCenter, 1,
                               {styles::textShadow(styles::argbOpacity(palette::black, kTextShadowOpacity),
                                                  kTextShadowBlur, QPointF(1, 1))}));
    painter.restore();
}

TempArtOverlay::TempArtOverlay(QWidget* child, bool isTemp, const TempMarkStyle& style, QWidget* parent)
    : QWidget(parent), child_(child) {
    if (child_) {
        // As the Qt parent, the overlay now owns the child and deletes it with itself.
        child_->setParent(this);
        child_->move(0, 0);
        resize(child_->size());
    }
    if (isTemp) {
        mark_ = new TempMarkLayer(style, this);
        // The resize above ran before the layer existed, so the layer gets its first geometry
        // here.
        mark_->setGeometry(rect());
        mark_->raise();
    }
}

QSize TempArtOverlay::sizeHint() const { return child_ ? child_->sizeHint() : QSize(0, 0); }

void TempArtOverlay::resizeEvent(QResizeEvent* event) {
    if (child_) child_->setGeometry(rect());
    if (mark_) mark_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

}  // namespace veyra
