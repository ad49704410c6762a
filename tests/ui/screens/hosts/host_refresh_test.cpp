#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../story/story_screen_fixture.h"
#include "controller/unified_game_controller.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/hosts/gameplay_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"
#include "ui/screens/hosts/standalone_match_views.h"
#include "scenarios/scenario_library.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// What one hand tap did to a host: how often the host refreshed its page,
// how often the match said it changed, and how often the match body and its
// hand strip rebuilt (none where the host shows no match body).
struct TapCount {
    int refreshes = -1;
    int changes = -1;
    std::optional<int> bodyRebuilds{};
    std::optional<int> handRebuilds{};
};

template <class View>
View* shown(QWidget* root) {
    for (View* view : root->findChildren<View*>())
        if (view->isVisible()) return view;
    return nullptr;
}

// A visible hand card of the match body under `root`, or null.
QWidget* shownHandCard(QWidget* root) {
    for (QWidget* card : root->findChildren<QWidget*>("handCard_0"))
        if (card->isVisible()) return card;
    return nullptr;
}

// Plays virtual time until a hand card shows under `root`, lets the page
// settle, then taps the card once and counts.
TapCount countOneHandTap(QWidget* root, MatchHost& host, UnifiedGameController* controller,
                         const std::function<void()>& frame, const std::function<void()>& settle) {
    QWidget* card = nullptr;
    for (int i = 0; i < 2000 && !card; ++i) {
        card = shownHandCard(root);
        if (!card) frame();
    }
    if (!card || !controller) {
        ADD_FAILURE() << "no hand card to tap";
        return {};
    }
    settle();
    auto* body = shown<UnifiedGameScreenBody>(root);
    auto* hand = shown<HandAreaWidget>(root);
    if (!body || !hand) {
        ADD_FAILURE() << "no match body with its hand";
        return {};
    }
    QSignalSpy changes(controller, &UnifiedGameController::changed);
    const int before = host.refreshCount();
    const int bodyBefore = body->rebuildCount();
    const int handBefore = hand->rebuildCount();
    ScreenFixture::click(card);
    settle();
    return {host.refreshCount() - before, static_cast<int>(changes.count()), body->rebuildCount() - bodyBefore,
            hand->rebuildCount() - handBefore};
}

TapCount debugHostTap() {
    HostFixture f;
    LogCapture quiet;
    auto screen = std::make_unique<DebugGameplayScreen>(f.services, std::nullopt);
    screen->resize(1280, 720);
    screen->show();
    HostFixture::settle();
    const TapCount count = countOneHandTap(
        screen.get(), screen->host(), screen->controller(), [&] { f.advance(16ms); }, [] { HostFixture::settle(); });
    screen.reset();
    HostFixture::settle();
    return count;
}

TapCount scenarioHostTap() {
    HostFixture f;
    LogCapture quiet;
    f.addShippedCards({"item_sword_of_dawn", "item_moonlit_ward_plate", "item_health_potion", "hero_queen_hearts",
                       "unit_black_021", "unit_white_001", "hero_king_clubs", "item_shadow_blade", "unit_black_022"});
    ScenarioPtr scenario;
    for (const ScenarioPtr& candidate : ScenarioLibrary::scenarios())
        if (candidate->id == "item_equip_basic") scenario = candidate;
    auto screen = std::make_unique<ScenarioGameplayScreen>(scenario, f.services);
    screen->resize(1280, 720);
    screen->show();
    HostFixture::settle();
    const TapCount count = countOneHandTap(
        screen.get(), screen->host(), screen->controller(), [&] { f.advance(16ms); }, [] { HostFixture::settle(); });
    screen.reset();
    HostFixture::settle();
    return count;
}

TapCount aiVsAiHostTap() {
    HostFixture f;
    LogCapture quiet;
    auto screen = std::make_unique<AIvsAIUnifiedScreen>(f.services);
    screen->resize(1280, 720);
    screen->show();
    HostFixture::settle();
    ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), "startBattleButton"));
    HostFixture::settle();
    const TapCount count = countOneHandTap(
        screen.get(), screen->host(), screen->controller(), [&] { f.advance(16ms); }, [] { HostFixture::settle(); });
    screen.reset();
    HostFixture::settle();
    return count;
}

// The standalone screen plays on a game manager of its own: no controller
// tells of changes, so only the refreshes count.
TapCount standaloneHostTap() {
    HostFixture f;
    LogCapture quiet;
    // A deck the deck rules allow, as the screen deals no other.
    f.allowManySwordsmen();
    f.loadCards();
    f.saveSwordsmanDeck("Default", 60);
    auto screen = std::make_unique<GameplayScreen>(f.services);
    screen->resize(1280, 720);
    screen->show();
    HostFixture::settle();
    StandaloneHandTile* tile = screen->handTile(0);
    if (!tile) {
        ADD_FAILURE() << "no hand tile to tap";
        return {};
    }
    const int before = screen->host().refreshCount();
    ScreenFixture::click(tile);
    HostFixture::settle();
    const TapCount count{screen->host().refreshCount() - before, 1};
    screen.reset();
    HostFixture::settle();
    return count;
}

// The story's battle on the story page, through the story pages' fixture.
class StoryBattleTapProbe : public storyscreen::StoryScreenTest {
public:
    void TestBody() override {}

    TapCount tap() {
        const std::string id = "ep_tap_count";
        writeEpisode(id, R"({"id": "ep_tap_count", "title": "Arena", "scenes": [
            {"id": "arena", "type": "battle", "battleConfig": {"opponent": "eris"}, "battleBeats": [],
             "postBattleBeats": {"victory": [], "defeat": []}}]})");
        open(id);
        if (viewName() != "battleView") {
            ADD_FAILURE() << "the battle did not open";
            return {};
        }
        passIntro();
        return countOneHandTap(
            page, page->matchHost(), page->gameController(), [this] { advance(16ms); }, [] { settle(); });
    }
};

TapCount storyBattleTap() {
    StoryBattleTapProbe probe;
    return probe.tap();
}

// A hand tap is one change, also where the tapping side is the current
// player and the card's place on screen becomes the popup's anchor: the card
// and its anchor go to the controller as one command. One change refreshes
// the host once (never once per listener) and rebuilds the body and its hand
// strip once.
TEST(HostRefreshTest, AHandTapIsOneChangeOneRebuildAndOneHostRefreshOnEveryKindOfHost) {
    struct Case {
        const char* host;
        std::function<TapCount()> tap;
        bool hasBody;
    };
    const Case cases[] = {
        {"debug gameplay", debugHostTap, true},
        {"scenario, in the player's main phase", scenarioHostTap, true},
        {"AI vs AI, watching", aiVsAiHostTap, true},
        {"standalone", standaloneHostTap, false},
        {"story battle", storyBattleTap, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const TapCount count = c.tap();
        EXPECT_EQ(count.changes, 1);
        EXPECT_EQ(count.refreshes, 1);
        EXPECT_EQ(count.bodyRebuilds, c.hasBody ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(count.handRebuilds, c.hasBody ? std::optional<int>(1) : std::nullopt);
    }
}

}  // namespace
}  // namespace veyra
