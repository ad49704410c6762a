/*
 * Drives a BottomSheet through a rig in which time moves only when the test advances the pacer.
 * The rig opens a two-row sheet and collects answers: a row's index, or nullopt for a dismissal.
 * Tests advance part or all of the rise, click, then call settle(0), after which the answered
 * sheet must be gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "screen_fixture/settle.h"
#include "ui/kit/layers/bottom_sheet.h"

namespace veyra {
namespace {

// Members are destroyed in reverse order, so the window and any sheet still in it go before the
// pacer and clock the sheet was given.
struct SheetRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    QWidget window;
    std::vector<std::optional<int>> answers;

    SheetRig() {
        // Binding the clock makes one pacer advance move both timers and clock readings.
        pacer.bindClock(&clock);
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    BottomSheet* open() {
        auto* sheet = new BottomSheet(&window, clock, pacer, "The Awakening", "Where it all begins.",
                                      {{IconId::play, "Play Episode", "Replay from the beginning"},
                                       {IconId::skip, "Skip to Battle", "Skip dialogue and jump to the battle"}},
                                      [this](std::optional<int> row) { answers.push_back(row); });
        sheet->open();
        return sheet;
    }
    BottomSheetRowButton* row(BottomSheet* sheet, const QString& title) {
        for (auto* button : sheet->findChildren<BottomSheetRowButton*>()) {
            if (button->text() == title) return button;
        }
        return nullptr;
    }
};

TEST(BottomSheetTest, RisesFromTheBottomEdgeAndARowAnswersAndClosesIt) {
    SheetRig rig;
    QPointer<BottomSheet> sheet = rig.open();
    // The window is 600 high, so a top of 600 puts the whole box just below its last pixel row,
    // 599.
    EXPECT_EQ(sheet->box()->geometry().top(), 600);
    rig.pacer.advance(BottomSheet::kRiseDuration);
    const QRect box = sheet->box()->geometry();
    EXPECT_EQ(box.bottom(), 599);
    EXPECT_EQ(box.left(), 80);
    EXPECT_EQ(box.width(), BottomSheet::kMaxWidth);
    EXPECT_GT(box.top(), 300);

    BottomSheetRowButton* skip = rig.row(sheet, "Skip to Battle");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->subtitle(), "Skip dialogue and jump to the battle");
    QTest::mouseClick(skip, Qt::LeftButton);
    // The answered sheet is hidden but not yet deleted, so its rows can still be found. This
    // second click must add no answer.
    QTest::mouseClick(rig.row(sheet, "Play Episode"), Qt::LeftButton);
    EXPECT_EQ(rig.answers, (std::vector<std::optional<int>>{1}));
    EXPECT_FALSE(sheet->isVisible());
    settle(0);
    EXPECT_TRUE(sheet.isNull());
}

TEST(BottomSheetTest, ADismissalAnswersNone) {
    SheetRig rig;
    rig.open();
    // The rise has not been advanced, so the box is still below the window and this point near the
    // top lies outside it.
    QTest::mouseClick(rig.window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(rig.answers, (std::vector<std::optional<int>>{std::nullopt}));
}

TEST(BottomSheetLifetimeTest, ASheetAnsweredMidRiseLeavesNothingBehind) {
    SheetRig rig;
    QPointer<BottomSheet> sheet = rig.open();
    rig.pacer.advance(std::chrono::milliseconds(100));
    QTest::mouseClick(rig.row(sheet, "Play Episode"), Qt::LeftButton);
    settle(0);
    ASSERT_TRUE(sheet.isNull());
    // Runs past the full rise after the sheet is deleted, so a rise timer left behind would come
    // due here.
    rig.pacer.advance(BottomSheet::kRiseDuration);
    EXPECT_EQ(rig.answers, (std::vector<std::optional<int>>{0}));
}

}  // namespace
}  // namespace veyra
