/*
 * Builds an icon-only button from a fixed look and runs the given callback on a click. The label
 * is empty and the icon gap 0, so the size comes from the icon and its padding: 20 + 2 * 8 = 36
 * px.
 */
#include "ui/match_screen/layout_overlay/ui_settings_button.h"

#include "ui/kit/widgets/plain_label.h"

namespace veyra {

ButtonLook UISettingsButton::buttonLook() {
    ButtonLook look;
    look.fill = palette::atPercent(palette::black, 50);
    look.textColor = palette::grey;
    look.borderColor = palette::grey;
    look.borderWidth = 1;
    look.radius = 8;
    look.icon = IconId::tune;
    look.iconSize = 20;
    look.iconGap = 0;
    look.padding = QMargins(8, 8, 8, 8);  // a 36 px square
    return look;
}

UISettingsButton::UISettingsButton(std::function<void()> onPressed, QWidget* parent)
    : PaintedButton(QString(), buttonLook(), parent) {
    setObjectName(kObjectName);
    setPlainToolTip(this, kTooltip);
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        // An empty callback is allowed; the click then does nothing.
        if (onPressed) onPressed();
    });
}

}  // namespace veyra
