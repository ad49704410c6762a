/*
 * Checks the rules that UISettings applies to panel sizes and how it keeps them in a preferences
 * file. The info, board and player shares are rescaled towards a sum of 85, and the game and hand
 * areas make up 100. Setters bring a value into range, adjust the values that depend on it and
 * mark the preset as custom, while presets and load take the horizontal shares without rescaling.
 * The tests also cover damaged and unwritable stores, and the full-screen switch, which changes
 * the window, saves and then notifies.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>
#include <qcoro/qcorotask.h>

#include "async/run_task.h"
#include "base/log.h"
#include "services/ui_settings.h"

namespace veyra {
namespace {

// Gives each test its own folder and settings file, and counts the changed signals in notified.
// The instant pacer is declared before the settings, so it is destroyed after the object that uses
// it.
class UISettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("prefs.ini");
        // The opener reads path each time a store is opened, so a test can switch to another file
        // just by assigning path.
        settings.setStoreOpener([this] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        QObject::connect(&settings, &UISettings::changed, [this] { ++notified; });
    }

    void expectHorizontal(double info, double board, double player) {
        EXPECT_NEAR(settings.infoPanelPercent(), info, 1e-3);
        EXPECT_NEAR(settings.boardPercent(), board, 1e-3);
        EXPECT_NEAR(settings.playerPanelPercent(), player, 1e-3);
    }

    Pacer pacer{Pacer::Mode::instant};
    QTemporaryDir dir;
    QString path;
    UISettings settings;
    int notified = 0;
};

TEST_F(UISettingsTest, CreationDefaultsAndFlexFactors) {
    expectHorizontal(17.5, 50, 17.5);
    EXPECT_EQ(settings.boardWidthPercent(), 62);
    EXPECT_EQ(settings.boardHeightPercent(), 62);
    EXPECT_EQ(settings.currentPreset(), UIPreset::balanced);
    // A flex factor is ten times the percentage, rounded: 17.5 gives 175, 44.444 gives 444 and
    // 15.556 gives 156.
    EXPECT_EQ(settings.infoPanelFlex(), 175);
    EXPECT_EQ(settings.boardFlex(), 500);
    EXPECT_EQ(settings.handAreaFlex(), 160);
    EXPECT_EQ(settings.gameAreaFlex(), 840);
    settings.setInfoPanelPercent(25);  // 44.444.. and 15.555..
    EXPECT_EQ(settings.boardFlex(), 444);
    EXPECT_EQ(settings.playerPanelFlex(), 156);
}

TEST_F(UISettingsTest, PresetsSetTheirValuesAsTheyStand) {
    // Unlocked first, so that the check further down shows the preset turning the lock back on.
    // The counter is cleared afterwards so that it counts the preset alone.
    settings.setLockAspectRatio(false);
    notified = 0;
    settings.applyPreset(UIPreset::boardFocus);
    expectHorizontal(10, 70, 10);  // sum 90, not normalised
    EXPECT_EQ(settings.actionPanelWidth(), 160);
    EXPECT_EQ(settings.gameAreaPercent(), 80);
    EXPECT_EQ(settings.handAreaPercent(), 20);
    EXPECT_TRUE(settings.lockAspectRatio());
    EXPECT_EQ(settings.boardWidthPercent(), 70);
    EXPECT_EQ(settings.boardHeightPercent(), 70);
    EXPECT_EQ(settings.currentPreset(), UIPreset::boardFocus);
    EXPECT_EQ(notified, 1);

    // Applying custom changes nothing here: the current preset stays boardFocus and no
    // notification goes out.
    settings.applyPreset(UIPreset::custom);
    EXPECT_EQ(settings.currentPreset(), UIPreset::boardFocus);
    EXPECT_EQ(notified, 1);

    // A later setter normalises the sum of 90 towards 85.
    settings.setBoardPercent(72);  // 9 + 72 + 9 = 90 -> scaled to 85
    expectHorizontal(8.5, 68, 8.5);

    settings.reset();
    expectHorizontal(17.5, 50, 17.5);
    EXPECT_EQ(settings.currentPreset(), UIPreset::balanced);
    EXPECT_EQ(uiPresetText(UIPreset::streamerMode), "UIPreset.streamerMode");
}

TEST_F(UISettingsTest, HorizontalSettersShareOutTheChange) {
    // Going back to balanced, 17.5/50/17.5, keeps a case independent of the one before. Ten points
    // more for the board come off the two equal panels, five each.
    settings.applyPreset(UIPreset::balanced);
    settings.setBoardPercent(60);
    expectHorizontal(12.5, 60, 12.5);
    EXPECT_EQ(settings.boardWidthPercent(), 60);  // locked: follows the board
    EXPECT_EQ(settings.currentPreset(), UIPreset::custom);

    settings.applyPreset(UIPreset::balanced);
    // The 7.5 points gained are taken from the others in proportion: the board keeps 50 * 60 /
    // 67.5 = 44.444 and the player panel 17.5 * 60 / 67.5 = 15.556, and the sum stays 85.
    settings.setInfoPanelPercent(25);
    expectHorizontal(25, 44.4444, 15.5556);

    settings.applyPreset(UIPreset::balanced);
    settings.setInfoPanelPercent(30);  // clamped to 25
    expectHorizontal(25, 44.4444, 15.5556);

    // Board 70.2 and info 7.8 -> 8; the sum 88.2 is normalised.
    settings.applyPreset(UIPreset::competitive);
    // Scaling by 85 / 88.2 turns 70.2 into 67.653 and 10 into 9.637, but would put info at 7.71,
    // so it is held at its minimum of 8 and the sum ends at 85.29, slightly above 85.
    settings.setPlayerPanelPercent(10);
    expectHorizontal(8, 67.653, 9.637);
}

TEST_F(UISettingsTest, ChangesBelowTheThresholdDoNothing) {
    settings.applyPreset(UIPreset::cardFocus);
    notified = 0;
    // A step of 0.05 from an info share of 18, or of 0.9 from an action panel width of 200, is too
    // small to count, so the values and the preset stay and no notification goes out.
    settings.setInfoPanelPercent(18.05);
    settings.setGameAreaPercent(65.09);
    settings.setActionPanelWidth(200.9);
    settings.setLockAspectRatio(true);
    // With the lock on, the width follows the board share and its own setter is ignored, so asking
    // for 60 leaves it at 50.
    settings.setBoardWidthPercent(60);  // locked
    settings.setBoardHeightPercent(60);
    EXPECT_EQ(settings.currentPreset(), UIPreset::cardFocus);
    EXPECT_EQ(notified, 0);
    expectHorizontal(18, 50, 12);
    EXPECT_EQ(settings.actionPanelWidth(), 200);
    EXPECT_EQ(settings.boardWidthPercent(), 50);
}

TEST_F(UISettingsTest, VerticalActionAndLockSetters) {
    settings.applyPreset(UIPreset::balanced);
    // The hand and game areas fill 100 between them, so setting one derives the other: 40 leaves
    // 60, and 85 leaves 15.
    settings.setHandAreaPercent(50);  // clamped to 40
    EXPECT_EQ(settings.handAreaPercent(), 40);
    EXPECT_EQ(settings.gameAreaPercent(), 60);
    settings.setGameAreaPercent(90);  // clamped to 85
    EXPECT_EQ(settings.gameAreaPercent(), 85);
    EXPECT_EQ(settings.handAreaPercent(), 15);

    settings.setActionPanelWidth(10);
    EXPECT_EQ(settings.actionPanelWidth(), 120);

    settings.setLockAspectRatio(false);
    settings.setBoardHeightPercent(70);
    EXPECT_EQ(settings.boardHeightPercent(), 70);
    expectHorizontal(17.5, 50, 17.5);  // untouched by the height

    // Unlocked, the width setter keeps the 60 as the width and also puts it into the board share.
    // There 17.5 + 60 + 17.5 = 95 is scaled by 85 / 95, giving 53.684.
    settings.setBoardWidthPercent(60);
    EXPECT_EQ(settings.boardWidthPercent(), 60);
    expectHorizontal(15.657, 53.684, 15.657);  // 95 normalised; the width stays 60

    // Locking again makes both follow the board share, so the separate 60 and 70 are given up for
    // 53.684.
    settings.setLockAspectRatio(true);
    EXPECT_NEAR(settings.boardWidthPercent(), 53.684, 1e-3);
    EXPECT_NEAR(settings.boardHeightPercent(), 53.684, 1e-3);
    EXPECT_EQ(settings.currentPreset(), UIPreset::custom);
}

TEST_F(UISettingsTest, SaveThenLoadRestoresEveryValue) {
    settings.applyPreset(UIPreset::streamerMode);
    settings.setLockAspectRatio(false);
    settings.setBoardHeightPercent(47.3);
    EXPECT_TRUE(settings.save());

    // A second object with its own counter reads the same file, so the values below come from what
    // was saved, not from the first object's memory.
    UISettings other;
    other.setStoreOpener([this] { return std::make_unique<PreferencesStore>(path); });
    int otherNotified = 0;
    QObject::connect(&other, &UISettings::changed, [&] { ++otherNotified; });
    other.load();
    EXPECT_EQ(otherNotified, 1);
    EXPECT_EQ(other.infoPanelPercent(), 12);
    EXPECT_EQ(other.playerPanelPercent(), 23);
    EXPECT_EQ(other.handAreaPercent(), 25);
    EXPECT_FALSE(other.lockAspectRatio());
    EXPECT_EQ(other.boardHeightPercent(), 47.3);
    EXPECT_EQ(other.currentPreset(), UIPreset::custom);
}

TEST_F(UISettingsTest, LoadBringsStoredValuesIntoRangeAndDefaultsAbsentOnes) {
    {
        PreferencesStore store(path);
        store.writeReal(UISettings::kInfoPanelKey, 40.0);  // beyond the slider's 25
        store.writeInt(UISettings::kPresetKey, 9);
        store.sync();
    }
    settings.load();
    EXPECT_EQ(settings.infoPanelPercent(), 25);
    EXPECT_EQ(settings.boardWidthPercent(), 50);  // absent: 50, not the creation default 62
    EXPECT_EQ(settings.boardHeightPercent(), 50);
    EXPECT_TRUE(settings.lockAspectRatio());
    // Preset numbers outside the list are taken to its nearest end: 9 gives custom, whose own
    // number is 5, and -3 gives balanced, number 0.
    EXPECT_EQ(settings.currentPreset(), UIPreset::custom);

    {
        PreferencesStore store(path);
        store.writeInt(UISettings::kPresetKey, -3);
        store.sync();
    }
    settings.load();
    EXPECT_EQ(settings.currentPreset(), UIPreset::balanced);
}

TEST_F(UISettingsTest, LoadReadsAnIntegerWhereARealBelongsAsThatReal) {
    settings.applyPreset(UIPreset::competitive);
    notified = 0;
    {
        PreferencesStore store(path);
        store.writeReal(UISettings::kInfoPanelKey, 20.0);
        store.writeInt(UISettings::kBoardKey, 60);  // an integer where a real belongs
        store.writeReal(UISettings::kPlayerPanelKey, 11.0);
        store.sync();
    }
    LogCapture capture;
    settings.load();
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
    // The sum is 91 and stays so: load limits each value by itself but does not rescale the three.
    expectHorizontal(20, 60, 11);
    EXPECT_EQ(settings.actionPanelWidth(), 200);  // absent: the default, not the preset's 140
    EXPECT_EQ(notified, 1);
}

// A settings file as a person leaves it after editing it by hand: every key
// set, one of them to the bad value under test.
TEST_F(UISettingsTest, AHandEditedFileLosesOnlyItsBadLineAndAbsurdValuesComeIntoRange) {
    const std::vector<std::pair<const char*, const char*>> goodLines = {
        {UISettings::kInfoPanelKey, "12.0"},   {UISettings::kBoardKey, "60"},
        {UISettings::kPlayerPanelKey, "13.0"}, {UISettings::kActionPanelKey, "150.0"},
        {UISettings::kGameAreaKey, "70.0"},    {UISettings::kHandAreaKey, "30.0"},
        {UISettings::kLockKey, "false"},       {UISettings::kBoardWidthKey, "45.0"},
        {UISettings::kBoardHeightKey, "55.0"}, {UISettings::kPresetKey, "5"},
        {UISettings::kFullscreenKey, "true"},
    };
    // Every value as load leaves it, in the order above.
    const auto loaded = [this] {
        // A stream writes 12.0 as 12 and a flag as 0 or 1, which is the form used in the loaded
        // column below.
        std::ostringstream out;
        out << settings.infoPanelPercent() << ' ' << settings.boardPercent() << ' ' << settings.playerPanelPercent()
            << ' ' << settings.actionPanelWidth() << ' ' << settings.gameAreaPercent() << ' '
            << settings.handAreaPercent() << ' ' << settings.lockAspectRatio() << ' ' << settings.boardWidthPercent()
            << ' ' << settings.boardHeightPercent() << ' ' << settings.currentPreset() << ' '
            << settings.isFullscreen();
        return out.str();
    };
    // An unreadable value falls back to its default with a log line, while a readable one outside
    // the range is moved to the nearest limit without one: -50 and -1e300 become 8, and 1e308
    // becomes 80. The other ten values come out as in the good lines.
    const struct {
        const char* key;
        const char* text;
        const char* loaded;
        std::vector<std::string> log;
    } cases[] = {
        {UISettings::kInfoPanelKey, "abc", "17.5 60 13 150 70 30 0 45 55 UIPreset.custom 1",
         {"[UISettings] Unreadable setting ui_info_panel_percent: expected a real, found \"abc\"; using the default "
          "17.5"}},
        {UISettings::kPlayerPanelKey, "-50", "12 60 8 150 70 30 0 45 55 UIPreset.custom 1", {}},
        {UISettings::kInfoPanelKey, "-1e300", "8 60 13 150 70 30 0 45 55 UIPreset.custom 1", {}},
        {UISettings::kBoardKey, "1e308", "12 80 13 150 70 30 0 45 55 UIPreset.custom 1", {}},
    };
    int fileNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // A file of its own: the settings files of one process are cached by
        // name, and two files of a size written within a second look alike.
        path = dir.filePath(QString("prefs%1.ini").arg(++fileNumber));
        // The text is put together here instead of through PreferencesStore, so that the bad value
        // reaches load just as a person would have typed it.
        QByteArray text = "[General]\n";
        for (const auto& [key, value] : goodLines)
            text += QByteArray(key) + "=" + (std::string_view(key) == c.key ? c.text : value) + "\n";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        }
        notified = 0;
        LogCapture capture;
        settings.load();
        EXPECT_EQ(loaded(), c.loaded);
        EXPECT_EQ(capture.lines(), c.log);
        EXPECT_EQ(notified, 1);
        // Nothing goes back to the file until the person saves.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), text);
    }
}

TEST_F(UISettingsTest, LoadReportsDamagedTextAndUnreadableStores) {
    const struct {
        const char* key;
        const char* text;
        const char* line;
    } cases[] = {
        {UISettings::kLockKey, "yes",
         "[UISettings] Unreadable setting ui_lock_aspect_ratio: expected a flag, found \"yes\"; using the default true"},
        {UISettings::kPresetKey, "2.5",
         "[UISettings] Unreadable setting ui_preset: expected an integer, found \"2.5\"; using the default 0"},
        {UISettings::kHandAreaKey, "abc",
         "[UISettings] Unreadable setting ui_hand_area_percent: expected a real, found \"abc\"; using the default "
         "16.0"},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        {
            PreferencesStore store(path);
            store.writeText(c.key, c.text);
            store.sync();
        }
        LogCapture capture;
        settings.load();
        EXPECT_TRUE(capture.contains(c.line)) << c.key;
    }

    // An opener that throws acts as a store that cannot be opened at all. load and save catch the
    // error and log one line each, and save also answers false.
    settings.setStoreOpener([]() -> std::unique_ptr<PreferencesStore> { throw PreferenceError("store is locked"); });
    LogCapture capture;
    settings.load();
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[UISettings] Failed to load: store is locked",
                                                         "[UISettings] Failed to save: store is locked"}));
}

TEST_F(UISettingsTest, SaveAnswersFalseWhenTheStoreCannotBeWritten) {
    // A store whose folder is a regular file: it opens, but nothing reaches the disk.
    const QString blocker = dir.filePath("blocker");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString unwritable = blocker + "/prefs.ini";
    settings.setStoreOpener([unwritable] { return std::make_unique<PreferencesStore>(unwritable); });
    LogCapture capture;
    // The store opens without complaint, so save has to find out whether the write succeeded
    // before it answers.
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[UISettings] Failed to save: preferences store \"" +
                                                        unwritable.toStdString() + "\" cannot be written"});
}

TEST_F(UISettingsTest, StoredFullscreenSwitchesTheWindowOnLoad) {
    std::vector<bool> switches;
    settings.setWindowSwitch([&](bool on) { switches.push_back(on); });
    {
        PreferencesStore store(path);
        store.writeBool(UISettings::kFullscreenKey, true);
        store.sync();
    }
    settings.load();
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(switches, std::vector<bool>{true});
}

TEST_F(UISettingsTest, SetFullscreenSwitchesSavesWaitsAndNotifies) {
    std::vector<bool> switches;
    settings.setWindowSwitch([&](bool on) { switches.push_back(on); });
    settings.setBoardPercent(60);  // unsaved layout change, saved along with the flag
    notified = 0;

    // A QCoro task runs from the call up to its first suspension, so the checks below see the
    // window already switched before runTask carries the task to its end.
    auto toggle = settings.toggleFullscreen();
    // Switched and saved at once; the notification waits for the pacer.
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(switches, std::vector<bool>{true});
    EXPECT_EQ(notified, 0);
    runTask(std::move(toggle));
    EXPECT_EQ(notified, 1);
    PreferencesStore store(path);
    EXPECT_EQ(store.readBool(UISettings::kFullscreenKey), true);
    EXPECT_EQ(store.readReal(UISettings::kBoardKey), 60.0);

    runTask(settings.setFullscreen(true));  // same value: nothing
    EXPECT_EQ(switches.size(), 1u);
    EXPECT_EQ(notified, 1);
}

TEST_F(UISettingsTest, FailedWindowSwitchKeepsTheFlag) {
    // The exception must leave everything as it was: the flag stays off, no notification goes out
    // and no settings file appears.
    settings.setWindowSwitch([](bool) { throw std::runtime_error("no window"); });
    LogCapture capture;
    runTask(settings.setFullscreen(true));
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_EQ(notified, 0);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "[UISettings] Failed to toggle fullscreen: no window");
    EXPECT_EQ(capture.lines()[1].rfind("[UISettings] Stack trace: ", 0), 0u);
    EXPECT_FALSE(QFile::exists(path));  // nothing saved
}

}  // namespace
}  // namespace veyra
