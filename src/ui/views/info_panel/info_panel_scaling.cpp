/*
 * Turns the room a panel gets into one bounded scale, then blends it into font, icon and padding
 * sizes, each with its own strength.
 */
#include "ui/views/info_panel/info_panel_scaling.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/paint/palette.h"

namespace veyra {

double InfoPanelScaling::computeScale(double width, double height) {
    const double widthRatio = width / kFullWidth;
    const double heightRatio = height / kFullHeight;
    // std::min would return the height ratio when the width ratio is NaN, so NaN is tested first.
    // At 225 by 900 the ratios are 0.9 and 1, giving 0.9.
    const double ratio =
        (std::isnan(widthRatio) || std::isnan(heightRatio)) ? widthRatio : std::min(heightRatio, widthRatio);
    return clampOr(ratio, kMinScale, kMaxScale, kMinScale);
}

double InfoPanelScaling::scaleOf(const InfoPanelScaling* scope) { return scope ? scope->scale : 1.0; }

bool InfoPanelScaling::updateShouldNotify(const InfoPanelScaling& previous) const {
    // NaN compares unequal to everything, itself included.
    return !(scale == previous.scale);
}

double InfoPanelScalingExt::scaledFont(const InfoPanelScaling* scope, double base) {
    // The fixed share damps the shrinking: at scale 0.85 a base of 10 becomes 9.775.
    return base * (0.85 + 0.15 * InfoPanelScaling::scaleOf(scope));
}

double InfoPanelScalingExt::scaledIcon(const InfoPanelScaling* scope, double base) {
    return base * (0.7 + 0.3 * InfoPanelScaling::scaleOf(scope));
}

double InfoPanelScalingExt::scaledPadding(const InfoPanelScaling* scope, double base) {
    return base * (0.3 + 0.7 * InfoPanelScaling::scaleOf(scope));
}

}  // namespace veyra
