// Frames of the title screen at 1920x1080 as a player sees them: the night
// sky alone (SkyPictures, as the splash paints it), and the whole splash screen (sky, logo, title, prompt), each on
// a seeded sky animated at 60 frames a second of virtual time (every layer
// moves between two frames, so a cache that held only one frame would miss).
// Beside each frame, in the same loop, the floors of any full-screen frame:
// an opaque fill of the screen and a blit of a cached full-screen picture.
// Counters, medians per frame: cpu_ms (process CPU over all threads: Qt's
// raster thread pool does much of the work) and wall_ms; cpu_max_ms, the
// dearest frame (a cache being filled); first_cpu_ms, the first frame, which
// fills the caches (the sky's is made for the screen's size); fill_cpu_ms, fill_wall_ms,
// blit_cpu_ms and blit_wall_ms. The sky should cost at most 8 ms of CPU. With
// VEYRA_BENCH_GRAB=<folder> the sky saves frames 1, 90, 180 and 240, and the
// splash the same frames and its first (0).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <memory>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "cpu_clock.h"
#include "frame_grab.h"
#include "services/asset_bundle.h"
#include "services/localization.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/screen_services.h"
#include "ui/screens/title/sky_pictures.h"
#include "ui/screens/title/splash_screen.h"
#include "ui/screens/title/star_field.h"
#include "ui/screens/title/title_look.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

constexpr QSize kScreen{1920, 1080};
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kFrames = 240;  // four seconds of animation

// The two floors, painted onto `image`.
struct Floors {
    QImage picture{kScreen, QImage::Format_ARGB32_Premultiplied};
    bench::FrameCosts fill;
    bench::FrameCosts blit;

    Floors() {
        picture.fill(QColor(40, 20, 60));
        QPainter p(&picture);
        p.fillRect(QRect(100, 100, 400, 300), QColor(200, 180, 90));
    }
    void measure(QImage& image) {
        fill.add(bench::measureFrame([&] {
            QPainter p(&image);
            p.fillRect(image.rect(), QColor::fromRgba(titleTone::space));
        }));
        blit.add(bench::measureFrame([&] {
            QPainter p(&image);
            p.drawImage(0, 0, picture);
        }));
    }
    void report(benchmark::State& state) const {
        state.counters["fill_cpu_ms"] = fill.cpuMedian();
        state.counters["fill_wall_ms"] = fill.wallMedian();
        state.counters["blit_cpu_ms"] = blit.cpuMedian();
        state.counters["blit_wall_ms"] = blit.wallMedian();
    }
};

void reportFrames(benchmark::State& state, const bench::FrameCosts& frames) {
    state.counters["cpu_ms"] = frames.cpuMedian();
    state.counters["wall_ms"] = frames.wallMedian();
    state.counters["cpu_max_ms"] = frames.cpuMax();
}

// The splash's animation values at `ms` of its run (the controllers'
// periods: twinkle 3 s, nebula 6 s forth and back, planet 30 s, orbit 120 s,
// shooting stars 8 s), from a start that shows moons behind and in front of
// the planet and both highlighted constellations half lit.
SkyValues skyValuesAt(double ms) {
    const auto cycle = [ms](double start, double period) {
        const double e = start + ms / period;
        return e - std::floor(e);
    };
    SkyValues values;
    const double nebula = 0.35 + ms / 6000;
    const double whole = std::floor(nebula);
    values.nebula = std::fmod(whole, 2.0) == 0 ? nebula - whole : 1 - (nebula - whole);
    values.twinkle = cycle(0.2, 3000);
    values.planet = cycle(0.0, 30000);
    values.orbit = cycle(0.3, 120000);
    values.shootingStar = cycle(0.1, 8000);
    return values;
}

void BM_StarFieldFrame(benchmark::State& state) {
    RandomSource random(2024);
    const SpaceObjects sky = generateSpaceObjects(random);
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    Floors floors;
    bench::FrameCosts frames;
    int frame = 0;
    SkyPictures pictures(sky);
    const auto paintFrame = [&] {
        QPainter painter(&image);
        pictures.paint(painter, QSizeF(kScreen), skyValuesAt(frame * kFrameMs));
    };
    // The first frame shown fills what never changes.
    const bench::FrameCost first = bench::measureFrame(paintFrame);
    for (auto _ : state) {
        ++frame;
        const bench::FrameCost cost = bench::measureFrame(paintFrame);
        frames.add(cost);
        // Frames where moons pass in front of the planet, glows cross-fade
        // and the highlight moves, saved for comparing builds.
        if (frame == 1 || frame == 90 || frame == 180 || frame == kFrames) {
            bench::grabFrame(image, QStringLiteral("sky-frame-%1").arg(frame).toLatin1().constData());
        }
        floors.measure(image);
        state.SetIterationTime(cost.wallMs / 1000.0);
    }
    reportFrames(state, frames);
    state.counters["first_cpu_ms"] = first.cpuMs;
    floors.report(state);
}
BENCHMARK(BM_StarFieldFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The splash screen on virtual time, past its start wait, with the prompt shown.
void BM_SplashFrame(benchmark::State& state) {
    LogCapture quiet;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    pacer.bindClock(&clock);
    QTemporaryDir settingsDir;
    UISettings settings;
    const QString path = settingsDir.filePath("preferences.ini");
    settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
    settings.setPacer(pacer);
    if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
    const ScreenServices services(settings, pacer, clock);
    SplashScreen splash(services, nullptr, 2024);
    splash.resize(kScreen);
    splash.setAttribute(Qt::WA_DontShowOnScreen);
    splash.show();
    pacer.advance(SplashScreen::kStartWait + 1000ms);
    if (!splash.ready()) {
        state.SkipWithError("the splash did not become ready");
        return;
    }
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    Floors floors;
    bench::FrameCosts frames;
    const auto paintFrame = [&] { splash.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); };
    const bench::FrameCost first = bench::measureFrame(paintFrame);
    bench::grabFrame(image, "splash-frame-0");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        clock.advanceMicros(static_cast<std::int64_t>(kFrameMs * 1000));
        const bench::FrameCost cost = bench::measureFrame(paintFrame);
        frames.add(cost);
        // The first frame makes every sprite; later ones the logo's glow as
        // it pulses and the sky's as it moves.
        if (frame == 1 || frame == 90 || frame == 180 || frame == kFrames) {
            bench::grabFrame(image, QStringLiteral("splash-frame-%1").arg(frame).toLatin1().constData());
        }
        floors.measure(image);
        state.SetIterationTime(cost.wallMs / 1000.0);
    }
    reportFrames(state, frames);
    state.counters["first_cpu_ms"] = first.cpuMs;
    floors.report(state);
}
BENCHMARK(BM_SplashFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
