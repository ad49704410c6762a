#pragma once

#include <QCoroTask>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_personality.h"
#include "base/ordered.h"

namespace veyra {

class AssetBundle;

// The catalogue of AI personalities: reads the shipped personality files once
// per run, keeps the records by their inner id in file order, and lists the
// enabled ones for the opponent choice. Used from the UI thread only.
class AIPersonalityManager {
public:
    static constexpr const char* kComponent = "AIPersonalityManager";
    static constexpr const char* kDirectory = "assets/ai_personalities";

    // The fixed list of files; no directory listing is consulted.
    static constexpr std::array<std::string_view, 22> kPersonalityIds = {
        "arcana_01_the_magician",   "arcana_02_the_high_priestess", "arcana_03_the_empress",
        "arcana_04_the_emperor",    "arcana_05_the_hierophant",     "arcana_06_the_lovers",
        "arcana_07_the_chariot",    "arcana_08_strength",           "arcana_09_the_hermit",
        "arcana_10_wheel_of_fortune", "arcana_11_justice",          "arcana_12_the_hanged_man",
        "arcana_13_death",          "arcana_14_temperance",         "arcana_15_the_devil",
        "arcana_16_the_tower",      "arcana_17_the_star",           "arcana_18_the_moon",
        "arcana_19_the_sun",        "arcana_20_judgement",          "arcana_21_the_world",
        "arcana_eris",
    };

    // A catalogue over the given bundle (tests, tools); it must outlive the
    // catalogue.
    explicit AIPersonalityManager(const AssetBundle& bundle);
    AIPersonalityManager(const AIPersonalityManager&) = delete;
    AIPersonalityManager& operator=(const AIPersonalityManager&) = delete;

    // The game's catalogue; it reads through AssetBundle::game() when it loads.
    static AIPersonalityManager& instance();

    // "assets/ai_personalities/<id>.json".
    static std::string assetPathFor(std::string_view id);

    // Reads every file once; later calls only report. A file that cannot be
    // read is logged and skipped; nothing throws out of here. Reads are
    // synchronous, so the task may finish without suspending.
    QCoro::Task<> loadAll();

    // The stored personalities whose enabled flag is set, in catalogue order.
    std::vector<AIPersonalityPtr> enabled() const;
    // The stored personality, or null when the id is unknown.
    AIPersonalityPtr getPersonality(std::string_view id) const;
    bool isLoaded() const { return loaded_; }

private:
    AIPersonalityManager() = default;  // the game's bundle

    const AssetBundle& bundle() const;
    void loadPersonalityFromAsset(const std::string& path);
    void log(const std::string& message) const;

    const AssetBundle* bundle_ = nullptr;  // null: the game's bundle at load time
    OrderedMap<std::string, AIPersonalityPtr> personalities_;
    bool loaded_ = false;
};

}  // namespace veyra
