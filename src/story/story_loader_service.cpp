/*
 * Loads story episodes from bundled JSON and shares the parsed results as read-only pointers. A
 * list request reads the manifest, passes each id through the single-episode load and sorts what
 * came back. That load tries its cache, then checks the id, then reads and parses the file. Both
 * levels catch standard exceptions themselves, so one bad episode drops out without spoiling the
 * list.
 */
#include "story/story_loader_service.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "base/log.h"
#include "services/asset_bundle.h"

namespace veyra {

namespace {

// Ids become bundle paths, so only plain lower-case words are accepted.
bool isEpisodeId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

StoryLoaderService::StoryLoaderService(const AssetBundle& bundle) : bundle_(&bundle) {}

StoryLoaderService& StoryLoaderService::instance() {
    static StoryLoaderService loader(AssetBundle::game());
    return loader;
}

StoryEpisodePtr StoryLoaderService::loadEpisode(const std::string& episodeId) {
    // The id is still unchecked here, but an entry is inserted only after its id has passed the
    // check below.
    if (const auto it = episodeCache_.find(episodeId); it != episodeCache_.end()) return it->second;
    try {
        // Thrown inside the try so that a bad id takes the same log-and-null path as an unreadable
        // file.
        if (!isEpisodeId(episodeId)) throw std::invalid_argument("invalid episode id");
        const Json json = parseJson(bundle_->readText(std::string(kEpisodeFolder) + episodeId + ".json"));
        auto episode = std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(json));
        episodeCache_.insert({episodeId, episode});
        Log::write(kComponent, "Loaded episode: " + episode->title);
        return episode;
    } catch (const std::exception& e) {
        Log::write(kComponent, "Error loading episode " + episodeId + ": " + e.what());
        return nullptr;
    }
}

std::vector<StoryEpisodePtr> StoryLoaderService::getAllEpisodes() {
    // The optional may hold an empty list: a manifest that names no episodes is cached too and not
    // read again.
    if (allEpisodes_) return *allEpisodes_;
    std::vector<StoryEpisodePtr> episodes;
    try {
        const Json manifest = parseJson(bundle_->readText(kEpisodeManifest));
        const JsonReader reader(manifest);
        reader.requirePresent("episodes");
        const std::vector<std::string> ids = reader.getStringList("episodes");
        for (const std::string& id : ids)
            if (StoryEpisodePtr episode = loadEpisode(id)) episodes.push_back(std::move(episode));
    } catch (const std::exception& e) {
        Log::write(kComponent, std::string("Error loading episode manifest: ") + e.what());
        std::vector<StoryEpisodePtr> fallback;
        if (StoryEpisodePtr episode = loadEpisode(kFallbackEpisodeId)) {
            fallback.push_back(std::move(episode));
            allEpisodes_ = fallback;
        }
        return fallback;
    }
    // Chapter decides first, so (2,1), (1,2), (1,1) becomes (1,1), (1,2), (2,1). Null results were
    // never pushed, so the pointers can be dereferenced.
    std::stable_sort(episodes.begin(), episodes.end(), [](const StoryEpisodePtr& a, const StoryEpisodePtr& b) {
        return std::tie(a->chapter, a->order) < std::tie(b->chapter, b->order);
    });
    allEpisodes_ = episodes;
    return episodes;
}

}  // namespace veyra
