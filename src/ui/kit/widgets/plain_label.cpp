/*
 * Shows text literally and keeps the drawn result as an image. paintEvent gathers what shapes the
 * look into a key, draws through paintContent when the key differs from the kept one, and
 * otherwise just copies the image. changeEvent raises a revision held in that key, which retires
 * the image. Labels that drawsOwnContent turns down go to QLabel's own painting. The two functions
 * at the end give tooltips the same literal treatment.
 */
#include "ui/kit/widgets/plain_label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QVariant>

namespace veyra {
namespace {

constexpr const char* kPlainToolTipProperty = "plainToolTip";

}  // namespace

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    // Set before the text, so QLabel does not first guess whether it is markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}

void PlainLabel::setTextColor(std::uint32_t argb) {
    QPalette colours = palette();
    // Sets the role in all colour groups, so the label keeps this colour when disabled. The
    // palette change reaches changeEvent, which retires the picture.
    colours.setColor(QPalette::WindowText, QColor::fromRgba(argb));
    setPalette(colours);
}

void PlainLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    forgetPicture();
}

bool PlainLabel::drawsOwnContent() const {
    // What QLabel draws for plain text without a frame, margin, indent,
    // buddy or text interaction: the style's item text in the contents.
    constexpr Qt::TextInteractionFlags kInteractive =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    // An unset indent is -1, which QLabel treats as none when there is no frame. Link flags are
    // left out of the interaction test because QLabel has one set by default.
    return textFormat() == Qt::PlainText && pixmap().isNull() && !movie() && picture().isNull() &&
           frameWidth() == 0 && margin() == 0 && indent() <= 0 && !buddy() &&
           !(textInteractionFlags() & kInteractive) && !testAttribute(Qt::WA_StyleSheet);
}

void PlainLabel::paintContent(QPainter& painter) const {
    QStyleOption option;
    option.initFrom(this);
    // Taken from the text, not the widget: left-aligned Hebrew text goes to the right unless the
    // alignment is absolute.
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment())) | Qt::TextExpandTabs |
                      (wordWrap() ? Qt::TextWordWrap : 0) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(), foregroundRole());
}

void PlainLabel::paintEvent(QPaintEvent* event) {
    if (!drawsOwnContent()) {
        QLabel::paintEvent(event);
        return;
    }
    if (text().isEmpty()) return;
    QStyleOption option;
    option.initFrom(this);
    const PictureKey key{text(),          font(),          option.palette.cacheKey(), int(option.state),
                         size(),          devicePixelRatioF(), int(alignment()),       wordWrap(),
                         int(layoutDirection()), style(),  contentsRect(),           lookRevision_};
    if (picture_.isNull() || !(key == pictureKey_)) {
        // A label of 101 by 20 at a ratio of 1.5 gets 152 by 30 pixels. An empty size still gets
        // one pixel, since a painter cannot open on a null image.
        const QSize pixels = (QSizeF(size()) * key.dpr).toSize().expandedTo(QSize(1, 1));
        if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Lets the painter work in the label's own coordinates; a newly made image starts at a
        // ratio of 1.
        picture_.setDevicePixelRatio(key.dpr);
        // Fonts are sized for the picture as for the label.
        picture_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        // Dots per metre are whole numbers: 96 dpi becomes 3780, which reads back as 96.
        picture_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        picture_.fill(Qt::transparent);
        // If the resolution does not survive that rounding, text would come out at another size.
        // QLabel then paints directly, and the null image makes the next paint try again.
        if (picture_.logicalDpiX() != logicalDpiX() || picture_.logicalDpiY() != logicalDpiY()) {
            picture_ = QImage();
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(&picture_);
        // A painter on an image starts with the image's defaults, so the label's font, pen,
        // background and direction are handed over by hand.
        painter.setFont(font());
        painter.setPen(QPen(palette().brush(foregroundRole()), 1));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setLayoutDirection(layoutDirection());
        paintContent(painter);
        painter.end();
        pictureKey_ = key;
        ++picturesMade_;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_);
}

void setPlainToolTip(QWidget* widget, const QString& text) {
    if (!widget) return;
    widget->setProperty(kPlainToolTipProperty, text);
    // The conversion wraps its text in paragraph markup, so empty text is passed as an empty
    // string to leave the widget without a tooltip.
    widget->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
}

QString plainToolTip(const QWidget* widget) {
    return widget ? widget->property(kPlainToolTipProperty).toString() : QString();
}

}  // namespace veyra
