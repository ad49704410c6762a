/*
 * Maps one transition value onto two overlapping eased intervals: at 0.1 the page is already
 * fading in but still at scale 0.97.
 */
#include "ui/cosmic_fade_page_route.h"

#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {
const Interval kOpacity{0.0, 0.6, curves::easeOut};
const Interval kScale{0.2, 1.0, curves::easeOutQuartic};
}  // namespace

double CosmicFadePageRoute::opacityAt(double a) { return kOpacity.valueAt(a); }

double CosmicFadePageRoute::scaleAt(double a) { return kStartScale + (1.0 - kStartScale) * kScale.valueAt(a); }

}  // namespace veyra
