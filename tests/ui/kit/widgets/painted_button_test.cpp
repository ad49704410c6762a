/*
 * Checks a painted button: its clicks and tooltip when disabled, the colours of each state, the
 * pixels it paints and the width it asks for. State colours are tested through a plain function,
 * apart from the widget, and the painted result is then sampled from grabbed images. Fitting is
 * tested by resizing a button to its own hint and reading which text it shows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "ui/kit/widgets/painted_button.h"

namespace veyra {
namespace {

TEST(PaintedButtonTest, ADisabledButtonIgnoresAClickAndStillShowsItsTooltip) {
    QWidget window;
    window.resize(300, 100);
    auto* button = new PaintedButton("End Turn", {}, &window);
    button->setGeometry(10, 10, 120, 40);
    button->setToolTip("Not your turn");
    int actions = 0;
    QObject::connect(button, &PaintedButton::clicked, [&actions] { ++actions; });
    window.show();

    button->setEnabled(false);
    // Sent to the window rather than the button, so Qt itself finds the widget under the point, as
    // it does for a real click. (50, 30) lies inside the button's 120 x 40 at (10, 10).
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(actions, 0);

    // Sends the tooltip event directly, which avoids waiting out the hover delay.
    QHelpEvent hover(QEvent::ToolTip, QPoint(40, 20), button->mapToGlobal(QPoint(40, 20)));
    QApplication::sendEvent(button, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Not your turn");
    QToolTip::hideText();

    button->setEnabled(true);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    // The same point now acts, so the earlier zero came from the disabled state and not from a
    // missed click.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button->text(), "End Turn");
}

TEST(PaintedButtonTest, ColoursOfEachState) {
    const ButtonLook look{.fill = palette::red, .textColor = palette::white, .borderColor = palette::amber};
    struct Case {
        const char* name;
        bool enabled;
        bool down;
        bool hovered;
        ButtonColors colors;
    };
    // Pressed wins over hovered, and disabled over both: its overlay stays clear even with both
    // flags set. Disabled colours keep their channels and only their alpha drops, from 255 to 0x61
    // = 97, about 38 %.
    const Case cases[] = {
        {"at rest", true, false, false, {0xFFF44336, 0x00000000, 0xFFFFFFFF, 0xFFFFC107}},
        {"hovered", true, false, true, {0xFFF44336, 0x14FFFFFF, 0xFFFFFFFF, 0xFFFFC107}},
        {"pressed", true, true, true, {0xFFF44336, 0x29FFFFFF, 0xFFFFFFFF, 0xFFFFC107}},
        {"disabled", false, true, true, {0x61F44336, 0x00000000, 0x61FFFFFF, 0x61FFC107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buttonColors(look, c.enabled, c.down, c.hovered), c.colors);
    }
    // A half-transparent fill fades from its own alpha.
    EXPECT_EQ(buttonColors({.fill = palette::atPercent(palette::black, 50)}, false, false, false).fill, 0x31000000u);
}

TEST(PaintedButtonTest, PaintsItsFillAndThePressedLook) {
    PaintedButton button("Go", {.fill = palette::green, .textColor = palette::white});
    button.resize(100, 40);
    // (6, 20) is near the left edge at half height, clear of the label and the corners.
    const QRgb atRest = button.grab().toImage().pixel(6, 20);
    button.setDown(true);
    const QRgb pressed = button.grab().toImage().pixel(6, 20);
    EXPECT_EQ(atRest, 0xFF4CAF50u);
    // White at 16 % over green.
    EXPECT_NEAR(qRed(pressed), 105, 1);
    // Green is 0xAF = 175 at rest, and 175 + (255 - 175) x 0.16 = 187.8. The tolerance of 1 allows
    // for rounding.
    EXPECT_NEAR(qGreen(pressed), 188, 1);
    EXPECT_NEAR(qBlue(pressed), 108, 1);
}

// Sized by its own hint, a button shows its whole label, with or without an
// icon, at the sizes the screens use; any narrower and the label is cut.
TEST(PaintedButtonTest, ItsSizeHintHoldsTheWholeLabel) {
    struct LookCase {
        const char* name;
        ButtonLook look;
    };
    const LookCase looks[] = {
        {"text only", {}},
        {"small bold", {.fontPixelSize = 8, .fontWeight = fontWeight::bold, .padding = QMargins(6, 2, 6, 2)}},
        {"large bold", {.fontPixelSize = 20, .fontWeight = fontWeight::bold}},
        {"icon and label", {.icon = IconId::disk, .iconSize = 18}},
        {"large icon and label", {.fontPixelSize = 20, .fontWeight = fontWeight::bold, .icon = IconId::checkCircle,
                                  .iconSize = 32}},
    };
    const char* labels[] = {"Save",    "Reset",        "Draw",      "+F",       "End Turn", "KEEP HAND",
                            "Discard", "Can't Afford", "Continue",  "New Game", "Retry",    "Back to Menu",
                            "Leaf",    "MULLIGAN (1⚡)"};
    for (const LookCase& lookCase : looks) {
        for (const char* label : labels) {
            SCOPED_TRACE(std::string(lookCase.name) + ": " + label);
            // The last label holds a character outside Latin-1, so the bytes are decoded as UTF-8.
            PaintedButton button(QString::fromUtf8(label), lookCase.look);
            button.resize(button.sizeHint());
            EXPECT_EQ(button.shownText(), button.text());
            // Just 4 px less must already cut the label, so the hint may not hide spare room. The
            // height stays the same, leaving width as the only cause.
            button.resize(button.sizeHint().width() - 4, button.sizeHint().height());
            EXPECT_TRUE(button.shownText().endsWith(QChar(0x2026))) << button.shownText().toStdString();
        }
    }
}

}  // namespace
}  // namespace veyra
