/*
 * Drives the layout settings overlay with mouse events, first alone over a plain page and then
 * inside the gameplay body. The fixture connects the settings to a temporary store, a manual pacer
 * and counters before it opens the overlay. A test drags sliders or clicks buttons and then
 * compares the settings with the texts, thumbs and chips shown. Because each save opens the store
 * once, the count of openings tells whether the overlay wrote. The tests with the body also check
 * that a change in the settings reaches the board's geometry at once and is stored when the
 * overlay closes.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

#include "async/pacer.h"
#include "base/log.h"
#include "screen_fixture/screen_fixture.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/slider.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"
#include "ui/match_screen/layout_overlay/ui_settings_button.h"
#include "ui/match_screen/layout_overlay/ui_settings_overlay.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

// The fill of a selected preset chip. The tests read the selection from this colour, so a change
// of the chip's look has to be made here too.
constexpr std::uint32_t kOverlayTeal700 = 0xFF00796B;

// A fresh UISettings over a temporary store that counts its openings (one
// per save) and can be made to fail, and an overlay open over a 1280x720 page.
class UISettingsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("prefs.ini");
        // Counts before it can throw, so a failed attempt is counted as well. Each opening makes a
        // new store on the same path, and what one save wrote can be read later through another
        // store.
        settings.setStoreOpener([this, path]() -> std::unique_ptr<PreferencesStore> {
            ++storeOpenings;
            if (storeFails) throw PreferenceError("the store is read-only");
            return std::make_unique<PreferencesStore>(path);
        });
        settings.setPacer(pacer);
        // Connected before any test acts, so a test can start from a count of 0.
        QObject::connect(&settings, &UISettings::changed, [this] { ++notified; });
        page.resize(1280, 720);
        open();
        page.show();
        ScreenFixture::processEvents();
    }

    // Also called again by a test that deleted the overlay. No body lays it out here, so it is
    // given the size of the page by hand.
    void open() {
        overlay = new UISettingsOverlay([this] { ++closes; }, settings, pacer, &page);
        overlay->setGeometry(page.rect());
        overlay->show();
        ScreenFixture::processEvents();
    }

    // A function that returns a value cannot use ASSERT. A missing slider is therefore reported by
    // its label here, before the caller uses the null pointer.
    Slider* slider(const char* label) {
        auto* found = overlay->findChild<Slider*>(QString::fromStdString(layoutSliderObjectName(layoutSlider(label))));
        EXPECT_NE(found, nullptr) << label;
        return found;
    }
    QString chipText(const char* label) { return overlay->valueText(layoutSlider(label)); }
    // The cast gives null when the text belongs to some other kind of widget, such as a label, and
    // this is reported like a missing button.
    PaintedButton* button(const char* text) {
        auto* found = qobject_cast<PaintedButton*>(ScreenFixture::findByText(overlay, text));
        EXPECT_NE(found, nullptr) << text;
        return found;
    }
    bool chipSelected(const char* text) { return button(text)->look().fill == kOverlayTeal700; }

    // Presses on the thumb, drags to where `value` stands and lets go.
    // Answers the value the slider reported at the release point.
    double drag(Slider* target, double value) {
        const QPoint from = target->pointFor(target->value()).toPoint();
        const QPoint to = target->pointFor(value).toPoint();
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
        // A stop halfway makes the slider report a value in between, as a real drag does, before
        // it reaches the target.
        QTest::mouseMove(target, QPoint((from.x() + to.x()) / 2, to.y()));
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
        ScreenFixture::processEvents();
        // Rounding to a whole pixel moves the release point a little, so the value reached is
        // seldom exactly the one asked for. Tests should compare with this result or allow a small
        // difference.
        return target->valueAt(to.x());
    }
    // Empty both when there has been no notice and when the last one is hidden again.
    QString notice() {
        auto* shown = overlay->findChild<TransientNotice*>();
        return shown && shown->isVisible() ? shown->text() : QString();
    }

    // The order matters at the end of a test, as members are destroyed from the last to the first.
    // The page takes the overlay with it while the counters, the settings and the pacer are still
    // there, and the settings go before the pacer they use.
    QTemporaryDir dir;
    Pacer pacer{Pacer::Mode::manual};
    UISettings settings;
    int storeOpenings = 0;
    bool storeFails = false;
    int notified = 0;
    int closes = 0;
    QWidget page;
    // The page owns the overlay. This pointer becomes null when the overlay is deleted, so
    // deleting it again does nothing.
    QPointer<UISettingsOverlay> overlay;
};

TEST_F(UISettingsOverlayTest, OpensOnTheSettingsAsTheyStand) {
    // The panel keeps 16 px from the top, right and bottom edges: x is 884, and the height is 688.
    EXPECT_EQ(overlay->panel()->geometry(), QRect(1280 - 16 - 380, 16, 380, 720 - 32));
    EXPECT_FALSE(overlay->hasChanges());
    // Value chips in both suffixes.
    EXPECT_EQ(chipText("Info Panel"), "17.5%");
    EXPECT_EQ(chipText("Game Board"), "50.0%");
    EXPECT_EQ(chipText("Action Panel"), "200px");
    EXPECT_EQ(chipText("Hand Area"), "16.0%");
    EXPECT_TRUE(chipSelected("Balanced"));
    EXPECT_FALSE(chipSelected("Custom"));
    // Custom is a state that other changes lead to, not one to choose, so its button can show as
    // selected but cannot be pressed.
    EXPECT_FALSE(button("Custom")->isEnabled());
    EXPECT_TRUE(overlay->findChild<ToggleSwitch*>("lockAspectSwitch")->isOn());
    // isVisibleTo() asks about the slider's own hiding below the overlay, whether or not the
    // window is on the screen.
    EXPECT_FALSE(slider("Board Width")->isVisibleTo(overlay));
    EXPECT_FALSE(slider("Board Height")->isVisibleTo(overlay));
    EXPECT_EQ(plainToolTip(overlay->findChild<QWidget*>("uiSettingsClose")), "Close");
    // Plain text keeps a label from reading its content as markup.
    for (auto* label : overlay->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(UISettingsOverlayTest, InfoPanelDragSharesOutTheWidthsAndSelectsCustom) {
    const double info = drag(slider("Info Panel"), 20);
    ASSERT_NEAR(info, 20, 0.1);
    // The change comes out of board and player panel in proportion to 50 : 17.5.
    const double taken = info - 17.5;
    // With exactly 20 the panel takes 2.5 from the others. The board gives 2.5 * 50 / 67.5, about
    // 1.85, and the player panel about 0.65, which leaves 48.15 and 16.85. The sum of the three
    // stays at 85.
    EXPECT_NEAR(settings.infoPanelPercent(), info, 1e-9);
    EXPECT_NEAR(settings.boardPercent(), 50 - taken * 50 / 67.5, 1e-9);
    EXPECT_NEAR(settings.playerPanelPercent(), 17.5 - taken * 17.5 / 67.5, 1e-9);
    EXPECT_EQ(chipText("Game Board"), QString::fromStdString(formatLayoutSliderValue(settings.boardPercent(), "%")));
    EXPECT_EQ(settings.currentPreset(), UIPreset::custom);
    EXPECT_TRUE(chipSelected("Custom"));
    EXPECT_FALSE(chipSelected("Balanced"));
    EXPECT_TRUE(overlay->hasChanges());
    // The thumbs stand where the settings are.
    EXPECT_NEAR(slider("Player Panel")->value(), settings.playerPanelPercent(), 1e-9);
}

// The action panel's width is kept in whole pixels. A nudge that does not amount to one more pixel
// must leave the preset alone and must not count as a change.
TEST_F(UISettingsOverlayTest, ActionPanelNudgeBelowOnePixelChangesNothing) {
    Slider* action = slider("Action Panel");
    const QPoint thumb = action->pointFor(200).toPoint();
    QTest::mousePress(action, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(action, thumb + QPoint(1, 0));
    QTest::mouseRelease(action, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(1, 0));
    ScreenFixture::processEvents();
    // The premise of the test: one pixel along the track stands for less than one pixel of panel
    // width. On a much shorter slider this would stop being true.
    ASSERT_LT(std::abs(action->valueAt(thumb.x() + 1) - 200), 1.0);
    EXPECT_EQ(settings.actionPanelWidth(), 200);
    EXPECT_EQ(settings.currentPreset(), UIPreset::balanced);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(overlay->hasChanges());
    EXPECT_EQ(chipText("Action Panel"), "200px");
}

TEST_F(UISettingsOverlayTest, HandAreaDragMovesTheGameArea) {
    drag(slider("Hand Area"), 30);
    EXPECT_EQ(chipText("Hand Area"), "30.0%");
    EXPECT_EQ(chipText("Game Area"), "70.0%");
    // Game area and hand area always add up to 100, so the drag on one slider has to move the
    // thumb of the other.
    EXPECT_NEAR(slider("Game Area")->value(), 100 - settings.handAreaPercent(), 1e-9);
}

TEST_F(UISettingsOverlayTest, LockOffShowsBoardSizeAndLockOnHidesIt) {
    drag(slider("Info Panel"), 20);  // the board percent leaves 50
    auto* lock = overlay->findChild<ToggleSwitch*>("lockAspectSwitch");
    ScreenFixture::click(lock);
    EXPECT_FALSE(settings.lockAspectRatio());
    EXPECT_FALSE(lock->isOn());
    EXPECT_TRUE(slider("Board Width")->isVisibleTo(overlay));
    EXPECT_TRUE(slider("Board Height")->isVisibleTo(overlay));
    // The sliders show the stored board size, which the drag on the info panel did not touch. Had
    // the board percent been copied on unlocking, about 48 would stand here.
    EXPECT_EQ(chipText("Board Width"), "62.0%");  // as stored, not the board percent
    EXPECT_EQ(chipText("Board Height"), "62.0%");

    drag(slider("Board Height"), 45);
    EXPECT_EQ(chipText("Board Height"), QString::fromStdString(formatLayoutSliderValue(settings.boardHeightPercent(), "%")));
    EXPECT_NEAR(settings.boardHeightPercent(), 45, 0.1);

    ScreenFixture::click(lock);
    EXPECT_TRUE(settings.lockAspectRatio());
    EXPECT_TRUE(lock->isOn());
    EXPECT_FALSE(slider("Board Width")->isVisibleTo(overlay));
    EXPECT_FALSE(slider("Board Height")->isVisibleTo(overlay));
    // Locking again copies the board percent into both sizes, so the height of 45 set above is
    // lost and neither goes back to 62.
    EXPECT_EQ(settings.boardWidthPercent(), settings.boardPercent());
    EXPECT_EQ(settings.boardHeightPercent(), settings.boardPercent());
}

TEST_F(UISettingsOverlayTest, PresetChipsApplyAndARepeatPressDoesNothing) {
    ScreenFixture::click(button("Balanced"));
    ScreenFixture::click(button("Custom"));
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(overlay->hasChanges());

    ScreenFixture::click(button("Competitive"));
    // The preset changes six values but notifies once, so listeners never lay out a half-applied
    // preset.
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(chipSelected("Competitive"));
    EXPECT_FALSE(chipSelected("Balanced"));
    EXPECT_EQ(chipText("Info Panel"), "8.0%");
    EXPECT_EQ(chipText("Game Board"), "72.0%");
    EXPECT_EQ(chipText("Player Panel"), "8.0%");
    EXPECT_EQ(chipText("Action Panel"), "140px");
    EXPECT_EQ(chipText("Game Area"), "78.0%");
    EXPECT_EQ(chipText("Hand Area"), "22.0%");
    ScreenFixture::click(button("Competitive"));
    EXPECT_EQ(notified, 1);
}

// The overlay listens to the settings, not only to its own controls. The texts are checked without
// running the event loop, so the update has to happen inside the notification.
TEST_F(UISettingsOverlayTest, AChangeMadeElsewhereIsShownAndCounts) {
    settings.setGameAreaPercent(70);
    EXPECT_EQ(chipText("Game Area"), "70.0%");
    EXPECT_EQ(chipText("Hand Area"), "30.0%");
    EXPECT_TRUE(chipSelected("Custom"));
    EXPECT_TRUE(overlay->hasChanges());
}

// Both ways of closing must call back exactly once, and only a change made since the overlay
// opened may cost a save.
TEST_F(UISettingsOverlayTest, ClosingSavesOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        const char* closer;
        bool touch;
        int openings;
    };
    for (const Case& c : {Case{"untouched, close cross", "uiSettingsClose", false, 0},
                          Case{"untouched, backdrop", "uiSettingsBackdrop", false, 0},
                          Case{"one chip, close cross", "uiSettingsClose", true, 1},
                          Case{"one chip, backdrop", "uiSettingsBackdrop", true, 1}}) {
        SCOPED_TRACE(c.name);
        // The reset comes before the new overlay is opened, so that overlay starts without
        // changes. From the second round on the old one is gone already and the pointer is null,
        // which makes the delete do nothing.
        settings.reset();
        delete overlay;
        open();
        // Cleared after the old overlay is gone, so nothing it saved on its way out counts for
        // this case.
        storeOpenings = 0;
        closes = 0;
        if (c.touch) ScreenFixture::click(button("Board Focus"));
        // The same point serves both closers: it lies inside the cross, and on the backdrop it is
        // far left of the panel.
        ScreenFixture::click(overlay->findChild<QWidget*>(c.closer), QPoint(5, 5));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(storeOpenings, c.openings);
        // Nothing is saved a second time when the closed overlay goes.
        delete overlay;
        EXPECT_EQ(storeOpenings, c.openings);
    }
    // Reads the file through a store of its own, which shows that the choice was really written.
    // The preset is kept as the number of its UIPreset value.
    PreferencesStore store(dir.filePath("prefs.ini"));
    EXPECT_EQ(store.readInt(UISettings::kPresetKey), 1);  // boardFocus
}

TEST_F(UISettingsOverlayTest, TheBackdropClosesAndThePanelDoesNot) {
    QWidget* panel = overlay->panel();
    // Points near the panel's edges and in its upper part. A press that the panel let through
    // there would reach the backdrop and close the overlay.
    for (const QPoint at : {QPoint(6, panel->height() / 2), QPoint(panel->width() / 2, 60),
                            QPoint(panel->width() - 6, panel->height() - 4)})
        ScreenFixture::click(panel, at);
    EXPECT_EQ(closes, 0);
    // The panel starts at x = 884, so x = 400 is on the open backdrop.
    ScreenFixture::click(overlay->findChild<QWidget*>("uiSettingsBackdrop"), QPoint(400, 300));
    EXPECT_EQ(closes, 1);
}

TEST_F(UISettingsOverlayTest, SaveTellsWhetherItWrote) {
    ScreenFixture::click(button("Card Focus"));
    storeFails = true;
    {
        LogCapture quiet;
        ScreenFixture::click(button("Save"));
    }
    EXPECT_EQ(notice(), UISettingsOverlay::kSaveFailedMessage);
    // A failed save leaves the change marked as unsaved, so pressing Save again still has
    // something to write.
    EXPECT_TRUE(overlay->hasChanges());

    storeFails = false;
    ScreenFixture::click(button("Save"));
    EXPECT_EQ(notice(), UISettingsOverlay::kSavedMessage);
    EXPECT_FALSE(overlay->hasChanges());
    EXPECT_EQ(overlay->findChild<TransientNotice*>()->fill(), 0xFF424242u);
    // The notice lasts 2000 ms: it is still there at 1999 and gone with the next one. The manual
    // pacer makes this exact and without any waiting.
    pacer.advance(std::chrono::milliseconds(1999));
    EXPECT_EQ(notice(), UISettingsOverlay::kSavedMessage);
    pacer.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(notice(), QString());

    // Counted from here, because the failed and the successful attempt have both opened the store
    // already.
    const int openings = storeOpenings;
    ScreenFixture::click(overlay->findChild<QWidget*>("uiSettingsClose"));
    EXPECT_EQ(storeOpenings, openings);  // saved already
}

TEST_F(UISettingsOverlayTest, ResetGoesBackToBalancedWithoutWriting) {
    ScreenFixture::click(button("Streamer Mode"));
    storeOpenings = 0;
    ScreenFixture::click(button("Reset"));
    EXPECT_EQ(notice(), UISettingsOverlay::kResetMessage);
    EXPECT_TRUE(chipSelected("Balanced"));
    EXPECT_EQ(chipText("Player Panel"), "17.5%");
    EXPECT_EQ(storeOpenings, 0);
    // The values equal those the overlay opened with, yet they count as changed. The mark tells
    // that something was changed since the last save and is not a comparison with the start.
    EXPECT_TRUE(overlay->hasChanges());
}

TEST(UISettingsButtonTest, ASquareButtonThatRunsItsAction) {
    int pressed = 0;
    UISettingsButton button([&pressed] { ++pressed; });
    // No layout gives the button a size here, so it takes the one it asks for before it is
    // clicked.
    button.resize(button.sizeHint());
    EXPECT_EQ(button.sizeHint(), QSize(36, 36));
    EXPECT_EQ(button.objectName(), "uiSettingsButton");
    EXPECT_EQ(plainToolTip(&button), "UI Layout Settings");
    ScreenFixture::click(&button);
    EXPECT_EQ(pressed, 1);
}

// The body shows the button in a quiet main phase; the overlay replaces it
// and every change relays the body at once.
TEST(UISettingsOverlayInBody, TheButtonOpensTheOverlayAndAPresetRelaysTheBody) {
    ScreenFixture f;
    f.c().onPreBattleIntroComplete();
    f.setPhase(GamePhase::mainPhase);
    // The body gets the fixture's settings, the same ones the overlay will change, so the layout
    // and the saved file can be checked from outside.
    UnifiedGameScreenBody body(f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
    body.resize(1280, 720);
    body.show();
    f.notify();
    ScreenFixture::processEvents();

    auto* settingsButton = ScreenFixture::findByName(&body, "uiSettingsButton");
    ASSERT_NE(settingsButton, nullptr);
    // A 36 px square at the start of the hand strip, in a room of its own.
    const FramedRegion* hand = body.region(BodyRegion::hand);
    EXPECT_EQ(settingsButton->size(), QSize(36, 36));
    EXPECT_TRUE(hand->geometry().contains(settingsButton->geometry()));
    // The button stands 6 px inside the region's border.
    EXPECT_EQ(settingsButton->x(), hand->x() + kRegionBorder + 6);
    // contentRect() is relative to the region, so the region's x is added. The button has to end
    // before the cards' room begins.
    EXPECT_LT(settingsButton->geometry().right(), hand->x() + hand->contentRect().left());
    ScreenFixture::click(settingsButton);
    ScreenFixture::processEvents();
    auto* overlay = ScreenFixture::findByName<UISettingsOverlay>(&body, "uiSettingsOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), body.rect());
    // A removed layer is hidden at once and deleted later.
    const auto shown = [&body](const char* name) {
        // Looks at all widgets of that name and not just the first, as a hidden old one may stand
        // beside a visible new one.
        const auto found = body.findChildren<QWidget*>(name);
        return std::any_of(found.begin(), found.end(), [](QWidget* widget) { return widget->isVisible(); });
    };
    EXPECT_FALSE(shown("uiSettingsButton"));

    // The board's share of the row grows; the locked board stays square in it.
    const int boardShare = body.layout().boardSlot.width();
    // The slot is the room the layout gives to the board, and the board is the square placed
    // inside it. The slot must become wider, while the board itself is only asked to stay square.
    ScreenFixture::click(ScreenFixture::findByText(overlay, "Board Focus"));
    ScreenFixture::processEvents();
    EXPECT_GT(body.layout().boardSlot.width(), boardShare);
    EXPECT_EQ(body.layout().board.width(), body.layout().board.height());

    ScreenFixture::click(ScreenFixture::findByName(overlay, "uiSettingsClose"));
    ScreenFixture::processEvents();
    EXPECT_FALSE(body.isLayoutSettingsOpen());
    EXPECT_FALSE(shown("uiSettingsOverlay"));
    EXPECT_TRUE(shown("uiSettingsButton"));
    // A separate store on the fixture's file, so the value comes from what was written and not
    // from the settings in memory.
    PreferencesStore store(f.settingsDir.filePath("preferences.ini"));
    EXPECT_EQ(store.readInt(UISettings::kPresetKey), 1);  // saved on closing
}


// The board's size follows the aspect lock and the board size sliders: a
// square board while locked; unlocked, as high against its width as "Board
// Height" against "Board Width"; locked again, square.
TEST(UISettingsOverlayInBody, TheLockAndTheBoardSizeShapeTheBoard) {
    ScreenFixture f;
    f.c().onPreBattleIntroComplete();
    f.setPhase(GamePhase::mainPhase);
    UnifiedGameScreenBody body(f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
    body.resize(1280, 720);
    body.show();
    f.notify();
    ScreenFixture::processEvents();
    // Both helpers ask the body on every call, because the geometry changes with each drag.
    const auto boardRegion = [&body] { return body.region(BodyRegion::board)->geometry(); };
    // The cast keeps the division from being done in whole numbers, which would turn 3 : 4 into 0.
    const auto aspect = [&] { return double(boardRegion().height()) / boardRegion().width(); };

    ScreenFixture::click(ScreenFixture::findByName(&body, "uiSettingsButton"));
    ScreenFixture::processEvents();
    auto* overlay = ScreenFixture::findByName<UISettingsOverlay>(&body, "uiSettingsOverlay");
    ASSERT_NE(overlay, nullptr);
    const QRect slot = body.layout().boardSlot;
    EXPECT_EQ(boardRegion(), body.layout().board);
    EXPECT_EQ(boardRegion().width(), boardRegion().height());
    // The shorter side of the slot limits the square, and the room left over in the width is
    // shared out evenly on both sides.
    EXPECT_EQ(boardRegion().height(), std::min(slot.width(), slot.height()));
    EXPECT_EQ(boardRegion().center().x(), slot.center().x());
    // The grid inside keeps square cells.
    EXPECT_EQ(body.board()->width(), body.board()->height());

    ScreenFixture::click(overlay->findChild<ToggleSwitch*>("lockAspectSwitch"));
    ScreenFixture::processEvents();
    ASSERT_FALSE(f.settings.lockAspectRatio());
    const auto drag = [overlay](const char* label, double value) {
        auto* target = overlay->findChild<Slider*>(QString::fromStdString(layoutSliderObjectName(layoutSlider(label))));
        // Leaves only the lambda. After a missing slider the loop goes on with the sizes
        // unchanged, but the test is marked as failed.
        ASSERT_NE(target, nullptr) << label;
        const QPoint from = target->pointFor(target->value()).toPoint();
        const QPoint to = target->pointFor(value).toPoint();
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
        ScreenFixture::processEvents();
    };
    struct Case {
        const char* slider;
        double value;
    };
    // The cases build on each other, as all of them use one body. The last two keep the height of
    // 80: a width of 70 gives an aspect of about 1.14, and a width of 40 gives 2.
    const Case cases[] = {{"Board Height", 45}, {"Board Height", 80}, {"Board Width", 70}, {"Board Width", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        drag(c.slider, c.value);
        // Taken from the settings and not from the case, since a drag ends on a whole pixel and
        // only near the value asked for. The tolerance below covers the board's own rounding to
        // pixels.
        const double wanted = f.settings.boardHeightPercent() / f.settings.boardWidthPercent();
        EXPECT_NEAR(aspect(), wanted, 0.01);
        EXPECT_EQ(boardRegion(), body.layout().board);
        const QRect fitted = body.layout().boardSlot;
        // The board is as large as its shape allows: it fills the slot in at least one direction
        // and goes beyond it in neither.
        EXPECT_TRUE(boardRegion().width() == fitted.width() || boardRegion().height() == fitted.height());
        EXPECT_TRUE(fitted.contains(boardRegion()));
    }

    ScreenFixture::click(overlay->findChild<ToggleSwitch*>("lockAspectSwitch"));
    ScreenFixture::processEvents();
    ASSERT_TRUE(f.settings.lockAspectRatio());
    // The board was twice as high as wide before this click, so the square shows that locking
    // reshapes it at once.
    EXPECT_EQ(boardRegion().width(), boardRegion().height());
}

}  // namespace
}  // namespace veyra
