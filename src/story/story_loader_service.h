#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered.h"
#include "story/story_script.h"

namespace veyra {

class AssetBundle;

// Reads episode files and the episode manifest from the asset bundle and
// keeps what it read for the rest of the run. The bundle answers
// synchronously, so both calls are plain calls. Failures are printed under
// "StoryLoaderService" and answered with none or a shorter list.
class StoryLoaderService {
public:
    static constexpr const char* kComponent = "StoryLoaderService";

    explicit StoryLoaderService(const AssetBundle& bundle);
    virtual ~StoryLoaderService() = default;
    // The process-wide loader over the game's bundle.
    static StoryLoaderService& instance();

    // The episode of "assets/story/episodes/<id>.json", cached under the
    // requested id; null when the id is not [a-z0-9_]+ or the file cannot be
    // read (nothing is cached then, so the next call tries again).
    StoryEpisodePtr loadEpisode(const std::string& episodeId);
    // The manifest's episodes that could be read, by chapter then order (ties
    // in manifest order). Without a readable manifest: the fallback episode
    // alone when it can be read (cached), else an empty list (not cached).
    // Virtual so that a screen's handling of a loader that throws can be
    // tried.
    virtual std::vector<StoryEpisodePtr> getAllEpisodes();

private:
    const AssetBundle* bundle_;
    OrderedMap<std::string, StoryEpisodePtr> episodeCache_;
    std::optional<std::vector<StoryEpisodePtr>> allEpisodes_;
};

}  // namespace veyra
