#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <optional>

class QWidget;

namespace veyra {

// A widget's last painted picture and what it showed: a card that looks the
// same from frame to frame is drawn once and copied after that.
struct KeptPicture {
    QByteArray key;
    QImage image;
};

// Paints a widget through its kept picture. Made at the top of a paint event
// with a key naming everything the picture depends on (its size and pixel
// ratio are added): when the kept picture shows that key, reused() is true
// and the picture is copied to the widget at once; otherwise painter()
// draws into a fresh picture, which is kept and copied to the widget when
// the canvas goes. The picture is drawn as the widget would be, parts at
// their opacity over a clear ground, so copying it lays down the pixels the
// parts would.
class PictureCanvas {
public:
    PictureCanvas(QWidget* widget, KeptPicture& kept, QByteArray key);
    ~PictureCanvas();
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    bool reused() const { return !painter_.has_value(); }
    QPainter& painter() { return *painter_; }

private:
    QWidget* widget_;
    KeptPicture& kept_;
    std::optional<QPainter> painter_;
};

}  // namespace veyra
