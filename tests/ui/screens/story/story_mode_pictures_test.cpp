/*
 * Saves the list, its options sheet and its error view as PNG files, and skips itself unless
 * STORY_LIST_GRABS names a folder. The checks cover only that each file was written; how the
 * pictures look is left to the person viewing them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "story_list_fixture.h"

namespace veyra::storyscreen {
namespace {

// Writes the episode list as a person sees it, at two window sizes and in
// both flavours, for a look by eye.
TEST_F(StoryListTest, PicturesOfTheListAtTwoSizes) {
    const char* out = std::getenv("STORY_LIST_GRABS");
    if (!out) GTEST_SKIP() << "set STORY_LIST_GRABS to a folder to write the pictures";
    writeEpisode("ep_01b_echo", listEpisodeJson("ep_01b_echo", "Echoes of a Long Forgotten Night", 1, 2, false));
    writeManifest({"ep_02_rival", "ep_01b_echo", "ep_01_awakening", "ep_00_test"});
    setProgress("ep_00_test", EpisodeStatus::completed, 3);
    setProgress("ep_01_awakening", EpisodeStatus::completed, 1);
    setProgress("ep_01b_echo", EpisodeStatus::inProgress, 1);
    for (AppMode mode : {AppMode::debug, AppMode::demo}) {
        AppModeScope scope(mode);
        for (QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            navigator->resize(size);
            // Pushed after the mode and the size are set, so each picture shows a list built under
            // both, giving names such as list_demo_1920x1080.png.
            openList();
            const QString name = QStringLiteral("%1/list_%2_%3x%4.png")
                                     .arg(out, mode == AppMode::demo ? "demo" : "debug")
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(navigator->grab().save(name));
            navigator->pop();
            settle();
        }
    }
    navigator->resize(1280, 720);
    openList();
    click(card("ep_01_awakening")->optionsButton());
    // Without this wait the sheet would be caught while still rising.
    advance(BottomSheet::kRiseDuration);
    EXPECT_TRUE(navigator->grab().save(QString(out) + "/list_sheet.png"));
    sheet()->dismiss();
    navigator->pop();
    settle();
    // One failure is enough, since the list opened next calls the loader once.
    countingLoader->failures = 1;
    openList();
    EXPECT_TRUE(navigator->grab().save(QString(out) + "/list_error.png"));
}

}  // namespace
}  // namespace veyra::storyscreen
