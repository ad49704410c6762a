#include "ui/navigator.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPainter>
#include <QStackedLayout>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "ui/cosmic_fade_page_route.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/screen_lifetime.h"

namespace veyra {

namespace {

// Marks a page that arrived through the fade, so that popping it fades it out.
constexpr const char* kFadedInProperty = "veyraFadedIn";

// Draws its page through the fade's two curves at the transition's current
// value, read while painting. The page stays a live widget underneath: its
// own animations go on while it arrives.
class FadePageEffect : public QGraphicsEffect {
public:
    FadePageEffect(std::function<double()> value, QObject* parent)
        : QGraphicsEffect(parent), value_(std::move(value)) {}

protected:
    void draw(QPainter* painter) override {
        const double a = value_();
        const double opacity = CosmicFadePageRoute::opacityAt(a);
        if (opacity <= 0) return;
        const double scale = CosmicFadePageRoute::scaleAt(a);
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) return;
        const QSizeF size = pixmap.deviceIndependentSize();
        const QPointF centre = QPointF(offset) + QPointF(size.width() / 2, size.height() / 2);
        painter->save();
        // The fade outermost: one opacity over the scaled picture.
        painter->setOpacity(painter->opacity() * opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, scale != 1.0);
        painter->translate(centre);
        painter->scale(scale, scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    std::function<double()> value_;
};

}  // namespace

// One running fade: the page on top drawn through the curves over the page
// underneath, until the timeline ends.
class FadeTransition {
public:
    FadeTransition(const Clock& clock, const Pacer& pacer, QWidget* fading, QWidget* leaving, bool forward)
        : timeline(clock, pacer,
                   forward ? CosmicFadePageRoute::kForwardDuration : CosmicFadePageRoute::kReverseDuration),
          ticker([this] {
              if (fadingPage) fadingPage->update();
          }),
          fadingPage(fading),
          leavingPage(leaving),
          forward(forward) {
        effect = new FadePageEffect([this] { return timeline.value(); }, fading);
        fading->setGraphicsEffect(effect);
        if (forward) {
            timeline.forward();
        } else {
            timeline.hold(1);
            timeline.reverse();
        }
        ticker.setLive(true);
    }

    ~FadeTransition() {
        ticker.setLive(false);
        // The effect belongs to the page; take it off while both live.
        if (fadingPage && effect && fadingPage->graphicsEffect() == effect) fadingPage->setGraphicsEffect(nullptr);
    }

    Timeline timeline;
    FrameTicker ticker;
    QPointer<QWidget> fadingPage;
    // Removed and deleted when the fade ends: the page replaced on a
    // forward fade, the popped page itself on a backward one.
    QPointer<QWidget> leavingPage;
    QPointer<QGraphicsEffect> effect;
    bool forward;
};

Navigator::Navigator(RouteFactory factory, QWidget* parent)
    : QStackedWidget(parent), factory_(std::move(factory)), clock_(&Clock::system()), pacer_(&Pacer::global()) {}

Navigator::~Navigator() = default;

void Navigator::setTimeSources(const Clock& clock, const Pacer& pacer) {
    clock_ = &clock;
    pacer_ = &pacer;
}

bool Navigator::isTransitioning() const { return transition_ != nullptr; }

void Navigator::startTransition(QWidget* fading, QWidget* leaving, bool forward) {
    auto* stack = static_cast<QStackedLayout*>(layout());
    stack->setStackingMode(QStackedLayout::StackAll);
    // Only the two pages of the fade are drawn while it runs.
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        page->setVisible(page == fading || page == leaving || page == currentWidget());
    }
    // The page on its way out takes no more input.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    fading->raise();
    transition_ = std::make_unique<FadeTransition>(*clock_, *pacer_, fading, leaving, forward);
    transition_->timeline.setOnEnd([this] { finishTransition(); });
    QWidget* focusTarget = currentWidget();
    if (focusTarget && !focusTarget->isAncestorOf(QApplication::focusWidget())) focusTarget->setFocus();
}

void Navigator::finishTransition() {
    if (!transition_) return;
    const std::unique_ptr<FadeTransition> done = std::move(transition_);
    QWidget* leaving = done->leavingPage;
    static_cast<QStackedLayout*>(layout())->setStackingMode(QStackedLayout::StackOne);
    if (leaving) {
        removeWidget(leaving);
        leaving->deleteLater();
    }
    releaseCachedSprites();
}

QWidget* Navigator::build(const std::string& name, const RouteArgument& argument) {
    QWidget* screen = factory_ ? factory_(name, argument) : nullptr;
    if (!screen) Log::write(kComponent, kUnknownRoute + name);
    return screen;
}

void Navigator::showPage(QWidget* page, std::string name) {
    addWidget(page);
    setCurrentWidget(page);
    routes_.push_back(std::move(name));
    // The page now covered paints no more until it shows again: the sprites
    // it drew (its glows' every size and colour while they pulse) would stay
    // under the new page until the cache filled.
    releaseCachedSprites();
    Q_EMIT routeChanged(QString::fromStdString(routes_.back()));
}

bool Navigator::push(const std::string& name, const RouteArgument& argument) {
    finishTransition();
    QWidget* screen = build(name, argument);
    if (!screen) return false;
    showPage(screen, name);
    return true;
}

bool Navigator::push(QWidget* page, std::string name) {
    if (!page) {
        Log::write(kComponent, kNullPage + name);
        return false;
    }
    finishTransition();
    showPage(page, std::move(name));
    return true;
}

bool Navigator::replace(const std::string& name, const RouteArgument& argument) {
    finishTransition();
    QWidget* screen = build(name, argument);
    if (!screen) return false;
    QWidget* old = routes_.empty() ? nullptr : currentWidget();
    addWidget(screen);
    setCurrentWidget(screen);
    if (old) {
        ScreenLifetime::endAllWithin(old);
        removeWidget(old);
        old->deleteLater();
        routes_.back() = name;
        releaseCachedSprites();
    } else {
        routes_.push_back(name);
    }
    Q_EMIT routeChanged(QString::fromStdString(name));
    return true;
}

bool Navigator::replace(const CosmicFadePageRoute& route) {
    QWidget* page = route.page();
    const std::string& name = route.settings().name;
    if (!page) {
        Log::write(kComponent, kNullPage + name);
        return false;
    }
    finishTransition();
    QWidget* old = routes_.empty() ? nullptr : currentWidget();
    page->setProperty(kFadedInProperty, true);
    addWidget(page);
    setCurrentWidget(page);
    if (old) {
        // Its delayed steps stop now; it stays painted until the arrival completes.
        ScreenLifetime::endAllWithin(old);
        routes_.back() = name;
    } else {
        routes_.push_back(name);
    }
    Q_EMIT routeChanged(QString::fromStdString(name));
    if (old) {
        startTransition(page, old, true);
    } else {
        page->setFocus();
    }
    return true;
}

bool Navigator::pop() {
    if (routes_.size() <= 1) {
        Log::write(kComponent, kLastRoute);
        return false;
    }
    finishTransition();
    QWidget* top = widget(count() - 1);
    ScreenLifetime::endAllWithin(top);
    routes_.pop_back();
    if (top->property(kFadedInProperty).toBool()) {
        setCurrentIndex(count() - 2);
        Q_EMIT routeChanged(QString::fromStdString(routes_.back()));
        startTransition(top, top, false);
        return true;
    }
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    Q_EMIT routeChanged(QString::fromStdString(routes_.back()));
    return true;
}

bool Navigator::goBackFromTop() {
    if (routes_.size() > 1) return pop();
    return replace(routes::kBackFallback);
}

std::string Navigator::currentRoute() const { return routes_.empty() ? std::string() : routes_.back(); }

Navigator* Navigator::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
    }
    return nullptr;
}

}  // namespace veyra
