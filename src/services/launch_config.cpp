#include "services/launch_config.h"

#include <ostream>

#include <array>

#include "services/app_mode_config.h"
#include "base/text.h"

#ifndef VEYRA_LAUNCH_SETTING
#define VEYRA_LAUNCH_SETTING ""
#endif
#ifndef VEYRA_FULLSCREEN
#define VEYRA_FULLSCREEN ""
#endif

namespace veyra {
namespace {

struct LaunchEntry {
    const char* spelling;
    LaunchSetting setting;
};

// Accepted spellings in the order they are tried.
constexpr std::array<LaunchEntry, 16> kLaunchSpellings{{
    {"main_menu", LaunchSetting::mainMenu},
    {"mainmenu", LaunchSetting::mainMenu},
    {"deck_builder", LaunchSetting::deckBuilder},
    {"deckbuilder", LaunchSetting::deckBuilder},
    {"gameplay", LaunchSetting::gameplay},
    {"debug_gameplay", LaunchSetting::debugGameplay},
    {"debuggameplay", LaunchSetting::debugGameplay},
    {"ai_vs_ai", LaunchSetting::aiVsAi},
    {"aivsai", LaunchSetting::aiVsAi},
    {"scenario_test", LaunchSetting::scenarioTest},
    {"scenariotest", LaunchSetting::scenarioTest},
    {"online_mode", LaunchSetting::onlineMode},
    {"onlinemode", LaunchSetting::onlineMode},
    {"story_mode", LaunchSetting::storyMode},
    {"storymode", LaunchSetting::storyMode},
    {"settings", LaunchSetting::settings},
}};

}  // namespace

std::string launchSettingText(LaunchSetting setting) {
    switch (setting) {
        case LaunchSetting::defaultFlow: return "LaunchSetting.defaultFlow";
        case LaunchSetting::mainMenu: return "LaunchSetting.mainMenu";
        case LaunchSetting::deckBuilder: return "LaunchSetting.deckBuilder";
        case LaunchSetting::gameplay: return "LaunchSetting.gameplay";
        case LaunchSetting::debugGameplay: return "LaunchSetting.debugGameplay";
        case LaunchSetting::aiVsAi: return "LaunchSetting.aiVsAi";
        case LaunchSetting::scenarioTest: return "LaunchSetting.scenarioTest";
        case LaunchSetting::onlineMode: return "LaunchSetting.onlineMode";
        case LaunchSetting::storyMode: return "LaunchSetting.storyMode";
        case LaunchSetting::settings: return "LaunchSetting.settings";
    }
    return "LaunchSetting.defaultFlow";
}

LaunchSetting LaunchConfig::current() { return parse(VEYRA_LAUNCH_SETTING); }

LaunchSetting LaunchConfig::parse(std::string_view text) {
    const std::string lower = lowerAscii(text);
    for (const auto& entry : kLaunchSpellings) {
        if (lower == entry.spelling) return entry.setting;
    }
    return LaunchSetting::defaultFlow;
}

bool LaunchConfig::fullscreenAtStart() { return parseFullscreen(VEYRA_FULLSCREEN); }

bool LaunchConfig::parseFullscreen(std::string_view text) { return lowerAscii(text) == "true"; }

std::ostream& operator<<(std::ostream& out, LaunchSetting value) { return out << launchSettingText(value); }

}  // namespace veyra
