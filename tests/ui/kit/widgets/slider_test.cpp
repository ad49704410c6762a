/*
 * These tests drive a slider in both its forms, the style-sheet look set by setLook and the
 * painted look passed to the constructor. The styled tests go through SliderRig, which turns
 * values into pixels using the rectangles the style reports, then clicks, drags or grabs the
 * widget there. The painted tests use fixed pixels on a slider 200 wide and check the mapping both
 * ways, from x to value and from value to point. In the painted look a press or drag only emits
 * moved, and the shown value changes when setValue is called.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/slider.h"

namespace veyra {
namespace {

// The groove and thumb as the slider's style places them.
struct Geometry {
    QRect groove;
    QRect handle;
};
// The option is filled by hand because QSlider::initStyleOption is protected. The style works out
// both rectangles from the range and position set here, so a field left at its default would place
// the thumb for a different slider.
Geometry geometryOf(Slider& slider) {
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

// A shown slider from 0 to 100 in the styled look. Tests set their own start value, then aim at
// values through xFor and y.
struct SliderRig {
    SliderRig() {
        slider.setRange(0, 100);
        slider.setLook(palette::blue, 4);
        slider.resize(216, Slider::kThumbDiameter + 8);
        slider.show();
        // Handling the pending events lets the show and the style sheet take effect before a test
        // measures the groove or sends a click.
        QCoreApplication::processEvents();
    }
    // The x whose thumb centre stands for `value`.
    int xFor(int value) {
        const Geometry g = geometryOf(slider);
        // The thumb's centre can't reach the groove's ends, so it travels the groove's width less
        // one thumb width, beginning half a thumb in. With a span of 200 and a thumb 16 wide,
        // value 75 would lie at groove.x + 8 + 150.
        const int span = g.groove.width() - g.handle.width();
        return g.groove.x() + g.handle.width() / 2 + QStyle::sliderPositionFromValue(0, 100, value, span);
    }
    int y() const { return slider.height() / 2; }
    Slider slider;
};

TEST(SliderTest, APressOffTheThumbJumpsThereAndADragGoesOnFromIt) {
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
        // The spy starts after setValue, so the move to the start value is not counted as a change
        // made by the mouse.
        QSignalSpy changes(&rig.slider, &QSlider::valueChanged);
        QTest::mousePress(&rig.slider, Qt::LeftButton, Qt::NoModifier, QPoint(rig.xFor(c.pressAt), rig.y()));
        int last = c.pressAt;
        if (c.dragTo >= 0) {
            // The drag passes through the midpoint first, 70 for the row from 50 to 90, so the
            // thumb must follow more than one move.
            QTest::mouseMove(&rig.slider, QPoint(rig.xFor((c.pressAt + c.dragTo) / 2), rig.y()));
            QTest::mouseMove(&rig.slider, QPoint(rig.xFor(c.dragTo), rig.y()));
            last = c.dragTo;
        }
        QTest::mouseRelease(&rig.slider, Qt::LeftButton, Qt::NoModifier, QPoint(rig.xFor(last), rig.y()));
        EXPECT_EQ(rig.slider.value(), c.value);
        // A change is expected exactly when the value ends away from its start. The row that
        // presses at 40 on a thumb at 40 must therefore emit nothing at all.
        EXPECT_EQ(changes.isEmpty(), c.value == c.start);
    }
}

TEST(SliderTest, TheRightButtonDoesNotJump) {
    SliderRig rig;
    rig.slider.setValue(30);
    QTest::mouseClick(&rig.slider, Qt::RightButton, Qt::NoModifier, QPoint(rig.xFor(90), rig.y()));
    EXPECT_EQ(rig.slider.value(), 30);
}

TEST(SliderTest, ItsLookIsTheTrackAndThumbInItsColour) {
    SliderRig rig;
    EXPECT_EQ(rig.slider.styleSheet(), sliderStyle(palette::blue, 4));
    rig.slider.setValue(50);
    const QImage picture = rig.slider.grab().toImage();
    // The thumb's x is measured after setValue(50), and the three samples share one row through
    // the middle of the widget. rgb() leaves out alpha, so only the red, green and blue parts are
    // compared.
    const int thumb = rig.xFor(50);
    // The thumb's centre, the track before it, and the fainter track after it.
    EXPECT_EQ(picture.pixelColor(thumb, rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
    EXPECT_EQ(picture.pixelColor(rig.xFor(10), rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
    EXPECT_NE(picture.pixelColor(rig.xFor(90), rig.y()).rgb(), QColor::fromRgba(palette::blue).rgb());
}

// Gives the painted tests one set of colours, so that only the end inset and the kind of track
// differ between them.
PaintedSliderLook paintedSliderLook(double endInset, PaintedSliderLook::Track track) {
    PaintedSliderLook look;
    look.active = palette::blue;
    look.inactive = 0xFF616161;
    look.thumb = palette::white;
    look.endInset = endInset;
    look.track = track;
    return look;
}

TEST(SliderTest, TheThumbAndThePointerMapToValuesBetweenItsEnds) {
    // 200 wide, a thumb of radius 7: the thumb's centre runs from 7 + inset
    // to 193 - inset.
    struct Case {
        const char* name;
        double inset;
        double resolution;
        double x;
        double value;
    };
    // The unrounded row is (50 - 7) / 186 * 100, about 23.118. With an inset of 1 the run is 184
    // wide and starts at 8, so x = 50 gives 42 / 184 * 100 = 22.826, which a resolution of 0.01
    // rounds to 22.83. A resolution of 0 leaves the value unrounded.
    const Case cases[] = {
        {"left end", 0, 0, 7, 0},
        {"before the left end", 0, 0, 0, 0},
        {"middle", 0, 0, 100, 50},
        {"right end", 0, 0, 193, 100},
        {"past the right end", 0, 0, 260, 100},
        {"unrounded", 0, 0, 50, 4300.0 / 186},
        {"inset, left end", 1, 0, 8, 0},
        {"inset, rounded", 1, 0.01, 50, 22.83},
        {"inset, right end", 1, 0.01, 192, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider slider(0, 100, paintedSliderLook(c.inset, PaintedSliderLook::Track::split));
        slider.setResolution(c.resolution);
        slider.resize(200, 20);
        EXPECT_NEAR(slider.valueAt(c.x), c.value, 1e-9);
        // The inset shortens both ends equally, so the middle value stays at x = 100 in every row:
        // 7 + 93 without it, 8 + 92 with an inset of 1. The value 250 further down is clamped to
        // 100 before it is placed.
        EXPECT_DOUBLE_EQ(slider.pointFor(50).x(), 100);
        EXPECT_DOUBLE_EQ(slider.pointFor(0).x(), 7 + c.inset);
        EXPECT_DOUBLE_EQ(slider.pointFor(250).x(), 193 - c.inset);
        EXPECT_DOUBLE_EQ(slider.pointFor(50).y(), 10);
    }
    // A new slider starts at its minimum. Values beyond the range are clamped, and NaN, which has
    // no order to clamp by, ends at the minimum.
    Slider slider(10, 20, paintedSliderLook(0, PaintedSliderLook::Track::split));
    EXPECT_EQ(slider.value(), 10);
    slider.setValue(25);
    EXPECT_EQ(slider.value(), 20);
    slider.setValue(std::nan(""));
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(slider.sizeHint(), QSize(160, 20));
    EXPECT_EQ(slider.minimumSizeHint(), QSize(40, 20));
}

TEST(SliderTest, APressAndADragReportSnappedValuesOnceEachAndLeaveTheShownValue) {
    Slider slider(0, 1, paintedSliderLook(0, PaintedSliderLook::Track::layered));
    // Snaps to quarters. At x = 105 the raw value is 98 / 186, about 0.527, which times 4 rounds
    // to 2 and gives 0.5 again.
    slider.setSnap([](double value) { return std::round(value * 4) / 4; });
    slider.resize(200, 20);
    slider.show();
    QSignalSpy moved(&slider, &Slider::moved);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(&slider, QPoint(105, 10));  // still the half: not again
    QTest::mouseMove(&slider, QPoint(193, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(193, 10));
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 10));  // a new press reports anew
    // The three reports are the press, the move to the far end and the later click. The release at
    // x = 193 repeats the last value and adds none.
    ASSERT_EQ(moved.count(), 3);
    EXPECT_EQ(moved[0][0].toDouble(), 0.5);
    EXPECT_EQ(moved[1][0].toDouble(), 1.0);
    EXPECT_EQ(moved[2][0].toDouble(), 0.5);
    EXPECT_EQ(slider.value(), 0.0);

    // The track in the active colour up to the thumb, the inactive after it,
    // the thumb over both.
    slider.setValue(0.5);
    const QImage picture = slider.grab().toImage();
    EXPECT_EQ(picture.pixel(40, 10), palette::blue);
    EXPECT_EQ(picture.pixel(160, 10), 0xFF616161u);
    EXPECT_EQ(picture.pixel(100, 10), palette::white);
}

// The painted look's QSlider position follows its value over the fine
// range and moves it when set through QSlider; the look takes no focus and
// leaves the wheel to what lies under it, as the value is its owner's.
TEST(SliderTest, ThePaintedLookKeepsItsPositionWithTheValueAndLeavesFocusAndWheel) {
    Slider slider(0, 100, paintedSliderLook(0, PaintedSliderLook::Track::split));
    slider.resize(200, 20);
    slider.show();
    EXPECT_EQ(slider.focusPolicy(), Qt::NoFocus);
    slider.setValue(22.83);
    EXPECT_EQ(slider.sliderPosition(), 2283);
    EXPECT_EQ(slider.value(), 22.83);
    // The cast reaches QSlider's own setValue, which takes a position in hundredths, so 5000 means
    // 50.0. Without the cast 5000 would be taken as a value and clamped to the maximum.
    static_cast<QSlider&>(slider).setValue(5000);
    EXPECT_EQ(slider.value(), 50.0);
    EXPECT_DOUBLE_EQ(slider.thumbCentre().x(), 100);

    QWheelEvent wheel(QPointF(100, 10), slider.mapToGlobal(QPointF(100, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    // An event starts out accepted, so the slider has to ignore it actively for Qt to offer it to
    // a parent.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(slider.value(), 50.0);
}

}  // namespace
}  // namespace veyra
