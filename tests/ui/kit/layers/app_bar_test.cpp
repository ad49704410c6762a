/*
 * Checks the app bar inside a navigator and on its own. In the navigator, the back button and the
 * keyboard shortcuts must each take one page off the route stack, unless a modal layer holds the
 * focus or the page has set its own back action. On its own, the bar is resized and its geometry,
 * tooltips and pixels are read. Events have to be settled between an input and its check, because
 * pages and layouts change only as events are processed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "screen_fixture/settle.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"

namespace veyra {
namespace {

// A navigator whose every route is a page with an app bar titled by the route.
struct AppBarRig {
    // The route's name becomes the title, and the bar is owned by its page, so a popped page takes
    // its bar along.
    Navigator navigator{[](const std::string& name, const RouteArgument&) -> QWidget* {
        auto* page = new QWidget;
        new AppBar(QString::fromStdString(name), palette::white, palette::deepPurple, page);
        return page;
    }};

    void clickBack() {
        auto* back = navigator.currentWidget()->findChild<PaintedButton*>("backButton");
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        // Lets the popped page go before the next lookup or check.
        settle(0);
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

// Escape, Alt+Left and the Back key go back as the arrow does, from the page
// on top only; a modal layer over the page takes Escape for itself.
TEST(AppBarTest, EscapeAltLeftAndBackGoBackAndAModalKeepsEscape) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key& k : {Key{"Escape", Qt::Key_Escape, Qt::NoModifier}, Key{"Alt+Left", Qt::Key_Left, Qt::AltModifier},
                         Key{"Back", Qt::Key_Back, Qt::NoModifier}}) {
        SCOPED_TRACE(k.name);
        // A fresh rig for each key, so that every round starts from the same empty stack.
        AppBarRig rig;
        rig.navigator.resize(640, 480);
        rig.navigator.show();
        rig.navigator.activateWindow();
        // Key presses depend on focus and on the active window, so the test stops here if the
        // window does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.navigator));
        rig.navigator.push("/settings");
        rig.navigator.push("/ui-settings");
        // Three pages let each key be pressed twice: the stack must go from three to two to one.
        // If a covered page answered as well, one press would remove more than one page.
        rig.navigator.push("/third");
        settle(0);
        QTest::keyClick(rig.navigator.currentWidget(), k.key, k.modifiers);
        settle(0);
        EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings", "/ui-settings"}));
        QTest::keyClick(rig.navigator.currentWidget(), k.key, k.modifiers);
        settle(0);
        EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings"}));
    }

    AppBarRig rig;
    rig.navigator.resize(640, 480);
    rig.navigator.show();
    rig.navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.navigator));
    rig.navigator.push("/settings");
    rig.navigator.push("/ui-settings");
    settle(0);
    // The layer is a child of the page on top, so Escape would reach that page if the layer let it
    // pass.
    auto* layer = new ModalLayer(rig.navigator.currentWidget());
    layer->show();
    layer->setFocus();
    settle(0);
    // Sent to the widget that really has the focus instead of to the layer directly, so the test
    // also covers the layer holding the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle(0);
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings", "/ui-settings"}));
}

TEST(AppBarTest, IconButtonsAtTheRightCarryPlainTooltips) {
    AppBar bar("UI Layout Settings", palette::white, palette::grey);
    PaintedButton* reset = bar.addIconButton(IconId::refresh, "Reset to <Default>", "resetButton");
    QSignalSpy resets(reset, &PaintedButton::clicked);
    bar.resize(400, bar.sizeHint().height());
    bar.show();

    EXPECT_EQ(bar.height(), AppBar::kHeight);
    EXPECT_EQ(bar.findChild<PaintedButton*>("resetButton"), reset);
    // The angle brackets must survive as plain characters.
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
    // Any pixel of the title colour in the button's middle row will do, which leaves the arrow's
    // exact shape open.
    for (int x = back.left(); x <= back.right(); ++x) arrowPainted |= image.pixel(x, back.center().y()) == palette::white;
    EXPECT_TRUE(arrowPainted);
}

TEST(AppBarTest, APageMayAskBeforeGoingBackAndCarryTextButtonsAndAnAccessory) {
    AppBarRig rig;
    rig.navigator.push("/settings");
    rig.navigator.push("/editor");
    auto* bar = rig.navigator.currentWidget()->findChild<AppBar*>();
    int asked = 0;
    // The page's own action takes the place of the pop: the click is counted and the routes stay
    // as they were.
    bar->setBackAction([&asked] { ++asked; });
    rig.clickBack();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings", "/editor"}));
    // An empty function removes the page's action, so the next click pops again.
    bar->setBackAction({});  // the convention again
    rig.clickBack();
    EXPECT_EQ(rig.navigator.routes(), (std::vector<std::string>{"/settings"}));

    AppBar page("A title long enough to be cut short", palette::white, palette::grey);
    auto* accessory = new QWidget;
    accessory->setFixedSize(80, 20);
    page.setTitleAccessory(accessory);
    PaintedButton* save = page.addTextButton(IconId::disk, "SAVE", palette::amber, "saveButton");
    EXPECT_EQ(save->text(), "SAVE");
    EXPECT_EQ(save->look().textColor, palette::amber);
    EXPECT_EQ(save->look().icon, IconId::disk);
    EXPECT_EQ(page.findChild<PaintedButton*>("saveButton"), save);

    // Wide: the accessory follows the title's text, the button sits at the right.
    page.resize(900, AppBar::kHeight);
    page.show();
    // The layout is brought up to date by events, so they are processed before any geometry is
    // read.
    QCoreApplication::processEvents();
    const QRect title = page.findChild<PlainLabel*>()->geometry();
    // QRect::right() is the last column inside the rectangle, so the next free column is right() +
    // 1.
    EXPECT_EQ(accessory->x(), title.right() + 1);
    // At a width of 900 the button's last column is 895, which leaves columns 896 to 899 free as a
    // margin.
    EXPECT_EQ(save->geometry().right(), page.width() - 5);
    // Narrow: the title gives way and everything stays inside the bar.
    page.resize(300, AppBar::kHeight);
    QCoreApplication::processEvents();
    EXPECT_LE(save->geometry().right(), page.width());
    // `title` is a copy from the wide layout, so this compares the narrow width with the earlier
    // one.
    EXPECT_LT(page.findChild<PlainLabel*>()->width(), title.width());
    // The accessory keeps its fixed width, so the title is what gives up the space.
    EXPECT_EQ(accessory->width(), 80);
}

}  // namespace
}  // namespace veyra
