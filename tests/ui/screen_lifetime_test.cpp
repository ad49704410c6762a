#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <chrono>

#include "async/detach.h"
#include "async/pacer.h"
#include "screen_fixture/settle.h"
#include "ui/navigator.h"
#include "ui/screen_lifetime.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A page with one delayed step that writes to the page once its wait is over.
class LifetimePage : public QWidget {
public:
    LifetimePage(const Pacer& pacer, int* stepsTaken) : pacer_(pacer), stepsTaken_(stepsTaken) {}

    ScreenLifetime* lifetime = new ScreenLifetime(this);
    int ownSteps = 0;

    void startStep() { detach(step(), "LifetimePage", lifetime->token()); }

private:
    QCoro::Task<> step() {
        co_await pacer_.sleep(1000ms, lifetime->token());
        ++ownSteps;  // would write into a freed page if the wait outlived it
        ++*stepsTaken_;
    }

    const Pacer& pacer_;
    int* stepsTaken_;
};

void lifetimeDeliverDeletes() { settle(); }

struct LifetimeRig {
    Pacer pacer{Pacer::Mode::manual};
    int stepsTaken = 0;
    Navigator navigator{[this](const std::string&, const RouteArgument&) { return page(); }};

    LifetimePage* page() { return new LifetimePage(pacer, &stepsTaken); }
};

TEST(ScreenLifetimeTest, EndsWhenTheNavigatorStartsRemovingThePage) {
    enum class Removal { pop, replace };
    for (Removal removal : {Removal::pop, Removal::replace}) {
        SCOPED_TRACE(removal == Removal::pop ? "pop" : "replace");
        LifetimeRig rig;
        LifetimePage* below = rig.page();
        LifetimePage* top = rig.page();
        rig.navigator.push(below, "/below");
        rig.navigator.push(top, "/top");
        const LifetimeToken token = top->lifetime->token();
        EXPECT_TRUE(top->lifetime->isShown());

        if (removal == Removal::pop) {
            rig.navigator.pop();
        } else {
            rig.navigator.replace("/other");
        }
        // Ended at once, while the page itself still exists until deleted later.
        QPointer<QWidget> leaving(top);
        ASSERT_FALSE(leaving.isNull());
        EXPECT_FALSE(top->lifetime->isShown());
        EXPECT_FALSE(token.isAlive());
        EXPECT_FALSE(top->lifetime->token().isAlive());
        top->lifetime->end();  // a second end changes nothing
        EXPECT_FALSE(top->lifetime->isShown());
        // A page covered, not removed, lives on.
        EXPECT_TRUE(below->lifetime->isShown());
        lifetimeDeliverDeletes();
        EXPECT_TRUE(leaving.isNull());
    }
}

TEST(ScreenLifetimeTest, EndsWithItsPageAtTheLatest) {
    LifetimeRig rig;
    auto* page = rig.page();
    const LifetimeToken token = page->lifetime->token();
    delete page;
    EXPECT_FALSE(token.isAlive());
}

TEST(ScreenLifetimeTest, APacedWaitOfAPoppedScreenUnwindsWithoutTouchingIt) {
    LifetimeRig rig;
    rig.navigator.push(rig.page(), "/below");
    auto* shown = rig.page();
    rig.navigator.push(shown, "/shown");

    // The wait falls due while the popped page may still exist (it is
    // deleted later) and again once it is gone: it steps in neither case.
    for (bool freedFirst : {false, true}) {
        SCOPED_TRACE(freedFirst ? "freed first" : "not yet freed");
        rig.stepsTaken = 0;
        shown->startStep();
        auto* leaving = rig.page();
        rig.navigator.push(leaving, "/leaving");
        leaving->startStep();

        rig.navigator.pop();
        if (freedFirst) lifetimeDeliverDeletes();
        rig.pacer.advance(1000ms);
        lifetimeDeliverDeletes();

        EXPECT_EQ(rig.stepsTaken, 1);  // only the page still on the navigator stepped
    }
    EXPECT_EQ(shown->ownSteps, 2);
}

}  // namespace
}  // namespace veyra
