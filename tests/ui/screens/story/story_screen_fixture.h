#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_personality_manager.h"
#include "async/pacer.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "services/database_fixture.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "story/story_controller.h"
#include "story/story_game_bridge.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/navigator.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "ui/screens/story/dialogue_box.h"
#include "ui/screens/story/dialogue_overlay.h"
#include "ui/screens/story/story_gameplay_screen.h"
#include "ui/screens/story/choice_panel.h"
#include "ui/screens/story/story_gameplay_views.h"

// The story gameplay page on a navigator over the real services: a temporary
// database, a temporary bundle of small episodes written by the tests, the
// dozen fixture cards as the card pool, the game's personalities, and a
// manual pacer bound to a fake clock. Console lines are captured.
namespace veyra::storyscreen {

// Sets the app mode for one test and puts the debug mode back afterwards.
struct AppModeScope {
    explicit AppModeScope(AppMode mode) { AppModeConfig::setCurrent(mode); }
    ~AppModeScope() { AppModeConfig::setCurrent(AppMode::debug); }
};

class StoryScreenTest : public test_support::DatabaseFixture {
protected:
    StoryScreenTest() {
        pacer.bindClock(&clock_);
        const QString path = settingsDir.filePath("preferences.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        helper().database();
        navigator = std::make_unique<Navigator>([](const std::string&, const RouteArgument&) { return new QWidget; });
        navigator->setTimeSources(clock_, pacer);
        navigator->push("/main-menu");
        navigator->resize(1280, 720);
        navigator->show();
    }
    ~StoryScreenTest() override {
        navigator.reset();
        settle();
        progress.reset();
        pacer.bindClock(nullptr);
    }

    // ---- the bundle ----
    void writeEpisode(const std::string& id, const std::string& json) {
        writeAsset("assets/story/episodes/" + id + ".json", json);
    }

    // ---- the page ----
    StoryServices storyServices() {
        MatchHostServices match;
        match.database = &helper();
        match.controller.seed = 11;
        match.controller.pacer = &pacer;
        match.controller.ids = &ids;
        match.controller.clock = &clock_;
        match.controller.personalities = &fixturePersonalities();
        return StoryServices(*loader, *progress, [this] { return cardPool(); }, match);
    }
    virtual CardCatalogue cardPool() { return fixturecards::fixtureCatalogue(); }

    // Pushes the page for the episode and lets it load.
    StoryGameplayScreen* open(const std::string& episodeId, bool skipDialogue = false) {
        page = new StoryGameplayScreen(episodeId, skipDialogue, services, storyServices());
        navigator->push(page, "story:" + episodeId);
        settle();
        return page;
    }

    // ---- time and events ----
    void advance(std::chrono::milliseconds span) {
        settle();
        constexpr std::chrono::milliseconds kFrame{16};
        while (span > std::chrono::milliseconds::zero()) {
            const auto step = std::min(span, kFrame);
            pacer.advance(step);
            settle();
            span -= step;
        }
    }
    // The match opens with its pre-battle intro alone; it ends by itself.
    void passIntro() {
        for (int i = 0; i < 72; ++i) {
            pacer.advance(std::chrono::milliseconds(100));
            settle();
        }
    }
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // The named widget within the page's window, or null.
    template <class T = QWidget>
    T* find(const QString& name) const {
        return navigator->window()->findChild<T*>(name);
    }
    // The named widget within the view on show.
    template <class T = QWidget>
    T* inView(const QString& name) const {
        return page->currentView()->findChild<T*>(name);
    }
    // Clicks the dialogue box on show.
    void tapDialogue() {
        DialogueOverlay* overlay = page->currentView() == page->findChild<QWidget*>("battleView")
                                       ? page->battleDialogueOverlay()
                                       : page->dialogueOverlay();
        ASSERT_NE(overlay, nullptr);
        click(overlay->dialogueBox());
    }
    // Taps through the dialogue, taking the first choice of every choice,
    // until `done` holds; answers the number of taps.
    int playUntil(const std::function<bool()>& done) {
        int taps = 0;
        while (!done() && taps < 200) {
            DialogueOverlay* overlay = page->currentView()->objectName() == "battleView" ? page->battleDialogueOverlay()
                                                                                          : page->dialogueOverlay();
            // A new choice panel takes no click for a moment, and a battle's
            // announcement holds the dialogue back: time goes on until the
            // player's click would land.
            if (overlay && overlay->choicePanel() && overlay->choicePanel()->isArmed()) {
                click(overlay->choicePanel()->findChild<QWidget*>("choiceButton_0"));
            } else if (overlay && overlay->dialogueBox() && overlay->dialogueBox()->isVisible()) {
                click(overlay->dialogueBox());
            } else {
                advance(std::chrono::milliseconds(100));
            }
            ++taps;
        }
        return taps;
    }
    std::string shownDialogue() {
        DialogueOverlay* overlay = page->currentView() == page->findChild<QWidget*>("battleView")
                                       ? page->battleDialogueOverlay()
                                       : page->dialogueOverlay();
        return overlay && overlay->dialogueBox() ? overlay->dialogueBox()->displayedText().toStdString() : "";
    }
    QString viewName() const { return page->currentView()->objectName(); }
    // The page's own console lines, without their prefix.
    std::vector<std::string> pageLines() const {
        std::vector<std::string> out;
        const std::string prefix = "[StoryGameplay] ";
        for (const auto& line : console.lines())
            if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
        return out;
    }
    bool printed(const std::string& line) const {
        const auto lines = pageLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    GameState& game() const { return *page->gameController()->gameManagerForTesting().gameState(); }
    // The match's state reaches game over with `loser`'s champion fallen,
    // and the turn manager tells of it.
    void endMatchBy(Player loser) {
        GameState& state = game();
        PlayerState& side = state.playerState(loser);
        if (!side.championUnit) {
            side.championUnit = std::make_shared<UnitOnBoard>(side.championCard, std::string(valueName(loser)) + "_champion",
                                                              loser, Position(0, 0),
                                                              UnitOptions{.category = UnitCategory::champion});
        }
        side.championUnit->currentHp = 0;
        state.phase = GamePhase::gameOver;
        page->gameController()->gameManagerForTesting().turnManager().notifyGameOver();
        settle();
    }

    LogCapture console;
    Pacer pacer{Pacer::Mode::manual};
    IdGenerator ids{clock_};
    QTemporaryDir settingsDir;
    UISettings settings;
    ScreenServices services{settings, pacer, clock_, GameModeDialog::opener(settings)};
    std::unique_ptr<StoryLoaderService> loader = std::make_unique<StoryLoaderService>(bundle());
    std::unique_ptr<StoryProgressService> progress = std::make_unique<StoryProgressService>(helper(), pacer, clock_);
    std::unique_ptr<Navigator> navigator;
    StoryGameplayScreen* page = nullptr;
};

}  // namespace veyra::storyscreen
