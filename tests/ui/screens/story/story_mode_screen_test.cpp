/*
 * Checks the episode list screen by itself: loading and retry, order, cards, the options sheet,
 * starting an episode, demo builds, and saving on the way out. A test first sets up episodes,
 * progress, the mode or the loader's failures, and then openList() pushes a screen that reads them
 * when its queued load runs, so the setup has to come first. The outcome is read from the widgets,
 * in places down to their drawn pixels, from the navigator's routes, and from the stored progress
 * and the forwarded log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story_list_fixture.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra::storyscreen {
namespace {

using namespace std::chrono_literals;

// Whether `widget` as drawn holds a pixel of exactly `argb` (the solid
// inside of its text's strokes).
bool storyListDraws(QWidget* widget, std::uint32_t argb) {
    // The match has no tolerance: blended pixels at the edges of the strokes do not count, so a
    // text without one fully covered pixel gives false. ARGB32 holds the alpha as well, so `argb`
    // has to include it, as in 0xFFF57C00.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == argb) return true;
    return false;
}

// The texts of the labels within `widget`, top to bottom as laid out.
std::vector<QString> storyListLabelTexts(QWidget* widget, const QString& namePrefix) {
    // findChildren() follows the object tree, which need not be the order on screen. Each text is
    // therefore paired with its y within `widget`, which also works for labels nested in different
    // sections, and sorted by that; labels at the same height fall back to the order of their
    // texts.
    std::vector<std::pair<int, QString>> found;
    for (auto* label : widget->findChildren<PlainLabel*>()) {
        if (!label->objectName().startsWith(namePrefix)) continue;
        found.emplace_back(label->mapTo(widget, QPoint(0, 0)).y(), label->text());
    }
    std::sort(found.begin(), found.end());
    std::vector<QString> texts;
    for (const auto& entry : found) texts.push_back(entry.second);
    return texts;
}

TEST_F(StoryListTest, LoadingComesFirstThenAFreshPlayerFindsTheFirstTwoEpisodesOpen) {
    AppModeScope debug(AppMode::debug);
    // The load stays queued, which makes the loading view observable: pushing the list does not
    // call the loader, and settle() below then brings exactly one call.
    openList(false);
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(listView(), "storyListLoadingView");
    EXPECT_EQ(countingLoader->calls, 0);
    settle();
    ASSERT_EQ(listView(), "storyListView");
    EXPECT_EQ(countingLoader->calls, 1);
    EXPECT_TRUE(wasForwarded(LogLevel::info, "Loaded 3 story episodes"));
    EXPECT_EQ(list->findChild<AppBar*>()->title(), "Story Mode");

    struct Case {
        const char* id;
        EpisodeStatus status;
        std::uint32_t badge;
        IconId icon;
        bool enabled;
        std::uint32_t textColor;
    };
    // No progress is stored, so these are the statuses a new player gets. The badge colours are
    // written out as numbers and not taken from getStatusColor(), so a change to the status
    // colours fails here.
    for (const Case& c : {Case{"ep_00_test", EpisodeStatus::unlocked, 0xFFF57C00, IconId::lockOpen, true, palette::white},
                          Case{"ep_01_awakening", EpisodeStatus::unlocked, 0xFFF57C00, IconId::lockOpen, true,
                               palette::white},
                          Case{"ep_02_rival", EpisodeStatus::locked, 0xFF616161, IconId::lock, false, palette::grey}}) {
        SCOPED_TRACE(c.id);
        EpisodeCard* shown = card(c.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->status(), c.status);
        EXPECT_EQ(shown->isEnabled(), c.enabled);
        EXPECT_EQ(shown->badge()->color(), c.badge);
        EXPECT_EQ(shown->badge()->icon(), c.icon);
        EXPECT_TRUE(storyListDraws(shown->titleLabel(), c.textColor));
        EXPECT_TRUE(storyListDraws(shown->descriptionLabel(), c.textColor));
        // isVisibleTo() asks whether the button would show if the card did, so the result does not
        // hang on the page being on screen. The play button and the padlock exclude each other,
        // and both follow from `enabled`.
        EXPECT_EQ(shown->playButton()->isVisibleTo(shown), c.enabled);
        EXPECT_EQ(shown->padlock()->isVisibleTo(shown), !c.enabled);
        EXPECT_FALSE(shown->optionsButton()->isVisibleTo(shown));
        EXPECT_FALSE(shown->playCountLabel()->isVisibleTo(shown));
        // The badge's rim, as drawn, is the status colour.
        const QPoint badgeRim = shown->badge()->mapTo(shown, QPoint(StatusBadge::kSize / 2, 3));
        EXPECT_EQ(pixelAt(shown, badgeRim), c.badge);
    }
    EXPECT_EQ(card("ep_02_rival")->background(), palette::atPercent(palette::darkGrey, 50));
    EXPECT_EQ(card("ep_00_test")->background(), palette::darkGrey);

    // A locked card answers neither a tap nor a long press.
    click(card("ep_02_rival"));
    // 700 ms is longer than the 500 ms that opens the sheet on other cards, so the missing sheet
    // is not down to a press that was too short.
    holdOn(card("ep_02_rival"), 700ms);
    EXPECT_EQ(navigator->routes(), (std::vector<std::string>{"/main-menu", "/story-mode"}));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(find("transientNotice"), nullptr);
    EXPECT_EQ(progress->getState().getEpisodeProgress("ep_02_rival").status, EpisodeStatus::locked);
}

TEST_F(StoryListTest, ChaptersFollowInOrderAndEpisodesKeepTheirsWithinThem) {
    // The new episode is second in chapter 1, and the manifest names the chapters backwards. The
    // expected order can therefore come only from the episodes' own numbers: chapters 0, 1, 1, 2,
    // and within chapter 1 order 1 before order 2.
    writeEpisode("ep_01b_echo", listEpisodeJson("ep_01b_echo", "Echoes", 1, 2, false));
    writeManifest({"ep_02_rival", "ep_01b_echo", "ep_01_awakening", "ep_00_test"});
    openList();
    QWidget* content = list->currentView();
    // Two episodes share chapter 1, yet its label appears once.
    EXPECT_EQ(storyListLabelTexts(content, "chapterLabel_"),
              (std::vector<QString>{"Prologue", "Chapter 1", "Chapter 2"}));
    EXPECT_EQ(storyListLabelTexts(content, "episodeTitle_"),
              (std::vector<QString>{"The Training Bout", "Awakening", "Echoes", "The Rival"}));
    EXPECT_EQ(card("ep_01b_echo")->parentWidget()->objectName(), "chapterSection_1");
}

TEST_F(StoryListTest, EachStatusShowsItsBadgePlayIconAndPlayCount) {
    struct Case {
        EpisodeStatus status;
        std::int64_t plays;
        std::uint32_t badge;
        IconId badgeIcon;
        IconId playIcon;
        QString countLine;
    };
    // The count line needs both a completed status and at least one play: two plays in progress
    // show none, nor does completed with 0. The last two rows tell the singular from the plural.
    const Case cases[] = {
        {EpisodeStatus::unlocked, 0, 0xFFF57C00, IconId::lockOpen, IconId::play, ""},
        {EpisodeStatus::inProgress, 2, 0xFF1976D2, IconId::play, IconId::playCircle, ""},
        {EpisodeStatus::completed, 0, 0xFF388E3C, IconId::check, IconId::play, ""},
        {EpisodeStatus::completed, 1, 0xFF388E3C, IconId::check, IconId::play, "Completed 1 time"},
        {EpisodeStatus::completed, 3, 0xFF388E3C, IconId::check, IconId::play, "Completed 3 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(valueName(c.status)) + " " + std::to_string(c.plays));
        // Stored before the list opens, because an open list keeps showing what it last read. Each
        // case therefore gets a new list, and the old one is popped and settled away at the end of
        // the turn.
        setProgress("ep_00_test", c.status, c.plays);
        openList();
        EpisodeCard* shown = card("ep_00_test");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->badge()->color(), c.badge);
        EXPECT_EQ(shown->badge()->icon(), c.badgeIcon);
        EXPECT_EQ(shown->playButton()->look().icon, c.playIcon);
        EXPECT_EQ(shown->playCountLabel()->isVisibleTo(shown), !c.countLine.isEmpty());
        if (!c.countLine.isEmpty()) {
            EXPECT_EQ(shown->playCountLabel()->text(), c.countLine);
            EXPECT_TRUE(storyListDraws(shown->playCountLabel(), palette::green));
        }
        navigator->pop();
        settle();
    }
}

TEST_F(StoryListTest, TheOptionsOfferSkipToBattleOnlyForTheCompletedFirstEpisode) {
    AppModeScope debug(AppMode::debug);
    setProgress("ep_00_test", EpisodeStatus::completed, 1);
    setProgress("ep_01_awakening", EpisodeStatus::completed, 2);
    openList();
    // The "first episode" is ep_01_awakening, not the prologue: both are completed here, but just
    // the former has the dots.
    EXPECT_FALSE(card("ep_00_test")->optionsButton()->isVisibleTo(card("ep_00_test")));
    PaintedButton* more = card("ep_01_awakening")->optionsButton();
    ASSERT_TRUE(more->isVisible());
    EXPECT_EQ(plainToolTip(more), "More options");

    // The first episode's dots: two rows under its title and description.
    click(more);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(sheet(), "Awakening"), nullptr);
    EXPECT_NE(ScreenFixture::findByText(sheet(), "About Awakening."), nullptr);
    EXPECT_EQ(sheetRows(), (std::vector<std::pair<QString, QString>>{
                               {"Play Episode", "Replay from the beginning"},
                               {"Skip to Battle", "Skip dialogue and jump to the battle"}}));
    // The sheet has to be gone before the next one opens, because sheet() looks it up by name and
    // should find the new one.
    sheet()->dismiss();
    settle();

    // Another completed episode, by a long press: only the replay.
    holdOn(card("ep_00_test"), 500ms);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheetRows(),
              (std::vector<std::pair<QString, QString>>{{"Play Episode", "Replay from the beginning"}}));
    // holdOn() also releases the button over the card, which would start the episode if it still
    // counted as a click. Two routes mean the menu and the list alone.
    EXPECT_EQ(navigator->routes().size(), 2u) << "the long press was no tap";
    sheet()->dismiss();
    settle();

    // "Skip to Battle" closes the sheet and opens the episode straight to its battle.
    click(more);
    // Lets the sheet come to rest first, so that the click lands on the row in its final place.
    advance(BottomSheet::kRiseDuration);
    click(find("sheetSkipToBattle"));
    EXPECT_EQ(sheet(), nullptr);
    StoryGameplayScreen* opened = gameplayOnTop();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->episodeId(), "ep_01_awakening");
    EXPECT_TRUE(opened->skipDialogue());
    // The route carries the episode's id after "story:", the prefix by which another test
    // recognises gameplay pages.
    EXPECT_EQ(navigator->currentRoute(), "story:ep_01_awakening");
}

TEST_F(StoryListTest, AnUnlockedEpisodesLongPressOffersToStartIt) {
    openList();
    holdOn(card("ep_01_awakening"), 500ms);
    // The subtitle follows the status: "Start the story" here, "Replay from the beginning" once
    // completed. This is the first episode, but without a completion it gets no row for skipping.
    EXPECT_EQ(sheetRows(), (std::vector<std::pair<QString, QString>>{{"Play Episode", "Start the story"}}));
    advance(BottomSheet::kRiseDuration);
    click(find("sheetPlayEpisode"));
    ASSERT_NE(gameplayOnTop(), nullptr);
    EXPECT_FALSE(gameplayOnTop()->skipDialogue());
}

TEST_F(StoryListTest, StartingMarksTheEpisodeBeforeItsPageShowsAndComingBackShowsIt) {
    setProgress("ep_00_test", EpisodeStatus::completed, 1);
    openList();
    int pushesSeen = 0;
    std::vector<EpisodeProgress> atPush;
    // The slot runs while the push is still under way, so it copies the progress as it stands at
    // that moment; a check after the click could not tell whether the marking came before or after
    // the page. Other routes are passed over.
    QObject::connect(navigator.get(), &Navigator::routeChanged, [&](const QString& route) {
        if (!route.startsWith("story:")) return;
        ++pushesSeen;
        atPush.push_back(progress->getState().getEpisodeProgress("ep_00_test"));
    });
    click(card("ep_00_test")->playButton());
    ASSERT_EQ(pushesSeen, 1);
    EXPECT_EQ(atPush.front().status, EpisodeStatus::inProgress);
    // One stored play plus this start: the count goes up on starting, not on completing.
    EXPECT_EQ(atPush.front().playCount, 2);
    page = gameplayOnTop();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->episodeId(), "ep_00_test");
    EXPECT_EQ(viewName(), "storyView");
    // Under the page, the list still shows what it last read.
    EXPECT_EQ(card("ep_00_test")->status(), EpisodeStatus::completed);

    click(inView(kBackButtonName));
    click(find("exitConfirmButton"));
    settle();
    ASSERT_EQ(navigator->currentWidget(), list);
    EXPECT_EQ(card("ep_00_test")->status(), EpisodeStatus::inProgress);
    EXPECT_EQ(card("ep_00_test")->badge()->icon(), IconId::play);
    EXPECT_EQ(card("ep_00_test")->playButton()->look().icon, IconId::playCircle);
    // storyState() is the list's own copy, so a 2 here shows that the list has read the progress
    // again and not just repainted the card.
    EXPECT_EQ(list->storyState().getEpisodeProgress("ep_00_test").playCount, 2);
}

TEST_F(StoryListTest, ALockedStatusGivesTheNoticeForFourSecondsAndOpensNothing) {
    openList();
    // Called directly because a locked card is disabled and passes no tap on; this reaches the
    // check within playEpisode() itself.
    list->playEpisode(card("ep_02_rival")->episode());
    auto* notice = find<TransientNotice>("transientNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "This episode is locked");
    EXPECT_EQ(navigator->routes().size(), 2u);
    EXPECT_EQ(progress->getState().getEpisodeProgress("ep_02_rival").playCount, 0);
    // 3900 ms and then 200 ms more put the two checks on either side of the four seconds, at 3.9 s
    // and 4.1 s.
    advance(3900ms);
    EXPECT_TRUE(notice->isVisible());
    advance(200ms);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(StoryListTest, ADemoBuildListsOnlyDemoEpisodesAndEndsWithTheFullGame) {
    // The mode has to be in force before the load, which does the filtering. Of the three episodes
    // only ep_01_awakening was written with the demo flag, so 3 become 1.
    AppModeScope demo(AppMode::demo);
    openList();
    ASSERT_EQ(listView(), "storyListView");
    EXPECT_TRUE(wasForwarded(LogLevel::info, "Demo mode: filtered to 1 demo episodes"));
    EXPECT_TRUE(wasForwarded(LogLevel::info, "Loaded 1 story episodes"));
    ASSERT_EQ(list->episodes()->size(), 1u);
    EXPECT_NE(card("ep_01_awakening"), nullptr);
    EXPECT_EQ(card("ep_00_test"), nullptr);
    EXPECT_EQ(list->findChild<AppBar*>()->title(), "Story Demo");
    EXPECT_EQ(list->findChild<PlainLabel*>("storyListTitle")->text(), "Story Demo");
    // Compared with the translation itself, so rewording the text does not break the test, while
    // showing another key would.
    EXPECT_EQ(list->findChild<PlainLabel*>("storyListDescription")->text().toStdString(),
              Localization::instance().tr("story.demo_description"));
    QWidget* notice = list->findChild<QWidget*>("storyDemoNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(ScreenFixture::findByText(notice, QString::fromStdString(
                                                    Localization::instance().tr("story.demo_coming_soon"))),
              nullptr);
    QWidget* footer = list->findChild<QWidget*>("storyDemoFooter");
    ASSERT_NE(footer, nullptr);
    for (const char* text : {"Earn bonus cards and rewards", "Sync progress across devices",
                             "Compete on global leaderboards", "21 Major Arcana opponents to battle",
                             "Epic campaign across the cosmos", "Unlock powerful cards and abilities",
                             "Branching storylines and choices"}) {
        EXPECT_NE(ScreenFixture::findByText(footer, text), nullptr) << text;
    }
    // The footer is information only.
    EXPECT_TRUE(footer->findChildren<QAbstractButton*>().isEmpty());
}

TEST(StoryListTextsTest, EveryKeyTheListShowsIsTranslated) {
    // This test has no fixture to prepare the texts. The check is needed because the instance is
    // shared by the whole process, and an earlier test may have initialised it.
    if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
    for (const char* key : {"story.title", "story.demo_title", "story.description", "story.demo_description",
                            "story.demo_coming_soon", "story.demo_offline_title", "story.demo_offline_message",
                            "story.demo_banner_title", "story.demo_banner_message"}) {
        EXPECT_TRUE(Localization::instance().has(key)) << key;
    }
}

TEST_F(StoryListTest, ADemoBuildWithoutDemoEpisodesShowsTheEmptyView) {
    AppModeScope demo(AppMode::demo);
    // Overwrites the one demo episode with the flag off. The manifest still names all three, so
    // the loader succeeds and the filter leaves 0: the empty view, not the error view.
    writeEpisode("ep_01_awakening", listEpisodeJson("ep_01_awakening", "Awakening", 1, 1, false));
    openList();
    EXPECT_EQ(listView(), "storyListEmptyView");
    EXPECT_TRUE(wasForwarded(LogLevel::info, "Demo mode: filtered to 0 demo episodes"));
    EXPECT_TRUE(wasForwarded(LogLevel::info, "Loaded 0 story episodes"));
    EXPECT_NE(ScreenFixture::findByText(list->currentView(), "No Episodes Available"), nullptr);
    EXPECT_NE(ScreenFixture::findByText(list->currentView(), "Story episodes are coming soon!"), nullptr);
}

TEST_F(StoryListTest, AFailingLoaderShowsTheErrorAndRetryRecovers) {
    // The loader throws once and counts down to 0, so the retry goes through. It counts a call
    // before throwing, which is why two calls are expected below.
    countingLoader->failures = 1;
    openList();
    ASSERT_EQ(listView(), "storyListErrorView");
    auto* text = list->findChild<PlainLabel*>("storyListErrorText");
    EXPECT_EQ(text->text(), "Failed to load episodes: the episode shelf fell over");
    EXPECT_TRUE(storyListDraws(text, palette::red));
    EXPECT_TRUE(wasForwarded(LogLevel::error, "Failed to load story episodes: the episode shelf fell over"));
    // A failed load must not also be logged as a successful one that found nothing.
    EXPECT_FALSE(wasForwarded(LogLevel::info, "Loaded 0 story episodes"));

    click(list->findChild<QWidget*>("storyRetryButton"));
    EXPECT_EQ(listView(), "storyListView");
    EXPECT_EQ(countingLoader->calls, 2);
    EXPECT_FALSE(list->error().has_value());
    EXPECT_NE(card("ep_00_test"), nullptr);
}

TEST_F(StoryListTest, RetryShowsTheLoadingViewUntilTheLoadRuns) {
    countingLoader->failures = 1;
    openList();
    auto* retry = list->findChild<QWidget*>("storyRetryButton");
    // A bare mouse click, because the fixture's click() also lets queued work run: the test above
    // finds the episodes right after it, and the loading view would be missed here.
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(listView(), "storyListLoadingView");
    settle();
    EXPECT_EQ(listView(), "storyListView");
}

TEST_F(StoryListTest, ABrokenProgressStoreStillListsAndPlaysFromAFreshState) {
    // Dropped before the list opens, so both reading and saving the progress fail from the start.
    // The statuses below are those of a new player.
    helper().database().exec("DROP TABLE story_state");
    openList();
    ASSERT_EQ(listView(), "storyListView");
    EXPECT_EQ(card("ep_00_test")->status(), EpisodeStatus::unlocked);
    EXPECT_EQ(card("ep_02_rival")->status(), EpisodeStatus::locked);
    click(card("ep_00_test"));
    ASSERT_NE(gameplayOnTop(), nullptr);
    // The save that cannot be written is reported, and the page goes on.
    navigator->pop();
    settle();
    // The status lives on in memory although it could not be written, so the list still shows the
    // episode as started.
    EXPECT_EQ(card("ep_00_test")->status(), EpisodeStatus::inProgress);
    bool reported = false;
    // Only the start of the line is compared, as the rest may vary with the database's error.
    for (const auto& line : console.lines()) reported = reported || line.starts_with("[StoryProgress] Error saving state");
    EXPECT_TRUE(reported);
}

TEST_F(StoryListTest, LeavingTheListSavesPendingProgressAtOnce) {
    openList();
    setProgress("ep_01_awakening", EpisodeStatus::completed, 1);
    // Makes sure that a save is still waiting; otherwise the checks after leaving would pass
    // without the list having done anything.
    ASSERT_TRUE(progress->hasPendingSave());
    click(list->findChild<QWidget*>(kBackButtonName));
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
    EXPECT_FALSE(progress->hasPendingSave());
    // The row in the table proves that the save was carried out and not merely dropped from the
    // queue.
    EXPECT_EQ(storedColumn("total_episodes_completed"), 1);
}

TEST_F(StoryListTest, TextsFromTheEpisodesArePlainAndTheDescriptionKeepsToTwoLines) {
    // Each of the two words is 600 letters wide, so the text overflows two lines and even a single
    // word has to be broken to fit.
    const std::string longText(600, 'w');
    // Replaces an episode the manifest already names. The JSON leaves out "order" and
    // "isDemoContent" and has a scene without beats, and the card must still appear.
    writeEpisode("ep_00_test", R"({"id": "ep_00_test", "title": "<b>Bold</b>", "chapter": 0, "description": ")" +
                                   longText + " " + longText + R"(", "scenes": [{"id": "s1", "type": "dialogue", "beats": []}]})");
    openList();
    EpisodeCard* shown = card("ep_00_test");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->titleLabel()->text(), "<b>Bold</b>");
    const QStringList lines = shown->descriptionLabel()->shownLines(shown->descriptionLabel()->width());
    ASSERT_EQ(lines.size(), 2);
    // 0x2026 is the ellipsis, the sign that the rest of the text was cut and not just left
    // undrawn.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    // The label takes the height of exactly two lines, so a long description cannot stretch the
    // card.
    EXPECT_EQ(shown->descriptionLabel()->height(), 2 * shown->descriptionLabel()->fontMetrics().height());
}

}  // namespace
}  // namespace veyra::storyscreen
