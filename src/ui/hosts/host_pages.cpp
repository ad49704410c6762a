/*
 * Builds the shared pages and parts that a match host puts in its page stack. The two page
 * builders compose the small helpers for title bar, label and buttons, and return plain pointers
 * to the widgets the host must fill or connect. Qt parents own everything, so those pointers live
 * only as long as the page. The text functions at the end choose what a host writes into the
 * status and error labels on each refresh.
 */
#include "ui/hosts/host_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controller/unified_game_controller.h"
#include "ui/kit/fonts.h"
#include "ui/kit/icon_box.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/painted_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/progress_ring.h"

namespace veyra {

namespace {

constexpr std::uint32_t kTitleBarFill = palette::darkGrey;
constexpr int kTitleBarHeight = 56;
constexpr std::uint32_t kPageGround = 0xFF121212;

}  // namespace

// A plain child widget does not paint its own background unless autoFillBackground is on. Changing
// a copy of the page's palette leaves its other colour roles as they were.
void setHostPageGround(QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kPageGround));
    page->setPalette(colours);
}

// Without a name the object name stays unset. The text is centred by default, and a caller may
// realign it afterwards, as hostTitleBar() does.
PlainLabel* hostPageLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                          const char* name) {
    auto* label = new PlainLabel(text, parent);
    if (name) label->setObjectName(name);
    label->setFont(kitFont(KitFamily::sans, size, weight));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Pass `label` when the title has to change later, as on a game-over page; with null the label
// stays reachable only through its object name. The bar is not added to a layout here.
PaintedBox* hostTitleBar(const QString& title, std::uint32_t fill, QWidget* page, PlainLabel** label) {
    auto* bar = new PaintedBox(fill, 0, 0, 0, page);
    bar->setObjectName("titleBar");
    bar->setFixedHeight(kTitleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    auto* text = hostPageLabel(title, 20, fontWeight::bold, palette::white, bar, "pageTitle");
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(text);
    if (label) *label = text;
    return bar;
}

// No icon is drawn colour by colour here: an empty `icon` is handed on as it is, and the fill is
// the caller's choice.
PaintedButton* hostPageButton(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                              QWidget* parent) {
    ButtonLook look;
    look.fill = fill;
    look.icon = icon;
    look.padding = QMargins(20, 10, 20, 10);
    auto* button = new PaintedButton(text, look, parent);
    button->setObjectName(name);
    return button;
}

// The padding equals that of hostPageButton(), so the two sit evenly side by side in a button row.
PaintedButton* hostBackButton(const QString& text, QWidget* parent) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.textColor = palette::lightGreyText;
    look.borderColor = palette::grey;
    look.borderWidth = 1;
    look.padding = QMargins(20, 10, 20, 10);
    auto* button = new PaintedButton(text, look, parent);
    button->setObjectName("backButton");
    return button;
}

// The status label starts empty; the host fills it, normally with hostStatusText().
HostLoadingPage buildHostLoadingPage(const QString& title, QWidget* parent) {
    HostLoadingPage made;
    made.page = new QWidget(parent);
    made.page->setObjectName("loadingPage");
    auto* column = new QVBoxLayout(made.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(hostTitleBar(title, kTitleBarFill, made.page));
    // This stretch and the one at the end share the spare height equally, which centres the
    // spinner and status below the title bar.
    column->addStretch(1);
    column->addWidget(new ProgressRing(made.page), 0, Qt::AlignHCenter);
    made.status = hostPageLabel({}, 14, fontWeight::regular, palette::lightGreyText, made.page, "statusText");
    column->addWidget(made.status);
    column->addStretch(1);
    return made;
}

// Neither button does anything yet: the host connects `retry` and `back` and sets the text before
// showing the page.
HostErrorPage buildHostErrorPage(const QString& title, const QString& retryText, const QString& backText,
                                 QWidget* parent) {
    HostErrorPage made;
    made.page = new QWidget(parent);
    made.page->setObjectName("errorPage");
    auto* column = new QVBoxLayout(made.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(hostTitleBar(title, kTitleBarFill, made.page));
    column->addStretch(1);
    column->addWidget(new IconBox(IconId::error, palette::red, 64, made.page), 0, Qt::AlignHCenter);
    made.text = hostPageLabel({}, 16, fontWeight::regular, palette::red, made.page, "errorText");
    // Error texts can be long, so the label wraps and keeps 32 px free at both sides instead of
    // widening the page.
    made.text->setWordWrap(true);
    made.text->setContentsMargins(32, 0, 32, 0);
    column->addWidget(made.text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    made.retry = hostPageButton(retryText, IconId::refresh, palette::blue, "retryButton", made.page);
    buttons->addWidget(made.retry);
    made.back = hostBackButton(backText, made.page);
    buttons->addWidget(made.back);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    return made;
}

// An existing controller wins even when its message is empty, so `noController` shows only before
// one is made.
QString hostStatusText(UnifiedGameController* controller, const QString& noController) {
    return controller ? QString::fromStdString(controller->statusMessage) : noController;
}

// The order matters: a start can fail after its controller was made, and then the start's own
// error is the one shown.
QString hostErrorText(const std::optional<QString>& startError, UnifiedGameController* controller,
                      const QString& unknown) {
    if (startError) return *startError;
    if (controller && controller->errorMessage) return QString::fromStdString(*controller->errorMessage);
    return unknown;
}

}  // namespace veyra
