/*
 * Checks what the online mode page shows, how its description wraps, and what it reports and where
 * its back button leads. Each test builds its own rig and opens the page through the navigator.
 * Lookups by object name search the current page, so they come after the opening.
 */
#include <gtest/gtest.h>

#include "settings_rig.h"
#include "ui/kit/layers/go_back.h"
#include "ui/screens/settings/settings_widgets.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

TEST(OnlineModeScreenTest, ShowsTheNoticeAndThePlannedFeaturesInOrder) {
    SettingsRig rig;
    auto* screen = rig.open<OnlineModeScreen>(OnlineModeScreen::kRoute);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(rig.find<QLabel>("onlineTitle")->text(), "Online Mode");
    EXPECT_EQ(rig.find<QLabel>("onlineComingSoon")->text(), "Coming Soon");
    EXPECT_EQ(rig.find<QLabel>("onlineDescription")->text(),
              QString::fromStdString(Localization::instance().tr("online.description")));

    // The box's labels from top to bottom, after the description.
    std::vector<QLabel*> lines;
    for (QLabel* label : shownLabels(rig.find("onlineFeatureBox"))) {
        if (label->objectName() != "onlineDescription") lines.push_back(label);
    }
    // Heights are compared in the page's coordinates, since y() alone is relative to a label's
    // parent and labels with different parents could sort wrongly.
    std::sort(lines.begin(), lines.end(), [&](QLabel* a, QLabel* b) {
        return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y();
    });
    std::vector<QString> texts;
    for (QLabel* label : lines) texts.push_back(label->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Features planned:", "Ranked matchmaking", "Global leaderboards",
                                           "Match history and replays", "Friends and private matches"}));
}

TEST(OnlineModeScreenTest, TheDescriptionWrapsWithLinesOneAndAHalfApart) {
    SettingsRig rig(QSize(520, 700));
    rig.open<OnlineModeScreen>(OnlineModeScreen::kRoute);
    auto* description = rig.find<LineHeightLabel>("onlineDescription");
    ASSERT_NE(description, nullptr);
    // Counting at the laid-out width ties the expected height to the actual wrapping: two lines
    // must give 42 px, three 63.
    const int lines = description->lineCount(description->width());
    EXPECT_GE(lines, 2);
    EXPECT_EQ(description->height(), lines * 21);  // 14 px text, line height 1.5
}

TEST(OnlineModeScreenTest, EachRefreshReportsThePageAndBackLeavesIt) {
    SettingsRig rig;
    rig.navigator->push(SettingsScreen::kRoute);
    rig.open<OnlineModeScreen>(OnlineModeScreen::kRoute);
    EXPECT_EQ(rig.forwardedCount(OnlineModeScreen::kDisplayed), 1);
    // Two changes before one settle add a single report, so the count goes from 1 to 2, not 3.
    rig.settings.applyPreset(UIPreset::streamerMode);
    rig.settings.setHandAreaPercent(30);
    settle();
    EXPECT_EQ(rig.forwardedCount(OnlineModeScreen::kDisplayed), 2);

    SettingsRig::click(rig.find(kBackButtonName));
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/settings"});
}

}  // namespace
}  // namespace veyra
