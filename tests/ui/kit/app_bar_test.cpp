/*
 * Checks the app bar in two settings: inside the pages of a real navigator, where clicks on the
 * back button must change the route stack, and standing alone, where its geometry, tooltips and
 * painted pixels are read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "ui/kit/app_bar.h"
#include "ui/kit/painted_button.h"
#include "ui/kit/plain_label.h"
#include "ui/navigator.h"

namespace veyra {
namespace {

// A navigator whose every route is a page with an app bar titled by the route.
struct AppBarRig {
    // Each bar is a child of its page and is deleted with it.
    Navigator navigator{[](const std::string& name, const std::any&) -> QWidget* {
        auto* page = new QWidget;
        new AppBar(QString::fromStdString(name), palette::white, palette::deepPurple, page);
        return page;
    }};

    void clickBack() {
        // Looked up at each click, because every page has its own button.
        auto* back = navigator.currentWidget()->findChild<PaintedButton*>("backButton");
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        // No event loop runs here, so deferred deletions are carried out by hand before the next
        // step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST(AppBarTest, BackPopsAPushedPageAndReplacesTheOnlyPageWithTheMainMenu) {
    AppBarRig rig;
    rig.navigator.push("/settings");
    rig.navigator.push("/ui-settings");
    rig.clickBack();
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings"}));
    rig.clickBack();
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/main-menu"}));
}

TEST(AppBarTest, IconButtonsAtTheRightCarryPlainTooltips) {
    AppBar bar("UI Layout Settings", palette::white, palette::grey);
    PaintedButton* reset = bar.addIconButton(IconId::refresh, "Reset to <Default>", "resetButton");
    QSignalSpy resets(reset, &PaintedButton::clicked);
    bar.resize(400, bar.sizeHint().height());
    bar.show();

    EXPECT_EQ(bar.height(), AppBar::kHeight);
    EXPECT_EQ(bar.findChild<PaintedButton*>("resetButton"), reset);
    // The angle brackets must come through as literal characters and not be taken for markup.
    EXPECT_EQ(plainToolTip(reset), "Reset to <Default>");
    EXPECT_EQ(plainToolTip(bar.backButton()), "Back");
    EXPECT_GT(reset->x(), bar.findChild<PlainLabel*>()->geometry().right());
    EXPECT_EQ(bar.findChild<PlainLabel*>()->text(), "UI Layout Settings");
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(resets.count(), 1);

    // The back arrow is drawn in the title colour on the bar's fill.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixel(2, 2), palette::grey);
    bool arrowPainted = false;
    const QRect back = bar.backButton()->geometry();
    // Scans the button's whole middle row, so the test does not depend on the arrow's exact place;
    // one pixel of the pure title colour is enough.
    for (int x = back.left(); x <= back.right(); ++x) arrowPainted |= image.pixel(x, back.center().y()) == palette::white;
    EXPECT_TRUE(arrowPainted);
}

}  // namespace
}  // namespace veyra
