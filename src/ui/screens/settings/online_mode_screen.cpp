/*
 * Builds a fixed announcement page once, in the constructor: an app bar above a scrolling column
 * of icon, title, notice and framed feature list. The settings connection made first leads to
 * refresh(), which writes a log line and touches no widget, so the texts stay as they were built.
 * The constructor ends with a refresh() of its own, and the destructor cuts the connection.
 * Painting fills the area under the app bar and reads appBar_ without a check, so the bar has to
 * exist before the first paint.
 */
#include "ui/screens/settings/online_mode_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/log.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/settings/settings_look.h"
#include "ui/screens/settings/settings_widgets.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/widgets/painted_box.h"

namespace veyra {

namespace {

constexpr int kGlyphSize = 100;
constexpr int kFeatureIconSize = 16;
constexpr double kBodyFontSize = 14;
constexpr int kBoxSideInset = 40;
constexpr int kBoxPadding = 20;
constexpr double kBoxRadius = 12;

// Centres and wraps by default. A caller that wants left-aligned text calls setAlignment() again
// on the result, which replaces the centring and keeps the wrapping.
PlainLabel* onlineLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent) {
    PlainLabel* label = settingsLabel(text, size, weight, color, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A check-circle outline, 8, and the feature's text, with 2 px above and below.
QWidget* buildFeatureItem(const QString& text, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(new IconBox(IconId::checkCircleOutline, settingsTone::lightBlue, kFeatureIconSize, item));
    auto* label = onlineLabel(text, kBodyFontSize, fontWeight::regular, palette::dimmedWhite, item);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The stretch of 1 gives the text the width the icon leaves, so a long translation wraps
    // beside the icon.
    row->addWidget(label, 1);
    return item;
}

}  // namespace

// The texts are looked up anew at each call; the page calls this while it is being built and keeps
// the labels it made then.
QStringList OnlineModeScreen::featureTexts() {
    return {settingsText("online.features.matchmaking"), settingsText("online.features.leaderboards"),
            settingsText("online.features.match_history"), settingsText("online.features.friends")};
}

OnlineModeScreen::OnlineModeScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    // The callback captures this, which is why the destructor has to disconnect it.
    connectFullscreenAware(this, services_.settings, [this] { refresh(); }, Refresh::coalesced);
    setObjectName("onlineModeScreen");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new AppBar(settingsText("online.title"), palette::white, settingsTone::darkBlue, this);
    column->addWidget(appBar_);

    // Scrolls only when the window is too short for the column.
    auto* page = new QWidget;
    // The page has no parent yet; it is handed to transparentScrollArea() once its column is
    // complete.
    auto* content = new QVBoxLayout(page);
    content->setContentsMargins(0, 24, 0, 24);
    content->setSpacing(0);
    // This stretch and the equal one after the box share the spare height, which centres the block
    // vertically. Without spare height both shrink to nothing.
    content->addStretch(1);
    content->addWidget(new IconBox(IconId::wifiOff, settingsTone::lightBlue, kGlyphSize, page), 0, Qt::AlignHCenter);
    content->addSpacing(24);
    auto* title = onlineLabel(settingsText("online.title"), 32, fontWeight::bold, settingsTone::paleBlue, page);
    title->setObjectName("onlineTitle");
    content->addWidget(title);
    content->addSpacing(16);
    auto* soon = onlineLabel(settingsText("online.coming_soon"), 24, fontWeight::regular, settingsTone::palerBlue, page);
    soon->setObjectName("onlineComingSoon");
    content->addWidget(soon);
    content->addSpacing(16);

    auto* box = new BoxFrame(styles::boxStyle(argbColor(palette::atPercent(palette::blue, 10)), 1,
                                             palette::atPercent(palette::blue, 30), CornerRadii::all(kBoxRadius)),
                             page);
    box->setObjectName("onlineFeatureBox");
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    inside->setSpacing(0);
    auto* description = new LineHeightLabel(settingsText("online.description"), 1.5, box);
    description->setFont(kitFont(KitFamily::sans, kBodyFontSize));
    description->setTextColor(palette::dimmedWhite);
    description->setObjectName("onlineDescription");
    inside->addWidget(description);
    inside->addSpacing(16);
    auto* planned = onlineLabel(kFeaturesPlanned, kBodyFontSize, fontWeight::bold, palette::white, box);
    planned->setAlignment(Qt::AlignLeft);
    inside->addWidget(planned);
    inside->addSpacing(8);
    for (const QString& feature : featureTexts()) inside->addWidget(buildFeatureItem(feature, box));

    // The side inset has its own row so that it narrows the box and not the titles: on a page 600
    // px wide the box gets 600 - 2 x 40 = 520 px.
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(kBoxSideInset, 0, kBoxSideInset, 0);
    boxRow->addWidget(box);
    content->addLayout(boxRow);
    content->addStretch(1);
    column->addWidget(transparentScrollArea(page, this), 1);

    refresh();
}

// Disconnects while the screen's members still exist, before the base classes are destroyed.
OnlineModeScreen::~OnlineModeScreen() { disconnectFullscreenAware(); }

void OnlineModeScreen::refresh() { Log::forward(LogLevel::info, kDisplayed); }

void OnlineModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient starts at the bar's lower edge: with a bar 50 px high in a window of 600 px it
    // covers y 50 to 600.
    paintPageGradient(painter, QRectF(0, appBar_->height(), width(), height() - appBar_->height()),
                      settingsTone::darkBlue, palette::black);
}

}  // namespace veyra
