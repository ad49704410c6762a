#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/slider.h"

namespace veyra {
namespace {

// The groove and thumb as the slider's style places them.
struct Geometry {
    QRect groove;
    QRect handle;
};
Geometry geometryOf(JumpSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    return {slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider),
            slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)};
}

struct SliderRig {
    SliderRig() {
        slider.setRange(0, 100);
        slider.setLook(palette::blue, 4);
        slider.resize(216, JumpSlider::kThumbDiameter + 8);
        slider.show();
        QCoreApplication::processEvents();
    }
    // The x whose thumb centre stands for `value`.
    int xFor(int value) {
        const Geometry g = geometryOf(slider);
        const int span = g.groove.width() - g.handle.width();
        return g.groove.x() + g.handle.width() / 2 + QStyle::sliderPositionFromValue(0, 100, value, span);
    }
    int y() const { return slider.height() / 2; }
    JumpSlider slider;
};

TEST(JumpSliderTest, APressOffTheThumbJumpsThereAndADragGoesOnFromIt) {
    struct Case {
        const char* name;
        int start;
        int pressAt;   // the value under the press
        int dragTo;    // the value under the last move (-1: no move)
        int value;     // after the release
    };
    const Case cases[] = {
        {"a click right of the thumb", 0, 75, -1, 75},
        {"a click left of the thumb", 80, 20, -1, 20},
        {"a press then a drag", 10, 50, 90, 90},
        {"a press at the far end", 50, 100, -1, 100},
        {"a press on the thumb keeps the value", 40, 40, -1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderRig rig;
        rig.slider.setValue(c.start);
        QSignalSpy changes(&rig.slider, &QSlider::valueChanged);
        QTest::mousePress(&rig.slider, Qt::LeftButton, Qt::NoModifier, QPoint(rig.xFor(c.pressAt), rig.y()));
        int last = c.pressAt;
        if (c.dragTo >= 0) {
            QTest::mouseMove(&rig.slider, QPoint(rig.xFor((c.pressAt + c.dragTo) / 2), rig.y()));
            QTest::mouseMove(&rig.slider, QPoint(rig.xFor(c.dragTo), rig.y()));
            last = c.dragTo;
        }
        QTest::mouseRelease(&rig.slider, Qt::LeftButton, Qt::NoModifier, QPoint(rig.xFor(last), rig.y()));
        EXPECT_EQ(rig.slider.value(), c.value);
        EXPECT_EQ(changes.isEmpty(), c.value == c.start);
    }
}

TEST(JumpSliderTest, TheRightButtonDoesNotJump) {
    SliderRig rig;
    rig.slider.setValue(30);
    QTest::mouseClick(&rig.slider, Qt::RightButton, Qt::NoModifier, QPoint(rig.xFor(90), rig.y()));
    EXPECT_EQ(rig.slider.value(), 30);
}

TEST(JumpSliderTest, ItsLookIsTheTrackAndThumbInItsColour) {
    SliderRig rig;
    EXPECT_EQ(rig.slider.styleSheet(), sliderStyle(palette::blue, 4));
    rig.slider.setValue(50);
    const QImage picture = rig.slider.grab().toImage();
    const int thumb = rig.xFor(50);
    // The thumb's centre, the track before it, and the fainter track after it.
    EXPECT_EQ(picture.pixelColor(thumb, rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
    EXPECT_EQ(picture.pixelColor(rig.xFor(10), rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
    EXPECT_NE(picture.pixelColor(rig.xFor(90), rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
}

}  // namespace
}  // namespace veyra
