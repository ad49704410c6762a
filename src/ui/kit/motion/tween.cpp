/*
 * Turns animation progress into values through Bezier easing, weighted segments and sub-intervals.
 * The constructors throw on parameters that the evaluation could not work with. TweenSequence and
 * Interval each find the local progress within their stretch and pass it to a CubicBezier.
 */
#include "ui/kit/motion/tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/numeric.h"

namespace veyra {
namespace {

// The polynomial of one coordinate of the curve, with end points 0 and 1.
double bezierAt(double t, double p1, double p2) {
    const double u = 1 - t;
    // With t 0.5, p1 0.42 and p2 1 this gives 0.1575 + 0.375 + 0.125 = 0.6575.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of bezierAt() in t, which Newton's step divides by.
double bezierSlope(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

std::string number(double value) { return formatReal(value); }

}  // namespace

CubicBezier::CubicBezier(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    if (std::isnan(y1) || std::isnan(y2))
        throw std::invalid_argument("CubicBezier: y1 and y2 must be numbers");
    // Written as a negated range so that a NaN, which fails each comparison, is refused too.
    if (!(x1 >= 0 && x1 <= 1)) throw std::invalid_argument("CubicBezier: x1 must lie within 0..1, got " + number(x1));
    if (!(x2 >= 0 && x2 <= 1)) throw std::invalid_argument("CubicBezier: x2 must lie within 0..1, got " + number(x2));
}

double CubicBezier::operator()(double x) const {
    x = std::isnan(x) ? 0.0 : clampSafe(x, 0.0, 1.0);
    // With equal coordinates x(t) and y(t) are the same polynomial, so y is x and there is nothing
    // to solve.
    if (isLinear()) return x;
    // x(t) rises with t on 0..1 (x1 and x2 lie within it), so Newton's steps
    // usually land at once; bisection takes over where the slope is flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezierAt(t, x1_, x2_) - x;
        if (std::fabs(error) < 1e-9) return bezierAt(t, y1_, y2_);
        const double slope = bezierSlope(t, x1_, x2_);
        // Dividing by a slope near zero would throw t far off, so the search goes to bisection.
        if (std::fabs(slope) < 1e-6) break;
        t -= error / slope;
        if (t < 0 || t > 1) break;
    }
    double lo = 0;
    double hi = 1;
    t = x;
    // The root stays between lo and hi, and each round moves one of them to t. The first probe is
    // x itself, the later ones the midpoint.
    for (int i = 0; i < 60; ++i) {
        const double value = bezierAt(t, x1_, x2_);
        if (std::fabs(value - x) < 1e-9) break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezierAt(t, y1_, y2_);
}

TweenSequence::TweenSequence(std::vector<TweenSegment> segments) : segments_(std::move(segments)) {
    if (segments_.empty()) throw std::invalid_argument("TweenSequence: needs at least one segment");
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const double weight = segments_[i].weight;
        // An infinite weight would make its share infinity over infinity, which is not a number.
        if (!(weight > 0) || std::isinf(weight))
            throw std::invalid_argument("TweenSequence: segment " + std::to_string(i) +
                                        " has weight " + number(weight) + "; weights must be above 0");
        total_ += weight;
    }
}

double TweenSequence::valueAt(double p) const {
    p = std::isnan(p) ? 0.0 : clampSafe(p, 0.0, 1.0);
    double start = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const TweenSegment& segment = segments_[i];
        const double share = segment.weight / total_;
        const bool last = i + 1 == segments_.size();
        // A p on a boundary belongs to the next segment, and the last one takes p = 1 and any
        // rounding in the shares. With weights 1 and 3, p = 0.5 falls in the second at local
        // progress (0.5 - 0.25) / 0.75, a third.
        if (p < start + share || last) {
            const double local = clampSafe((p - start) / share, 0.0, 1.0);
            return segment.from + (segment.to - segment.from) * segment.curve(local);
        }
        start += share;
    }
    return segments_.back().to;
}

Interval::Interval(double begin, double end, CubicBezier curve) : begin_(begin), end_(end), curve_(curve) {
    if (!(begin >= 0 && begin <= end && end <= 1))
        throw std::invalid_argument("Interval: needs 0 <= begin <= end <= 1, got begin " + number(begin) + " and end " +
                                    number(end));
}

double Interval::valueAt(double t) const {
    if (std::isnan(t) || t < begin_) return curve_(0);
    // Tested before the division, so an interval with begin equal to end steps straight from 0 to
    // 1. For 0.2 to 0.6, t = 0.3 gives the curve 0.25.
    if (t >= end_) return curve_(1);
    return curve_((t - begin_) / (end_ - begin_));
}

}  // namespace veyra
