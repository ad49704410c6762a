/*
 * Lays out and paints the bar at the top of a page as one row: back button, stretching title, then
 * the icon buttons in the order they were added. The back button and added buttons come from the
 * same helper, so they share size, colour and tooltip handling. The bar itself only paints its
 * background.
 */
#include "ui/kit/app_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/fonts.h"
#include "ui/kit/go_back.h"
#include "ui/kit/painted_button.h"
#include "ui/kit/plain_label.h"

namespace veyra {

// titleColor_ is set in the initializer list because iconButton() already reads it for the back
// button.
AppBar::AppBar(const QString& title, std::uint32_t titleColor, std::uint32_t background, QWidget* parent)
    : QWidget(parent), titleColor_(titleColor), background_(background) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 0, 4, 0);
    row_->setSpacing(0);

    back_ = iconButton(IconId::arrowBack, kBackToolTip);
    back_->setObjectName(kBackButtonName);
    connect(back_, &PaintedButton::clicked, this, [this] { goBack(this); });
    row_->addWidget(back_);

    title_ = new PlainLabel(title, this);
    title_->setFont(kitFont(KitFamily::sans, kTitlePixelSize, fontWeight::medium));
    title_->setTextColor(titleColor);
    title_->setContentsMargins(16, 0, 8, 0);
    // With an ignored width a long title cannot force the bar wider; the stretch gives it the
    // spare room and pushes added buttons to the right.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(title_, 1);
}

// A radius of 48 / 2 = 24 makes the button's shape a circle, and the 24 px icon leaves 12 px on
// each side.
PaintedButton* AppBar::iconButton(IconId icon, const QString& toolTip) {
    auto* button = new PaintedButton({},
                                     {.fill = palette::transparent,
                                      .textColor = titleColor_,
                                      .radius = kButtonSize / 2.0,
                                      .padding = {0, 0, 0, 0},
                                      .icon = icon,
                                      .iconSize = kIconSize},
                                     this);
    button->setFixedSize(kButtonSize, kButtonSize);
    setPlainToolTip(button, toolTip);
    return button;
}

PaintedButton* AppBar::addIconButton(IconId icon, const QString& toolTip, const QString& objectName) {
    PaintedButton* button = iconButton(icon, toolTip);
    if (!objectName.isEmpty()) button->setObjectName(objectName);
    row_->addWidget(button);
    return button;
}

void AppBar::setTitle(const QString& title) { title_->setText(title); }

QString AppBar::title() const { return title_->text(); }

// The layout decides the width; the height is always 56, which the fixed vertical policy then
// holds.
QSize AppBar::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

void AppBar::paintEvent(QPaintEvent*) {
    // The top byte is the alpha: 0x00FFFFFF gives 0 and paints nothing, so the parent shows
    // through.
    if (background_ >> 24) QPainter(this).fillRect(rect(), argbColor(background_));
}

}  // namespace veyra
