/*
 * Runs the game's main menu: a column of four buttons, an optional developer section, a version
 * line and a way back to the splash, over a breathing gradient. The constructor builds the child
 * buttons and starts the looping timelines, then the entry timeline after a delay. A frame ticker
 * repaints while the screen is shown, and painting and the buttons' callbacks read the timelines
 * through the same opacity methods, so they move together. `relayout` turns the window size into
 * metrics and rectangles that `paintEvent` later reads. Clicks push a route, await the game-mode
 * dialog, or begin the exit that swaps in the splash.
 */
#include "ui/screens/title/main_menu_screen.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "async/detach.h"
#include "base/log.h"
#include "services/localization.h"
#include "ui/cosmic_fade_page_route.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"
#include "ui/screens/title/menu_buttons.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {

using namespace std::chrono_literals;

namespace {

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

QString translated(const char* key) { return QString::fromStdString(Localization::instance().tr(key)); }
QString translated(const std::string& key) { return QString::fromStdString(Localization::instance().tr(key)); }

// Both the widest the button column gets and the width the developer section is laid out at before
// it is shrunk.
constexpr double kMaxContentWidth = 450;
constexpr double kVersionFontSize = 12;
constexpr double kBackInset = 16;

// Size and scale are separate arguments because the spacing must shrink with the glyphs: a title
// too wide for the header is rebuilt with both multiplied by the same fit factor.
QFont titleFont(double size, double s) {
    return withLetterSpacing(kitFont(KitFamily::sans, size, fontWeight::bold), 4 * s);
}
QFont badgeFont(double size, double s) {
    return withLetterSpacing(kitFont(KitFamily::sans, size, fontWeight::bold), 3 * s);
}

}  // namespace

// Each size is its full value times the scale, held above a floor that keeps it legible. At height
// 600 the scale is 0.75, giving a 48 logo and a 24 title. At 400 the scale is 0.5 and the floors
// take over in places: the badge font would be 7 but stays 10, the button height 28 but stays 36.
MainMenuMetrics MainMenuMetrics::forHeight(double height) {
    MainMenuMetrics m;
    const double s = clampTo(height / 800.0, 0.5, 1.0);
    m.scale = s;
    // The comparison is strict, so a window 480 high, with a scale of exactly 0.6, shows no
    // subtitles.
    m.subtitles = s > 0.6;
    m.logoSize = clampTo(64 * s, 28, 64);
    m.titleFontSize = clampTo(32 * s, 16, 32);
    m.badgeFontSize = clampTo(14 * s, 10, 14);
    m.buttonMinHeight = clampTo(56 * s, 36, 56);
    m.buttonIconSize = clampTo(36 * s, 20, 36);
    m.buttonTitleSize = clampTo(18 * s, 12, 18);
    m.buttonSubtitleSize = clampTo(12 * s, 9, 12);
    m.smallButtonMinHeight = clampTo(48 * s, 32, 48);
    m.smallIconSize = clampTo(24 * s, 16, 24);
    m.smallLabelSize = clampTo(12 * s, 9, 12);
    return m;
}

// The order of the entries is the order on screen and also picks the entry animation, as a
// position here becomes the slot passed to `buttonEntry`. The tables are function statics, so the
// returned reference stays valid while the screens use it.
const std::vector<MenuEntry>& MainMenuScreen::entriesFor(AppMode mode) {
    static const std::vector<MenuEntry> regular = {
        {"menuButton_onlineMode", "main_menu.online_mode", palette::blue, IconId::wifi, routes::kOnlineMode},
        {"menuButton_storyMode", "main_menu.story_mode", palette::orange, IconId::book, routes::kStoryMode},
        {"menuButton_deckBuilder", "main_menu.deck_builder", palette::green, IconId::dashboard, routes::kDeckBuilder},
        {"menuButton_settings", "main_menu.settings", palette::grey, IconId::gear, routes::kSettings},
    };
    static const std::vector<MenuEntry> demo = {
        {"menuButton_storyDemo", "main_menu.story_demo", palette::orange, IconId::book, routes::kStoryMode},
        {"menuButton_deckBuilder", "main_menu.deck_builder", palette::green, IconId::dashboard, routes::kDeckBuilder},
        {"menuButton_gameplayDemo", "main_menu.gameplay_demo", titleTone::deepPurple300, IconId::gameController,
         std::nullopt},
        {"menuButton_settings", "main_menu.settings", palette::grey, IconId::gear, routes::kSettings},
    };
    return mode == AppMode::demo ? demo : regular;
}

RangedInterval MainMenuScreen::createButtonAnimation(double begin, double end) {
    return RangedInterval(0, 1, begin, end, curves::easeOutCubic);
}

// The timelines take their clock and pacer from `services_`, the member copy, which works because
// `services_` is declared ahead of them in the class and so is initialised first. The intervals
// hold no time of their own: they map a timeline's value to an opacity, scale or offset when
// asked.
MainMenuScreen::MainMenuScreen(const ScreenServices& servicesIn, QWidget* parent)
    : QWidget(parent),
      services_(servicesIn),
      lifetime(new ScreenLifetime(this)),
      entryController(services_.clock, services_.pacer, 1400ms),
      ambientController(services_.clock, services_.pacer, 4000ms),
      backgroundController(services_.clock, services_.pacer, 8000ms),
      exitController(services_.clock, services_.pacer, 800ms),
      logoFade(0, 1, 0.0, 0.3, curves::easeOut),
      logoScale(0.8, 1.0, 0.0, 0.35, curves::easeOutBack),
      titleFade(0, 1, 0.15, 0.4, curves::easeOut),
      titleSlide(15, 0, 0.15, 0.45, curves::easeOutCubic),
      button1Entry(createButtonAnimation(0.25, 0.55)),
      button2Entry(createButtonAnimation(0.32, 0.62)),
      button3Entry(createButtonAnimation(0.39, 0.69)),
      button4Entry(createButtonAnimation(0.46, 0.76)),
      debugSectionEntry(0, 1, 0.55, 0.9, curves::easeOut),
      exitDebugFade(1, 0, 0.0, 0.25, curves::easeOut),
      exitButtonsFade(1, 0, 0.1, 0.5, curves::easeOut),
      exitUIFade(1, 0, 0.2, 0.7, curves::easeInOut),
      ticker_([this] { onFrame(); }) {
    connectFullscreenAware(this, services_.settings, [this] { relayout(); });
    setObjectName(QStringLiteral("mainMenuScreen"));
    // Tells Qt not to clear the widget before painting, so `paintEvent` must cover every pixel
    // itself. Its full-size background fill does that; without it, remains of earlier frames could
    // show.
    setAttribute(Qt::WA_OpaquePaintEvent);

    ambientController.repeat(true);
    backgroundController.repeat(true);
    // The timer's callback may come due when the screen is already gone, so it asks the token
    // before touching any member.
    const LifetimeToken token = lifetime->token();
    entryStart_ = services_.pacer.startTimer(kEntryDelay, [this, token] {
        if (token.isAlive()) entryController.forward();
    });

    const std::vector<MenuEntry>& entries = entriesFor(AppModeConfig::current());
    for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot) {
        const MenuEntry& entry = entries[static_cast<std::size_t>(slot)];
        // The callbacks capture the slot by value, since the loop variable is gone when they run,
        // and read `metrics_` at call time, so a resize changes the slide at once. At entry 0.25
        // and scale 0.8 the offset is 0.75 * 20 * 0.8 = 12 pixels; it reaches zero when the entry
        // is complete.
        MenuButtonMotion motion{[this, slot] { return buttonOpacity(slot); },
                                [this, slot] { return (1 - buttonEntry(slot)) * 20 * metrics_.scale; }};
        // The screen is the parent and so owns the button; `buttons_` holds plain pointers for
        // layout only.
        auto* button = new MenuButton(translated(entry.titleKey), translated(std::string(entry.subtitleKey())), entry.color,
                                      entry.icon, std::move(motion), this);
        button->setObjectName(entry.objectName);
        if (entry.route) {
            const std::string route = *entry.route;
            connect(button, &QAbstractButton::clicked, this, [this, route, button] { pushRoute(route, button->text()); });
        } else {
            // An entry without a route is the gameplay demo, hence `true`; the developer section's
            // button opens the same dialog with `false`.
            connect(button, &QAbstractButton::clicked, this, [this] { openGameModeDialog(true); });
        }
        buttons_.push_back(button);
    }

    if (hasDeveloperSection()) {
        // One motion serves all three developer buttons, so they fade and slide as a block.
        // `paintEvent` repeats the same 15-pixel slide for the label row above them.
        MenuButtonMotion sectionMotion{[this] { return footerOpacity(); },
                                       [this] { return (1 - sectionEntry()) * 15 * metrics_.scale; }};
        debugButton_ = new MenuButton(translated("debug.gameplay"), translated("debug.gameplay_subtitle"), palette::orange,
                                      IconId::insect, sectionMotion, this);
        debugButton_->setObjectName(kDebugGameplayButton);
        connect(debugButton_, &QAbstractButton::clicked, this, [this] { openGameModeDialog(false); });
        aiVsAiButton_ = new SmallMenuButton(QStringLiteral("AI vs AI"), palette::purple, IconId::robot,
                                            sectionMotion, this);
        aiVsAiButton_->setObjectName(kAiVsAiButton);
        connect(aiVsAiButton_, &QAbstractButton::clicked, this, [this] { pushRoute(routes::kAiVsAi, "AI vs AI"); });
        scenariosButton_ = new SmallMenuButton(QStringLiteral("Scenarios"), palette::teal, IconId::flask,
                                               sectionMotion, this);
        scenariosButton_->setObjectName(kScenariosButton);
        connect(scenariosButton_, &QAbstractButton::clicked, this,
                [this] { pushRoute(routes::kScenarioTest, "Scenarios"); });
    }

    returnButton_ = new ReturnToStarsButton(QString::fromUtf8(kReturnText), [this] { return footerOpacity(); },
                                            [this] { return ambientValue(); }, this);
    returnButton_->setObjectName(kReturnToStarsButton);
    connect(returnButton_, &QAbstractButton::clicked, this, [this] { navigateToSplash(); });
    // Has to come last: `relayout` uses the return button, and the developer buttons when that
    // section exists, without checking for null.
    relayout();
}

MainMenuScreen::~MainMenuScreen() = default;

QString MainMenuScreen::titleText() const { return translated("app.title").toUpper(); }

QString MainMenuScreen::badgeText() const { return AppModeConfig::isDemo() ? translated("demo.badge") : QString(); }

QString MainMenuScreen::versionText() const {
    QString text = translated("app.version");
    if (AppModeConfig::isDemo()) text += QString::fromStdString(AppModeConfig::versionSuffix());
    return text;
}

// Stays at 1 during the entry, because the logo and the title block have fades of their own that
// `paintEvent` multiplies in. On exit it falls between 0.2 and 0.7 of 800 ms, that is from 160 to
// 560 ms, the last part to go.
double MainMenuScreen::headerOpacity() const { return isExiting ? exitUIFade.valueAt(exitController.value()) : 1.0; }

// The last slot is handled by `default`, so a slot outside 0 to 3 also gets the fourth button's
// animation.
double MainMenuScreen::buttonEntry(int slot) const {
    const double t = entryController.value();
    switch (slot) {
    case 0: return button1Entry.valueAt(t);
    case 1: return button2Entry.valueAt(t);
    case 2: return button3Entry.valueAt(t);
    default: return button4Entry.valueAt(t);
    }
}

// The two fades multiply, so a menu left in mid-entry fades out from where each button stands: an
// entry of 0.5 under a column fade of 0.5 gives 0.25.
double MainMenuScreen::buttonOpacity(int slot) const {
    const double column = isExiting ? exitButtonsFade.valueAt(exitController.value()) : 1.0;
    return column * buttonEntry(slot);
}

// Shared by the developer section, the version line and the return button with its glow. On exit
// this group fades first, within the opening quarter of the timeline, or 200 ms.
double MainMenuScreen::footerOpacity() const {
    return isExiting ? exitDebugFade.valueAt(exitController.value()) : sectionEntry();
}

// The ticker is live only between show and hide, so a covered or hidden menu asks for no frames.
void MainMenuScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker_.setLive(true);
}

void MainMenuScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker_.setLive(false);
}

void MainMenuScreen::onFrame() { update(); }

void MainMenuScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Divides the height among header, buttons and developer section by weight, after setting aside
// the fixed version line. It runs on construction, resize and the fullscreen callback, and must
// leave the rectangles and `sectionShrink_` in step with the buttons' geometry, since `paintEvent`
// combines them.
void MainMenuScreen::relayout() {
    metrics_ = MainMenuMetrics::forHeight(height());
    const double s = metrics_.scale;
    const double w = std::min(kMaxContentWidth, static_cast<double>(width()));
    // The column is centred, then inset by 32 scaled pixels at the sides and 12 at top and bottom.
    // A 1280 by 800 window has scale 1 and gives left 415 + 32 = 447, width 386 and height 776.
    const QRectF content(std::max(0.0, (width() - w) / 2) + 32 * s, 12 * s, std::max(0.0, w - 64 * s),
                         std::max(0.0, height() - 24 * s));
    const double versionH = QFontMetricsF(kitFont(KitFamily::sans, kVersionFontSize)).height() + 4;
    // The weights are 2 for the header, 5 for the buttons, and 3 for the developer section or 1
    // for the spacer in its place; this total must equal their sum. With 776 of height, a version
    // line of 20 and no developer section, a unit is 756 / 8 = 94.5.
    const double flexTotal = hasDeveloperSection() ? 10 : 8;
    const double unit = std::max(0.0, content.height() - versionH) / flexTotal;
    headerRect_ = QRectF(content.left(), content.top(), content.width(), 2 * unit);
    const QRectF buttonsRect(content.left(), headerRect_.bottom(), content.width(), 5 * unit);
    const double sectionFlex = hasDeveloperSection() ? 3 : 1;
    sectionRect_ = QRectF(content.left(), buttonsRect.bottom(), content.width(), sectionFlex * unit);
    versionRect_ = QRectF(content.left(), sectionRect_.bottom(), content.width(), versionH);

    // Four buttons spread evenly over their space.
    double buttonH = 0;
    // The scale has to be set before the content height is read. The tallest button sets the
    // height for all of them.
    for (MenuButton* button : buttons_) {
        button->setScale(s, metrics_.subtitles);
        buttonH = std::max(buttonH, button->contentHeight());
    }
    const int n = static_cast<int>(buttons_.size());
    // When the buttons would not fit, they share the space equally and the gap becomes zero rather
    // than negative.
    buttonH = std::min(buttonH, buttonsRect.height() / std::max(1, n));
    // There is one more gap than buttons, as the space above the first and below the last counts
    // too. In 472.5 of height, four buttons of 70 leave 192.5, so each gap is 38.5 and the second
    // button starts at 147.
    const double gap = (buttonsRect.height() - n * buttonH) / (n + 1);
    for (int i = 0; i < n; ++i) {
        const QRectF r(buttonsRect.left(), buttonsRect.top() + gap + i * (buttonH + gap), buttonsRect.width(), buttonH);
        buttons_[static_cast<std::size_t>(i)]->setGeometry(r.toAlignedRect());
    }

    if (hasDeveloperSection()) {
        // Laid out 450 wide, then shrunk as a whole to fit its space.
        const double labelH = QFontMetricsF(kitFont(KitFamily::sans, clampTo(12 * s, 9, 12))).height();
        // Set at the unshrunk scale first, only to measure the natural height; the final scale
        // follows once the shrink factor is known.
        debugButton_->setScale(s, metrics_.subtitles);
        const double debugH = debugButton_->contentHeight();
        const double smallH = std::max(metrics_.smallButtonMinHeight,
                                       metrics_.smallIconSize + 2 * s + metrics_.smallLabelSize * 1.3 + 8 * s);
        const double natural = labelH + 6 * s + debugH + 4 * s + smallH;
        const double naturalW = kMaxContentWidth;
        // The tighter of height and width decides, and one factor keeps the proportions. A height
        // of 120 for a natural 150 gives 0.8, which beats 386 / 450 = 0.86. As the column's insets
        // always leave less than 450, the factor is always below 1.
        sectionShrink_ = std::min({1.0, sectionRect_.height() / natural, sectionRect_.width() / naturalW});
        const double k = sectionShrink_;
        const double sw = naturalW * k;
        const double left = sectionRect_.center().x() - sw / 2;
        const double top = sectionRect_.center().y() - natural * k / 2;
        // Leaves room for the label row, which is no widget: `paintEvent` draws it there,
        // measuring upward from the debug button.
        double y = top + (labelH + 6 * s) * k;
        debugButton_->setScale(s * k, metrics_.subtitles);
        debugButton_->setGeometry(QRectF(left, y, sw, debugH * k).toAlignedRect());
        y += (debugH + 4 * s) * k;
        const double each = (sw - 6 * s * k) / 2;
        aiVsAiButton_->setScale(s * k);
        scenariosButton_->setScale(s * k);
        aiVsAiButton_->setGeometry(QRectF(left, y, each, smallH * k).toAlignedRect());
        scenariosButton_->setGeometry(QRectF(left + each + 6 * s * k, y, each, smallH * k).toAlignedRect());
    }

    // Pinned to the window's bottom left corner, outside the centred column, and sized by its own
    // hint rather than by the scale.
    const QSize hint = returnButton_->sizeHint();
    returnButton_->setGeometry(static_cast<int>(kBackInset), height() - static_cast<int>(kBackInset) - hint.height(),
                               hint.width(), hint.height());
    update();
}

// Paints what lies beneath the child buttons, which Qt draws afterwards on top. The painter's
// state is saved around each part, since opacity and transforms would otherwise carry over to the
// next.
void MainMenuScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = metrics_.scale;
    // The breathing background: the top colour moves toward shade 800.
    const QColor top = lerpColor(argbColor(titleTone::purple900), argbColor(titleTone::purple800),
                                 0.3 * backgroundController.value());
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, top);
    background.setColorAt(1, Qt::black);
    p.fillRect(rect(), background);

    const double v = ambientValue();
    const double t = entryController.value();

    // Header: logo and title block, shrunk as a whole to fit its space.
    const double headerOpacity = this->headerOpacity();
    if (headerOpacity > 0 && headerRect_.height() > 0) {
        const QFont title = titleFont(metrics_.titleFontSize, s);
        const QFontMetricsF titleMetrics(title);
        const QString titleString = titleText();
        const double titleW = titleMetrics.horizontalAdvance(titleString);
        // A title wider than the header is made smaller instead of being cut: 482.5 wide in 386
        // gives 0.8. The height is scaled alike, so the block below is measured with the size
        // really drawn.
        const double titleFit = titleW > headerRect_.width() && titleW > 0 ? headerRect_.width() / titleW : 1.0;
        const double titleH = titleMetrics.height() * titleFit;
        const QString badge = badgeText();
        const QFont badgeF = badgeFont(metrics_.badgeFontSize, s);
        const QFontMetricsF badgeMetrics(badgeF);
        const double badgeH = badge.isEmpty() ? 0 : badgeMetrics.height() + 8 * s;
        const double natural = metrics_.logoSize + 12 * s + titleH + (badge.isEmpty() ? 0 : 6 * s + badgeH);
        // Only ever shrinks. The scaling is done about the header's centre, so the code below can
        // go on placing things at their natural sizes.
        const double k = std::min(1.0, headerRect_.height() / natural);
        p.save();
        const QPointF centre = headerRect_.center();
        p.translate(centre);
        p.scale(k, k);
        p.translate(-centre);
        double y = centre.y() - natural / 2;

        // Logo, with two glows driven by the ambient value.
        const double logo = metrics_.logoSize;
        const QPointF logoCentre(centre.x(), y + logo / 2);
        p.save();
        // `setOpacity` replaces the painter's opacity rather than multiplying it, so the exit fade
        // and the entry fade must be combined here.
        p.setOpacity(headerOpacity * logoFade.valueAt(t));
        // The ease-out-back curve overshoots, so the logo grows slightly past full size before
        // settling.
        const double logoScaleValue = logoScale.valueAt(t);
        p.translate(logoCentre);
        p.scale(logoScaleValue, logoScaleValue);
        p.translate(-logoCentre);
        BoxStyle circle;
        circle.fill = argbAtOpacity(titleTone::deepPurple900, 0.6);
        circle.radii = CornerRadii::all(logo / 2);
        // Both glows grow and brighten with the ambient value. The outer one's opacity runs from
        // 0.3 * 0.3 = 0.09 to 0.3 * 0.7 = 0.21, the inner one's from 0.15 to 0.35.
        circle.shadows = {
            {argbAtOpacity(titleTone::purple300, 0.3 * (0.3 + 0.4 * v)).rgba(), (40 + 20 * v) * s, (10 + 10 * v) * s, {}},
            {argbAtOpacity(titleTone::palePurple, 0.5 * (0.3 + 0.4 * v)).rgba(), (20 + 10 * v) * s, (2 + 3 * v) * s, {}},
        };
        const QRectF logoBox(logoCentre.x() - logo / 2, logoCentre.y() - logo / 2, logo, logo);
        paintBox(p, logoBox, circle);
        const QColor glyph = lerpColor(argbColor(titleTone::purple300), argbColor(titleTone::palePurple), 0.5 * v);
        paintIcon(p, IconId::starBadge, logoBox.adjusted(logo * 0.18, logo * 0.18, -logo * 0.18, -logo * 0.18), glyph);
        p.restore();
        y += logo + 12 * s;

        // Title block, faded and slid down.
        p.save();
        p.setOpacity(headerOpacity * titleFade.valueAt(t));
        p.translate(0, titleSlide.valueAt(t));
        QFont fitted = title;
        if (titleFit < 1) fitted = titleFont(metrics_.titleFontSize * titleFit, s * titleFit);
        p.setFont(fitted);
        p.setPen(Qt::white);
        // The rectangle reaches one header width beyond either side, so a title that comes out a
        // little wider than measured is still centred and whole.
        p.drawText(QRectF(headerRect_.left() - headerRect_.width(), y, headerRect_.width() * 3, titleH),
                   Qt::AlignCenter, titleString);
        y += titleH;
        if (!badge.isEmpty()) {
            y += 6 * s;
            const double bw = badgeMetrics.horizontalAdvance(badge) + 20 * s;
            const QRectF badgeBox(centre.x() - bw / 2, y, bw, badgeH);
            BoxStyle badgeStyle;
            badgeStyle.fill = argbColor(palette::purple);
            badgeStyle.radii = CornerRadii::all(badgeH / 2);
            paintBox(p, badgeBox, badgeStyle);
            p.setFont(badgeF);
            p.setPen(Qt::white);
            p.drawText(badgeBox, Qt::AlignCenter, badge);
        }
        p.restore();
        p.restore();
    }

    // Developer section's divider row, or nothing for the spacer.
    const double footer = footerOpacity();
    if (hasDeveloperSection() && footer > 0 && debugButton_) {
        const double k = sectionShrink_;
        const QFont label = withLetterSpacing(kitFont(KitFamily::sans, clampTo(12 * s, 9, 12) * k), 2);
        const QFontMetricsF labelMetrics(label);
        const QString text = QString::fromUtf8(kDevLabel);
        const double rowH = labelMetrics.height();
        // Works back from the debug button's top: the gap, then the row's own height. The last
        // term is the slide the buttons get from their motion, so the label keeps its distance
        // from them during the entry.
        const double rowY = debugButton_->geometry().top() - 6 * s * k - rowH + (1 - sectionEntry()) * 15 * s;
        const QRectF row(debugButton_->geometry().left(), rowY, debugButton_->width(), rowH);
        // The extra 16 leaves 8 pixels clear between the text and the line on either side.
        const double labelW = labelMetrics.horizontalAdvance(text) + 16;
        p.save();
        p.setOpacity(footer);
        p.setPen(QPen(argbAtOpacity(titleTone::darkOrange, 0.6), 1));
        p.drawLine(QPointF(row.left(), row.center().y()), QPointF(row.center().x() - labelW / 2, row.center().y()));
        p.drawLine(QPointF(row.center().x() + labelW / 2, row.center().y()), QPointF(row.right(), row.center().y()));
        p.setFont(label);
        p.setPen(argbColor(palette::orange));
        p.drawText(row, Qt::AlignCenter, text);
        p.restore();
    }

    // Version line.
    if (footer > 0) {
        p.save();
        p.setOpacity(footer);
        p.setFont(kitFont(KitFamily::sans, kVersionFontSize));
        p.setPen(argbColor(titleTone::versionGrey));
        p.drawText(versionRect_, Qt::AlignCenter, versionText());
        p.restore();
    }

    // The back button's glow, pulsing beneath it.
    if (footer > 0) {
        // Painted here because a child widget cannot draw outside its own bounds, where the glow
        // spreads. The button's geometry is already in this widget's coordinates.
        BoxStyle glow;
        glow.radii = CornerRadii::all(20);
        glow.shadows = {{argbAtOpacity(palette::purple, 0.3 * (0.4 + 0.3 * v)).rgba(), 12 + 6 * v, 1, {}}};
        p.save();
        p.setOpacity(footer);
        paintBox(p, QRectF(returnButton_->geometry()), glow);
        p.restore();
    }
}

// `label` serves the log only. The line is written before the navigator is looked up, so it
// appears even when there is none and nothing is pushed.
void MainMenuScreen::pushRoute(const std::string& route, const QString& label) {
    Log::report(LogLevel::info, kComponent, kNavigatingTo + label.toStdString());
    if (Navigator* navigator = Navigator::of(this)) navigator->push(route);
}

namespace {

// A free coroutine that takes its arguments by value, so services and token live in its own frame
// while the dialog is open. `menu` is a bare pointer and may be used after the wait only once the
// token says the screen is alive.
QCoro::Task<> runGameModeDialog(MainMenuScreen* menu, ScreenServices services, LifetimeToken token, bool isDemo) {
    Log::report(LogLevel::info, MainMenuScreen::kComponent,
                isDemo ? MainMenuScreen::kOpeningDemoDialog : MainMenuScreen::kOpeningDebugDialog);
    // Services without an opener have no dialog to show.
    if (!services.openGameModeDialog) co_return;
    const std::optional<GameModeSelection> selection = co_await services.openGameModeDialog(menu, isDemo);
    // A cancelled dialog, or an answer after the menu has gone, ends here.
    if (!selection || !token.isAlive()) co_return;
    Log::report(LogLevel::info, MainMenuScreen::kComponent,
                (isDemo ? MainMenuScreen::kStartingDemo : MainMenuScreen::kStartingDebug) + selection->toString());
    // Demo and debug games go to the same route, with the selection as its argument; `isDemo`
    // affects only the dialog and the log texts.
    if (Navigator* navigator = Navigator::of(menu)) navigator->push(MainMenuScreen::kDebugGameplayRoute, *selection);
}

// Waits 400 ms, half of the exit timeline, and then replaces the menu. By then the fade windows of
// the footer and the buttons have ended, while the header's still has 160 ms to run.
QCoro::Task<> replaceWithSplash(MainMenuScreen* menu, ScreenServices services, LifetimeToken token) {
    co_await services.pacer.sleep(MainMenuScreen::kSplashDelay, token);
    if (!token.isAlive()) co_return;
    Navigator* navigator = Navigator::of(menu);
    if (!navigator) co_return;
    // The splash is built from the coroutine's own copy of the services, and takes the menu's
    // place instead of being stacked on it.
    navigator->replace(CosmicFadePageRoute(new SplashScreen(services), RouteSettings{SplashScreen::kRoute, {}}));
}

}  // namespace

void MainMenuScreen::openGameModeDialog(bool isDemo) {
    const LifetimeToken token = lifetime->token();
    detach(runGameModeDialog(this, services_, token, isDemo), kComponent, token);
}

// Starts the exit once. `isExiting` switches the opacity methods over to the exit timeline and is
// not reset, so a further call returns at once instead of restarting the fade and queueing a
// second replacement.
void MainMenuScreen::navigateToSplash() {
    if (isExiting) return;
    isExiting = true;
    returnButton_->setEnabled(false);
    Log::report(LogLevel::info, kComponent, kReturning);
    exitController.forward();
    update();
    const LifetimeToken token = lifetime->token();
    detach(replaceWithSplash(this, services_, token), kComponent, token);
}

}  // namespace veyra
