/*
 * Draws the animated title screen and steers it through loading, ready and exiting. The
 * constructor starts the looping timelines and a detached start wait, which ends in becomeReady
 * or, on an exception, in a dialog whose retry starts the wait again. Once the screen is ready,
 * the first accepted key or click starts the exit animation and, beside it, a delayed step that
 * replaces the page with the main menu. A frame reads the timelines' present values and paints
 * sky, vignette, text column and version corner in that order. The delayed steps hold a raw
 * pointer to the screen, so they ask their token before touching it.
 */
#include "ui/screens/title/splash_screen.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "async/async_errors.h"
#include "async/detach.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "services/app_mode_config.h"
#include "services/localization.h"
#include "ui/cosmic_fade_page_route.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"
#include "ui/screens/title/main_menu_screen.h"
#include "ui/screens/title/star_field_canvas.h"

namespace veyra {

using namespace std::chrono_literals;

namespace {

// The lower bound wins if the bounds ever cross, a case std::clamp leaves undefined.
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

QString translated(const char* key) { return QString::fromStdString(Localization::instance().tr(key)); }

bool isModifierAlone(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// Splashes in being: their skies share the sprites.
int skiesHeld = 0;

// What the last sky left behind. Its stars twinkle through a hundred and
// more colours, each a sprite of its own, which no other page draws: they
// filled the shared sprite cache to its bound and would stay until it filled
// again. And the allocator keeps the freed memory of the sky's full-window
// pictures for itself (blocks of that size are carved from its heap once a
// window's picture has been freed), where the pages that follow leave it
// unused: handed back, they can have it again.
void releaseSkyMemory() {
    starfield::forgetDiscSprites();
    releaseCachedSprites();
}

}  // namespace

QCoro::Task<> SplashScreen::pacedStartWait(const ScreenServices& services, LifetimeToken token) {
    co_await services.pacer.sleep(kStartWait, std::move(token));
}

SplashScreen::SkyHold::SkyHold() { ++skiesHeld; }

// With two splashes alive at once, the first to go only lowers the count from 2 to 1, and the
// sprites the other still draws with stay cached.
SplashScreen::SkyHold::~SkyHold() {
    if (--skiesHeld == 0) releaseSkyMemory();
}

// The screen's delayed steps, each holding its lifetime token so that a
// closed screen is never touched.
struct SplashSteps {
    // Services, token and wait are taken by value, so that they live in the coroutine's frame
    // while it is suspended. The wait gets the services by reference to that copy, which outlasts
    // it because it is awaited here.
    static QCoro::Task<> initialize(SplashScreen* splash, ScreenServices services, LifetimeToken token,
                                    SplashScreen::StartWait wait) {
        std::string failure;
        // GameReset has the first handler: further down it would be caught as an ordinary failure
        // and reported as one. becomeReady runs inside the try too, so an exception from it also
        // leads to the failure dialog.
        try {
            Log::report(LogLevel::info, SplashScreen::kComponent, SplashScreen::kInitializing);
            co_await wait(services, token);
            Log::report(LogLevel::info, SplashScreen::kComponent, SplashScreen::kReady);
            if (token.isAlive()) splash->becomeReady();
            co_return;
        } catch (const GameReset&) {
            // Closed during the wait: nothing of the screen is touched.
            co_return;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        // The failure is logged even when the screen has gone; only the dialog needs a living one
        // to stand on.
        Log::print(std::string(SplashScreen::kErrorPrefix) + failure + "\n" + currentStackTrace());
        Log::forward(LogLevel::error, SplashScreen::kInitializationFailed + failure);
        if (token.isAlive()) splash->showFailure(QString::fromStdString(failure));
    }

    static QCoro::Task<> openMenu(SplashScreen* splash, ScreenServices services, LifetimeToken token) {
        // The delay matches the text's fade: exitUIFade ends at 0.6 of the 1000 ms exit, which is
        // 600 ms, so the menu comes in just as the text is gone, while the sky's zoom still runs
        // to 800 ms.
        co_await services.pacer.sleep(SplashScreen::kMenuDelay, token);
        if (!token.isAlive()) co_return;
        Navigator* navigator = Navigator::of(splash);
        // Checked before the menu is constructed, so that no screen is made without a navigator to
        // take it.
        if (!navigator) co_return;
        navigator->replace(
            CosmicFadePageRoute(new MainMenuScreen(services), RouteSettings{MainMenuScreen::kRoute, {}}));
    }
};

SplashScreen::SplashScreen(const ScreenServices& servicesIn, QWidget* parent, std::optional<std::uint64_t> seed,
                           StartWait wait)
    : QWidget(parent),
      services_(servicesIn),
      lifetime(new ScreenLifetime(this)),
      startWait(wait ? std::move(wait) : StartWait(pacedStartWait)),
      starTwinkleController(services_.clock, services_.pacer, 3000ms),
      titleGlowController(services_.clock, services_.pacer, 2000ms),
      pressButtonController(services_.clock, services_.pacer, 1200ms),
      fadeInController(services_.clock, services_.pacer, 800ms),
      shootingStarController(services_.clock, services_.pacer, 8000ms),
      nebulaController(services_.clock, services_.pacer, 6000ms),
      planetController(services_.clock, services_.pacer, 30000ms),
      orbitController(services_.clock, services_.pacer, 120000ms),
      exitController(services_.clock, services_.pacer, 1000ms),
      exitButtonFade(1, 0, 0.0, 0.3, curves::easeOut),
      exitUIFade(1, 0, 0.0, 0.6, curves::easeInOut),
      exitPlanetZoom(1.0, 1.08, 0.0, 0.8, curves::easeInOut),
      exitVignetteTighten(1.0, 0.7, 0.0, 0.8, curves::easeIn),
      random(seed ? RandomSource(*seed) : RandomSource()),
      ticker_([this] { update(); }) {
    connectFullscreenAware(this, services_.settings, [this] { update(); });
    setObjectName(QStringLiteral("splashScreen"));
    // Qt no longer clears the widget before a paint, so paintEvent must cover every pixel itself;
    // the sky does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    // The fade-in and exit timelines are not started here: becomeReady and onInputDetected start
    // them, each at its own moment.
    starTwinkleController.repeat();
    titleGlowController.repeat(true);
    pressButtonController.repeat(true);
    shootingStarController.repeat();
    nebulaController.repeat(true);
    planetController.repeat();
    orbitController.repeat();
    // Assigned in place: skyPictures_ was built earlier with a pointer to this very member and
    // finds the objects through it when it paints. Moving them to another object would leave that
    // pointer behind.
    spaceObjects = generateSpaceObjects(random);
    // Comes last because a QCoro task runs at once up to its first suspension: with a wait that
    // does not suspend, becomeReady or showFailure can run before the constructor returns, and
    // they need the members above set up.
    initializeApp();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::initializeApp() {
    const LifetimeToken token = lifetime->token();
    detach(SplashSteps::initialize(this, services_, token, startWait), kComponent, token);
}

// Setting isReady is what opens the gate in handleKeyEvent and onInputDetected. The prompt
// replaces the loading text with the same flags, and its opacity follows the fade-in started here.
void SplashScreen::becomeReady() {
    isLoading = false;
    isReady = true;
    fadeInController.forward();
    setFocus(Qt::OtherFocusReason);
    update();
}

void SplashScreen::showFailure(const QString& error) {
    ModalLayer::Options options;
    // Retry is meant to be the one way out: a dialog dismissed by scrim or Escape would leave the
    // splash loading for good, as nothing else starts the wait again.
    options.closeOnScrimTap = false;
    options.closeOnEscape = false;
    auto* layer = new ModalLayer(this, options);
    layer->setObjectName(kErrorDialog);
    auto* box = new ModalBox;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    const QString title = translated("errors.unknown");
    auto* heading = new PlainLabel(title, box);
    heading->setObjectName(QStringLiteral("errorTitle"));
    heading->setFont(kitFont(KitFamily::sans, 18, fontWeight::bold));
    heading->setTextColor(palette::white);
    auto* content = new PlainLabel(title + QStringLiteral(": ") + error, box);
    content->setObjectName(QStringLiteral("errorContent"));
    content->setWordWrap(true);
    content->setTextColor(palette::lightGreyText);
    ButtonLook look;
    look.fill = titleTone::deepPurple400;
    auto* retry = new PaintedButton(translated("common.retry"), look, box);
    retry->setObjectName(kRetryButton);
    column->addWidget(heading);
    column->addWidget(content);
    column->addWidget(retry, 0, Qt::AlignRight);
    layer->setBox(box);
    // The layer is the connection's context, so the connection ends with it. The flags usually
    // still say loading at this point; resetting them matters when becomeReady had already changed
    // them before it threw.
    connect(retry, &QAbstractButton::clicked, layer, [this, layer] {
        layer->answer(true);
        isLoading = true;
        isReady = false;
        update();
        initializeApp();
    });
    layer->open();
}

// Answering false lets keyPressEvent pass the key on, so the fullscreen keys, and keys pressed
// while loading or exiting, are not swallowed. Auto-repeat is refused so that a key held down
// since before the prompt does not skip it.
bool SplashScreen::handleKeyEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    const int key = event.key();
    if (key == Qt::Key_F11) return false;
    if (key == Qt::Key_Return && event.modifiers().testFlag(Qt::AltModifier)) return false;
    // A modifier pressed alone is not input yet: Alt comes down before Enter.
    if (isModifierAlone(key)) return false;
    if (!isReady || isExiting) return false;
    onInputDetected();
    return true;
}

void SplashScreen::keyPressEvent(QKeyEvent* event) {
    if (handleKeyEvent(*event)) {
        event->accept();
        return;
    }
    // The base class ignores the key, which sends it on to the parent widget.
    QWidget::keyPressEvent(event);
}

void SplashScreen::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press, even when the pointer has left it:
    // dragging outside before letting go therefore does not count as a click.
    if (rect().contains(event->position().toPoint())) onInputDetected();
    event->accept();
}

void SplashScreen::onInputDetected() {
    // This guard makes the exit happen once: a second click during the 600 ms before the menu
    // would otherwise start a second replacement of the page.
    if (!isReady || isExiting) return;
    isExiting = true;
    Log::report(LogLevel::info, kComponent, kInputDetected);
    exitController.forward();
    update();
    const LifetimeToken token = lifetime->token();
    detach(SplashSteps::openMenu(this, services_, token), kComponent, token);
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker_.setLive(true);
    // Only the first showing asks for focus; a later one leaves it where it is.
    if (!focusAsked_) {
        focusAsked_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void SplashScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker_.setLive(false);
}

// At a height of 450 the scale is 0.75; from 600 up it stays 1, and from 300 down it stays 0.5.
double SplashScreen::layoutScale(double height) { return clampTo(height / 600.0, 0.5, 1.0); }

QString SplashScreen::titleText() const { return translated("app.title").toUpper(); }

QString SplashScreen::slotText() const { return isLoading ? translated("splash.loading") : translated("splash.press_any_button"); }

// paintVersionCorner does not read this list but composes the same texts itself, so a change to
// the corner has to be made in both.
QStringList SplashScreen::versionCorner() const {
    QStringList texts;
    if (AppModeConfig::isDemo()) texts << QString::fromUtf8(kDemoBadge);
    texts << QString::fromUtf8(kVersion);
    return texts;
}

double SplashScreen::textLayerOpacity() const { return exitUIFade.valueAt(exitController.value()); }

// The prompt leaves before the rest of the text: its own fade ends at 0.3 of the exit, the text
// layer's at 0.6.
double SplashScreen::promptOpacity() const {
    if (isLoading) return 0;
    return fadeInController.value() * exitButtonFade.valueAt(exitController.value());
}

SkyValues SplashScreen::skyValues() const {
    // The order must follow SkyValues: all five are plain numbers, so two swapped ones would still
    // compile.
    return {nebulaController.value(), starTwinkleController.value(), planetController.value(),
            orbitController.value(), shootingStarController.value()};
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = rect();
    if (area.isEmpty()) return;
    const double exit = exitController.value();
    if (!logoGlowAsked_) {
        // The first frame paints its whole sky before the logo: the logo's
        // glow masks (its blur costs milliseconds) are made meanwhile on
        // threads of their own, at this glow step and the next, which the
        // glow may reach while the sky is drawn.
        logoGlowAsked_ = true;
        const double d = logoSide();
        const double g = titleGlowController.value();
        const double step = logoGlowStep(g);
        // With a glow of 0.1 the steps are 3/32 and 4/32, as 0.1 * 32 rounds to 3.
        for (const double next : {step, step + 1.0 / kLogoGlowSteps}) {
            logoGlowAhead_.push_back(
                std::make_unique<ShadowMasksAhead>(QRectF(0, 0, d, d), logoStyle(d, g, next)));
        }
    }

    p.save();
    const double zoom = exitPlanetZoom.valueAt(exit);
    // Moves the origin to the centre and back around the scale, so the sky grows from the middle.
    // The restore below keeps the zoom off the vignette and the texts.
    p.translate(area.center());
    p.scale(zoom, zoom);
    p.translate(-area.center());
    // The sky paints every pixel, its background included; the exit only
    // zooms in, so it still covers the screen.
    skyPictures_.paint(p, area.size(), skyValues());
    p.restore();

    // Over the exit the size goes from the shorter side to 0.7 of it: in a 1920 by 1080 window
    // from 1080 to 756.
    vignette_.paint(p, area, exitVignetteTighten.valueAt(exit) * std::min(area.width(), area.height()));

    paintTextLayer(p);
    paintVersionCorner(p);
}

// The glow's size moves in steps a pulse (under a pixel and a half each), so
// that its blurred shapes come from the sprite cache rather than being
// blurred anew on every frame.
double SplashScreen::logoGlowStep(double g) { return std::round(g * kLogoGlowSteps) / kLogoGlowSteps; }

double SplashScreen::logoSide() const { return clampTo(120 * layoutScale(height()), 40, 120); }

// The glow's strength follows `g` smoothly, from an opacity of 0.3 to 0.6, while its two sizes
// follow `step`: with a side of 120 they go from 50 to 80 and from 10 to 20. The masks made ahead
// and the painted logo both take their style from here, so that their shapes agree.
BoxStyle SplashScreen::logoStyle(double d, double g, double step) const {
    BoxStyle circle;
    circle.fill = argbAtOpacity(titleTone::deepPurple900, 0.35);
    circle.radii = CornerRadii::all(d / 2);
    circle.shadows = {{argbAtOpacity(titleTone::deepPurple400, (0.5 * g + 0.5) * 0.6).rgba(),
                       (30 * step + 50) * d / 120, (10 * step + 10) * d / 120, {}}};
    return circle;
}

void SplashScreen::paintTextLayer(QPainter& p) {
    const double opacity = textLayerOpacity();
    if (opacity <= 0) return;
    const double s = layoutScale(height());
    const double g = titleGlowController.value();
    const double d = logoSide();
    const QString title = titleText();
    QFont titleFont = withLetterSpacing(kitFont(KitFamily::sans, clampTo(44 * s, 18, 44), fontWeight::bold), 10 * s);
    const double maxWidth = width() - 32.0;
    const double natural = QFontMetricsF(titleFont).horizontalAdvance(title);
    if (natural > maxWidth && maxWidth > 0) {
        // Shrunk, never enlarged, to fit the width.
        const double k = maxWidth / natural;
        titleFont = withLetterSpacing(kitFont(KitFamily::sans, clampTo(44 * s, 18, 44) * k, fontWeight::bold),
                                      10 * s * k);
    }
    const QFontMetricsF titleMetrics(titleFont);
    const double titleH = titleMetrics.height();
    const double titleW = titleMetrics.horizontalAdvance(title);
    const double slotH = 80 * s;
    // The sum must match the steps by which `y` moves down below, or the column is no longer
    // centred. At scale 1 it is 288 plus the title's height.
    const double column = d + 24 * s + titleH + 64 * s + slotH;
    const QPointF centre = rect().center();

    p.save();
    p.setOpacity(opacity);
    const double shrink = 1 - 0.05 * exitController.value();
    p.translate(centre);
    p.scale(shrink, shrink);
    p.translate(-centre);
    double y = centre.y() - column / 2;

    // Logo with its glow.
    const QRectF logo(centre.x() - d / 2, y, d, d);
    const double step = logoGlowStep(g);
    // The masks are handed over before paintBox, which needs them. Later frames find the list
    // empty.
    for (auto& ahead : logoGlowAhead_) ahead->keep();
    logoGlowAhead_.clear();
    paintBox(p, logo, logoStyle(d, g, step));
    paintIcon(p, IconId::starCircle, logo, lerpColor(argbColor(titleTone::lightPurple), Qt::white, 0.5 * g));
    y += d + 24 * s;

    // The title, its glyphs painted with a sweeping white band.
    const QRectF titleBox(centre.x() - titleW / 2, y, titleW, titleH);
    // The band's centre runs from -0.5 to 1.5, so it enters and leaves beyond the title's edges.
    // At `g` 0.5 the stops lie at 0.2, 0.5 and 0.8. At `g` 0 all three clamp to 0, where the pale
    // colour, set last, replaces the white: the order of the calls matters.
    const double c = 2 * g - 0.5;
    QLinearGradient sweep(titleBox.topLeft(), titleBox.topRight());
    sweep.setColorAt(std::clamp(c - 0.3, 0.0, 1.0), argbColor(titleTone::palePurple));
    sweep.setColorAt(std::clamp(c, 0.0, 1.0), Qt::white);
    sweep.setColorAt(std::clamp(c + 0.3, 0.0, 1.0), argbColor(titleTone::palePurple));
    p.setFont(titleFont);
    p.setPen(QPen(QBrush(sweep), 1));
    // Glyphs under a gradient pen are blended span by span, each pixel of
    // their edges a span: in bands of a few rows they stay on this thread.
    const QRectF titleText = titleBox.adjusted(-8, 0, 8, 0);
    drawInRowBands(p, titleText, [&] { p.drawText(titleText, Qt::AlignCenter, title); }, kTextBandRows, 4);
    y += titleH + 64 * s;

    const QRectF slot(0, y, width(), slotH);
    if (isLoading) {
        const QFont font = withLetterSpacing(kitFont(KitFamily::sans, 14), 2);
        const QString text = slotText();
        const double textW = QFontMetricsF(font).horizontalAdvance(text);
        const double rowW = 28 + 8 + textW;
        const QRectF spinner(slot.center().x() - rowW / 2, slot.center().y() - 14, 28, 28);
        // An indeterminate arc turning once a second.
        const double turn = std::fmod(services_.clock.nowMicros() / 1e6, 1.0);
        p.setPen(QPen(argbColor(titleTone::lightPurple), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise: the minus makes it
        // turn clockwise, and a turn of 0.25 gives -1440, or 90 degrees. The inset of 1 is half
        // the pen's width and keeps the stroke inside the 28-pixel box.
        p.drawArc(spinner.adjusted(1, 1, -1, -1), static_cast<int>(-turn * 360 * 16), 100 * 16);
        p.setFont(font);
        p.setPen(argbAtOpacity(titleTone::palePurple, 0.8));
        p.drawText(QRectF(spinner.right() + 8, slot.top(), textW + 4, slot.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
    } else {
        const double prompt = promptOpacity();
        if (prompt > 0) {
            const double pulse = pressButtonController.value();
            p.save();
            // setOpacity replaces the old value, so the layer's own opacity is multiplied in: 0.8
            // for the layer and 0.5 for the prompt give 0.4.
            p.setOpacity(p.opacity() * prompt);
            const double grow = 1 + 0.02 * pulse;
            p.translate(slot.center());
            p.scale(grow, grow);
            p.translate(-slot.center());
            p.setFont(withLetterSpacing(kitFont(KitFamily::sans, 18, 600), 3));
            p.setPen(argbAtOpacity(palette::white, 0.7 + 0.3 * pulse));
            p.drawText(slot, Qt::AlignCenter, slotText());
            p.restore();
        }
    }
    p.restore();
}

// Painted outside the text column's transform, so the corner fades with the texts but keeps its
// place and size while they shrink.
void SplashScreen::paintVersionCorner(QPainter& p) {
    const double opacity = textLayerOpacity();
    if (opacity <= 0) return;
    p.save();
    p.setOpacity(opacity);
    const QFont versionFont = kitFont(KitFamily::sans, 12);
    const QString version = QString::fromUtf8(kVersion);
    const QFontMetricsF versionMetrics(versionFont);
    const double versionW = versionMetrics.horizontalAdvance(version);
    double right = width() - 16.0;
    const double bottom = height() - 16.0;
    p.setFont(versionFont);
    p.setPen(argbColor(titleTone::darkGrey));
    p.drawText(QRectF(right - versionW - 2, bottom - versionMetrics.height(), versionW + 2, versionMetrics.height()),
               Qt::AlignRight | Qt::AlignVCenter, version);
    // The corner is laid out from right to left: the badge ends 8 pixels before the version's box.
    // With a width of 800 and a version 80 wide, the edge moves from 784 to 694.
    right -= versionW + 2 + 8;
    if (AppModeConfig::isDemo()) {
        const QFont badgeFont = withLetterSpacing(kitFont(KitFamily::sans, 11, fontWeight::bold), 2);
        const QFontMetricsF badgeMetrics(badgeFont);
        const QString badge = QString::fromUtf8(kDemoBadge);
        const double bw = badgeMetrics.horizontalAdvance(badge) + 20;
        const double bh = badgeMetrics.height() + 6;
        // Centred on the middle of the version's line, so that the two line up although the badge
        // has its own font and padding.
        const QRectF box(right - bw, bottom - versionMetrics.height() / 2 - bh / 2, bw, bh);
        BoxStyle style;
        style.fill = argbAtOpacity(palette::purple, 0.7);
        style.borderWidth = 1;
        style.borderColor = argbAtOpacity(titleTone::purple300, 0.5).rgba();
        style.radii = CornerRadii::all(4);
        paintBox(p, box, style);
        p.setFont(badgeFont);
        p.setPen(argbColor(titleTone::palePurple));
        p.drawText(box, Qt::AlignCenter, badge);
    }
    p.restore();
}

}  // namespace veyra
