#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "controller/match_selection.h"
#include "headless_match/headless_match.h"
#include "model/unit/unit_on_board.h"
#include "services/animation_config.h"
#include "services/preferences_store.h"
#include "scenarios/scenario_definition.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/slider.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"
#include "ui/match_screen/layout_overlay/ui_settings_overlay.h"
#include "ui/match_screen/banners/targeting_banner.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/match_screen/hand/hand_look.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/kit/paint/palette.h"
#include "ui/match_screen/side_panel/debug_section.h"
#include "ui/match_screen/side_panel/inline_action_log.h"
#include "ui/end_to_end/end_to_end_support.h"

namespace veyra::end_to_end {
namespace {

// ---- story 10: the layout ----

TEST(EndToEndStories, Story10TheLayoutChangesLiveAndIsSavedOnce) {
    StoryMatch story(TestMatch::debugMatch());
    const auto reached = storiesReachMainPhase(story, "layout");
    ASSERT_TRUE(reached) << reached.report;
    auto* settingsButton = story.shown("uiSettingsButton");
    ASSERT_NE(settingsButton, nullptr);
    ScreenFixture::click(settingsButton);
    story.match.advance(16ms);
    auto* overlay = qobject_cast<UISettingsOverlay*>(story.shown("uiSettingsOverlay"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(ScreenFixture::findByText(overlay, "UI Layout"), nullptr);

    // The board's share of the row, at once, behind the panel; the locked
    // board stays square inside it.
    const int boardBefore = story.body()->layout().boardSlot.width();
    ScreenFixture::click(ScreenFixture::findByText(overlay, "Board Focus"));
    story.match.advance(16ms);
    EXPECT_GT(story.body()->layout().boardSlot.width(), boardBefore);
    EXPECT_EQ(story.body()->layout().board.width(), story.body()->layout().board.height());

    auto* info = overlay->findChild<Slider*>("slider_InfoPanel");
    const QPoint from = info->pointFor(info->value()).toPoint();
    const QPoint to = info->pointFor(20).toPoint();
    QTest::mousePress(info, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(info, to);
    QTest::mouseRelease(info, Qt::LeftButton, Qt::NoModifier, to);
    story.match.advance(16ms);
    EXPECT_EQ(story.match.settings.currentPreset(), UIPreset::custom);
    EXPECT_EQ(qobject_cast<PaintedButton*>(ScreenFixture::findByText(overlay, "Custom"))->look().fill, 0xFF00796Bu);

    ScreenFixture::click(ScreenFixture::findByText(overlay, "Save"));
    story.match.advance(16ms);
    EXPECT_EQ(story.notice(), "Settings saved");
    ScreenFixture::click(story.shown("uiSettingsClose"));
    story.match.advance(16ms);
    EXPECT_EQ(story.shown("uiSettingsOverlay"), nullptr);
    const QString prefs = story.match.settingsDir.filePath("preferences.ini");
    EXPECT_EQ(PreferencesStore(prefs).readInt(UISettings::kPresetKey), 5);

    // Opening and closing again without a touch writes nothing.
    PreferencesStore(prefs).writeInt(UISettings::kPresetKey, 0);  // a marker a save would overwrite
    ScreenFixture::click(story.shown("uiSettingsButton"));
    story.match.advance(16ms);
    ScreenFixture::click(story.shown("uiSettingsBackdrop"), QPoint(20, 300));
    story.match.advance(16ms);
    EXPECT_EQ(PreferencesStore(prefs).readInt(UISettings::kPresetKey), 0);

    // With a store that fails, "Save" says so.
    story.match.settings.setStoreOpener([]() -> std::unique_ptr<PreferencesStore> {
        throw PreferenceError("the store is read-only");
    });
    ScreenFixture::click(story.shown("uiSettingsButton"));
    story.match.advance(16ms);
    ScreenFixture::click(story.shownText("Save"));
    story.match.advance(16ms);
    EXPECT_EQ(story.notice(), "Failed to save settings");
    ScreenFixture::click(story.shown("uiSettingsClose"));
    story.match.advance(16ms);
    sweepAfterStory(story, "layout");
}

// ---- story 11: spectator and debug ----

TEST(EndToEndStories, Story11TheSpectatorChoosesWhoseFogTheBoardShows) {
    StoryMatch story(TestMatch::aiVsAiMatch());
    const auto opened = playPastIntro(story, "spectator");
    ASSERT_TRUE(opened) << opened.report;
    // Both AI sides place their pieces; wait for units of player 2 on the board.
    auto placed = story.match.playUntil(
        [&story] {
            int p2 = 0;
            for (const auto& [cell, unit] : story.game().units)
                if (unit->owner == Player::player2) ++p2;
            return p2 >= 2 && story.game().phase != GamePhase::setup;
        },
        120s, "spectator");
    ASSERT_TRUE(placed) << placed.report;

    ScreenFixture::click(story.shownText("P1"));
    story.match.advance(16ms);
    EXPECT_EQ(story.match.selection().visionMode, SpectatorVisionMode::player1Vision);
    int veiled = 0;
    for (std::int64_t r = 0; r < 15; ++r) {
        for (std::int64_t col = 0; col < 15; ++col) {
            const Position cell{r, col};
            const BoardCell& look = story.board()->cellAtPosition(cell);
            const bool seen = story.game().isVisibleTo(cell, Player::player1);
            EXPECT_EQ(look.fogged, !seen) << cell.row << "," << cell.col;
            veiled += look.fogged;
            auto unit = story.game().units.find(cell);
            if (!seen && unit != story.game().units.end() && unit->second->owner == Player::player2) {
                EXPECT_EQ(look.unit, nullptr) << "player 2's unit shows at " << cell.row << "," << cell.col;
            }
        }
    }
    EXPECT_GT(veiled, 0);

    ScreenFixture::click(story.shownText("All"));
    story.match.advance(16ms);
    for (std::int64_t r = 0; r < 15; ++r)
        for (std::int64_t col = 0; col < 15; ++col) EXPECT_FALSE(story.board()->cellAtPosition({r, col}).fogged);
    sweepAfterStory(story, "spectator");
}

TEST(EndToEndStories, Story11TheDebugSectionDrawsAddsFlowSetsTheSpeedAndDumpsACell) {
    StoryMatch story(TestMatch::debugMatch());
    const auto reached = storiesReachMainPhase(story, "debug");
    ASSERT_TRUE(reached) << reached.report;
    DebugSectionWidget* debug = story.host->debugSection();
    PlayerState& human = story.match.human();
    // An earlier test may leave the pointer resting where this match deals its
    // hand: the card dealt under it counts as hovered and outlives its widget.
    // The story starts with the pointer over the side panel and nothing hovered.
    ScreenFixture::hover(debug);
    story.match.selection().setHoveredCardIndex(std::nullopt);

    const std::size_t hand = human.hand.size();
    const CardPtr top = human.deck.front();
    ScreenFixture::click(ScreenFixture::findByText(debug, "Draw"));
    story.match.advance(16ms);
    EXPECT_EQ(human.hand.size(), hand + 1);
    EXPECT_TRUE(story.match.console.contains("[Debug] Drew card: " + top->name)) << story.match.lastConsoleLines();

    const std::int64_t flow = human.flow;
    ScreenFixture::click(ScreenFixture::findByText(debug, "+F"));
    story.match.advance(16ms);
    EXPECT_EQ(human.flow, flow + 1);

    auto* speed = ScreenFixture::findByName<Slider>(debug, "speedSlider");
    ASSERT_NE(speed, nullptr);
    const QPoint thumb = speed->thumbCentre().toPoint();
    QTest::mousePress(speed, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(speed, QPoint(0, thumb.y()));
    QTest::mouseRelease(speed, Qt::LeftButton, Qt::NoModifier, QPoint(0, thumb.y()));
    story.match.advance(16ms);
    auto* badge = ScreenFixture::findByName<QLabel>(debug, "speedBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "16x Fast");
    EXPECT_EQ(debug->badgeFill(), 0xFF2E7D32u);
    AnimationConfig::instance().setSpeedMultiplier(1.0);  // process-wide: leave it as found

    // Hovering a grass cell shows the tile dump.
    std::optional<Position> grass;
    for (std::int64_t r = 7; r < 15 && !grass; ++r)
        for (std::int64_t col = 0; col < 15 && !grass; ++col) {
            const Position cell{r, col};
            const auto tile = story.game().getTile(cell);
            if (tile && tile->type == TileType::grass && !story.game().units.contains(cell)) grass = cell;
        }
    ASSERT_TRUE(grass);
    ScreenFixture::hoverCell(story.board(), *grass);
    story.match.advance(16ms);
    auto* dump = ScreenFixture::findByName<QLabel>(debug, "debugDump");
    ASSERT_NE(dump, nullptr);
    const std::string position = "Position: (" + std::to_string(grass->row) + ", " + std::to_string(grass->col) + ")";
    EXPECT_TRUE(dump->text().startsWith("=== TILE ===\n" + QString::fromStdString(position) + "\nType: grass"))
        << dump->text().toStdString();
    sweepAfterStory(story, "debug");
}

// ---- the first plays of a match ----

// A shipped card for each id dealt as the human's hand with `flow` to spend,
// and the screen told, as the match tells it.
void dealFirstPlays(StoryMatch& story, std::initializer_list<const char*> ids, std::int64_t flow) {
    std::vector<CardPtr> hand;
    for (const char* id : ids) {
        CardPtr card = headless::MatchAssets::shared().catalogue.find(id);
        ASSERT_NE(card, nullptr) << id;
        hand.push_back(card);
    }
    story.match.human().hand = hand;
    story.match.human().flow = flow;
    story.c().notifyListeners();
    story.match.advance(TestMatch::kFrame);
}

HandAreaWidget* firstPlaysHand(StoryMatch& story) {
    return ScreenFixture::findByName<HandAreaWidget>(story.body(), "handArea");
}

QWidget* firstPlaysHandCard(StoryMatch& story, int index) {
    for (QWidget* card : firstPlaysHand(story)->findChildren<QWidget*>("handCard_" + QString::number(index)))
        if (card->isVisible()) return card;
    return nullptr;
}

bool nearColour(const QColor& shown, std::uint32_t expected, int tolerance) {
    const QColor want = QColor::fromRgba(expected);
    return std::abs(shown.red() - want.red()) <= tolerance && std::abs(shown.green() - want.green()) <= tolerance &&
           std::abs(shown.blue() - want.blue()) <= tolerance;
}

// Whether the square shows the aim's purple on screen along its left and its
// right edge alike: a lit neighbour's glow spills over one edge only.
bool showsAimLight(const QImage& picture, const GameBoardWidget& board, Position cell) {
    const QRectF rect = board.cellRect(cell);
    const int middle = static_cast<int>(rect.center().y());
    const int left = static_cast<int>(std::ceil(rect.left())) + 1;
    const int right = static_cast<int>(std::floor(rect.right())) - 2;
    return nearColour(picture.pixelColor(left, middle), palette::purpleAccent, 24) &&
           nearColour(picture.pixelColor(right, middle), palette::purpleAccent, 24);
}

// Fortify strengthens one allied unit. At the start the champion, the castle
// and the compound's twelve walls all qualify; the bar counts them, and the
// board shows every one of them lit, buildings included.
TEST(EndToEndStories, FirstPlaysEverySquareTheBuffBarCountsShowsLit) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        StoryMatch story(TestMatch::debugMatch(), 5, size);
        const auto reached = storiesReachMainPhase(story, "a buff");
        ASSERT_TRUE(reached) << reached.report;
        dealFirstPlays(story, {"spell_neutral_075"}, 5);
        ASSERT_EQ(story.match.human().hand.front()->name, "Fortify");
        story.tap(firstPlaysHandCard(story, 0));
        ASSERT_NE(story.popup(), nullptr);
        auto* cast = qobject_cast<QAbstractButton*>(ScreenFixture::findByText(story.popup(), "CAST"));
        ASSERT_NE(cast, nullptr);
        story.tap(cast);
        auto* bar = story.layer<TargetingBanner>(BodyLayer::spellTargetingBanner);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->look().badge, std::optional<QString>("14 valid"));

        const QImage picture = story.board()->grab().toImage();
        std::vector<std::string> counted;
        std::vector<std::string> lit;
        for (std::int64_t r = 0; r < 15; ++r)
            for (std::int64_t col = 0; col < 15; ++col) {
                const Position cell{r, col};
                if (story.board()->cellAtPosition(cell).aimable) counted.push_back(cell.toString());
                if (showsAimLight(picture, *story.board(), cell)) lit.push_back(cell.toString());
            }
        EXPECT_EQ(counted.size(), 14u);
        EXPECT_EQ(lit, counted);
        sweepAfterStory(story, "a buff");
    }
}

// Sword of Dawn prints 2 and takes 3 with its equip cost: at 2 Flow the card
// is dim, and its face and the detail panel give the 3 the popup asks for.
// A spell that takes what it prints carries no such tag.
TEST(EndToEndStories, FirstPlaysAnItemShowsTheFlowItsPlayTakes) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        StoryMatch story(TestMatch::debugMatch(), 5, size);
        const auto reached = storiesReachMainPhase(story, "an item's cost");
        ASSERT_TRUE(reached) << reached.report;
        dealFirstPlays(story, {"item_sword_of_dawn", "spell_neutral_075"}, 2);
        const CardPtr sword = story.match.human().hand.front();
        ASSERT_EQ(sword->cost, 2);

        HandAreaWidget* hand = firstPlaysHand(story);
        ASSERT_NE(hand, nullptr);
        const HandCardLook& swordLook = hand->look().looks.at(0);
        EXPECT_TRUE(swordLook.isDimmed);
        EXPECT_EQ(swordLook.fullCost, std::optional<std::int64_t>(3));
        EXPECT_EQ(hand->look().looks.at(1).fullCost, std::nullopt);
        EXPECT_FALSE(hand->look().looks.at(1).isDimmed);

        // The tag under the printed cost, in the popup's blue over the dimmed face.
        QWidget* card = firstPlaysHandCard(story, 0);
        ASSERT_NE(card, nullptr);
        const QRectF tag =
            fullCostTagRect(*sword, QSizeF(card->size()), 3).translated(QPointF(card->mapTo(hand, QPoint())));
        const QImage strip = hand->grab().toImage();
        EXPECT_TRUE(nearColour(strip.pixelColor(static_cast<int>(tag.left()) + 2, static_cast<int>(tag.center().y())),
                               kFullCostTagFill, 8));
        EXPECT_EQ(fullCostTagText(3), "3 Flow");

        story.tap(card);
        ASSERT_NE(story.popup(), nullptr);
        EXPECT_NE(ScreenFixture::findByText(story.popup(), "3 Flow"), nullptr);
        const QStringList texts = story.detailPanelTexts();
        EXPECT_TRUE(texts.contains("3 Flow to play: 2 + 1 to equip")) << texts.join(" | ").toStdString();
        sweepAfterStory(story, "an item's cost");
    }
}

}  // namespace
}  // namespace veyra::end_to_end

namespace veyra::end_to_end {
namespace {

// ---- story 12: the end ----

// The enemy champion one magic bolt from death, the human's mage two
// squares in front of it; the match starts at the cycle's main phases.
constexpr Position kStoriesEnemyChampion{8, 7};

ScenarioPtr storiesLastBlowScenario() {
    auto scenario = std::make_shared<ScenarioDefinition>();
    scenario->id = "end_to_end_last_blow";
    scenario->name = "Last blow";
    scenario->category = "test";
    scenario->startPhase = GamePhase::battlePhase;
    scenario->units = {{.position = {10, 7}, .cardId = "unit_white_010", .owner = Player::player1},
                       {.position = kStoriesEnemyChampion, .cardId = "hero_king_spades", .owner = Player::player2,
                        .hpOverride = 1}};
    return scenario;
}

// A scenario places units without making one a champion: the test makes
// the king player 2's champion, whose fall ends the match.
void storiesCrownEnemyChampion(TestMatch& match) {
    const auto king = match.game().units.find(kStoriesEnemyChampion);
    if (king == match.game().units.end()) throw std::runtime_error("the scenario placed no king");
    match.game().player2->championUnit = king->second;
}

TEST(EndToEndStories, Story12TheLastAttackEndsTheMatch) {
    StoryMatch story(GameModeConfig::scenario(storiesLastBlowScenario()), 5, {1280, 720}, storiesCrownEnemyChampion);
    const Position enemy = kStoriesEnemyChampion;
    const Player human = story.match.selection().humanPlayer;
    // The cycle opens with the main phases: the human ends theirs.
    auto main = story.match.playUntil(
        [&story, human] {
            return story.game().phase == GamePhase::mainPhase && story.game().currentPlayer == human &&
                   !story.c().course().announcedPhase;
        },
        30s, "the end");
    ASSERT_TRUE(main) << main.report;
    ScreenFixture::click(story.shown("endTurnButton"));
    auto turn = story.match.playUntil(
        [&story, human] {
            return story.c().currentBattleUnit() && story.c().currentBattleUnit()->owner == human &&
                   !story.c().course().announcedPhase && story.shownButton("ATTACK") != nullptr;
        },
        30s, "the end");
    ASSERT_TRUE(turn) << turn.report;
    QAbstractButton* attack = story.shownButton("ATTACK");
    EXPECT_EQ(attack->text(), "ATTACK (MAGIC)");
    ScreenFixture::click(attack);
    story.match.advance(16ms);
    auto aimed = story.match.playUntil(
        [&story, enemy] { return story.board()->cellAtPosition(enemy).highlight == CellHighlight::attackTarget; }, 2s,
        "the end");
    ASSERT_TRUE(aimed) << aimed.report;
    ScreenFixture::clickCell(story.board(), enemy);

    // The match ends and names the human.
    auto over = story.match.playUntil(
        [&story] { return story.game().phase == GamePhase::gameOver && story.c().course().winnerName.has_value(); }, 30s,
        "the end");
    ASSERT_TRUE(over) << over.report;
    story.match.advance(1s);
    EXPECT_EQ(*story.c().course().winnerName, story.match.human().name);
    EXPECT_EQ(story.game().player2->championUnit->currentHp, 0);
    EXPECT_FALSE(story.game().units.contains(enemy));
    EXPECT_EQ(story.board()->cellAtPosition(enemy).unit, nullptr);

    // What the person sees of the end here: the log beside the board names
    // the winner, and the board asks nothing more of anyone. The end of a
    // match is announced by no phase card: the game's hosts turn to their
    // own result page once the match names its winner, in place of the body.
    const std::vector<GameAction> actions = story.match.selection().actionLog.actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back().category, ActionCategory::victory);
    EXPECT_EQ(actions.back().text, story.match.human().name + " wins!");
    EXPECT_EQ(story.host->actionLog()->shownCount(), actions.size());
    EXPECT_EQ(story.body()->layerWidget(BodyLayer::phaseAnnouncement), nullptr);
    EXPECT_EQ(story.body()->layerWidget(BodyLayer::battlePhaseBanner), nullptr);
    EXPECT_EQ(story.popup(), nullptr);
    EXPECT_EQ(chooseHostPage(hostPageInputs(false, false, &story.c())), HostPage::gameOver);
    EXPECT_TRUE(humanWon(story.c()));
    sweepAfterStory(story, "the end");
}

}  // namespace
}  // namespace veyra::end_to_end
