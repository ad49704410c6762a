/*
 * Shows a short message in a box at the foot of a page widget. The page owns the notice as a child
 * that of() finds again by its object name, and showMessage() then stores the text and colours,
 * places the box and starts the pacer timer that hides it. Measuring and painting share one font
 * and one set of text flags, so the text wraps in paint as it was measured.
 */
#include "ui/kit/layers/transient_notice.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

constexpr const char* kObjectName = "transientNotice";
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

QFont noticeFont() { return kitFont(KitFamily::sans, TransientNotice::kFontPixelSize); }

}  // namespace

TransientNotice::TransientNotice(QWidget* page, const Pacer& pacer) : QWidget(page), pacer_(pacer) {
    setObjectName(kObjectName);
    hide();
    page->installEventFilter(this);
}

TransientNotice& TransientNotice::of(QWidget* page, const Pacer& pacer) {
    // The pacer matters only to the call that makes the notice; later calls get the existing one
    // with its first pacer.
    if (auto* notice = page->findChild<TransientNotice*>(kObjectName, Qt::FindDirectChildrenOnly)) return *notice;
    return *new TransientNotice(page, pacer);
}

void TransientNotice::showMessage(const QString& text, std::uint32_t fill, std::uint32_t textColor,
                                  std::chrono::milliseconds duration) {
    text_ = text;
    fill_ = fill;
    textColor_ = textColor;
    place();
    show();
    raise();
    update();
    timer_ = pacer_.startTimer(duration, [this] { hide(); });
}

void TransientNotice::place() {
    const QWidget* page = parentWidget();
    const int outer = std::max(0, std::min(kMaxWidth, page->width() - 2 * kMargin));
    const int textWidth = std::max(1, outer - 2 * kPaddingX);
    const QFontMetrics metrics(noticeFont());
    // The tall rectangle leaves the width as the limit. On a page 400 wide, outer is 368 and the
    // text wraps at 336.
    const QRect textBox = metrics.boundingRect(QRect(0, 0, textWidth, 100000), kTextFlags, text_);
    const int width = std::min(outer, textBox.width() + 2 * kPaddingX);
    const int height = textBox.height() + 2 * kPaddingY;
    setGeometry((page->width() - width) / 2, page->height() - kMargin - height, width, height);
}

void TransientNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()), {.fill = argbColor(fill_), .radii = CornerRadii::all(kRadius), .shadows = {}});
    painter.setFont(noticeFont());
    painter.setPen(argbColor(textColor_));
    painter.drawText(rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY), kTextFlags, text_);
}

bool TransientNotice::eventFilter(QObject* watched, QEvent* event) {
    // isHidden() rather than isVisible(), so a notice on a page that is itself off screen still
    // follows its size.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) place();
    return false;
}

}  // namespace veyra
