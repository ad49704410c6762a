/*
 * Runs page fades on a navigator under virtual time and checks pixels, page lifetimes and the
 * cache of glow sprites along the way. The rig ties a fake clock to a manual pacer, so a fade
 * moves on only when a test advances it. Pages are plain colours, which makes a blend readable
 * from one pixel: red and blue both present means both pages are showing. Leaving pages are
 * deleted late, so the tests watch them through QPointer and settle before looking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "screen_fixture/settle.h"
#include "ui/cosmic_fade_page_route.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/motion/tween.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A page of one colour with a screen lifetime, as a screen has.
class FadeTestPage : public QWidget {
public:
    explicit FadeTestPage(QColor color) : lifetime(new ScreenLifetime(this)), color_(color) {
        setFocusPolicy(Qt::StrongFocus);
    }
    ScreenLifetime* lifetime;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

// A shown navigator on virtual time; plain routes are pages of the colour
// their name gives ("/red", "/blue", "/green").
struct FadeRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    QWidget window;
    Navigator* navigator = new Navigator(
        [](const std::string& name, const RouteArgument&) -> QWidget* {
            // Drops the leading slash: "/red" gives the colour "red". An empty name would make
            // substr(1) throw.
            return new FadeTestPage(QColor(QString::fromStdString(name.substr(1))));
        },
        &window);

    FadeRig() {
        pacer.bindClock(&clock);
        // Set before any page is pushed, so even the first page change runs on the virtual clock.
        navigator->setTimeSources(clock, pacer);
        window.resize(200, 100);
        navigator->setGeometry(window.rect());
        window.show();
        // A widget gets the keyboard focus only in the active window, and a test below asks the
        // arriving page for it.
        QApplication::setActiveWindow(&window);
    }
    ~FadeRig() {
        // Goes while the clock is still bound to the pacer it runs on. Deleting a child takes it
        // off its parent, so the window does not delete it a second time.
        delete navigator;
        pacer.bindClock(nullptr);
    }

    // Settles first so that pending work is done before time moves, and again afterwards so that
    // pages due for deletion are gone when the test looks.
    void advance(std::chrono::milliseconds span) {
        settle();
        pacer.advance(span);
        settle();
    }
    // grab() paints the navigator anew on each call, so the colour is that of the present moment
    // in the fade.
    QColor pixel(QPoint at) const { return navigator->grab().toImage().pixelColor(at); }
    QColor centre() const { return pixel(navigator->rect().center()); }
    // Replaces the current page by way of a fade. The navigator takes the page over and deletes it
    // once it has left, so the returned pointer is good only until then.
    FadeTestPage* fadeTo(const char* color, const std::string& name) {
        auto* page = new FadeTestPage(QColor(color));
        navigator->replace(CosmicFadePageRoute(page, RouteSettings{name, {}}));
        return page;
    }
};

TEST(CosmicFadeCurveTest, OpacityAndScaleFollowTheirStretches) {
    struct Case {
        double a;
        double opacity;
        double scale;
    };
    // The scale rests at 0.97 up to a = 0.2 and grows over the remaining 0.8. At a = 0.6 that is
    // (0.6 - 0.2) / 0.8 = 0.5 of the curve, and at 0.8 it is 0.75. The opacity is done sooner: it
    // runs over the first 0.6.
    const double quarticHalf = curves::easeOutQuartic(0.5);
    const std::vector<Case> cases = {
        {0.0, 0.0, 0.97},
        {0.1, curves::easeOut(0.1 / 0.6), 0.97},
        {0.2, curves::easeOut(0.2 / 0.6), 0.97},
        {0.6, 1.0, 0.97 + 0.03 * quarticHalf},
        {0.8, 1.0, 0.97 + 0.03 * curves::easeOutQuartic(0.75)},
        {1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_DOUBLE_EQ(CosmicFadePageRoute::opacityAt(c.a), c.opacity);
        EXPECT_DOUBLE_EQ(CosmicFadePageRoute::scaleAt(c.a), c.scale);
    }
    // Partly transparent early on; opaque but still growing at 0.6.
    EXPECT_GT(CosmicFadePageRoute::opacityAt(0.1), 0.0);
    EXPECT_LT(CosmicFadePageRoute::opacityAt(0.1), 1.0);
    EXPECT_LT(CosmicFadePageRoute::scaleAt(0.6), 1.0);
    EXPECT_EQ(CosmicFadePageRoute::kForwardDuration, 1000ms);
    EXPECT_EQ(CosmicFadePageRoute::kReverseDuration, 600ms);
}

TEST(CosmicFadeRouteTest, TheRouteHandsOutTheSamePageAndTheCallersName) {
    // The page is on the stack and outlives the route, which works only because a route does not
    // delete the page it hands out.
    FadeTestPage page(Qt::red);
    const CosmicFadePageRoute route(&page, RouteSettings{"/main-menu", {}});
    EXPECT_EQ(route.page(), &page);
    EXPECT_EQ(route.page(), route.page());
    EXPECT_EQ(route.settings().name, "/main-menu");
}

TEST(CosmicFadeNavigatorTest, TheArrivingPageFadesInOverTheLeavingOneWhichGoesAtTheEnd) {
    FadeRig rig;
    rig.navigator->push("/red");
    // Turns null by itself when the page is deleted, which is how the test tells a page that is
    // leaving from one that is gone.
    QPointer<QWidget> leaving = rig.navigator->currentWidget();
    auto* leavingPage = static_cast<FadeTestPage*>(leaving.data());
    // Made after the first push, so it records the replace alone.
    QSignalSpy changes(rig.navigator, &Navigator::routeChanged);

    FadeTestPage* arriving = rig.fadeTo("blue", "/main-menu");
    // The caller's name from the start; the leaving page's steps stop at once.
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/main-menu"});
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "/main-menu");
    EXPECT_FALSE(leavingPage->lifetime->isShown());
    EXPECT_TRUE(arriving->lifetime->isShown());
    EXPECT_TRUE(rig.navigator->isTransitioning());
    EXPECT_TRUE(arriving->hasFocus());

    rig.advance(300ms);
    const QColor mid = rig.centre();
    // Pure red has no blue and pure blue no red, so both channels above 20 prove a blend.
    EXPECT_GT(mid.red(), 20);
    EXPECT_GT(mid.blue(), 20);
    // Still below full size: the corner shows the leaving page alone.
    EXPECT_EQ(rig.pixel({0, 0}), QColor("red"));
    ASSERT_FALSE(leaving.isNull());

    // 300 + 700 ms make up the full forward duration of 1000 ms.
    rig.advance(700ms);
    EXPECT_FALSE(rig.navigator->isTransitioning());
    EXPECT_EQ(rig.centre(), QColor("blue"));
    EXPECT_EQ(rig.pixel({0, 0}), QColor("blue"));
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(rig.navigator->count(), 1);
    // An effect left on the page would keep altering how it is painted after the fade.
    EXPECT_EQ(arriving->graphicsEffect(), nullptr);
}

TEST(CosmicFadeNavigatorTest, APagePushedOverAFadedInPageAndPoppedLeavesItUnchanged) {
    FadeRig rig;
    rig.navigator->push("/red");
    FadeTestPage* faded = rig.fadeTo("blue", "/main-menu");
    rig.advance(1000ms);

    rig.navigator->push("/green");
    EXPECT_FALSE(rig.navigator->isTransitioning());
    EXPECT_EQ(rig.centre(), QColor("green"));
    rig.navigator->pop();
    EXPECT_FALSE(rig.navigator->isTransitioning());
    EXPECT_EQ(rig.navigator->currentWidget(), faded);
    EXPECT_EQ(rig.centre(), QColor("blue"));
    EXPECT_EQ(rig.pixel({0, 0}), QColor("blue"));
}

TEST(CosmicFadeNavigatorTest, PoppingAFadedInPageRunsTheFadeBackward) {
    FadeRig rig;
    rig.navigator->push("/red");
    rig.navigator->push("/green");
    // The fade replaces "/green" and leaves "/red" underneath, so the pop below has a page to
    // uncover.
    QPointer<QWidget> faded = rig.fadeTo("blue", "/splash");
    rig.advance(1000ms);
    ASSERT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/red", "/splash"}));

    ASSERT_TRUE(rig.navigator->pop());
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/red"});
    EXPECT_TRUE(rig.navigator->isTransitioning());
    rig.advance(300ms);  // a = 0.5: nearly opaque still
    EXPECT_GT(rig.centre().blue(), 200);
    // 540 of the 600 ms backward are over: a = 1 - 540 / 600 = 0.1. The scale is back at 0.97
    // there, so a 200 x 100 page measures 194 x 97 and the corner shows red.
    rig.advance(240ms);  // a = 0.1: faded and shrunk
    const QColor late = rig.centre();
    EXPECT_GT(late.red(), 20);
    EXPECT_GT(late.blue(), 20);
    EXPECT_LT(late.blue(), 200);
    EXPECT_EQ(rig.pixel({0, 0}), QColor("red"));
    ASSERT_FALSE(faded.isNull());

    // The last 60 ms complete the 600, and only then is the popped page deleted.
    rig.advance(60ms);
    EXPECT_FALSE(rig.navigator->isTransitioning());
    EXPECT_TRUE(faded.isNull());
    EXPECT_EQ(rig.centre(), QColor("red"));
    EXPECT_EQ(rig.navigator->count(), 1);
}

TEST(CosmicFadeNavigatorTest, AnotherOperationEndsTheRunningFadeFirst) {
    FadeRig rig;
    rig.navigator->push("/red");
    QPointer<QWidget> first = rig.navigator->currentWidget();
    QPointer<QWidget> second = rig.fadeTo("blue", "/main-menu");
    rig.advance(300ms);

    // A replace during the fade: the first leaving page goes at once.
    FadeTestPage* third = rig.fadeTo("green", "/splash");
    // Delivers the deferred deletion without moving time, so the new fade is still at its start
    // when the pages are counted.
    settle();
    EXPECT_TRUE(first.isNull());
    // The blue page, now leaving, and the green one arriving.
    EXPECT_EQ(rig.navigator->count(), 2);
    rig.advance(1000ms);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(rig.navigator->count(), 1);
    EXPECT_EQ(rig.navigator->currentWidget(), third);
    EXPECT_EQ(rig.centre(), QColor("green"));
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/splash"});

    // A plain push during a fade ends it too.
    QPointer<QWidget> fourth = rig.fadeTo("yellow", "/main-menu");
    rig.advance(100ms);
    rig.navigator->push("/red");
    settle();
    // The push ended the fade and removed the green page, so the two pages left are the yellow
    // one, now covered, and the red one.
    EXPECT_FALSE(rig.navigator->isTransitioning());
    EXPECT_EQ(rig.navigator->count(), 2);
    EXPECT_EQ(rig.centre(), QColor("red"));
    ASSERT_FALSE(fourth.isNull());
    // The yellow page was cut off at 100 ms and must still lose its effect, or it would come back
    // half transparent when uncovered.
    EXPECT_EQ(fourth->graphicsEffect(), nullptr);
}

// A page with a soft glow, drawn from the kit's shared sprites.
class GlowTestPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        // Drawing the disc fills both the sprite cache and the mask cache, whose counts the tests
        // below read.
        blur::drawDisc(painter, rect().center(), 20, 8, QColor("gold"));
    }
};

// A page covered by another, or gone, paints no more: the sprites it drew
// leave the shared cache once the page change has ended, rather than stay
// under the next page until the cache fills.
TEST(NavigatorSpriteReleaseTest, TheSpritesOfACoveredOrDepartedPageAreReleasedOnceThePageChangeEnds) {
    struct Case {
        const char* name;
        std::function<void(FadeRig&)> change;
    };
    const std::vector<Case> cases{
        {"pushed over", [](FadeRig& rig) { rig.navigator->push("/blue"); }},
        {"replaced", [](FadeRig& rig) { rig.navigator->replace("/blue"); }},
        {"faded out",
         [](FadeRig& rig) {
             rig.fadeTo("blue", "/main-menu");
             rig.advance(300ms);
             // Still drawn while the fade runs.
             EXPECT_GT(cachedSpriteCount(), 0u);
             rig.advance(700ms);
             EXPECT_FALSE(rig.navigator->isTransitioning());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadeRig rig;
        rig.navigator->push(new GlowTestPage, "/glow");
        rig.advance(16ms);
        // Forces a paint so that the caches hold something to release; otherwise the zero counts
        // below would prove nothing.
        rig.navigator->grab();
        ASSERT_GT(cachedSpriteCount(), 0u);
        ASSERT_GT(cachedSpriteMaskCount(), 0u);

        c.change(rig);
        rig.advance(16ms);
        EXPECT_EQ(cachedSpriteCount(), 0u);
        EXPECT_EQ(cachedSpriteMaskCount(), 0u);
        EXPECT_EQ(rig.centre(), QColor("blue"));
    }
}

// The covered page shown again makes its sprites anew.
TEST(NavigatorSpriteReleaseTest, APageShownAgainDrawsItsGlowAgain) {
    FadeRig rig;
    rig.navigator->push(new GlowTestPage, "/glow");
    // Reading the pixel also paints the page, which is what puts its sprites into the cache.
    const QColor glowing = rig.centre();
    rig.navigator->push("/blue");
    // No time has to pass here: a plain push is over when it returns, and the release with it.
    ASSERT_EQ(cachedSpriteCount(), 0u);

    rig.navigator->pop();
    rig.advance(16ms);
    EXPECT_EQ(rig.centre(), glowing);
    EXPECT_GT(cachedSpriteCount(), 0u);
}

}  // namespace
}  // namespace veyra
