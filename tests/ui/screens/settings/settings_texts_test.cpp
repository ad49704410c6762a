/*
 * Opens the settings page, the panel editor and the online page in one rig, then checks the labels
 * on each: the format must be plain text, and no text may begin with the prefix of a translation
 * key.
 */
#include <gtest/gtest.h>

#include "settings_rig.h"

namespace veyra {
namespace {

// The three pages, each the top page in turn.
std::vector<QWidget*> openEverySettingsPage(SettingsRig& rig) {
    std::vector<QWidget*> pages;
    pages.push_back(rig.open<SettingsScreen>(SettingsScreen::kRoute));
    // The editor is opened by its tile, so the settings page has to be on top first.
    SettingsRig::click(static_cast<SettingsScreen*>(pages.back())->tile(SettingsScreen::kPanelSizesTile));
    pages.push_back(rig.current());
    pages.push_back(rig.open<OnlineModeScreen>(OnlineModeScreen::kRoute));
    return pages;
}

TEST(SettingsTextsTest, EveryLabelIsPlainTextAndNoKeyIsLeftUntranslated) {
    SettingsRig rig;
    for (QWidget* page : openEverySettingsPage(rig)) {
        SCOPED_TRACE(page->objectName().toStdString());
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        // With no labels the loop below would pass without checking anything.
        ASSERT_FALSE(labels.empty());
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->text().startsWith("settings.") || label->text().startsWith("online."));
        }
    }
}

}  // namespace
}  // namespace veyra
