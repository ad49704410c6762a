#pragma once

// The detail panel's one scale factor s, worked out from the room the panel
// is given, so that fonts, icons and gaps shrink a little in a small panel
// and never below 0.85. Qt has no inherited scope: the scale is a small
// value handed to every section builder (null where a view is used outside
// the panel, which then draws at its base sizes).
namespace veyra {

struct InfoPanelScaling {
    static constexpr double kMinScale = 0.85;
    static constexpr double kMaxScale = 1.0;
    // The panel is drawn at full size from this much room on.
    static constexpr double kFullWidth = 250;
    static constexpr double kFullHeight = 900;

    double scale = 1.0;

    // clamp(min(height / 900, width / 250), 0.85, 1.0). When either ratio is
    // not a number the width ratio is taken; a width ratio that is not a
    // number gives the lowest scale, as does a panel of zero size.
    static double computeScale(double width, double height);
    // The scope's scale; 1.0 without a scope.
    static double scaleOf(const InfoPanelScaling* scope);
    // True when the scale differs from the previous one's, also when either
    // is not a number.
    bool updateShouldNotify(const InfoPanelScaling& previous) const;
};

// Base sizes in logical pixels through the scope's scale (1.0 without one).
struct InfoPanelScalingExt {
    // x (0.85 + 0.15 s)
    static double scaledFont(const InfoPanelScaling* scope, double base);
    // x (0.7 + 0.3 s)
    static double scaledIcon(const InfoPanelScaling* scope, double base);
    // x (0.3 + 0.7 s)
    static double scaledPadding(const InfoPanelScaling* scope, double base);
};

}  // namespace veyra
