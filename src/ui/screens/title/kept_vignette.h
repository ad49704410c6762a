#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace veyra {

// The splash's darkening toward the edges: a radial gradient over the whole
// screen, from clear at the centre to the deep space tone at `radius`. The
// gradient costs milliseconds a frame at full screen, so while its size and
// radius stay put it is drawn once into a picture and copied from then on;
// the copy laid over what is there shows the very pixels the gradient would.
// The first frame at a size and radius draws the gradient plainly (no new
// picture at start-up), and so does every frame while the radius moves (as
// the splash's exit tightens it), when a picture would serve one frame only.
class KeptVignette {
public:
    void paint(QPainter& painter, const QRectF& area, double radius);

    // The gradient drawn directly.
    static void paintDirect(QPainter& painter, const QRectF& area, double radius);

    // Pictures made so far.
    int made() const { return made_; }

private:
    QImage picture_;
    QRectF pictureArea_;
    double pictureRadius_ = 0;
    QRectF lastArea_;
    double lastRadius_ = -1;
    int made_ = 0;
};

}  // namespace veyra
