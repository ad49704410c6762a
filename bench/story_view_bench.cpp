// One 1920x1080 frame of a story scene as the story page shows it: the
// "academy_entrance" backdrop, three character sprites and a dialogue box
// halfway through a typed line. The page hides the dialogue's portraits (the
// sprites already stand everyone on stage), so the scene has none. The
// measured frame is painted as the views paint it, the backdrop drawn from
// its cached picture; the baseline renders the backdrop's vector image at
// every paint, the plain way. Both frames are checked to give the same pixels
// before timing. A story scene must repaint within the 4 ms the gameplay
// screen is held to at 1080p, counting the CPU time of every thread
// (frame_cost.h).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "frame_cost.h"
#include "frame_grab.h"
#include "services/asset_bundle.h"
#include "story/story_script.h"
#include "story/story_state.h"
#include "ui/screens/story/background_layer.h"
#include "ui/screens/story/character_layer.h"
#include "ui/screens/story/dialogue_box.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

constexpr QSize kSceneSize{1920, 1080};
const std::string kBackdrop = "academy_entrance";

// The scene's views over a frozen clock and a manual pacer. With `cached`
// the backdrop is a BackgroundLayer; without, the scene has no backdrop
// view and paint() renders the picture itself first.
class StoryScene {
public:
    explicit StoryScene(bool cached) : cached_(cached) {
        pacer_.bindClock(&clock_);
        scene_.resize(kSceneSize);
        if (cached) {
            auto* background = new BackgroundLayer(kBackdrop, BackgroundTransition::fade, 500ms, clock_, pacer_,
                                                   nullptr, &scene_);
            background->setGeometry(scene_.rect());
        }
        OrderedMap<std::string, CharacterDisplayConfig> characters;
        const std::pair<const char*, CharacterPosition> cast[] = {
            {"the_fool", CharacterPosition::left}, {"empress", CharacterPosition::center},
            {"eris", CharacterPosition::right}};
        for (const auto& [name, position] : cast)
            characters.insert({name, CharacterDisplayConfig{name, "calm", position}});
        auto* layer = new CharacterLayer(characters, std::string("eris"), clock_, pacer_, &scene_);
        layer->setGeometry(scene_.rect());
        StoryBeat beat;
        beat.speaker = "eris";
        beat.textEffect = "typewriter";
        beat.text = "So you're the one the gates opened for. I'm Eris. I was new last spring.";
        box_ = new DialogueBox(beat, [] {}, DialogueBox::kTypingInterval, clock_, pacer_, &scene_);
        box_->setGeometry(16, kSceneSize.height() - 16 - DialogueBox::kHeight, kSceneSize.width() - 32,
                          DialogueBox::kHeight);
        pacer_.advance(30ms * (static_cast<int>(beat.text->size()) / 2));
        scene_.setAttribute(Qt::WA_DontShowOnScreen);
        scene_.show();
    }

    // Straight onto the image, as a window's backing store is painted (a
    // render through a painter would go by way of a whole-scene pixmap).
    void paint(QImage& image) {
        if (!cached_) {
            QPainter painter(&image);
            paintBackdrop(painter, kSceneSize, kBackdrop, AssetBundle::game());
        }
        scene_.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }

private:
    bool cached_;
    FakeClock clock_;
    Pacer pacer_{Pacer::Mode::manual};
    QWidget scene_;
    DialogueBox* box_ = nullptr;
};

void paintStoryFrames(benchmark::State& state, bool cached) {
    LogCapture quiet;
    StoryScene scene(cached);
    QImage image(kSceneSize, QImage::Format_ARGB32_Premultiplied);
    QImage other(kSceneSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    other.fill(Qt::transparent);
    scene.paint(image);  // fills the backdrop's cache
    StoryScene(!cached).paint(other);
    if (image != other) {
        state.SkipWithError("the cached and the plain frame differ");
        return;
    }
    bench::grabFrame(image, cached ? "story_scene" : "story_scene_plain");
    bench::timeFrames(state, [&] {
        scene.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_StorySceneFrameCached(benchmark::State& state) { paintStoryFrames(state, true); }
void BM_StorySceneFramePlainSvg(benchmark::State& state) { paintStoryFrames(state, false); }

BENCHMARK(BM_StorySceneFrameCached)->Apply(bench::frameCost);
BENCHMARK(BM_StorySceneFramePlainSvg)->Apply(bench::frameCost);

}  // namespace
}  // namespace veyra
