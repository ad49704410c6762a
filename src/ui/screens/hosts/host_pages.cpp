/*
 * Builds the widgets the host screens share, from single labels and buttons up to whole loading
 * and error pages, and keeps the match page's gameplay body matched to its controller. The
 * builders parent what they make to the given widget and return bare pointers, so Qt's object tree
 * does the deleting. Connecting the error page's buttons and filling the error and status lines is
 * left to the caller. MatchBodySlot makes its body in follow(); forget() belongs after the host
 * has disposed of that body.
 */
#include "ui/screens/hosts/host_pages.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "controller/unified_game_controller.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace hostpage {

PlainLabel* label(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                  const char* name) {
    auto* made = new PlainLabel(text, parent);
    if (name) made->setObjectName(name);
    made->setFont(kitFont(KitFamily::sans, size, weight));
    made->setTextColor(color);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

// The bar is parented to `page` but put in no layout: the caller adds it. The title is the row's
// first item, which titleBarWithBack() counts on.
PaintedBox* titleBar(const QString& title, std::uint32_t fill, QWidget* page, PlainLabel** titleLabel) {
    auto* bar = new PaintedBox(fill, 0, 0, 0, page);
    bar->setObjectName("titleBar");
    bar->setFixedHeight(kTitleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    auto* text = label(title, 20, fontWeight::bold, palette::white, bar, "pageTitle");
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(text);
    if (titleLabel) *titleLabel = text;
    return bar;
}

PaintedBox* titleBarWithBack(const QString& title, std::uint32_t fill, QWidget* page) {
    PaintedBox* bar = titleBar(title, fill, page);
    // The cast holds because titleBar() gives the bar a QHBoxLayout; another layout type there
    // would make this undefined behaviour.
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    row->setContentsMargins(4, 0, 16, 0);
    // The app bar's arrow: the same size, icon, tooltip and keys.
    auto* back = new PaintedButton({},
                                   {.fill = palette::transparent,
                                    .textColor = palette::white,
                                    .radius = AppBar::kButtonSize / 2.0,
                                    .padding = {0, 0, 0, 0},
                                    .icon = IconId::arrowBack,
                                    .iconSize = AppBar::kIconSize},
                                   bar);
    back->setObjectName(kBackButtonName);
    back->setFixedSize(AppBar::kButtonSize, AppBar::kButtonSize);
    setPlainToolTip(back, QString::fromUtf8(AppBar::kBackToolTip));
    QObject::connect(back, &QAbstractButton::clicked, back, [back] { goBack(back); });
    addBackKeys(back);
    // Going in at index 0 moves the title to 1, and the spacing put in at 1 then falls between
    // arrow and title.
    row->insertWidget(0, back);
    row->insertSpacing(1, 12);
    return bar;
}

PaintedButton* button(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                      QWidget* parent) {
    ButtonLook look;
    look.fill = fill;
    look.icon = icon;
    look.padding = QMargins(20, 10, 20, 10);
    auto* made = new PaintedButton(text, look, parent);
    made->setObjectName(name);
    return made;
}

PaintedButton* backButton(const QString& text, QWidget* parent) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.textColor = palette::lightGreyText;
    look.borderColor = palette::grey;
    look.borderWidth = 1;
    look.padding = QMargins(20, 10, 20, 10);
    auto* made = new PaintedButton(text, look, parent);
    made->setObjectName(kBackButtonName);
    return made;
}

// The fallback serves only while there is no controller; an existing controller's empty status
// message shows as empty.
QString statusText(UnifiedGameController* controller, const QString& fallback) {
    return controller ? QString::fromStdString(controller->course().statusMessage) : fallback;
}

QString errorText(const std::optional<QString>& startError, UnifiedGameController* controller) {
    // A start error that is set wins even when its text is empty or the controller has an error
    // too.
    if (startError) return *startError;
    if (controller && controller->errorMessage()) return QString::fromStdString(*controller->errorMessage());
    return QString::fromUtf8(kUnknownError);
}

void setGround(QWidget* page) {
    // A plain child widget doesn't paint its palette's background by itself, so without this the
    // colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kPageGround));
    page->setPalette(colours);
}

LoadingPage loadingPage(const QString& title, QWidget* parent) {
    LoadingPage made;
    made.page = new QWidget(parent);
    made.page->setObjectName("loadingPage");
    auto* column = new QVBoxLayout(made.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(titleBar(title, palette::darkGrey, made.page));
    // This stretch and the equal one at the end centre the ring and the status line in the height
    // under the bar.
    column->addStretch(1);
    column->addWidget(new ProgressRing(made.page), 0, Qt::AlignHCenter);
    made.status = label({}, 14, fontWeight::regular, palette::lightGreyText, made.page, "statusText");
    column->addWidget(made.status);
    column->addStretch(1);
    return made;
}

ErrorPage errorPage(const QString& title, const QString& retryText, const QString& backText, QWidget* parent) {
    ErrorPage made;
    made.page = new QWidget(parent);
    made.page->setObjectName("errorPage");
    auto* column = new QVBoxLayout(made.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(titleBar(title, palette::darkGrey, made.page));
    column->addStretch(1);
    column->addWidget(new IconBox(IconId::error, palette::red, 64, made.page), 0, Qt::AlignHCenter);
    made.text = label({}, 16, fontWeight::regular, palette::red, made.page, "errorText");
    made.text->setWordWrap(true);
    made.text->setContentsMargins(32, 0, 32, 0);
    column->addWidget(made.text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    made.retry = button(retryText, IconId::refresh, palette::blue, "retryButton", made.page);
    buttons->addWidget(made.retry);
    made.back = backButton(backText, made.page);
    buttons->addWidget(made.back);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    return made;
}

}  // namespace hostpage

MatchBodySlot::MatchBodySlot(QWidget* matchPage, UISettings& settings, PanelBuilder buildPanel,
                             std::function<void()> onRebuilt)
    : matchPage_(matchPage), settings_(settings), buildPanel_(std::move(buildPanel)), onRebuilt_(std::move(onRebuilt)) {}

void MatchBodySlot::follow(UnifiedGameController& controller) {
    // Refreshing again with the same controller keeps the body. Both members are QPointers, so a
    // body deleted elsewhere reads as null and is replaced, even for the same controller.
    if (body_ && controller_ == &controller) return;
    if (body_) body_->deleteLater();
    controller_ = &controller;
    body_ = new UnifiedGameScreenBody(controller, buildPanel_, &settings_, matchPage_);
    // The match page must have a box layout for this cast. The stretch of 1 lets the body take the
    // height that unstretched items leave over.
    static_cast<QBoxLayout*>(matchPage_->layout())->addWidget(body_, 1);
    // Connected once the body is built, so a rebuild signalled from its constructor doesn't reach
    // the handler. The handler uses the slot itself, which must therefore still exist whenever the
    // body signals.
    QObject::connect(body_.data(), &UnifiedGameScreenBody::rebuilt, matchPage_, [this] {
        if (onRebuilt_) onRebuilt_();
    });
}

UnifiedGameScreenBody* MatchBodySlot::body() const { return body_; }

void MatchBodySlot::forget() {
    // Only the pointers are dropped, nothing is deleted here; with no body, the next follow()
    // builds one whatever controller it gets.
    body_ = nullptr;
    controller_ = nullptr;
}

}  // namespace veyra
