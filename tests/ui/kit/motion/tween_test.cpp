/*
 * Checks the easing arithmetic: Bezier curves, weighted sequences of segments, and intervals that
 * stretch part of the progress over 0 to 1. A sequence or interval finds where the progress falls
 * within its own stretch, then applies that stretch's curve. Progress beyond either end is held to
 * the nearest end, and invalid shapes throw std::invalid_argument on construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "ui/kit/motion/tween.h"

namespace veyra {
namespace {

TEST(TweenTest, CurvesAtKeyPoints) {
    struct Case {
        std::string name;
        const CubicBezier& curve;
        double x;
        double y;
    };
    // Reference values solved independently to 1e-7.
    const Case cases[] = {
        {"easeIn", curves::easeIn, 0.25, 0.0934647},         {"easeIn", curves::easeIn, 0.5, 0.3153568},
        {"easeOut", curves::easeOut, 0.5, 0.6846432},        {"easeOut", curves::easeOut, 0.75, 0.9065353},
        {"easeInOut", curves::easeInOut, 0.25, 0.1291619},   {"easeInOut", curves::easeInOut, 0.5, 0.5},
        {"easeInOut", curves::easeInOut, 0.75, 0.8708381},   {"easeOutBack", curves::easeOutBack, 0.25, 0.8466805},
        {"easeOutBack", curves::easeOutBack, 0.75, 1.0758749}, {"easeOutQuartic", curves::easeOutQuartic, 0.5, 0.9145692},
        {"easeOutCubic", curves::easeOutCubic, 0.25, 0.6003001}, {"linear", curves::linear, 0.3, 0.3},
    };
    // The tolerance of 1e-6 leaves room for the references' own precision. easeIn and easeOut
    // mirror each other, which helps when changing a row: 0.3153568 at 0.5 and 0.6846432 at 0.5
    // add up to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.x));
        EXPECT_NEAR(c.curve(c.x), c.y, 1e-6);
    }
    for (const CubicBezier* curve : {&curves::easeIn, &curves::easeOut, &curves::easeInOut, &curves::easeOutBack}) {
        EXPECT_NEAR((*curve)(0), 0, 1e-9);
        EXPECT_NEAR((*curve)(1), 1, 1e-9);
        // Outside 0..1 the input is held to it.
        EXPECT_NEAR((*curve)(-2), 0, 1e-9);
        EXPECT_NEAR((*curve)(3), 1, 1e-9);
    }
    // The back curve overshoots 1 before it settles (its peak is near 1.0869).
    EXPECT_NEAR(curves::easeOutBack(0.633), 1.0868568, 1e-6);
}

TEST(TweenTest, RefusesCurvesWhoseXRunsBack) {
    // The arguments are x1, y1, x2, y2. An x outside 0..1 is refused, and so is a y that is not a
    // number.
    EXPECT_THROW(CubicBezier(-0.1, 0, 1, 1), std::invalid_argument);
    EXPECT_THROW(CubicBezier(0.2, 0, 1.5, 1), std::invalid_argument);
    EXPECT_THROW(CubicBezier(0.2, std::nan(""), 0.5, 1), std::invalid_argument);
    // The same arguments were shown to throw above, so this block only checks that the message
    // names the argument and its value.
    try {
        CubicBezier(0.2, 0, 1.5, 1);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "CubicBezier: x2 must lie within 0..1, got 1.5");
    }
}

TEST(TweenTest, SequenceSharesByWeight) {
    // 0 to 1.2 over 7 %, 1.2 to 1 over 3 %, 1 for 80 %, 1 to 0 over 10 %.
    const TweenSequence scale({{7, 0, 1.2}, {3, 1.2, 1.0}, {80, 1, 1}, {10, 1, 0}});
    struct Case {
        double p;
        double value;
    };
    // The weights add up to 100, so they read as percentages. 0.035 is halfway through the first 7
    // %, giving 0.6; 0.085 is halfway from 0.07 to 0.10, giving 1.1; 0.95 is halfway through the
    // final fall, giving 0.5. The inputs -1 and 2 give the values at the ends.
    const Case cases[] = {{0, 0},     {0.035, 0.6}, {0.07, 1.2}, {0.085, 1.1}, {0.5, 1},
                          {0.95, 0.5}, {1, 0},      {-1, 0},     {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(scale.valueAt(c.p), c.value, 1e-9);
    }
}

TEST(TweenTest, SequenceOnAnOuterCurve) {
    // An intro's fade over 6375 ms: in over the first 10 % and out over the
    // last 10 % of the eased progress, so it is whole from about 1407 ms.
    const TweenSequence opacity({{10, 0, 1}, {80, 1, 1}, {10, 1, 0}});
    // The outer curve bends the progress before a segment is chosen: 1407 / 6375 is about 0.22,
    // which easeInOut lowers to about 0.1, the end of the fade in.
    EXPECT_NEAR(opacity.valueAt(1407.0 / 6375.0, curves::easeInOut), 1, 2e-3);
    EXPECT_LT(opacity.valueAt(1300.0 / 6375.0, curves::easeInOut), 0.95);
    EXPECT_NEAR(opacity.valueAt(0.5, curves::easeInOut), 1, 1e-12);
    // A segment's own curve applies within its stretch.
    const TweenSequence eased({{1, 10, 20, curves::easeIn}, {1, 20, 20}});
    // Equal weights give each segment half, so 0.25 is the middle of the first. easeIn(0.5) is
    // 0.3153568, which leads to about 13.15.
    EXPECT_NEAR(eased.valueAt(0.25), 10 + 10 * 0.3153568, 1e-6);

    // A sequence needs at least one segment, and a weight of zero is refused even beside a valid
    // one.
    EXPECT_THROW(TweenSequence({}), std::invalid_argument);
    EXPECT_THROW(TweenSequence({{1, 0, 1}, {0, 1, 2}}), std::invalid_argument);
}

TEST(TweenTest, IntervalMapsItsStretch) {
    const Interval linear(0.2, 0.6);
    const Interval eased(0.5, 1.0, curves::easeOut);
    const Interval instant(0.4, 0.4);
    struct Case {
        double t;
        double linear;
        double eased;
        double instant;
    };
    // At 0.4 the linear interval is halfway from 0.2 to 0.6, giving 0.5. At 0.75 the eased one is
    // halfway from 0.5 to 1, giving easeOut(0.5) = 0.6846432. The interval of no length jumps from
    // 0 to 1 at 0.4 itself, with no division by its zero length showing in the result.
    const Case cases[] = {{0, 0, 0, 0},          {0.2, 0, 0, 0}, {0.4, 0.5, 0, 1},
                          {0.625, 1, 0.3781381, 1}, {0.75, 1, 0.6846432, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(linear.valueAt(c.t), c.linear, 1e-6);
        EXPECT_NEAR(eased.valueAt(c.t), c.eased, 1e-6);
        EXPECT_NEAR(instant.valueAt(c.t), c.instant, 1e-6);
    }
    // An interval may be empty, but it may not run backwards or start below 0.
    EXPECT_THROW(Interval(0.6, 0.2), std::invalid_argument);
    EXPECT_THROW(Interval(-0.1, 0.5), std::invalid_argument);
}

}  // namespace
}  // namespace veyra
