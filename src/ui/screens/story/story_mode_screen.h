#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "story/story_script.h"
#include "story/story_state.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/kit/paint/icons.h"
#include "ui/screen_services.h"
#include "ui/screens/story/story_services.h"
#include "ui/routes.h"

class QScrollArea;
class QStackedLayout;

namespace veyra {

class AppBar;
class EpisodeCard;
class PlainLabel;
class ScreenLifetime;
class StoryProgressService;

// The page on "/story-mode": the story episodes grouped by chapter, each
// with its progress and lock state, from which the player starts an episode
// on the story gameplay page. Demo builds list only the demo episodes and
// end the list with what the full game adds.
//
// The services answer at once, so loading is two plain calls; it still runs
// once the event loop turns, so what the page shows first is the loading
// view. The page's lifetime is the kit's ScreenLifetime: once the navigator
// starts taking it off, it saves pending progress (flush) and nothing it
// queued or connected touches it again.
class StoryModeScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kRoute = routes::kStoryMode;

    static constexpr const char* kLoadingText = "Loading episodes...";
    static constexpr const char* kLoadFailed = "Failed to load episodes: ";
    static constexpr const char* kLoadFailedLine = "Failed to load story episodes: ";
    static constexpr const char* kRetry = "Retry";
    static constexpr const char* kEmptyTitle = "No Episodes Available";
    static constexpr const char* kEmptyText = "Story episodes are coming soon!";
    static constexpr const char* kLockedNotice = "This episode is locked";
    static constexpr const char* kPrologue = "Prologue";
    static constexpr const char* kChapter = "Chapter ";
    static constexpr const char* kPlayEpisode = "Play Episode";
    static constexpr const char* kReplay = "Replay from the beginning";
    static constexpr const char* kStartStory = "Start the story";
    static constexpr const char* kSkipToBattle = "Skip to Battle";
    static constexpr const char* kSkipText = "Skip dialogue and jump to the battle";
    static constexpr int kMaxContentWidth = 880;

    explicit StoryModeScreen(const ScreenServices& services, const StoryServices& story = {},
                             QWidget* parent = nullptr);
    ~StoryModeScreen() override;

    const ScreenServices& services() const { return services_; }

    // ---- its state, for tests ----
    // The episodes shown, in the loader's order; none before the first load.
    const std::optional<std::vector<StoryEpisodePtr>>& episodes() const { return episodes_; }
    const StoryState& storyState() const { return storyState_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<std::string>& error() const { return error_; }
    bool isClosed() const { return closed_; }
    // The view on show: "storyListLoadingView", "storyListErrorView",
    // "storyListEmptyView" or "storyListView".
    QWidget* currentView() const;
    // The card of the episode on the list, or null.
    EpisodeCard* card(const std::string& episodeId) const;

    // ---- what the player does ----
    // A locked episode gives the notice and opens nothing; any other is
    // marked started and its gameplay page pushed, after which the progress
    // is read again when that page is gone.
    void playEpisode(const StoryEpisode& episode, bool skipDialogue = false);
    // The options sheet: play, and for the completed first episode the way
    // straight to its battle.
    void showEpisodeOptions(const StoryEpisode& episode);

    // The label of a chapter's section: "Prologue" for chapter 0, else
    // "Chapter " and its number.
    static QString chapterLabel(std::int64_t chapter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadData();
    void retry();
    void refreshProgress();
    void refresh();
    void close();

    // ---- views ----
    void buildBody();
    // Rebuilt when a load brings the episodes: header, sections, footer.
    void buildList();
    QWidget* buildListHeader(QWidget* parent);
    QWidget* buildChapterSection(std::int64_t chapter, const std::vector<StoryEpisodePtr>& episodes, QWidget* parent);
    EpisodeCard* buildEpisodeCard(const StoryEpisodePtr& episode, QWidget* parent);
    QWidget* buildDemoFooter(QWidget* parent);
    QWidget* buildDemoFeatureItem(IconId icon, const QString& text, QWidget* parent);
    QWidget* buildOnlineBenefitItem(IconId icon, const QString& text, QWidget* parent);

    ScreenServices services_;
    StoryServices story_;
    ScreenLifetime* lifetime_ = nullptr;
    std::uint64_t lifetimeSubscription_ = 0;
    bool closed_ = false;

    std::optional<std::vector<StoryEpisodePtr>> episodes_;
    StoryState storyState_;
    StoryProgressService* progressService_;
    bool isLoading_ = true;
    std::optional<std::string> error_;

    AppBar* appBar_ = nullptr;
    QStackedLayout* views_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* errorView_ = nullptr;
    PlainLabel* errorText_ = nullptr;
    QWidget* emptyView_ = nullptr;
    QScrollArea* listView_ = nullptr;
    std::map<std::string, EpisodeCard*> cards_;
};

}  // namespace veyra
