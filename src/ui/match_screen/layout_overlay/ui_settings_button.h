#pragma once

#include <functional>

#include "ui/kit/widgets/painted_button.h"

namespace veyra {

// The small square button in the match screen's top-left corner that opens
// the layout editor: grey tuning sliders on half-transparent black.
class UISettingsButton : public PaintedButton {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "uiSettingsButton";
    static constexpr const char* kTooltip = "UI Layout Settings";

    explicit UISettingsButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    static ButtonLook buttonLook();
};

}  // namespace veyra
