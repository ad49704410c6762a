// The inline action log repainted in a host's side panel: a list of 200
// lines (most with a card thumbnail) against the same list empty. The list
// draws only the rows in sight, so the full log should cost about as much as
// a screenful of rows, however long the match runs.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <string>

#include "base/log.h"
#include "frame_cost.h"
#include "controller/match_selection.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/side_panel/inline_action_log.h"

namespace veyra {
namespace {

// A side panel's width at 1920x1080 and the log's share of its height.
constexpr int kPanelWidth = 300;
constexpr int kLogHeight = 420;

struct LogPanel {
    LogCapture quiet;
    ScreenFixture f;
    std::unique_ptr<InlineActionLogWidget> log;

    explicit LogPanel(int lines) {
        GameActionLog& actions = f.selection().actionLog;
        const CardPtr cards[] = {f.card(fixturecards::kSwordsman), f.card(fixturecards::kSmite), nullptr};
        for (int i = 0; i < lines; ++i)
            actions.log(static_cast<ActionCategory>(i % 13), "Line " + std::to_string(i) + " of the match",
                        cards[i % 3], i % 2 ? std::optional<std::string>("Details of the line") : std::nullopt,
                        i % 4 != 0);
        log = std::make_unique<InlineActionLogWidget>(
            actions, f.selection(), [](CardPtr, std::optional<std::string>) {}, f.clock, f.pacer);
        log->resize(kPanelWidth, kLogHeight);
        log->show();
        f.advance(std::chrono::milliseconds(400));  // the scroll to the end has run
    }
};

void renderLog(benchmark::State& state, int lines) {
    LogPanel panel(lines);
    if (panel.log->shownCount() != static_cast<std::size_t>(lines)) {
        state.SkipWithError("the list does not hold the log's lines");
        return;
    }
    QImage image(kPanelWidth, kLogHeight, QImage::Format_ARGB32_Premultiplied);
    panel.log->render(&image);  // warms the thumbnails
    bench::timeFrames(state, [&] {
        panel.log->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_ActionLog200Lines(benchmark::State& state) { renderLog(state, 200); }
void BM_ActionLogEmpty(benchmark::State& state) { renderLog(state, 0); }

BENCHMARK(BM_ActionLog200Lines)->Apply(bench::frameCost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionLogEmpty)->Apply(bench::frameCost)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veyra
