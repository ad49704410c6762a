/*
 * Fills a catalogue of personality records from a fixed list of JSON assets and answers lookups
 * from it. Loading turns each listed id into a path, reads and parses the file through the bundle,
 * and stores the record under the id found inside the file, not the one in the path. Lookups
 * before loading find nothing, so the load task has to run first. A file that fails costs only its
 * own record, while a failure outside that inner step adds a default record.
 */
#include "ai/ai_personality_manager.h"

#include <exception>
#include <memory>

#include "base/log.h"
#include "base/stack_trace.h"
#include "services/asset_bundle.h"

namespace veyra {

AIPersonalityManager::AIPersonalityManager(const AssetBundle& bundle) : bundle_(&bundle) {}

AIPersonalityManager& AIPersonalityManager::instance() {
    static AIPersonalityManager manager;
    return manager;
}

std::string AIPersonalityManager::assetPathFor(std::string_view id) {
    return std::string(kDirectory) + "/" + std::string(id) + ".json";
}

// The bundle is resolved on each call, so the shared instance, which holds a null pointer, does
// not ask for the game's bundle until it reads a file.
const AssetBundle& AIPersonalityManager::bundle() const { return bundle_ ? *bundle_ : AssetBundle::game(); }

void AIPersonalityManager::log(const std::string& message) const { Log::write(kComponent, message); }

QCoro::Task<> AIPersonalityManager::loadAll() {
    if (loaded_) {
        log("Already loaded " + std::to_string(personalities_.size()) + " personalities");
        co_return;
    }
    log("Loading AI personalities...");
    personalities_.clear();
    try {
        std::vector<std::string> paths;
        paths.reserve(kPersonalityIds.size());
        for (std::string_view id : kPersonalityIds) paths.push_back(assetPathFor(id));
        log("Found " + std::to_string(paths.size()) + " personality files");

        for (const std::string& path : paths) {
            try {
                loadPersonalityFromAsset(path);
            } catch (...) {
                // Handling the error inside the loop lets the remaining paths still be tried.
                log("ERROR loading " + path + ": " + describeError(std::current_exception()));
                log("Stack trace: " + currentStackTrace());
            }
        }

        // Set even when each file failed, so a later call does not retry. The catalogue can then
        // be empty, because the default record is added only in the outer handler.
        loaded_ = true;
        log("Loaded " + std::to_string(personalities_.size()) + " personalities:");
        for (const auto& [id, personality] : personalities_) {
            log("  - " + id + ": " + personality->character.name + " (" +
                (personality->enabled ? "enabled" : "disabled") + ")");
        }
    } catch (...) {
        log("ERROR loading personalities: " + describeError(std::current_exception()));
        log("Stack trace: " + currentStackTrace());
        personalities_["default"] = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
        loaded_ = true;
    }
}

void AIPersonalityManager::loadPersonalityFromAsset(const std::string& path) {
    const Json json = parseJson(bundle().readText(path));
    if (!json.is_object()) throw JsonFormatError("$", "expected object, got " + jsonKindName(json));
    auto personality = std::make_shared<const AIPersonality>(AIPersonality::fromJson(json));
    // A later file with the same id replaces the record and keeps its place.
    personalities_[personality->id] = personality;
    log("Loaded: " + personality->id + " (" + personality->character.name + ")");
}

std::vector<AIPersonalityPtr> AIPersonalityManager::enabled() const {
    std::vector<AIPersonalityPtr> out;
    for (const auto& [id, personality] : personalities_) {
        if (personality->enabled) out.push_back(personality);
    }
    return out;
}

AIPersonalityPtr AIPersonalityManager::getPersonality(std::string_view id) const {
    auto it = personalities_.find(std::string(id));
    return it == personalities_.end() ? nullptr : it->second;
}

}  // namespace veyra
