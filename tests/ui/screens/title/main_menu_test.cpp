/*
 * Checks the main menu on a navigator: what each app mode shows, how the layout follows the
 * height, how the entry plays and where the buttons lead. A MenuRig pushes the menu and then moves
 * virtual time forward by hand, so animations and waits end at exact milliseconds. Clicks go to
 * the real buttons, and the results are read from the navigator's route stack, the route arguments
 * and the forwarded log lines. DialogScript stands in for the game mode dialog and must be given
 * the rig's pacer before the button is clicked.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>

#include "title_rig.h"
#include "ui/kit/layers/go_back.h"
#include "ui/screens/title/menu_buttons.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A rig with the menu shown and its entry played out.
struct MenuRig : TitleRig {
    // Not cleared when the navigator drops the menu, so a test that goes on after that must watch
    // the menu through a QPointer instead.
    MainMenuScreen* menu = nullptr;

    // Building the rig only pushes the menu; the entry has not played yet. Tests that look at the
    // entry itself skip enter() and advance by their own steps.
    explicit MenuRig(AppMode mode, QSize size = {1280, 720}, ScreenServices::GameModeOpener opener = {})
        : TitleRig(mode, size, std::move(opener)) {
        navigator->push(MainMenuScreen::kRoute);
        // The cast is unchecked: it relies on the menu being the current widget right after the
        // push.
        menu = static_cast<MainMenuScreen*>(navigator->currentWidget());
    }
    void enter() { advance(1800ms); }

    // Sorts by position because findChildren answers in object tree order, which need not be the
    // order on screen. y() is relative to the parent, so the comparison means something only while
    // these buttons share one parent.
    std::vector<QString> buttonsInSlotOrder() const {
        std::vector<MenuButton*> buttons;
        for (MenuButton* button : menu->findChildren<MenuButton*>()) {
            // The prefix keeps the developer section out: the debug case expects the same four
            // names as release although its extra buttons exist.
            if (button->objectName().startsWith("menuButton_")) buttons.push_back(button);
        }
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        std::vector<QString> names;
        for (MenuButton* button : buttons) names.push_back(button->objectName());
        return names;
    }
};

// Each case builds its own rig, since the mode is handed over at construction. For the developer
// buttons, a null from find() means absent, and that is compared with the case's flag.
TEST(MainMenuTest, EachAppModeShowsItsEntriesSectionBadgeAndVersion) {
    struct Case {
        AppMode mode;
        std::vector<QString> buttons;
        bool developerSection;
        QString badge;
        QString version;
    };
    const std::vector<Case> cases = {
        {AppMode::release,
         {"menuButton_onlineMode", "menuButton_storyMode", "menuButton_deckBuilder", "menuButton_settings"},
         false, "", "v0.1.27-alpha"},
        {AppMode::demo,
         {"menuButton_storyDemo", "menuButton_deckBuilder", "menuButton_gameplayDemo", "menuButton_settings"},
         false, "DEMO", "v0.1.27-alpha-demo"},
        {AppMode::debug,
         {"menuButton_onlineMode", "menuButton_storyMode", "menuButton_deckBuilder", "menuButton_settings"},
         true, "", "v0.1.27-alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(appModeText(c.mode));
        MenuRig rig(c.mode);
        rig.enter();
        EXPECT_EQ(rig.buttonsInSlotOrder(), c.buttons);
        EXPECT_EQ(rig.find(MainMenuScreen::kDebugGameplayButton) != nullptr, c.developerSection);
        EXPECT_EQ(rig.find(MainMenuScreen::kAiVsAiButton) != nullptr, c.developerSection);
        EXPECT_EQ(rig.find(MainMenuScreen::kScenariosButton) != nullptr, c.developerSection);
        EXPECT_EQ(rig.menu->badgeText(), c.badge);
        EXPECT_EQ(rig.menu->versionText(), c.version);
        EXPECT_EQ(rig.menu->titleText(), "VEYRA QUELLUM");
        auto* first = rig.find<MenuButton>(c.buttons.front().toUtf8().constData());
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->text().startsWith("main_menu."));  // translated
        EXPECT_FALSE(first->subtitle().isEmpty());
    }
}

// The scale is height / 800 held between 0.5 and 1.0: 1200 would give 1.5 and is cut to 1.0, while
// 200 would give 0.25 and is raised to 0.5. Subtitles need a scale strictly above 0.6, so 480
// (exactly 0.6) has none and 481 (0.60125) has them.
TEST(MainMenuTest, TheScaleIsClampedAndSubtitlesNeedMoreThanSixTenths) {
    struct Case {
        double height;
        double scale;
        bool subtitles;
        double logo;
        double titleFont;
    };
    const std::vector<Case> cases = {
        {1200, 1.0, true, 64, 32},   {800, 1.0, true, 64, 32},  {481, 481.0 / 800, true, 481.0 * 64 / 800, 19.24},
        {480, 0.6, false, 38.4, 19.2}, {400, 0.5, false, 32, 16}, {200, 0.5, false, 32, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const MainMenuMetrics m = MainMenuMetrics::forHeight(c.height);
        EXPECT_DOUBLE_EQ(m.scale, c.scale);
        EXPECT_EQ(m.subtitles, c.subtitles);
        EXPECT_DOUBLE_EQ(m.logoSize, c.logo);
        EXPECT_NEAR(m.titleFontSize, c.titleFont, 1e-9);
    }
    // The lower bounds hold where the scaled value would fall below them.
    EXPECT_DOUBLE_EQ(MainMenuMetrics::forHeight(400).buttonMinHeight, 36);
    EXPECT_DOUBLE_EQ(MainMenuMetrics::forHeight(400).buttonTitleSize, 12);

    // A real menu follows its height on every resize.
    MenuRig rig(AppMode::release, {1280, 480});
    auto* button = rig.find<MenuButton>("menuButton_settings");
    EXPECT_FALSE(button->showsSubtitle());
    // One more pixel of height crosses the subtitle threshold. The same button is asked before and
    // after, so the change must reach existing buttons.
    rig.window.resize(1280, 481);
    rig.navigator->resize(1280, 481);
    EXPECT_TRUE(button->showsSubtitle());
}

TEST(MainMenuTest, AButtonAppearsOnlyWithItsEntry) {
    MenuRig rig(AppMode::release);
    auto* button = rig.find<MenuButton>("menuButton_onlineMode");
    // A point 4 pixels below the button's top edge, halfway across. geometry() is in the parent's
    // coordinates, so using it on a grab of the menu needs the parent's origin to match the
    // menu's.
    const QPoint inside = button->geometry().topLeft() + QPoint(button->width() / 2, 4);
    const QPoint outside(20, inside.y());  // the bare background at the same height
    rig.advance(399ms);
    QImage before = rig.menu->grab().toImage();
    EXPECT_EQ(before.pixelColor(inside), before.pixelColor(outside));
    // 399 + 1401 makes 1800 ms, the same span enter() plays, so the first button's entry must be
    // complete.
    rig.advance(1401ms);
    QImage after = rig.menu->grab().toImage();
    EXPECT_NE(after.pixelColor(inside), after.pixelColor(outside));
    EXPECT_DOUBLE_EQ(rig.menu->buttonEntry(0), 1.0);
}

// Nothing advances between the click and the checks, so the push and the log line must both happen
// within the click. The whole stack is compared, which also shows that the menu stays underneath.
TEST(MainMenuTest, EachRouteButtonPushesItsRouteAndForwardsItsLine) {
    struct Case {
        AppMode mode;
        const char* button;
        const char* route;
        std::string label;
    };
    const std::vector<Case> cases = {
        {AppMode::debug, "menuButton_onlineMode", "/online-mode", "Online Mode"},
        {AppMode::debug, "menuButton_storyMode", "/story-mode", "Story Mode"},
        {AppMode::debug, "menuButton_deckBuilder", "/deck-builder", "Deck Builder"},
        {AppMode::debug, "menuButton_settings", "/settings", "Settings"},
        {AppMode::debug, MainMenuScreen::kAiVsAiButton, "/ai-vs-ai", "AI vs AI"},
        {AppMode::debug, MainMenuScreen::kScenariosButton, "/scenario-test", "Scenarios"},
        {AppMode::demo, "menuButton_storyDemo", "/story-mode", "Story Demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuRig rig(c.mode);
        rig.enter();
        TitleRig::click(rig.find(c.button));
        EXPECT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/main-menu", c.route}));
        EXPECT_EQ(rig.forwarded, (std::vector<TitleRig::Forwarded>{{LogLevel::info, "Navigating to: " + c.label}}));
    }
}

// An opener that answers after 100 ms of virtual time.
struct DialogScript {
    std::optional<GameModeSelection> answer;
    std::vector<bool> demoFlags;
    // Filled in after the rig is built: the rig needs the opener first, and the pacer belongs to
    // the rig.
    Pacer* pacer = nullptr;

    ScreenServices::GameModeOpener opener() {
        // The coroutine reads the captured pointer again after its wait, so both this script and
        // the stored function must outlive a pending answer.
        return [this](QWidget*, bool isDemo) -> QCoro::Task<std::optional<GameModeSelection>> {
            // Recorded before the wait, so a call counts even if its answer is never used.
            demoFlags.push_back(isDemo);
            co_await pacer->sleep(100ms);
            co_return answer;
        };
    }
};

// The opening line is logged in every case; the starting line and the push follow only when a
// selection comes back while the menu is still the current route.
TEST(MainMenuTest, TheDialogEntryPushesTheGameWithTheChosenSelection) {
    GameModeSelection chosen;
    chosen.deckName = "Ember";
    chosen.side = PlayerSide::moon;
    struct Case {
        const char* name;
        AppMode mode;
        const char* button;
        std::optional<GameModeSelection> answer;
        bool closeFirst;
        std::vector<std::string> lines;
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"cancelled", AppMode::debug, MainMenuScreen::kDebugGameplayButton, std::nullopt, false,
         {"Opening debug game mode dialog"}, false},
        {"accepted", AppMode::debug, MainMenuScreen::kDebugGameplayButton, chosen, false,
         {"Opening debug game mode dialog", "Starting debug game with: " + chosen.toString()}, true},
        {"demo", AppMode::demo, "menuButton_gameplayDemo", chosen, false,
         {"Opening gameplay demo dialog", "Starting gameplay demo with: " + chosen.toString()}, true},
        {"menu gone", AppMode::debug, MainMenuScreen::kDebugGameplayButton, chosen, true,
         {"Opening debug game mode dialog"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rig so that it is destroyed after it; the rig's opener points into
        // it.
        DialogScript script;
        script.answer = c.answer;
        MenuRig rig(c.mode, {1280, 720}, script.opener());
        script.pacer = &rig.pacer;
        rig.enter();
        TitleRig::click(rig.find(c.button));
        // Replaces the menu while the answer is still 100 ms away, so the selection arrives with
        // another route on show and must push nothing.
        if (c.closeFirst) rig.navigator->replace("/settings");
        rig.advance(200ms);
        // A list of one flag also proves that a click opens the dialog once.
        EXPECT_EQ(script.demoFlags, std::vector<bool>{c.mode == AppMode::demo});
        EXPECT_EQ(rig.forwardedMessages(), c.lines);
        const bool pushed = rig.navigator->currentRoute() == "/debug-gameplay";
        EXPECT_EQ(pushed, c.pushed);
        if (c.pushed) {
            // Stops the test before the index below could read an empty list.
            ASSERT_EQ(rig.arguments.size(), 1u);
            EXPECT_EQ(std::get<GameModeSelection>(rig.arguments[0]).toString(), chosen.toString());
        }
    }
}

// The first click starts a 400 ms exit and the second, during it, must add neither a log line nor
// another splash. The route changes at 400 ms exactly: 399 still shows the menu, one more shows
// the splash.
TEST(MainMenuTest, ReturnToStarsTappedTwiceReplacesTheMenuWithOneSplash) {
    MenuRig rig(AppMode::release);
    rig.enter();
    // Turns null when the widget is destroyed, which lets the end of the test ask whether the menu
    // is gone.
    QPointer<MainMenuScreen> menu = rig.menu;
    auto* back = rig.find(MainMenuScreen::kReturnToStarsButton);
    TitleRig::click(back);
    EXPECT_TRUE(rig.menu->exiting());
    TitleRig::click(back);
    EXPECT_EQ(rig.forwardedMessages(), std::vector<std::string>{"Returning to splash screen"});

    rig.advance(399ms);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/main-menu"});
    rig.advance(1ms);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/splash"});
    EXPECT_EQ(rig.all<SplashScreen>().size(), 1);
    EXPECT_FALSE(menu.isNull());  // fading out underneath
    rig.advance(1000ms);
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(rig.all<SplashScreen>().size(), 1);
    EXPECT_EQ(rig.navigator->count(), 1);
}

// The same menu object must come back, not a rebuilt one. No time is advanced after the back
// click, so an entry that started again would show as opacities below 1.
TEST(MainMenuTest, ComingBackFromAPushedRouteShowsTheMenuAsItWas) {
    MenuRig rig(AppMode::release);
    rig.enter();
    TitleRig::click(rig.find("menuButton_settings"));
    rig.advance(500ms);
    TitleRig::click(rig.navigator->currentWidget()->findChild<QWidget*>(kBackButtonName));
    EXPECT_EQ(rig.navigator->currentWidget(), rig.menu);
    // No new entry: every part is at its end at once.
    for (int slot = 0; slot < 4; ++slot) EXPECT_DOUBLE_EQ(rig.menu->buttonOpacity(slot), 1.0);
    EXPECT_DOUBLE_EQ(rig.menu->footerOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(rig.menu->headerOpacity(), 1.0);
}

}  // namespace
}  // namespace veyra
