// The debug host's side panel in a full-screen frame: the gameplay body at
// 1920x1080 with the host's panel (a log of 200 lines, the debug section)
// against the same body with an empty panel; and one refresh of the panel,
// as the body's rebuilt() asks for it, with that log against an empty log.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <string>

#include "base/log.h"
#include "controller/match_selection.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

constexpr int kHostScreenWidth = 1920;
constexpr int kHostScreenHeight = 1080;

struct HostFrame {
    LogCapture quiet;
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
    HostSidePanel* panel = nullptr;

    HostFrame(bool hostPanel, int logLines) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        const CardPtr cards[] = {f.card(fixturecards::kSwordsman), f.card(fixturecards::kSmite), nullptr};
        for (int i = 0; i < logLines; ++i)
            f.selection().actionLog.log(static_cast<ActionCategory>(i % 13), "Line " + std::to_string(i),
                                        cards[i % 3], std::nullopt, i % 4 != 0);
        HostPanelCommands commands;
        commands.drawCard = [] {};
        commands.addFlow = [] {};
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(),
            [&](QWidget* parent) -> QWidget* {
                if (!hostPanel) return new QWidget(parent);
                panel = new HostSidePanel(HostSidePanel::Kind::debug, [this] { return f.controller.get(); }, commands,
                                          parent);
                return panel;
            },
            &f.settings);
        body->resize(kHostScreenWidth, kHostScreenHeight);
        body->show();
        f.notify();
        f.advance(std::chrono::milliseconds(1500));  // the fade and the log's scroll have run
    }
};

void renderHostFrame(benchmark::State& state, bool hostPanel) {
    HostFrame frame(hostPanel, 200);
    QImage image(kHostScreenWidth, kHostScreenHeight, QImage::Format_ARGB32_Premultiplied);
    frame.body->render(&image);
    for (auto _ : state) {
        frame.body->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void refreshHostPanel(benchmark::State& state, int logLines) {
    HostFrame frame(true, logLines);
    if (!frame.panel) {
        state.SkipWithError("the body made no host panel");
        return;
    }
    for (auto _ : state) {
        frame.panel->refresh();
        benchmark::DoNotOptimize(frame.panel);
    }
}

void BM_HostBodyFrameDebugPanel(benchmark::State& state) { renderHostFrame(state, true); }
void BM_HostBodyFrameEmptyPanel(benchmark::State& state) { renderHostFrame(state, false); }
void BM_HostPanelRefreshLog200(benchmark::State& state) { refreshHostPanel(state, 200); }
void BM_HostPanelRefreshLogEmpty(benchmark::State& state) { refreshHostPanel(state, 0); }

BENCHMARK(BM_HostBodyFrameDebugPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostBodyFrameEmptyPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostPanelRefreshLog200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostPanelRefreshLogEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veyra
