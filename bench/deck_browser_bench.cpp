// The deck builder's card browser at 1920x1080 over a real controller.
// - One search keystroke: setSearchQuery, the controller's filter step and
//   the grid's next frame (a grab of the grid), over the shipped catalogue
//   and over the same cards ten times over (ids suffixed). The grid paints
//   only the tiles in sight, so the two should differ by the filter step
//   alone: the counters give both medians and their ratio.
// - The grid's first frame with cold pictures (the art cache emptied and a
//   tile size not drawn before, so every face is composed anew) against a
//   warm frame of the same grid.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "decks/deck_builder_controller.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/directory_asset_bundle.h"
#include "services/preferences_store.h"
#include "services/resource_asset_bundle.h"
#include "ui/screens/decks/browser/card_browser_panel.h"
#include "ui/screens/decks/browser/card_grid.h"
#include "ui/views/art_image_cache.h"

namespace veyra {
namespace {

constexpr QSize kBrowserSize{1920, 1080};

// A data folder whose bundle holds the shipped card files `copies` times
// over (the first copy keeps its ids) and the game's migrations, and the
// browser over a controller loaded from it.
class BrowserBench {
public:
    explicit BrowserBench(int copies) : preferences_(dir_.filePath("prefs.ini")) {
        static const ResourceAssetBundle game;
        const std::filesystem::path root(dir_.filePath("bundle").toStdString());
        for (const std::string& path : game.manifest()) {
            const bool card = path.starts_with("assets/cards/") && path.ends_with(".json");
            if (path.starts_with("lib/data/migrations/") || path == CardLoaderService::kVersionAsset) {
                write(root / path, game.readText(path));
            } else if (card) {
                const Json original = parseJson(game.readText(path));
                for (int i = 0; i < copies; ++i) {
                    Json copy = original;
                    const std::string suffix = i == 0 ? "" : "_" + std::to_string(i);
                    copy["id"] = copy["id"].get<std::string>() + suffix;
                    write(root / (path.substr(0, path.size() - 5) + suffix + ".json"), copy.dump());
                }
            }
        }
        bundle_.mount("assets/", (root / "assets").string());
        bundle_.mount("lib/data/migrations/", (root / "lib/data/migrations").string());
        helper_ = std::make_unique<DatabaseHelper>(dir_.filePath("databases").toStdString(), bundle_);
        loader_ = std::make_unique<CardLoaderService>(*helper_, &preferences_);
        LogCapture quiet;
        loader_->loadAllCards();
        controller_ = std::make_unique<DeckBuilderController>(loader_.get(), helper_.get());
        controller_->initialize();
        pacer_.bindClock(&clock_);
        panel_ = std::make_unique<CardBrowserPanel>(*controller_, pacer_, clock_);
        panel_->setAttribute(Qt::WA_DontShowOnScreen);
        panel_->resize(kBrowserSize);
        panel_->show();
        QCoreApplication::processEvents();
    }
    ~BrowserBench() {
        panel_.reset();
        pacer_.bindClock(nullptr);
    }

    std::size_t cards() const { return controller_->allCards().size(); }
    DeckBuilderController& controller() { return *controller_; }
    CardBrowserPanel& panel() { return *panel_; }
    QImage frame() { return panel_->grid().grab().toImage(); }

private:
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    QTemporaryDir dir_;
    PreferencesStore preferences_;
    DirectoryAssetBundle bundle_;
    std::unique_ptr<DatabaseHelper> helper_;
    std::unique_ptr<CardLoaderService> loader_;
    std::unique_ptr<DeckBuilderController> controller_;
    FakeClock clock_;
    Pacer pacer_{Pacer::Mode::manual};
    std::unique_ptr<CardBrowserPanel> panel_;
};

double browserMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One keystroke: the query gains a letter or loses it, in turns, so every
// iteration changes the filtered list.
double keystrokeMs(BrowserBench& bench, int i) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bench.controller().setSearchQuery(i % 2 ? "" : "e");
    benchmark::DoNotOptimize(bench.frame());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The shipped catalogue and the tenfold one in turns within each iteration;
// the iteration time is the tenfold keystroke. Counters: the medians of
// both (ms) and tenfold / shipped.
void BM_DeckBrowser_SearchKeystroke_ShippedAgainstTenfold(benchmark::State& state) {
    BrowserBench shipped(1);
    BrowserBench tenfold(10);
    if (shipped.cards() == 0) state.SkipWithError("the compiled bundle holds no cards");
    std::vector<double> small;
    std::vector<double> large;
    int i = 0;
    for (auto _ : state) {
        small.push_back(keystrokeMs(shipped, i));
        large.push_back(keystrokeMs(tenfold, i));
        state.SetIterationTime(large.back() / 1000.0);
        ++i;
    }
    state.counters["cards"] = static_cast<double>(shipped.cards());
    state.counters["cards_tenfold"] = static_cast<double>(tenfold.cards());
    state.counters["shipped_ms"] = browserMedian(small);
    state.counters["tenfold_ms"] = browserMedian(large);
    state.counters["ratio"] = browserMedian(large) / browserMedian(small);
}
BENCHMARK(BM_DeckBrowser_SearchKeystroke_ShippedAgainstTenfold)->UseManualTime()->Unit(benchmark::kMillisecond);

// The grid's frame with cold pictures against a warm frame, in turns. Each
// cold frame is drawn at a width not used before (a new tile size) with the
// art cache emptied; the warm one repaints the frame just drawn.
void BM_DeckBrowser_FirstFrame_ColdAgainstWarm(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BrowserBench bench(1);
    std::vector<double> cold;
    std::vector<double> warm;
    int width = kBrowserSize.width();
    for (auto _ : state) {
        width -= 7;
        bench.panel().resize(width, kBrowserSize.height());
        QCoreApplication::processEvents();
        ArtImageCache::game().clear();
        auto start = Clock::now();
        benchmark::DoNotOptimize(bench.frame());
        cold.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        benchmark::DoNotOptimize(bench.frame());
        warm.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(cold.back() / 1000.0);
    }
    state.counters["cold_ms"] = browserMedian(cold);
    state.counters["warm_ms"] = browserMedian(warm);
    state.counters["ratio"] = browserMedian(cold) / browserMedian(warm);
}
// Few turns: each one needs a width, and so a tile size, of its own.
BENCHMARK(BM_DeckBrowser_FirstFrame_ColdAgainstWarm)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
