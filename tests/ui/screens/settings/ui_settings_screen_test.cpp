/*
 * Drives the layout editor by clicks, keys and mouse drags, then reads back the settings object,
 * the widgets, the notice and the store. The settings are the shared state: a test changes them
 * through a control or directly, and the badges, chips and preview are expected to follow. Slider
 * values are hundredths of the unit shown, so 1500 means 15% and 20000 means 200 px. Store
 * openings are counted to tell when a save was tried. The preview's geometry is checked against
 * worked numbers and against the layout computed for the match screen.
 */
#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "settings_rig.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screens/settings/layout_controls.h"
#include "ui/screens/settings/layout_preview.h"
#include "ui/match_screen/body_layout.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A rig with the settings page and the layout editor pushed over it.
struct LayoutEditorRig : SettingsRig {
    // Set by openEditor() and cleared by leave(), so that no test goes on using a page it has
    // left.
    UISettingsScreen* screen = nullptr;

    explicit LayoutEditorRig(QSize size = {1280, 720}) : SettingsRig(size) {}

    UISettingsScreen* openEditor() {
        auto* page = open<SettingsScreen>(SettingsScreen::kRoute);
        click(page->tile(SettingsScreen::kPanelSizesTile));
        // The cast gives null when the page that came up is not the editor; tests that assert on
        // the result stop there.
        screen = dynamic_cast<UISettingsScreen*>(current());
        return screen;
    }
    void leave() {
        click(find(kBackButtonName));
        screen = nullptr;
    }
    QSlider* slider(const char* name) const { return find<QSlider>(name); }
    QString badge(const char* name) const { return find<QLabel>(name)->text(); }
    // isVisibleTo() asks whether the widget would show if the editor did, so one inside a hidden
    // section counts as hidden even when it was not hidden itself.
    bool shown(const char* name) const { return find(name)->isVisibleTo(screen); }
    PaintedButton* chip(UIPreset preset) const {
        return find<PaintedButton>(UISettingsScreen::presetChipName(preset));
    }
    TransientNotice* notice() const { return find<TransientNotice>("transientNotice"); }
    QString noticeText() const {
        TransientNotice* shownNotice = notice();
        // The text counts only while the notice is visible, so one that has timed out is not read
        // even if its widget can still be found.
        return shownNotice && shownNotice->isVisible() ? shownNotice->text() : QString();
    }
};

// Where the thumb's centre stands for `value` (in the slider's steps).
QPoint layoutThumbPoint(QSlider* slider, int value) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // The style itself is asked for the groove and the handle, so the point fits whichever style
    // draws the slider.
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The thumb's centre can travel the groove's width less one handle. With a groove of 210 and a
    // handle of 10 the span is 200, and a value halfway through the range gives 100, plus half a
    // handle: 105 from the groove's left edge.
    const int span = groove.width() - handle.width();
    const int x = groove.x() + handle.width() / 2 +
                  QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span);
    return {x, slider->height() / 2};
}

// A drag with the mouse from `from` to `to`, in steps of a few pixels.
void layoutDrag(QSlider* slider, QPoint from, QPoint to) {
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 4;
    // A drag of 80 pixels stops at 20, 40, 60 and 80. Multiplying before dividing puts the last
    // stop exactly on `to`; a rounded quarter taken four times could miss it.
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(slider, from + (to - from) * i / steps);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    settle();
}

TEST(UISettingsScreenTest, APresetSelectsItsChipAndLineAndADragMakesTheLayoutCustom) {
    LayoutEditorRig rig;
    ASSERT_NE(rig.openEditor(), nullptr);
    EXPECT_EQ(rig.chip(UIPreset::balanced)->look().fill, palette::blue);

    SettingsRig::click(rig.chip(UIPreset::boardFocus));
    EXPECT_EQ(rig.settings.currentPreset(), UIPreset::boardFocus);
    // All chips are checked, not just the chosen one, so a chip that stays highlighted after
    // losing the selection is caught.
    for (const PresetChip& chip : presetChips()) {
        SCOPED_TRACE(std::string(chip.label));
        const ButtonLook look = rig.chip(chip.preset)->look();
        const bool selected = chip.preset == UIPreset::boardFocus;
        EXPECT_EQ(look.fill, selected ? palette::blue : palette::darkGrey);
        EXPECT_EQ(look.textColor, selected ? palette::white : palette::lightGreyText);
        EXPECT_EQ(look.fontWeight, selected ? fontWeight::bold : fontWeight::regular);
    }
    EXPECT_TRUE(rig.shown(UISettingsScreen::kPresetDescription));
    EXPECT_EQ(rig.find<QLabel>(UISettingsScreen::kPresetDescription)->text(), "Maximized board for better visibility");
    EXPECT_EQ(rig.badge("infoPanelBadge"), "10.0%");

    QSlider* info = rig.slider("infoPanelSlider");
    // 1500 asks for 15%, but the drag can only end on a whole pixel, so the result is compared
    // with a tolerance of 0.2.
    layoutDrag(info, layoutThumbPoint(info, info->value()), layoutThumbPoint(info, 1500));
    EXPECT_EQ(rig.settings.currentPreset(), UIPreset::custom);
    EXPECT_NEAR(rig.settings.infoPanelPercent(), 15, 0.2);
    // Slider and settings must agree to the hundredth, whatever pixel the mouse stopped at.
    EXPECT_EQ(info->value(), static_cast<int>(std::round(rig.settings.infoPanelPercent() * 100)));
    EXPECT_EQ(rig.chip(UIPreset::custom)->look().fill, palette::blue);
    EXPECT_FALSE(rig.shown(UISettingsScreen::kPresetDescription));

    // The chip on show does nothing, and "Custom" cannot be chosen.
    SettingsRig::click(rig.chip(UIPreset::custom));
    SettingsRig::click(rig.chip(UIPreset::boardFocus));
    // Counted after the click that chose "Board Focus", so that only the repeated click is
    // measured.
    const int storeOpenings = rig.storeOpenings;
    SettingsRig::click(rig.chip(UIPreset::boardFocus));
    EXPECT_EQ(rig.settings.currentPreset(), UIPreset::boardFocus);
    EXPECT_EQ(rig.storeOpenings, storeOpenings);
}

// The first move of a slider makes the layout custom and hides the preset's
// line; the sliders stay where they are, under the pointer, and come back to
// the same place when a preset is chosen again.
TEST(UISettingsScreenTest, TheSlidersStayPutWhenThePresetLineComesAndGoes) {
    // The last window is taller than it is wide, so the rule is tried in a narrow layout as well.
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(600, 800)}) {
        SCOPED_TRACE(size.width());
        LayoutEditorRig rig(size);
        ASSERT_NE(rig.openEditor(), nullptr);
        SettingsRig::click(rig.chip(UIPreset::boardFocus));
        ASSERT_TRUE(rig.shown(UISettingsScreen::kPresetDescription));
        QSlider* info = rig.slider("infoPanelSlider");
        QSlider* hand = rig.slider("handAreaSlider");
        // Places are measured from the editor's corner, so a shift in any container between it and
        // the slider shows up too.
        const auto placeOf = [&rig](QWidget* w) { return QRect(w->mapTo(rig.screen, QPoint(0, 0)), w->size()); };
        const QRect infoBefore = placeOf(info);
        const QRect handBefore = placeOf(hand);

        layoutDrag(info, layoutThumbPoint(info, info->value()), layoutThumbPoint(info, 1500));
        ASSERT_EQ(rig.settings.currentPreset(), UIPreset::custom);
        ASSERT_FALSE(rig.shown(UISettingsScreen::kPresetDescription));
        EXPECT_EQ(placeOf(info), infoBefore);
        EXPECT_EQ(placeOf(hand), handBefore);

        SettingsRig::click(rig.chip(UIPreset::cardFocus));
        ASSERT_TRUE(rig.shown(UISettingsScreen::kPresetDescription));
        EXPECT_EQ(placeOf(info), infoBefore);
        EXPECT_EQ(placeOf(hand), handBefore);
    }
}

TEST(UISettingsScreenTest, ResetFromACustomLayoutShowsBalancedAndItsMessageAndLeavingSavesIt) {
    LayoutEditorRig rig;
    rig.openEditor();
    rig.settings.setActionPanelWidth(280);
    // Saving first clears the unsaved mark, so the change seen after the reset can come from the
    // reset alone.
    SettingsRig::click(rig.find(UISettingsScreen::kSaveButton));
    ASSERT_FALSE(rig.screen->hasUnsavedChanges());
    const int openings = rig.storeOpenings;

    SettingsRig::click(rig.find(UISettingsScreen::kResetButton));
    EXPECT_EQ(rig.settings.currentPreset(), UIPreset::balanced);
    EXPECT_EQ(rig.chip(UIPreset::balanced)->look().fill, palette::blue);
    EXPECT_EQ(rig.find<QLabel>(UISettingsScreen::kPresetDescription)->text(), "Default balanced layout");
    EXPECT_EQ(rig.noticeText(), "Reset to default layout");
    EXPECT_EQ(rig.notice()->fill(), palette::darkGrey);
    EXPECT_TRUE(rig.screen->hasUnsavedChanges());
    EXPECT_EQ(rig.storeOpenings, openings);  // reset does not save
    // The notice lasts two seconds: it still stands at 1999 ms and is gone at 2000.
    rig.advance(1999ms);
    EXPECT_EQ(rig.noticeText(), "Reset to default layout");
    rig.advance(1ms);
    EXPECT_EQ(rig.noticeText(), "");

    rig.leave();
    // Leaving makes the one extra opening. It writes the default width of 200 over the 280 saved
    // before, and 0, the number of the balanced preset.
    EXPECT_EQ(rig.storeOpenings, openings + 1);
    EXPECT_EQ(rig.stored(UISettings::kActionPanelKey), "200.0");
    EXPECT_EQ(rig.stored(UISettings::kPresetKey), "0");
}

TEST(UISettingsScreenTest, LeavingSavesWhatChangedSinceTheLastSaveOnly) {
    LayoutEditorRig rig;
    rig.openEditor();
    rig.leave();
    // Nothing was changed, so leaving does not open the store at all.
    EXPECT_EQ(rig.storeOpenings, 0);

    rig.openEditor();
    QSlider* hand = rig.slider("handAreaSlider");
    hand->setFocus();
    QTest::keyClick(hand, Qt::Key_PageUp);
    // Page Up adds 5 to the default hand area of 16%. The two areas share 100%, so the game area
    // drops from 84 to 79.
    EXPECT_EQ(rig.settings.handAreaPercent(), 21);
    EXPECT_EQ(rig.settings.gameAreaPercent(), 79);
    rig.leave();
    EXPECT_EQ(rig.storeOpenings, 1);
    EXPECT_EQ(rig.stored(UISettings::kHandAreaKey), "21.0");

    rig.openEditor();
    // The editor opens on the values saved above, so Page Up takes the game area from 79 back to
    // 84.
    QTest::keyClick(rig.slider("gameAreaSlider"), Qt::Key_PageUp);
    SettingsRig::click(rig.find(UISettingsScreen::kSaveButton));
    EXPECT_EQ(rig.noticeText(), "Settings saved");
    EXPECT_EQ(rig.storeOpenings, 2);
    EXPECT_EQ(rig.stored(UISettings::kGameAreaKey), "84.0");
    rig.leave();
    // The button has already saved the change, so leaving adds no third opening.
    EXPECT_EQ(rig.storeOpenings, 2);
}

TEST(UISettingsScreenTest, AFailedSaveSaysSoAndLeavingTriesAgain) {
    LayoutEditorRig rig;
    rig.openEditor();
    rig.settings.setBoardPercent(60);
    rig.storeFails = true;
    // The capture starts before the click, so that the line logged by the failed save falls inside
    // it.
    LogCapture console;
    SettingsRig::click(rig.find(UISettingsScreen::kSaveButton));
    EXPECT_EQ(rig.noticeText(), "Failed to save settings");
    EXPECT_TRUE(rig.screen->hasUnsavedChanges());
    EXPECT_TRUE(console.containsSubstring("[UISettings] Failed to save: "));

    rig.storeFails = false;
    rig.leave();
    // The failed try counts as an opening too, so the retry on leaving makes two.
    EXPECT_EQ(rig.storeOpenings, 2);
    EXPECT_EQ(rig.stored(UISettings::kBoardKey), "60.0");
}

TEST(UISettingsScreenTest, TheLockShowsOrHidesTheBoardSizeAndGameBoardShowsTheBoardPercent) {
    LayoutEditorRig rig;
    rig.openEditor();
    auto* lock = rig.find<ToggleSwitch>(UISettingsScreen::kLockAspectSwitch);
    EXPECT_TRUE(lock->isOn());
    EXPECT_FALSE(rig.shown("boardWidthSlider"));
    EXPECT_FALSE(rig.shown("boardHeightSlider"));
    EXPECT_EQ(rig.find<QLabel>(UISettingsScreen::kLockAspectSubtitle)->text(), "Board maintains square shape");

    SettingsRig::click(lock);
    EXPECT_FALSE(rig.settings.lockAspectRatio());
    EXPECT_FALSE(lock->isOn());
    EXPECT_TRUE(rig.shown("boardWidthSlider"));
    EXPECT_TRUE(rig.shown("boardHeightSlider"));
    EXPECT_EQ(rig.find<QLabel>(UISettingsScreen::kLockAspectSubtitle)->text(), "Width and height can differ");

    // Unlocked, the board slider moves the board percent alone; its thumb follows.
    QSlider* board = rig.slider("gameBoardSlider");
    layoutDrag(board, layoutThumbPoint(board, board->value()), layoutThumbPoint(board, 6000));
    EXPECT_NEAR(rig.settings.boardPercent(), 60, 0.2);
    EXPECT_EQ(rig.badge("gameBoardBadge"), QString::fromStdString(formatLayoutSliderValue(rig.settings.boardPercent(), "%")));
    EXPECT_EQ(board->value(), static_cast<int>(std::round(rig.settings.boardPercent() * 100)));
    // The width keeps its 62% although the board slider has just moved to about 60%.
    EXPECT_EQ(rig.badge("boardWidthBadge"), "62.0%");
    // The preview draws the board width while unlocked.
    EXPECT_EQ(rig.screen->preview()->values().board, 62);

    SettingsRig::click(lock);
    EXPECT_TRUE(rig.settings.lockAspectRatio());
    EXPECT_FALSE(rig.shown("boardWidthSlider"));
    EXPECT_EQ(rig.badge("gameBoardBadge"), QString::fromStdString(formatLayoutSliderValue(rig.settings.boardPercent(), "%")));
    // Locked again, the preview goes back to the board percent, about 60, and leaves the separate
    // width aside.
    EXPECT_EQ(rig.screen->preview()->values().board, rig.settings.boardPercent());
}

TEST(UISettingsScreenTest, BadgesShowPixelsWholeAndPercentagesToOneDecimal) {
    LayoutEditorRig rig;
    rig.openEditor();
    EXPECT_EQ(rig.badge("actionPanelBadge"), "200px");
    EXPECT_EQ(rig.badge("infoPanelBadge"), "17.5%");
    rig.settings.setActionPanelWidth(257.5);
    // The badge rounds and does not cut: 257.5 reads as 258.
    EXPECT_EQ(rig.badge("actionPanelBadge"), "258px");
}

TEST(UISettingsScreenTest, AChangeTheSettingsIgnoreSnapsTheThumbBack) {
    LayoutEditorRig rig;
    rig.openEditor();
    QSlider* actions = rig.slider("actionPanelSlider");
    ASSERT_EQ(actions->value(), 20000);
    const QPoint thumb = layoutThumbPoint(actions, 20000);
    // One pixel of the groove is less than a pixel of width.
    QTest::mousePress(actions, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(actions, thumb + QPoint(1, 0));
    EXPECT_EQ(rig.settings.actionPanelWidth(), 200);
    // The slider must return to 20000 while the button is still down; otherwise the thumb would
    // show a width that the settings never took.
    EXPECT_EQ(actions->value(), 20000);
    EXPECT_EQ(rig.badge("actionPanelBadge"), "200px");
    // A refused change leaves nothing to save.
    EXPECT_FALSE(rig.screen->hasUnsavedChanges());
    // The drag goes on from the pointer.
    QTest::mouseMove(actions, layoutThumbPoint(actions, 30000));
    QTest::mouseRelease(actions, Qt::LeftButton, Qt::NoModifier, layoutThumbPoint(actions, 30000));
    EXPECT_NEAR(rig.settings.actionPanelWidth(), 300, 1);
    EXPECT_TRUE(rig.screen->hasUnsavedChanges());
}

TEST(UISettingsScreenTest, AStoredValueOutsideItsRangeComesInAtTheRangesEnd) {
    LayoutEditorRig rig;
    {
        // The values go straight into the store, past the settings, because they lie outside what
        // the sliders allow. The block closes the store before load() opens the file again.
        PreferencesStore store(rig.storePath);
        store.writeReal(UISettings::kInfoPanelKey, 40);
        store.writeReal(UISettings::kActionPanelKey, 90);
        store.sync();
    }
    // The settings must be loaded before the editor opens, since the test expects its sliders to
    // start from these values.
    rig.settings.load();
    rig.openEditor();
    // 40% is brought down to the top of the range, 25%, and below 90 px is brought up to the
    // bottom, 120 px.
    EXPECT_EQ(rig.slider("infoPanelSlider")->value(), 2500);
    EXPECT_EQ(rig.badge("infoPanelBadge"), "25.0%");
    EXPECT_EQ(rig.slider("actionPanelSlider")->value(), 12000);
    EXPECT_EQ(rig.badge("actionPanelBadge"), "120px");
}

TEST(LayoutPreviewTest, PanelsFollowTheActionWidthAndTheGameArea) {
    // The first two fields are settings, the last two the panel sizes expected from them in the
    // preview's pixels.
    struct Case {
        double actionWidth;
        double gameArea;
        double actionsWidth;
        double rowHeight;
    };
    // A 412 x 312 preview: 400 x 300 inside its border and inset.
    const std::vector<Case> cases = {{200, 84, 40, 250}, {300, 84, 60, 250}, {200, 60, 40, 178}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actionWidth << "px, " << c.gameArea << "%");
        const LayoutPreviewValues values{17.5, 50, 17.5, c.actionWidth, c.gameArea, 100 - c.gameArea};
        const auto panels = layoutPreviewPanels(values, QSizeF(412, 312));
        ASSERT_EQ(panels.size(), 5u);
        const QRectF info = panels[0].rect, board = panels[1].rect, players = panels[2].rect, hand = panels[3].rect,
                     actions = panels[4].rect;
        // Half of the 12 px difference lies on each side, so the inner area runs from 6 to 406
        // across and the actions panel ends at its right edge.
        EXPECT_EQ(actions, QRectF(406 - c.actionsWidth, 6, c.actionsWidth, 300));
        // What is left for the other panels after the actions and one gap: 400 - 2 - 40 = 358.
        const double column = 400 - 2 - c.actionsWidth;
        EXPECT_EQ(hand, QRectF(6, 6 + c.rowHeight + 2, column, 300 - c.rowHeight - 2));
        EXPECT_DOUBLE_EQ(info.height(), c.rowHeight);
        // Widths 175 : 500 : 175 of the column less two gaps.
        EXPECT_DOUBLE_EQ(info.width(), (column - 4) * 175 / 850);
        EXPECT_DOUBLE_EQ(board.width(), (column - 4) * 500 / 850);
        EXPECT_DOUBLE_EQ(board.left(), info.right() + 2);
        EXPECT_DOUBLE_EQ(players.right(), 6 + column);
        EXPECT_EQ(panels[4].label, "Actions\n" + QString::number(c.actionWidth) + "px");
    }
}

TEST(LayoutPreviewTest, LabelsAndThePaintedActionsPanel) {
    LayoutEditorRig rig;
    rig.openEditor();
    LayoutPreview* preview = rig.screen->preview();
    const auto panels = preview->panels();
    // Labels show whole percentages, so 17.5 reads as 18.
    EXPECT_EQ(panels[0].label, "Info\n18%");
    EXPECT_EQ(panels[1].label, "Board\n50%");
    EXPECT_EQ(panels[2].label, "Players\n18%");
    EXPECT_EQ(panels[3].label, "Hand - 16%");
    EXPECT_EQ(panels[1].fontPixelSize, 12);
    EXPECT_EQ(panels[3].fontPixelSize, 9);

    // Dark orange at 0.6 over the black frame, away from the label.
    const QRectF actions = panels[4].rect;
    const QImage picture = preview->grab().toImage();
    // The point is 20 px below the panel's top edge, since the label would spoil the colour at the
    // centre.
    const QColor pixel = picture.pixelColor(QPointF(actions.center().x(), actions.top() + 20).toPoint());
    // 153 is 0.6 of 255. Over black, red 0xE6 (230) becomes 138 and green 0x51 (81) becomes 48,
    // with 2 allowed for rounding.
    EXPECT_NEAR(pixel.red(), 0xE6 * 153 / 255, 2);
    EXPECT_NEAR(pixel.green(), 0x51 * 153 / 255, 2);
    EXPECT_NEAR(pixel.blue(), 0, 2);
}


// The preview draws the board as the match screen lays it out: square while
// locked, and unlocked in the proportion of "Board Height" to "Board Width",
// the same proportion the match's board takes at the same settings.
TEST(LayoutPreviewTest, TheBoardTakesTheShapeTheMatchScreenGivesIt) {
    LayoutEditorRig rig;
    rig.openEditor();
    // The panels are fetched anew on each call, because every drag below changes them.
    const auto previewBoard = [&rig] { return rig.screen->preview()->panels()[1].rect; };
    const auto matchBoard = [&rig](QSize window) {
        const UISettings& s = rig.settings;
        const BodyFlex flex{s.infoPanelFlex(), s.boardFlex(), s.playerPanelFlex(), s.gameAreaFlex(), s.handAreaFlex()};
        // The match's board comes from computeBodyLayout() with the editor's current settings, so
        // the two layouts are compared directly.
        return computeBodyLayout(window, flex, s.actionPanelWidth(), boardShapeOf(s)).board;
    };
    const auto aspectOf = [](QRectF rect) { return rect.height() / rect.width(); };
    EXPECT_DOUBLE_EQ(aspectOf(previewBoard()), 1.0);
    for (QSize window : {QSize(1280, 720), QSize(1920, 1080)}) EXPECT_EQ(aspectOf(matchBoard(window)), 1.0);

    SettingsRig::click(rig.find<ToggleSwitch>(UISettingsScreen::kLockAspectSwitch));
    ASSERT_FALSE(rig.settings.lockAspectRatio());
    struct Case {
        const char* slider;
        int value;  // in the slider's hundredths
    };
    // The cases build on each other in one rig. With the width at 62% the first gives about 45 /
    // 62 = 0.73 and the second 80 / 62 = 1.29; the third keeps the height of 80% and gives 80 / 70
    // = 1.14.
    const Case cases[] = {{"boardHeightSlider", 4500}, {"boardHeightSlider", 8000}, {"boardWidthSlider", 7000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        QSlider* slider = rig.slider(c.slider);
        layoutDrag(slider, layoutThumbPoint(slider, slider->value()), layoutThumbPoint(slider, c.value));
        const double wanted = rig.settings.boardHeightPercent() / rig.settings.boardWidthPercent();
        // If a drag had no effect on a square board, the checks below could pass without showing
        // anything.
        EXPECT_NE(wanted, 1.0);
        EXPECT_NEAR(aspectOf(previewBoard()), wanted, 1e-9);
        // Unlocked, the label names both sides, width first: after the first case "62% × 45%".
        EXPECT_EQ(rig.screen->preview()->panels()[1].label,
                  QString("Board\n%1% × %2%")
                      .arg(std::lround(rig.settings.boardWidthPercent()))
                      .arg(std::lround(rig.settings.boardHeightPercent())));
        for (QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            SCOPED_TRACE(window.width());
            EXPECT_NEAR(aspectOf(matchBoard(window)), wanted, 0.01);
        }
    }
}

}  // namespace
}  // namespace veyra
