/*
 * Lays out a page's top bar as one row: the back button, the title, then whatever the page adds.
 * The constructor builds the back button and title, and later calls append to or rearrange that
 * same row, so the order of the calls is the order on screen. Icon buttons share one builder and
 * take the title colour, while text buttons bring their own. The bar paints only its background;
 * its children draw themselves.
 */
#include "ui/kit/layers/app_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

// The title, cut with "…" rather than clipped when the bar is short of room.
class AppBarTitle : public PlainLabel {
public:
    using PlainLabel::PlainLabel;

    // A zero minimum width lets the row squeeze the title below its text's width; otherwise a long
    // title would set a minimum for the whole bar.
    QSize minimumSizeHint() const override { return {0, PlainLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The area leaves out the contents margins: a title 200 wide with margins of 16 and 8 cuts
        // its text to 176.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, elidedLine(text(), font(), area.width()));
    }
};

}  // namespace

AppBar::AppBar(const QString& title, std::uint32_t titleColor, std::uint32_t background, QWidget* parent)
    : QWidget(parent), titleColor_(titleColor), background_(background) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 0, 4, 0);
    row_->setSpacing(0);

    back_ = iconButton(IconId::arrowBack, kBackToolTip);
    back_->setObjectName(kBackButtonName);
    connect(back_, &PaintedButton::clicked, this, [this] {
        // Looked up at each click, so an action set or cleared after construction takes effect at
        // once.
        if (backAction_) {
            backAction_();
        } else {
            goBack(this);
        }
    });
    addBackKeys(back_);
    row_->addWidget(back_);

    title_ = new AppBarTitle(title, this);
    title_->setFont(kitFont(KitFamily::sans, kTitlePixelSize, fontWeight::medium));
    title_->setTextColor(titleColor);
    title_->setContentsMargins(16, 0, 8, 0);
    // Ignored drops the text's width from the layout, and the stretch of 1 gives the title all
    // spare room, which keeps later buttons at the right edge.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(title_, 1);
}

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

PaintedButton* AppBar::addTextButton(IconId icon, const QString& text, std::uint32_t color,
                                     const QString& objectName) {
    auto* button = new PaintedButton(text,
                                     {.fill = palette::transparent,
                                      .textColor = color,
                                      .padding = {8, 0, 8, 0},
                                      .icon = icon,
                                      .iconSize = 20,
                                      .iconGap = 6},
                                     this);
    button->setFixedHeight(kButtonSize - 8);
    if (!objectName.isEmpty()) button->setObjectName(objectName);
    row_->addWidget(button);
    return button;
}

void AppBar::setTitleAccessory(QWidget* accessory) {
    // With the back button at 0 and the title at 1, the accessory goes in at 2 and a stretch at 3.
    // That stretch takes over from the title's own, so buttons already in the row stay at the
    // right.
    const int at = row_->indexOf(title_);
    row_->setStretch(at, 0);
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    accessory->setParent(this);
    row_->insertWidget(at + 1, accessory);
    row_->insertStretch(at + 2, 1);
}

void AppBar::setTitle(const QString& title) { title_->setText(title); }

QString AppBar::title() const { return title_->text(); }

QSize AppBar::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

void AppBar::paintEvent(QPaintEvent*) {
    // The top byte is the alpha: 0x00FFFFFF gives 0 and skips the fill, leaving what lies beneath
    // visible.
    if (background_ >> 24) QPainter(this).fillRect(rect(), argbColor(background_));
}

}  // namespace veyra
