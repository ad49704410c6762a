// One 1920x1080 frame of the title screen's night sky, all nine layers, on a
// seeded sky with fixed animation values: moons both behind and in front of
// the planet, the first shooting star half-way through its window, Aquarius
// and Pisces both highlighted. The baseline paints the empty frame (the
// background colour alone) on the same image. Counters: full_ms, empty_ms
// and their ratio. A full frame should take at most 8 ms (half a 60 Hz frame)
// on one core.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>

#include "ui/screens/title/star_field.h"
#include "ui/screens/title/title_look.h"

namespace veyra {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct StarFieldScene {
    SpaceObjects sky;
    SkyValues values;

    StarFieldScene() {
        RandomSource random(2024);
        sky = generateSpaceObjects(random);
        values.nebula = 0.35;
        values.twinkle = 0.2;
        values.planet = 0.0;  // both highlights half-way
        values.orbit = 0.3;
        values.shootingStar = sky.shootingStars.front().duration / 2;
    }

    bool hasMoonsOnBothSides() const {
        bool behind = false;
        bool front = false;
        for (const OrbitingMoonData& moon : sky.orbitingMoons) {
            (moonPlace(moon, values.orbit, QSizeF(kWidth, kHeight)).behind ? behind : front) = true;
        }
        return behind && front;
    }
};

double paintMillis(QImage& image, const StarFieldScene& scene, bool full) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromRgba(titleTone::space));
    if (full) paintStarField(painter, QSizeF(kWidth, kHeight), scene.sky, scene.values);
    painter.end();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StarFieldFrame(benchmark::State& state) {
    const StarFieldScene scene;
    if (!scene.hasMoonsOnBothSides()) {
        state.SkipWithError("the scene needs moons behind and in front");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    paintMillis(image, scene, true);  // the caches fill once, as on the first frame shown
    double full = 0;
    double empty = 0;
    for (auto _ : state) {
        const double f = paintMillis(image, scene, true);
        const double e = paintMillis(image, scene, false);
        full += f;
        empty += e;
        state.SetIterationTime(f / 1000.0);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["full_ms"] = full / n;
    state.counters["empty_ms"] = empty / n;
    state.counters["ratio"] = empty > 0 ? full / empty : 0;
}

BENCHMARK(BM_StarFieldFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
