#include "ui/match_screen/body/body_frames.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <memory>
#include <vector>


namespace veyra {
namespace {

// A page as the body paints it: black between the frames, and inside them
// content of a different colour at every pixel, so a glow laid wrongly over
// a frame shows.
class GlowPage : public QWidget {
public:
    explicit GlowPage(std::vector<QRect> frames) : frames_(std::move(frames)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(720, 500);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage content(size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < content.height(); ++y)
            for (int x = 0; x < content.width(); ++x)
                content.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x + y) % 256));
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        for (const QRect& frame : frames_) painter.drawImage(frame.topLeft(), content, QRect(QPoint(), frame.size()));
    }

private:
    std::vector<QRect> frames_;
};

struct GlowOverPage {
    std::unique_ptr<GlowPage> page;
    FrameGlowLayer* glow = nullptr;
};

GlowOverPage glowOverPage(const std::vector<QRect>& frames, double value, bool blackBetweenFrames) {
    GlowOverPage made{std::make_unique<GlowPage>(frames)};
    made.glow = new FrameGlowLayer(made.page.get());
    made.glow->setGeometry(made.page->rect());
    made.glow->setFrames(frames, 0xFFFFC107);
    made.glow->setValueSource([value] { return value; });
    made.glow->setBlackBetweenFrames(blackBetweenFrames);
    made.glow->setActive(true);
    return made;
}

// Between the frames the glow may be copied from pieces laid over black
// once: the page must look exactly as when every glow is blended over it,
// in the bars where two or three glows meet, at the corners, over the
// earlier frames a later glow reaches, around a frame too small for the
// pieces, and at a strength whose reach ends short of the layer's.
TEST(FrameGlowLayerTest, CopiedOverTheBlackBarsItLeavesThePixelsOfBlending) {
    // Bars of 20 px: narrower than the glow's reach, so glows overlap there.
    const std::vector<QRect> frames{QRect(20, 20, 250, 260), QRect(290, 20, 330, 260), QRect(20, 300, 600, 180),
                                    QRect(640, 20, 60, 100)};
    for (const double value : {1.0, 0.5, 0.2}) {
        SCOPED_TRACE(value);
        const GlowOverPage blended = glowOverPage(frames, value, false);
        const GlowOverPage copied = glowOverPage(frames, value, true);
        const QImage expected = blended.page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage seen = copied.page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The glow is there: it lights the bar between the first two frames.
        EXPECT_NE(expected.pixel(280, 150), qRgb(0, 0, 0));
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) differing += expected.pixel(x, y) != seen.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace veyra
