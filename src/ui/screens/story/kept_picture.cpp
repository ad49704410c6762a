/*
 * Lets a widget paint through an image that outlives the paint event: the constructor copies the
 * kept image or opens a painter on it, and the destructor copies a new drawing out.
 */
#include "ui/screens/story/kept_picture.h"

#include <QWidget>

namespace veyra {

namespace {

void copyTo(QWidget* widget, const QImage& image) {
    QPainter painter(widget);
    painter.drawImage(QPointF(0, 0), image);
}

}  // namespace

PictureCanvas::PictureCanvas(QWidget* widget, KeptPicture& kept, QByteArray key) : widget_(widget), kept_(kept) {
    const qreal dpr = widget->devicePixelRatioF();
    const QSize pixels = (QSizeF(widget->size()) * dpr).toSize();
    key += '|' + QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()) + '@' +
           QByteArray::number(dpr, 'g', 17);
    if (key == kept_.key && !kept_.image.isNull()) {
        copyTo(widget_, kept_.image);
        return;
    }
    kept_.key = std::move(key);
    if (kept_.image.size() != pixels) kept_.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    kept_.image.setDevicePixelRatio(dpr);
    kept_.image.fill(Qt::transparent);
    painter_.emplace(&kept_.image);
}

PictureCanvas::~PictureCanvas() {
    if (!painter_) return;
    // The painter must end before its image is read.
    painter_->end();
    painter_.reset();
    copyTo(widget_, kept_.image);
}

}  // namespace veyra
