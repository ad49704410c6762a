/*
 * Drives the scenario browser page through simulated clicks and key presses and reads the results
 * back from its widgets. Tests build a BrowserRig, open the page by its route, act on widgets
 * found by object name, and compare texts, counts and order with fixed expectations, so adding,
 * removing or retagging a scenario can change the numbers here. The app mode and the localization
 * are shared by the whole process, so the rig saves and restores the first and sets up the second
 * only once. The later tests go on into a scenario page and back, check that leaving it ends its
 * match, and write pictures on request.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "services/localization.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/screens/scenario_browser/scenario_browser_widgets.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"
#include "ui/screens/scenario_browser/scenario_test_screen.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"
#include "ui/screens/title/main_menu_screen.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// The browser in a shown window: a navigator over the fixture's world that
// builds the main menu and the browser, in a debug build's mode.
struct BrowserRig {
    // Declared first and so destroyed last: the navigator's page builder hands out f.services, and
    // the pages made with it must be gone before the fixture is.
    HostFixture f;
    LogCapture quiet;
    // Read while the members are initialised, before the constructor body switches to debug, so it
    // holds the mode that was in force before this rig.
    AppMode savedMode = AppModeConfig::current();
    QWidget window;
    // A child of the window, yet deleted by hand in the destructor. Deleting a child takes it off
    // its parent's list, so the window does not delete it a second time.
    Navigator* navigator;

    explicit BrowserRig(QSize size = {1280, 720})
        : navigator(new Navigator(
              [this](const std::string& name, const RouteArgument&) -> QWidget* {
                  if (name == MainMenuScreen::kRoute) return new MainMenuScreen(f.services);
                  if (name == "/scenario-test")
                      return new ScenarioTestScreen(f.services, [](const ScenarioPtr& scenario, const ScreenServices& services) {
                          return new ScenarioGameplayScreen(scenario, services);
                      });
                  return nullptr;
              },
              &window)) {
        AppModeConfig::setCurrent(AppMode::debug);
        // The localization is a singleton that outlives the rig, so only the first rig in the
        // process loads it and later ones find it ready.
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        f.addShippedCards({"item_sword_of_dawn", "item_moonlit_ward_plate", "item_health_potion", "hero_queen_hearts",
                           "unit_black_021", "unit_white_001"});
        // Gives the navigator the fixture's clock and pacer, so that tests move time on with
        // f.advance instead of waiting for real time to pass.
        navigator->setTimeSources(f.clock, f.pacer);
        window.resize(size);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The order matters. The pages go first, while the window and the fixture's services still
    // exist; then settle runs while debug mode is still set; only then does the earlier mode come
    // back for the next test.
    ~BrowserRig() {
        delete navigator;
        HostFixture::settle();
        AppModeConfig::setCurrent(savedMode);
    }

    // Pushes the route on top of whatever is already there, so a test that wants the menu
    // underneath must push the menu first. Returns null if no browser page came of it.
    ScenarioTestScreen* open() {
        navigator->push("/scenario-test");
        HostFixture::settle();
        return browser();
    }
    // Searches all of the navigator's pages rather than just the current one, so it still finds
    // the browser while a scenario page covers it.
    ScenarioTestScreen* browser() const {
        for (int i = 0; i < navigator->count(); ++i) {
            if (auto* found = qobject_cast<ScenarioTestScreen*>(navigator->widget(i))) return found;
        }
        return nullptr;
    }
    // Needs an open browser, since browser() is dereferenced unchecked. The search goes through
    // all descendants and gives null when nothing has that object name.
    QWidget* find(const char* name) const { return browser()->findChild<QWidget*>(QString::fromUtf8(name)); }
    // Visibility is asked relative to the browser, so the answer depends on the widgets between
    // the two and not on whether the browser itself is on screen. A name that finds nothing counts
    // as not shown.
    bool shown(const char* name) const {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(browser());
    }
    // Reads the text through Qt's property system, which spares the test from knowing the widget's
    // class. A widget without a "text" property would give an empty string.
    QString countLine() const { return find("countLine")->property("text").toString(); }

    // The object name is shared by a whole row of chips, so the text picks the one wanted. Returns
    // null if no chip matches, which click() then reports as a failure.
    Chip* chip(const char* kind, const QString& text) const {
        for (auto* chip : browser()->findChildren<Chip*>(QString::fromUtf8(kind))) {
            if (chip->text() == text) return chip;
        }
        return nullptr;
    }
    Chip* category(const QString& text) const { return chip("categoryChip", text); }
    Chip* tag(const QString& text) const { return chip("tagChip", text); }
    // Takes category and tag chips alike, in the order of the object tree. Category chips come
    // before tag chips there, which is why a mixed choice reads as "All", "Sandbox".
    std::vector<QString> selectedChips() const {
        std::vector<QString> out;
        for (auto* chip : browser()->findChildren<Chip*>()) {
            if (chip->isSelected()) out.push_back(chip->text());
        }
        return out;
    }

    // Each section header as "<name> <count>", top to bottom.
    std::vector<std::string> sections() const {
        std::vector<std::string> out;
        QWidget* content = find("scenarioListContent");
        // findChildren walks the object tree, parents before their children and siblings in child
        // order, so the result follows the order of the child list and not measured positions.
        for (QWidget* header : content->findChildren<QWidget*>("sectionHeader")) {
            out.push_back(header->findChild<QWidget*>("sectionName")->property("text").toString().toStdString() + " " +
                          header->findChild<QWidget*>("sectionCount")->property("text").toString().toStdString());
        }
        return out;
    }
    // The ids of the cards listed, top to bottom.
    std::vector<std::string> cards() const {
        std::vector<std::string> out;
        for (auto* card : find("scenarioListContent")->findChildren<ScenarioCard*>()) out.push_back(card->scenario()->id);
        return out;
    }

    // Sends one key event per character, so the text is added to what the field already holds.
    // Settling afterwards lets the page react before the test reads it.
    void type(const QString& text) {
        QTest::keyClicks(find("searchField"), text);
        HostFixture::settle();
    }
    static void click(QWidget* widget) {
        // A fatal assertion leaves only the function it stands in: with a null widget the click is
        // skipped and marked as failed, but the calling test runs on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        // The widget must not be touched from here on, because the click may have closed the page
        // that owns it.
        HostFixture::settle();
    }
};

TEST(ScenarioBrowserTest, StartsWithEveryScenarioInElevenSectionsAndNoClearControls) {
    BrowserRig rig;
    ScenarioTestScreen* browser = rig.open();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");
    EXPECT_FALSE(rig.shown("clearFiltersButton"));
    EXPECT_FALSE(rig.shown("countClearButton"));
    EXPECT_FALSE(rig.shown("searchClearButton"));
    EXPECT_TRUE(rig.shown("helpButton"));
    EXPECT_EQ(plainToolTip(rig.find("helpButton")), "About Scenarios");
    EXPECT_EQ(plainToolTip(rig.find("clearFiltersButton")), "Clear Filters");
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"All"});
    // The section counts add up to the total in the count line: 6 + 10 + 3 + 3 + 4 + 3 + 4 + 10 +
    // 8 + 4 + 4 = 59.
    EXPECT_EQ(rig.sections(),
              (std::vector<std::string>{"Scripted AI 6", "Veyra Sockets 10", "Shield System 3", "Spells - Black 3",
                                        "Spells - White 4", "Moonlit Ward Plate 3", "Sun Knight's Blade 4",
                                        "Item System 10", "Multi-Attack 8", "Tribute Summon 4", "Battle Abilities 4"}));
    EXPECT_EQ(rig.cards().size(), 59u);
    EXPECT_EQ(static_cast<QLineEdit*>(rig.find("searchField"))->placeholderText(), "Search scenarios...");
    // Launched as the first page there is no way back.
    EXPECT_FALSE(rig.shown("backButton"));
}

TEST(ScenarioBrowserTest, PushedOverTheMenuItHasAWayBack) {
    BrowserRig rig;
    // Pushed before the browser so that there is a page to return to. The back button then pops
    // the browser and leaves just the menu's route.
    rig.navigator->push(MainMenuScreen::kRoute);
    rig.open();
    ASSERT_TRUE(rig.shown("backButton"));
    BrowserRig::click(rig.find("backButton"));
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/main-menu"});
}

TEST(ScenarioBrowserTest, TypingASearchNarrowsTheListAndTheFieldsCrossClearsIt) {
    BrowserRig rig;
    rig.open();
    rig.type("heal");
    EXPECT_EQ(rig.countLine(), "7 of 59 scenarios");
    // The search matches parts of words and looks further than the id: "health_potion_test"
    // contains "heal" inside "health", while "spell_holy_light_test" and "item_use_consumable"
    // pass although their ids lack it.
    EXPECT_EQ(rig.cards(), (std::vector<std::string>{"spell_mass_heal_test", "spell_holy_light_test",
                                                     "item_use_consumable", "health_potion_test",
                                                     "battle_ability_heal_target_basic",
                                                     "battle_ability_heal_target_no_flow",
                                                     "battle_ability_heal_target_out_of_range"}));
    EXPECT_TRUE(rig.shown("searchClearButton"));
    EXPECT_TRUE(rig.shown("clearFiltersButton"));
    EXPECT_TRUE(rig.shown("countClearButton"));

    BrowserRig::click(rig.find("searchClearButton"));
    EXPECT_EQ(static_cast<QLineEdit*>(rig.find("searchField"))->text(), "");
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");
    EXPECT_FALSE(rig.shown("searchClearButton"));
    EXPECT_FALSE(rig.shown("clearFiltersButton"));

    // A lone space passes everything and still counts as a filter.
    rig.type(" ");
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");
    EXPECT_TRUE(rig.shown("clearFiltersButton"));
    EXPECT_TRUE(rig.shown("countClearButton"));
    // The clear control beside the count resets the search text as well, so it does here what the
    // field's own cross did above.
    BrowserRig::click(rig.find("countClearButton"));
    EXPECT_FALSE(rig.shown("clearFiltersButton"));
    EXPECT_EQ(static_cast<QLineEdit*>(rig.find("searchField"))->text(), "");
}

TEST(ScenarioBrowserTest, CategoryChipsSelectReplaceAndDeselectAndTheRowKeepsEveryChip) {
    BrowserRig rig;
    rig.open();
    BrowserRig::click(rig.category("Item System"));
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"Item System"});
    EXPECT_EQ(rig.countLine(), "10 of 59 scenarios");
    EXPECT_EQ(rig.sections(), std::vector<std::string>{"Item System 10"});
    EXPECT_TRUE(rig.shown("clearFiltersButton"));

    // Categories exclude each other: choosing a second one replaces the first, so the list shows 8
    // scenarios and not 10 + 8.
    BrowserRig::click(rig.category("Multi-Attack"));
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"Multi-Attack"});
    EXPECT_EQ(rig.sections(), std::vector<std::string>{"Multi-Attack 8"});

    // A click on the chosen category takes the choice back, and "All" becomes the selected chip
    // again.
    BrowserRig::click(rig.category("Multi-Attack"));
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"All"});
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");
    EXPECT_FALSE(rig.shown("clearFiltersButton"));

    // A search that hides whole categories leaves the row whole.
    rig.type("chariot");
    // A section header counts the scenarios that pass, not the size of the category: "Scripted AI"
    // has 6 in all and shows 1 here. Sections with nothing left disappear.
    EXPECT_EQ(rig.sections(), std::vector<std::string>{"Scripted AI 1"});
    // Eleven categories and "All" make twelve chips.
    EXPECT_EQ(rig.browser()->findChildren<Chip*>("categoryChip").size(), 12);
    for (Chip* chip : rig.browser()->findChildren<Chip*>("categoryChip")) {
        EXPECT_TRUE(chip->isVisibleTo(rig.browser())) << chip->text().toStdString();
    }

    // The looks of a chosen and a plain chip.
    BrowserRig::click(rig.category("Item System"));
    // The search for "chariot" is still in the field at this point, which does not matter, as only
    // the chips' looks are checked from here on.
    EXPECT_EQ(rig.category("Item System")->look().fill, palette::atPercent(palette::brown, 30));
    EXPECT_EQ(rig.category("Item System")->look().border, palette::brown);
    EXPECT_TRUE(rig.category("Item System")->look().check);
    EXPECT_EQ(rig.category("All")->look().content, palette::lightGreyText);
    EXPECT_FALSE(rig.category("All")->look().check);
}

TEST(ScenarioBrowserTest, TagChipsCombineWithEachOtherAndWithACategory) {
    BrowserRig rig;
    rig.open();
    BrowserRig::click(rig.tag("AI Active"));
    EXPECT_EQ(rig.countLine(), "3 of 59 scenarios");
    // One scenario in each of three categories gives the 3 in the count line, so a tag cuts across
    // the categories.
    EXPECT_EQ(rig.sections(), (std::vector<std::string>{"Scripted AI 1", "Item System 1", "Multi-Attack 1"}));
    EXPECT_EQ(rig.tag("AI Active")->look().fill, palette::atPercent(palette::orange, 20));
    EXPECT_EQ(rig.tag("AI Active")->look().border, palette::atPercent(palette::orange, 50));
    EXPECT_EQ(rig.tag("Sandbox")->look().content, palette::grey);
    // A second click on a tag takes it off again, which also leaves the next steps with no filter
    // set.
    BrowserRig::click(rig.tag("AI Active"));
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");

    BrowserRig::click(rig.category("Item System"));
    BrowserRig::click(rig.tag("Sandbox"));
    // Category and tag must both match: of the 10 item scenarios, 2 also carry the sandbox tag.
    EXPECT_EQ(rig.cards(), (std::vector<std::string>{"shadow_blade_stacking", "possessed_item_blocking"}));
    // The chosen category again: every category, the tag stays.
    BrowserRig::click(rig.category("Item System"));
    EXPECT_EQ(rig.selectedChips(), (std::vector<QString>{"All", "Sandbox"}));
    EXPECT_TRUE(rig.browser()->filter().selectedTags.count(ScenarioTag::sandbox) > 0);
    // Dropping the category while keeping the tag has to bring back sandbox scenarios from other
    // categories, so there must be more than the 2 listed before.
    EXPECT_GT(rig.cards().size(), 2u);
}

TEST(ScenarioBrowserTest, TagsThatExcludeEachOtherShowTheEmptyViewUntilItsClearFilters) {
    BrowserRig rig;
    rig.open();
    BrowserRig::click(rig.tag("Battle Phase"));
    // A scenario must carry all the chosen tags, and none is both in the battle phase and in the
    // main phase, so the pair reliably gives an empty result.
    BrowserRig::click(rig.tag("Main Phase"));
    EXPECT_EQ(rig.countLine(), "0 of 59 scenarios");
    ASSERT_TRUE(rig.shown("emptyView"));
    // The empty view takes the place of the list; the two are not shown together.
    EXPECT_FALSE(rig.shown("scenarioList"));
    EXPECT_EQ(rig.find("emptyTitle")->property("text").toString(), "No matching scenarios");
    EXPECT_EQ(rig.find("emptyHint")->property("text").toString(), "Try adjusting your search or filters");
    EXPECT_EQ(rig.find("emptyClearButton")->property("text").toString(), "Clear Filters");
    EXPECT_EQ(static_cast<PaintedButton*>(rig.find("emptyClearButton"))->look().icon, IconId::clearAll);

    // This button clears both tags in one click, after which the list is visible again.
    BrowserRig::click(rig.find("emptyClearButton"));
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");
    EXPECT_TRUE(rig.shown("scenarioList"));
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"All"});
}

// Whether `image` holds a pixel of exactly `color`.
bool browserImageHolds(const QImage& image, std::uint32_t color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QImage::pixel gives an ARGB value whatever the image's own format, and alpha is
            // compared too. Blended edge pixels therefore do not match, but a single fully painted
            // one is enough.
            if (image.pixel(x, y) == QColor::fromRgba(color).rgba()) return true;
        }
    }
    return false;
}

TEST(ScenarioBrowserTest, SectionHeadersDrawTheirCategorysColourAndIcon) {
    BrowserRig rig;
    rig.open();
    struct Case {
        const char* category;
        std::uint32_t color;
        IconId icon;
    };
    for (const Case& c : {Case{"Item System", palette::brown, IconId::backpack},
                          Case{"Tribute Summon", palette::teal, IconId::flask}}) {
        SCOPED_TRACE(c.category);
        IconBox* icon = nullptr;
        for (QWidget* header : rig.find("scenarioListContent")->findChildren<QWidget*>("sectionHeader")) {
            // Headers share one object name, so the right one is recognised by the text of its
            // name label.
            if (header->findChild<QWidget*>("sectionName")->property("text").toString() == c.category) {
                icon = header->findChild<IconBox*>("sectionIcon");
            }
        }
        // Stops the test if no header had the category's name, since the icon is dereferenced
        // next. The trace above names the category in the failure message.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->icon(), c.icon);
        EXPECT_TRUE(browserImageHolds(icon->grab().toImage(), c.color));
    }
}

TEST(ScenarioBrowserTest, TheHelpDialogHoldsItsTextsInOrderAndGotItClosesIt) {
    BrowserRig rig;
    rig.open();
    BrowserRig::click(rig.find("helpButton"));
    // Held in a QPointer because closing the dialog may delete the layer, and the pointer then
    // turns null instead of dangling. The lookup starts at the window, so it does not depend on
    // where inside it the layer sits.
    QPointer<ModalLayer> layer = rig.window.findChild<ModalLayer*>();
    ASSERT_NE(layer, nullptr);
    QWidget* dialog = layer->box();
    EXPECT_EQ(dialog->findChild<QWidget*>("helpTitle")->property("text").toString(), "About Scenarios");
    std::vector<QString> lines;
    for (auto* line : dialog->findChildren<PlainLabel*>("helpLine")) lines.push_back(line->text());
    EXPECT_EQ(lines, (std::vector<QString>{
                         "Scenarios are pre-configured game states for testing specific mechanics.",
                         "Search & Filter:", "• Use the search bar to find scenarios by name or description",
                         "• Filter by category (exclusive) or tags (multiple)",
                         "• Tag filters use AND logic (must match all)", "Tags:", "Battle Phase", "Main Phase",
                         "AI Active", "Scripted AI", "Has Items", "Has Sockets", "Has Units", "Sandbox",
                         "Adding Scenarios:", "Edit files in scenarios/definitions/ to add new test scenarios."}));
    // Index 8, counted from zero, is the line "AI Active": the introduction is 0, the search
    // heading and its three points are 1 to 4, "Tags:" is 5, and the two phases are 6 and 7. It
    // has the orange that the chip of the same name is based on.
    EXPECT_EQ(dialog->findChildren<PlainLabel*>("helpLine")[8]->palette().color(QPalette::WindowText).rgba(),
              QColor::fromRgba(palette::orange).rgba());
    BrowserRig::click(dialog->findChild<QWidget*>("gotItButton"));
    // Both ways of closing are accepted: the layer is already deleted, or it still exists but is
    // hidden.
    EXPECT_TRUE(layer.isNull() || !layer->isVisible());
}

TEST(ScenarioBrowserTest, TheListIsBuiltAgainOnlyWhenThePassingScenariosChange) {
    BrowserRig rig;
    rig.open();
    // Taken after the page has opened, so the builds needed for opening do not count, however many
    // there were.
    const int builds = rig.browser()->listBuilds();
    rig.browser()->refresh();
    // Neither a plain refresh nor a change to an unrelated setting alters which scenarios pass, so
    // the same list must stay in place.
    rig.f.settings.setInfoPanelPercent(rig.f.settings.infoPanelPercent() + 1);
    EXPECT_EQ(rig.browser()->listBuilds(), builds);
    BrowserRig::click(rig.category("Tribute Summon"));
    // Going from 59 scenarios to the 4 of this category changes the passing set, which costs
    // exactly one build.
    EXPECT_EQ(rig.browser()->listBuilds(), builds + 1);
    BrowserRig::click(rig.tag("Main Phase"));  // every tribute scenario starts in the main phase
    // The filter has changed but the same 4 scenarios pass, so the count stays at builds + 1. What
    // decides is the result of the filter, not the filter itself.
    EXPECT_EQ(rig.browser()->listBuilds(), builds + 1);
}

// ---- the story: from the menu into a scenario and back ----

TEST(ScenarioBrowserStory, FromTheMenuThroughTheFiltersIntoAScenarioAndBack) {
    BrowserRig rig;
    rig.navigator->push(MainMenuScreen::kRoute);
    HostFixture::settle();
    rig.f.advance(1800ms);  // the menu's entry
    BrowserRig::click(rig.navigator->currentWidget()->findChild<QWidget*>(MainMenuScreen::kScenariosButton));
    ASSERT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/main-menu", "/scenario-test"}));

    // 1. A search, then the field's cross.
    rig.type("equip");
    // Checks only that the search narrowed the list, so the step does not depend on how many
    // scenarios mention the word.
    EXPECT_NE(rig.countLine(), "59 of 59 scenarios");
    BrowserRig::click(rig.find("searchClearButton"));
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");

    // 2. The tag "AI Active", then "Clear".
    BrowserRig::click(rig.tag("AI Active"));
    EXPECT_EQ(rig.countLine(), "3 of 59 scenarios");
    BrowserRig::click(rig.find("countClearButton"));
    EXPECT_EQ(rig.countLine(), "59 of 59 scenarios");

    // 3. A category, and the card "Item: Basic Equip".
    BrowserRig::click(rig.category("Item System"));
    // A card's object name is "scenarioCard_" followed by the scenario's id, and the page it opens
    // has the route "scenario:" followed by the same id.
    BrowserRig::click(rig.find("scenarioCard_item_equip_basic"));
    EXPECT_EQ(rig.navigator->routes(),
              (std::vector<std::string>{"/main-menu", "/scenario-test", "scenario:item_equip_basic"}));
    auto* page = qobject_cast<ScenarioGameplayScreen*>(rig.navigator->currentWidget());
    ASSERT_NE(page, nullptr);
    // The title is read twice, here right after the page opened and again once the match page is
    // up, because currentPage() may be a different widget by then.
    EXPECT_EQ(page->currentPage()->findChild<QWidget*>("pageTitle")->property("text").toString(),
              "Scenario: Item: Basic Equip");
    HostFixture::settle();
    ASSERT_EQ(page->page(), HostPage::match);
    EXPECT_EQ(page->currentPage()->findChild<QWidget*>("pageTitle")->property("text").toString(),
              "Scenario: Item: Basic Equip");
    ASSERT_NE(page->sidePanel(), nullptr);
    EXPECT_TRUE(page->sidePanel()->isVisible());

    // 4. "Back to Scenarios": the browser as it was left.
    BrowserRig::click(page->sidePanel()->findChild<QWidget*>("backButton"));
    HostFixture::settle();
    EXPECT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/main-menu", "/scenario-test"}));
    // The browser stayed in the navigator beneath the scenario, so going back uncovers the same
    // widget with its category still chosen and its 10 scenarios listed.
    EXPECT_EQ(rig.navigator->currentWidget(), rig.browser());
    EXPECT_EQ(rig.selectedChips(), std::vector<QString>{"Item System"});
    EXPECT_EQ(rig.countLine(), "10 of 59 scenarios");
}

// The way a person leaves a scenario: "Back to Scenarios" while its battle is
// about to start or running. The page goes at once, its match with it.
TEST(ScenarioHostLifetimeTest, BackToScenariosDuringTheBattleResumesNothing) {
    // Each wait gets a rig of its own, so the second round starts with nothing left over from the
    // first. The trace tells which wait failed.
    for (const auto wait : {50ms, 600ms}) {
        SCOPED_TRACE(wait.count());
        BrowserRig rig;
        rig.open();
        BrowserRig::click(rig.find("scenarioCard_multi_attack_single_manifest"));
        auto* page = qobject_cast<ScenarioGameplayScreen*>(rig.navigator->currentWidget());
        ASSERT_NE(page, nullptr);
        HostFixture::settle();
        ASSERT_EQ(page->page(), HostPage::match);
        // Watches the controller without owning it: the pointer becomes null when the controller
        // is destroyed, which is what the end of the test checks.
        QPointer<UnifiedGameController> controller(page->controller());
        int changes = 0;
        QObject::connect(controller.data(), &UnifiedGameController::changed, [&] { ++changes; });
        rig.f.advance(wait);
        BrowserRig::click(page->sidePanel()->findChild<QWidget*>("backButton"));
        // Changes made while the page closes are allowed, so the count is taken after the click.
        // From here on it must stand still.
        const int changesAtClose = changes;
        HostFixture::settle();
        EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/scenario-test"});
        // Gives any step of the battle that is still scheduled ample time to run. A leftover one
        // would keep the controller alive or raise the count.
        rig.f.advance(5000ms);
        EXPECT_FALSE(controller);
        EXPECT_EQ(changes, changesAtClose);
    }
}

// Writes the browser (plain, filtered, empty, with its help) and a scenario
// page (loading, match, end) at the window sizes a person uses.
TEST(ScenarioPicturesTest, GrabsBothScreensAtTheirSizes) {
    const char* out = std::getenv("SCENARIO_GRABS");
    // Writing pictures is a manual job, so without the variable the test reports itself as skipped
    // and an ordinary run leaves no files behind.
    if (!out) GTEST_SKIP() << "set SCENARIO_GRABS to a folder to write the pictures";
    for (QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        BrowserRig rig(size);
        const auto save = [&](const char* page) {
            HostFixture::settle();
            // Settles first so that the picture shows the finished state. For "browser" at the
            // first size the name becomes "browser_1280x720.png" in the given folder, which must
            // already exist, because saving a pixmap creates no folders.
            rig.window.grab().save(QString("%1/%2_%3x%4.png").arg(out, page).arg(size.width()).arg(size.height()));
        };
        // Puts the menu underneath, so the pictures include the back button.
        rig.navigator->push(MainMenuScreen::kRoute);
        rig.open();
        save("browser");
        BrowserRig::click(rig.category("Item System"));
        BrowserRig::click(rig.tag("Has Units"));
        save("browser_filtered");
        // Added to the filters already set, these two tags exclude each other and bring up the
        // empty view for the next picture.
        BrowserRig::click(rig.tag("Battle Phase"));
        BrowserRig::click(rig.tag("Main Phase"));
        save("browser_empty");
        BrowserRig::click(rig.find("helpButton"));
        save("browser_help");
        // The help has to go before the next click, which is meant for the page beneath it.
        // Clearing the filters then brings back the list with the card that is opened after it.
        rig.window.findChild<ModalLayer*>()->dismiss();
        BrowserRig::click(rig.find("emptyClearButton"));
        BrowserRig::click(rig.find("scenarioCard_item_equip_basic"));
        auto* page = qobject_cast<ScenarioGameplayScreen*>(rig.navigator->currentWidget());
        ASSERT_NE(page, nullptr);
        HostFixture::settle();
        rig.f.advance(500ms);
        save("scenario_match");
        // Sets a winner directly instead of playing the match to its end. Writing the field tells
        // no one, so the listeners must be notified afterwards for the page to show the result.
        page->controller()->courseForTesting().winnerName = page->controller()->gameManagerForTesting().getPlayerName(Player::player1);
        page->controller()->notifyListeners();
        save("scenario_complete");
    }
}

}  // namespace
}  // namespace veyra
