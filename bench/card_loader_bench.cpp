// The card catalogue load: a first run (clear, then store every shipped card
// file into a fresh database) and a second run that finds every card already
// stored, each beside the baseline of reading and parsing the same files into
// card records without any database, measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QTemporaryDir>

#include "base/log.h"
#include "model/card/card_model.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/directory_asset_bundle.h"
#include "services/preferences_store.h"

namespace veyra {
namespace {

const DirectoryAssetBundle& shippedBundle() {
    static const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(
        std::filesystem::path(__FILE__).parent_path().parent_path().string());
    return bundle;
}

// A fresh, migrated database with its own preferences in a temporary folder.
struct Catalogue {
    QTemporaryDir dir;
    DatabaseHelper helper{dir.filePath("databases").toStdString(), shippedBundle()};
    PreferencesStore preferences{dir.filePath("prefs.ini")};
    CardLoaderService loader{helper, &preferences};

    Catalogue() {
        LogCapture quiet;
        helper.database();
    }
    std::int64_t load(bool clear) {
        LogCapture quiet;
        return loader.loadAllCards(clear);
    }
};

void BM_CatalogueFirstLoad(benchmark::State& state) {
    std::int64_t cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalogue = std::make_unique<Catalogue>();
        state.ResumeTiming();
        cards = catalogue->load(true);
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_CatalogueFirstLoad)->Unit(benchmark::kMillisecond);

void BM_CatalogueSecondLoad(benchmark::State& state) {
    Catalogue catalogue;
    catalogue.load(true);
    for (auto _ : state) benchmark::DoNotOptimize(catalogue.load(false));
}
BENCHMARK(BM_CatalogueSecondLoad)->Unit(benchmark::kMillisecond);

// Baseline: the same files read and parsed into card records, no database.
void BM_CatalogueParseBaseline(benchmark::State& state) {
    const AssetBundle& bundle = shippedBundle();
    std::int64_t cards = 0;
    for (auto _ : state) {
        cards = 0;
        for (const auto& folder : CardLoaderService::kCardFolders)
            for (const std::string& path : bundle.manifest())
                if (path.starts_with(folder.path) && path.ends_with(".json")) {
                    auto card = std::make_shared<const CardModel>(CardModel::fromJson(parseJson(bundle.readText(path))));
                    benchmark::DoNotOptimize(card);
                    ++cards;
                }
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_CatalogueParseBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
