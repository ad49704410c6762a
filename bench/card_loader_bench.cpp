// Card reading and the start-up database step.
// - Card reading: parsing plus CardModel::fromJson of the shipped card files
//   (held in memory), against parsing alone, in the same run.
// - The database step as start-up runs it, from the compiled asset bundle:
//   the first run (migrations, card load, validation, statistics) and a
//   second run over the same database (version unchanged, nothing reloaded);
//   and the first run against parsing the card files, with their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "base/log.h"
#include "model/card/card_model.h"
#include "services/asset_bundle.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/database_initializer.h"
#include "services/preferences_store.h"
#include "services/resource_asset_bundle.h"

namespace veyra {
namespace {

// The bundle compiled into the program, as the game reads it.
const AssetBundle& compiledBundle() {
    static const ResourceAssetBundle bundle;
    return bundle;
}

const std::vector<std::string>& cardTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        const AssetBundle& bundle = compiledBundle();
        for (const auto& folder : CardLoaderService::kCardFolders)
            for (const std::string& path : bundle.manifest())
                if (path.starts_with(folder.path) && path.ends_with(".json")) out.push_back(bundle.readText(path));
        return out;
    }();
    return texts;
}

void BM_CardFiles_ParseOnlyBaseline(benchmark::State& state) {
    const auto& texts = cardTexts();
    for (auto _ : state)
        for (const auto& text : texts) benchmark::DoNotOptimize(parseJson(text));
    state.counters["cards"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_CardFiles_ParseOnlyBaseline)->Unit(benchmark::kMillisecond);

void BM_CardFiles_ParseAndRead(benchmark::State& state) {
    const auto& texts = cardTexts();
    for (auto _ : state)
        for (const auto& text : texts) benchmark::DoNotOptimize(CardModel::fromJson(parseJson(text)));
    state.counters["cards"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_CardFiles_ParseAndRead)->Unit(benchmark::kMillisecond);

// A fresh data folder with its own preferences, as on a first start.
struct DataFolder {
    QTemporaryDir dir;
    DatabaseHelper helper{dir.filePath("databases").toStdString(), compiledBundle()};
    PreferencesStore preferences{dir.filePath("prefs.ini")};

    void startUpStep() {
        LogCapture quiet;
        DatabaseInitializer(helper, &preferences).initialize();
    }
};

void BM_StartUpDatabase_FirstRun(benchmark::State& state) {
    if (cardTexts().empty()) state.SkipWithError("the compiled bundle holds no cards");
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<DataFolder>();
        state.ResumeTiming();
        folder->startUpStep();
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpDatabase_FirstRun)->Unit(benchmark::kMillisecond);

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The first run's step against parsing the card files it stores, in turns
// within each iteration (wall time, as a player waits for it). Counters:
// step_ms and parse_ms are medians, ratio is step_ms / parse_ms.
void BM_StartUpDatabase_FirstRunAgainstParsing(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& texts = cardTexts();
    if (texts.empty()) state.SkipWithError("the compiled bundle holds no cards");
    std::vector<double> step;
    std::vector<double> parse;
    for (auto _ : state) {
        auto folder = std::make_unique<DataFolder>();
        const auto start = Clock::now();
        for (const auto& text : texts) benchmark::DoNotOptimize(parseJson(text));
        const auto parsed = Clock::now();
        folder->startUpStep();
        const auto done = Clock::now();
        folder.reset();
        parse.push_back(std::chrono::duration<double, std::milli>(parsed - start).count());
        step.push_back(std::chrono::duration<double, std::milli>(done - parsed).count());
        state.SetIterationTime(step.back() / 1000.0);
    }
    state.counters["step_ms"] = medianOf(step);
    state.counters["parse_ms"] = medianOf(parse);
    state.counters["ratio"] = medianOf(step) / medianOf(parse);
}
BENCHMARK(BM_StartUpDatabase_FirstRunAgainstParsing)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_StartUpDatabase_SecondRun(benchmark::State& state) {
    DataFolder folder;
    folder.startUpStep();
    for (auto _ : state) folder.startUpStep();
}
BENCHMARK(BM_StartUpDatabase_SecondRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
