/*
 * Exercises the navigator's stack through its own calls and through the back button of real
 * placeholder pages. Going back pops while a page lies below and otherwise replaces the last page
 * with the main menu, so the stack does not run empty. Pages handed in ready-made go on the same
 * stack as those built from a name.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "base/log.h"
#include "ui/kit/layers/go_back.h"
#include "ui/navigator.h"
#include "ui/placeholder_screen.h"

namespace veyra {
namespace {

// A navigator whose every route is a placeholder naming it.
struct NavigatorRig {
    ScreenServices services;
    // The builder reaches `services` through `this`, so the rig must not be moved once made.
    Navigator navigator{[this](const std::string& name, const RouteArgument&) -> QWidget* {
        const QString route = QString::fromStdString(name);
        return new PlaceholderScreen(services, route, route);
    }};

    QPushButton* backButton() const {
        // Looked up afresh on each call, as the current page and its button change with every step
        // back.
        return navigator.currentWidget()->findChild<QPushButton*>(kBackButtonName);
    }
    // The cast holds only for pages the builder made, not for the bare widgets pushed further
    // down.
    QString shownRoute() const { return static_cast<PlaceholderScreen*>(navigator.currentWidget())->route(); }
};

TEST(NavigatorBackTest, PlaceholderBackButtonPopsAPushedPageAndReplacesTheOnlyOneWithTheMainMenu) {
    NavigatorRig rig;
    rig.navigator.push("/splash");
    rig.navigator.push("/settings");
    ASSERT_NE(rig.backButton(), nullptr);
    EXPECT_EQ(rig.backButton()->text(), "Back");

    QTest::mouseClick(rig.backButton(), Qt::LeftButton);
    EXPECT_EQ(rig.navigator.routes(), std::vector<std::string>{"/splash"});
    EXPECT_EQ(rig.shownRoute(), "/splash");

    QTest::mouseClick(rig.backButton(), Qt::LeftButton);
    EXPECT_EQ(rig.navigator.routes(), std::vector<std::string>{"/main-menu"});
    EXPECT_EQ(rig.navigator.count(), 1);
    EXPECT_EQ(rig.shownRoute(), "/main-menu");
}

TEST(NavigatorBackTest, GoingBackFromOutsideANavigatorChangesNothing) {
    QWidget loose;
    EXPECT_FALSE(goBack(&loose));
    EXPECT_FALSE(goBack(nullptr));
}

TEST(NavigatorPushTest, APageBuiltByItsCallerIsShownUnderItsName) {
    NavigatorRig rig;
    rig.navigator.push("/main-menu");
    std::vector<QString> changes;
    // Connected after the first push, so "/main-menu" is not in the list.
    QObject::connect(&rig.navigator, &Navigator::routeChanged, [&](const QString& name) { changes.push_back(name); });

    auto* page = new QWidget;
    EXPECT_TRUE(rig.navigator.push(page, "/story-episode"));
    auto* unnamed = new QWidget;
    EXPECT_TRUE(rig.navigator.push(unnamed, ""));
    EXPECT_EQ(rig.navigator.currentWidget(), unnamed);
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/main-menu", "/story-episode", ""}));
    EXPECT_EQ(changes, (std::vector<QString>{"/story-episode", ""}));

    EXPECT_TRUE(rig.navigator.pop());
    EXPECT_EQ(rig.navigator.currentWidget(), page);
    EXPECT_EQ(rig.navigator.currentRoute(), "/story-episode");

    LogCapture capture;
    EXPECT_FALSE(rig.navigator.push(nullptr, "/empty"));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Navigator] Cannot push a null page: /empty"});
    // The refused push left the stack as the pop had it: "/main-menu" and "/story-episode".
    EXPECT_EQ(rig.navigator.count(), 2);
}

}  // namespace
}  // namespace veyra
