/*
 * Exercises ModalLayer with real clicks and key presses on a small window. The rig opens a layer
 * over a page and stores what its callback receives: "ok" from the box's button, or nullopt from a
 * dismissal. Answering hides the layer and gives the focus back at once, while deletion waits for
 * settle(0). The tests also cover blocked input, stacking, an opener that is destroyed, and the
 * yes-or-no confirm variant.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "screen_fixture/settle.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {
namespace {

// A 400 x 300 window with a button beneath where layers open, and what each
// layer answered.
struct ModalRig {
    // The window comes first because page and beneath are built as its descendants by the
    // initialisers that follow.
    QWidget window;
    QWidget* page = new QWidget(&window);
    QPushButton* beneath = new QPushButton("Beneath", page);
    std::vector<std::optional<std::string>> answers;

    ModalRig() {
        window.resize(400, 300);
        page->setGeometry(window.rect());
        beneath->setGeometry(10, 10, 100, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        beneath->setFocus();
    }
    // Lets pending layer deletions happen while the window and the answers still exist, since
    // members are destroyed after this body.
    ~ModalRig() { settle(0); }

    // A layer with a 200 x 100 box holding an "OK" button that answers "ok".
    ModalLayer* open(ModalLayer::Options options = {}) {
        auto* layer = new ModalLayer(page, options);
        auto* box = new QWidget;
        box->setFixedSize(200, 100);
        auto* ok = new QPushButton("OK", box);
        ok->setGeometry(10, 60, 80, 30);
        // The layer is the connection's context, so the connection ends with it and the lambda
        // cannot use a deleted layer.
        QObject::connect(ok, &QPushButton::clicked, layer, [layer] { layer->answer(std::string("ok")); });
        layer->setBox(box);
        // Adapts the layer's callback to a typed one: the string passed to answer arrives as a
        // filled optional, and a dismissal as nullopt.
        layer->setCallback(ModalLayer::answerAs<std::string>(
            [this](std::optional<std::string> answer) { answers.push_back(answer); }));
        layer->open();
        return layer;
    }
    // Clicks the window where a real pointer would, so the topmost widget there takes it.
    void clickAt(QPoint at) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at); }
    // Sends the key to whichever widget holds the focus, so it reaches a layer only if that layer
    // took the focus or got it back.
    void escape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
};

TEST(ModalLayerTest, CoversTheWindowWithItsBoxCentredAndTakesTheFocus) {
    ModalRig rig;
    ModalLayer* layer = rig.open();
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 400, 300));
    // Centred in 400 x 300, a 200 x 100 box starts at (400 - 200) / 2 = 100 and (300 - 100) / 2 =
    // 100.
    EXPECT_EQ(layer->box()->geometry(), QRect(100, 100, 200, 100));
    EXPECT_EQ(QApplication::focusWidget(), layer);
}

TEST(ModalLayerTest, EscapeOrAScrimTapAnswersNoneOnceAndTheLayerGoes) {
    struct Case {
        const char* name;
        std::function<void(ModalRig&)> dismiss;
    };
    const std::vector<Case> cases = {
        {"Escape", [](ModalRig& rig) { rig.escape(); }},
        {"scrim tap", [](ModalRig& rig) { rig.clickAt({380, 280}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalRig rig;
        QPointer<ModalLayer> layer = rig.open();
        c.dismiss(rig);
        // The second dismissal arrives when the layer is already closed but not yet deleted, and
        // must not add another answer.
        c.dismiss(rig);
        EXPECT_EQ(rig.answers, (std::vector<std::optional<std::string>>{std::nullopt}));
        // The focus is back on the button that held it before opening, without waiting for the
        // layer to be deleted.
        EXPECT_EQ(QApplication::focusWidget(), rig.beneath);
        settle(0);
        EXPECT_TRUE(layer.isNull());
    }
}

TEST(ModalLayerTest, ABoxButtonAnswersOnceAndATapOnTheBoxIsNoScrimTap) {
    ModalRig rig;
    rig.open();
    // This point is (50, 20) inside the box, above the button, which starts 60 down. A tap there
    // neither answers nor closes.
    rig.clickAt({150, 120});
    EXPECT_TRUE(rig.answers.empty());
    // In window coordinates the button spans x 110 to 189 and y 160 to 189, so this point hits it.
    rig.clickAt({130, 180});
    rig.clickAt({130, 180});
    EXPECT_EQ(rig.answers, (std::vector<std::optional<std::string>>{"ok"}));
}

TEST(ModalLayerTest, ScrimTapAndEscapeCanBeSwitchedOff) {
    ModalRig rig;
    QPointer<ModalLayer> layer = rig.open({.closeOnScrimTap = false});
    rig.clickAt({380, 280});
    EXPECT_TRUE(rig.answers.empty());
    // Only the scrim tap was switched off, so Escape still closes this layer and gives the first
    // answer.
    rig.escape();
    EXPECT_EQ(rig.answers.size(), 1u);

    // With both ways out off, the count stays at the 1 left by the previous layer and this one
    // remains open.
    layer = rig.open({.closeOnScrimTap = false, .closeOnEscape = false});
    rig.escape();
    rig.clickAt({380, 280});
    EXPECT_EQ(rig.answers.size(), 1u);
    EXPECT_TRUE(layer->isVisible());
}

TEST(ModalLayerTest, NeitherAClickNorAKeyNorAShortcutReachesWhatIsBeneath) {
    ModalRig rig;
    QSignalSpy beneathClicks(rig.beneath, &QPushButton::clicked);
    rig.open({.closeOnScrimTap = false});
    // The shortcut is added to the page after the layer opened, so blocking must also hold for
    // shortcuts that did not exist at that moment.
    auto* save = new QShortcut(QKeySequence("Ctrl+S"), rig.page);
    QSignalSpy saves(save, &QShortcut::activated);
    // The point lies within the button beneath, which covers x 10 to 109 and y 10 to 39.
    rig.clickAt({50, 25});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(beneathClicks.count(), 0);
    EXPECT_EQ(saves.count(), 0);
}

TEST(ModalLayerTest, StackedLayersCloseTopFirst) {
    ModalRig rig;
    QPointer<ModalLayer> lower = rig.open();
    QPointer<ModalLayer> upper = rig.open();
    rig.escape();
    EXPECT_EQ(rig.answers.size(), 1u);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_FALSE(upper->isVisible());
    // Closing the upper layer hands the focus to the lower one, which is why the next Escape
    // closes that one.
    EXPECT_EQ(QApplication::focusWidget(), lower);
    rig.escape();
    EXPECT_EQ(rig.answers.size(), 2u);
    EXPECT_FALSE(lower->isVisible());
}

TEST(ModalLayerLifetimeTest, ClosesWithoutAnsweringWhenItsOpenerIsDestroyed) {
    ModalRig rig;
    QPointer<ModalLayer> layer = rig.open();
    // Deleting the page also takes it out of the window's children, so the window will not delete
    // it again. The layer must go too, with no answer given.
    delete rig.page;
    settle(0);
    EXPECT_TRUE(layer.isNull());
    EXPECT_TRUE(rig.answers.empty());
}

// Returns the first button with exactly this text, or nullptr, which the confirm test rules out
// before using the result.
PaintedButton* modalButtonWithText(QWidget* root, const QString& text) {
    for (auto* button : root->findChildren<PaintedButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

TEST(ModalLayerTest, ConfirmAnswersYesOrNoAndADismissalIsNo) {
    struct Case {
        const char* name;
        std::function<void(ModalRig&, ModalLayer*)> act;
        bool answer;
    };
    // Four ways out give two results: only the "Delete" button yields true, while "Keep", Escape
    // and a scrim tap yield false. The tap uses the corner (2, 2) because this test does not set
    // the box's size.
    const std::vector<Case> cases = {
        {"ok", [](ModalRig&, ModalLayer* layer) { QTest::mouseClick(modalButtonWithText(layer, "Delete"), Qt::LeftButton); },
         true},
        {"cancel",
         [](ModalRig&, ModalLayer* layer) { QTest::mouseClick(modalButtonWithText(layer, "Keep"), Qt::LeftButton); }, false},
        {"Escape", [](ModalRig& rig, ModalLayer*) { rig.escape(); }, false},
        {"scrim tap", [](ModalRig& rig, ModalLayer*) { rig.clickAt({2, 2}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalRig rig;
        std::vector<bool> answers;
        ModalLayer* layer = ModalLayer::confirm(rig.page, "Delete deck?", "<b>Aggro</b> goes for good.", "Keep", "Delete",
                                                true, [&answers](bool yes) { answers.push_back(yes); });
        ASSERT_NE(modalButtonWithText(layer, "Delete"), nullptr);
        EXPECT_EQ(modalButtonWithText(layer, "Delete")->objectName(), "okButton");
        EXPECT_EQ(modalButtonWithText(layer, "Delete")->look().fill, palette::red);
        EXPECT_EQ(modalButtonWithText(layer, "Keep")->objectName(), "cancelButton");
        // The label at index 1 carries the message, with its tags kept as typed.
        EXPECT_EQ(layer->findChildren<PlainLabel*>().at(1)->text(), "<b>Aggro</b> goes for good.");
        c.act(rig, layer);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
    }
}

}  // namespace
}  // namespace veyra
