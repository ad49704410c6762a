#pragma once

#include <QImage>
#include <QPointer>
#include <SQLiteCpp/Database.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/localization.h"
#include "services/sql_access.h"
#include "story_screen_fixture.h"
#include "ui/kit/layers/bottom_sheet.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screens/story/episode_card.h"
#include "ui/screens/story/story_mode_screen.h"

// The episode list on a navigator over the real services of the story
// gameplay fixture, with a bundle of three small episodes (a prologue and
// chapters 1 and 2), a loader that counts its calls and can be made to
// throw, and the lines forwarded to the management console.
namespace veyra::storyscreen {

// The real loader, counting its calls; it throws while `failures` is above 0.
class CountingStoryLoader : public StoryLoaderService {
public:
    using StoryLoaderService::StoryLoaderService;
    std::vector<StoryEpisodePtr> getAllEpisodes() override {
        ++calls;
        if (failures > 0) {
            --failures;
            throw std::runtime_error("the episode shelf fell over");
        }
        return StoryLoaderService::getAllEpisodes();
    }
    int calls = 0;
    int failures = 0;
};

// One dialogue scene of one narrator line.
inline std::string listEpisodeJson(const std::string& id, const std::string& title, int chapter, int order,
                                   bool demo) {
    return R"({"id": ")" + id + R"(", "title": ")" + title + R"(", "description": "About )" + title +
           R"(.", "chapter": )" + std::to_string(chapter) + R"(, "order": )" + std::to_string(order) +
           R"(, "isDemoContent": )" + (demo ? "true" : "false") +
           R"(, "scenes": [{"id": "s1", "type": "dialogue", "background": "library",
               "beats": [{"type": "narrator", "text": "It begins."}]}]})";
}

class StoryListTest : public StoryScreenTest {
protected:
    StoryListTest() {
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        auto counting = std::make_unique<CountingStoryLoader>(bundle());
        countingLoader = counting.get();
        loader = std::move(counting);
        writeEpisode("ep_00_test", listEpisodeJson("ep_00_test", "The Training Bout", 0, 1, false));
        writeEpisode("ep_01_awakening", listEpisodeJson("ep_01_awakening", "Awakening", 1, 1, true));
        writeEpisode("ep_02_rival", listEpisodeJson("ep_02_rival", "The Rival", 2, 1, false));
        writeManifest({"ep_02_rival", "ep_01_awakening", "ep_00_test"});
        Log::setForwarder([this](LogLevel level, const std::string& message) { forwarded.emplace_back(level, message); });
    }
    ~StoryListTest() override { Log::clearForwarder(); }

    void writeManifest(const std::vector<std::string>& ids) {
        std::string list;
        for (const std::string& id : ids) list += (list.empty() ? "\"" : ", \"") + id + "\"";
        writeAsset("assets/story/episodes/manifest.json", "{\"episodes\": [" + list + "]}");
    }

    // The player's stored progress: the episode at `status` with `plays`.
    void setProgress(const std::string& id, EpisodeStatus status, std::int64_t plays) {
        EpisodeProgress entry = progress->getState().getEpisodeProgress(id);
        entry.status = status;
        entry.playCount = plays;
        progress->updateState(progress->getState().withEpisodeProgress(entry));
    }

    // Pushes the list and lets its queued load run.
    StoryModeScreen* openList(bool load = true) {
        list = new StoryModeScreen(services, storyServices());
        navigator->push(list, "/story-mode");
        if (load) settle();
        return list;
    }
    EpisodeCard* card(const std::string& id) const { return list->card(id); }
    QString listView() const { return list->currentView()->objectName(); }

    // A press held on `widget` for `hold` of paced time.
    void holdOn(QWidget* widget, std::chrono::milliseconds hold) {
        const QPoint at = widget->rect().center();
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        advance(hold);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        settle();
    }
    BottomSheet* sheet() const { return find<BottomSheet>("episodeOptionsSheet"); }
    // The sheet's rows: title and subtitle.
    std::vector<std::pair<QString, QString>> sheetRows() const {
        std::vector<std::pair<QString, QString>> rows;
        if (BottomSheet* open = sheet())
            for (auto* row : open->findChildren<BottomSheetRowButton*>()) rows.emplace_back(row->text(), row->subtitle());
        return rows;
    }
    StoryGameplayScreen* gameplayOnTop() const { return dynamic_cast<StoryGameplayScreen*>(navigator->currentWidget()); }

    bool wasForwarded(LogLevel level, const std::string& message) const {
        return std::find(forwarded.begin(), forwarded.end(), std::make_pair(level, message)) != forwarded.end();
    }
    // The stored story_state row's column.
    Json storedColumn(const char* column) {
        const auto rows = sqlQuery(helper().database(), StoryProgressService::kStateTable, {.where = "state_id = 1"});
        return rows.empty() ? Json() : rows.front().at(column);
    }

    static QRgb pixelAt(QWidget* widget, QPoint at) { return widget->grab().toImage().pixel(at); }

    CountingStoryLoader* countingLoader = nullptr;
    StoryModeScreen* list = nullptr;
    std::vector<std::pair<LogLevel, std::string>> forwarded;
};

}  // namespace veyra::storyscreen
