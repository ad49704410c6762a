#pragma once

#include <vector>

// Easing curves and the values an animation derives from its progress.
namespace veyra {

// A cubic Bezier easing through (0, 0), (x1, y1), (x2, y2), (1, 1): the
// curve's y at a given x, solved to within 1e-6. x1 and x2 lie within 0..1 so
// that x runs one way; y may overshoot (a back curve). Written out rather
// than taken from QEasingCurve, whose back curve is another one and whose
// Bezier spline is about 2.5e-4 off.
class CubicBezier {
public:
    // Throws std::invalid_argument when x1 or x2 lies outside 0..1 or a
    // value is not a number.
    CubicBezier(double x1, double y1, double x2, double y2);

    // y at x, x held to 0..1 (a value that is not a number counts as 0).
    double operator()(double x) const;
    bool isLinear() const { return x1_ == y1_ && x2_ == y2_; }

private:
    double x1_, y1_, x2_, y2_;
};

namespace curves {
inline const CubicBezier linear{0, 0, 1, 1};
inline const CubicBezier easeIn{0.42, 0, 1, 1};
inline const CubicBezier easeOut{0, 0, 0.58, 1};
inline const CubicBezier easeInOut{0.42, 0, 0.58, 1};
inline const CubicBezier easeOutBack{0.175, 0.885, 0.32, 1.275};
inline const CubicBezier easeOutQuartic{0.165, 0.84, 0.44, 1};
inline const CubicBezier easeOutCubic{0.215, 0.61, 0.355, 1};
}  // namespace curves

// One stretch of a TweenSequence: its share of the run is its weight over
// the sum of all weights.
struct TweenSegment {
    double weight = 1;
    double from = 0;
    double to = 0;
    CubicBezier curve = curves::linear;
};

// A value made of stretches laid end to end over progress 0..1.
class TweenSequence {
public:
    // Throws std::invalid_argument for no segments or a weight that is not
    // above 0.
    explicit TweenSequence(std::vector<TweenSegment> segments);

    // The value at progress p (held to 0..1).
    double valueAt(double p) const;
    // The value read on an outer curve's progress: valueAt(outer(p)).
    double valueAt(double p, const CubicBezier& outer) const { return valueAt(outer(p)); }

private:
    std::vector<TweenSegment> segments_;
    double total_ = 0;
};

// A stretch [begin, end] of a run mapped through a curve: the curve's input is
// 0 below begin, 1 at or above end, and (t - begin) / (end - begin) between.
class Interval {
public:
    // Throws std::invalid_argument unless 0 <= begin <= end <= 1.
    Interval(double begin, double end, CubicBezier curve = curves::linear);

    double valueAt(double t) const;

private:
    double begin_;
    double end_;
    CubicBezier curve_;
};

}  // namespace veyra
