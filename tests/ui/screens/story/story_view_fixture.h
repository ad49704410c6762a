#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "async/detach.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "screen_fixture/settle.h"
#include "story/story_controller.h"
#include "story/story_script.h"
#include "ui/screens/story/dialogue_overlay.h"

// A real story controller over a small episode, shown by a dialogue overlay
// that covers a 1280 x 720 scene, on a manual pacer bound to a fake clock.
namespace veyra::storyview {

inline StoryEpisodePtr episodeFromJson(const std::string& json) {
    return std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(Json::parse(json)));
}

// One dialogue scene with the given beats (a JSON array's inside).
inline std::string oneSceneEpisode(const std::string& beats) {
    return R"({"id": "ep_view", "title": "View", "scenes": [{"id": "s", "type": "dialogue", "beats": [)" + beats +
           "]}]}";
}

struct OverlayScene {
    LogCapture quiet;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    StoryController controller{clock};
    QWidget scene;
    DialogueOverlay* overlay = nullptr;

    // With `showScene` off the scene is left hidden, for the caller to show.
    explicit OverlayScene(const std::string& beats, bool dim = true, bool showScene = true) {
        pacer.bindClock(&clock);
        scene.resize(1280, 720);
        overlay = new DialogueOverlay(controller, dim, clock, pacer, &scene);
        overlay->setGeometry(scene.rect());
        if (showScene) scene.show();
        controller.loadEpisode(episodeFromJson(oneSceneEpisode(beats)));
        detach(controller.startPlayback(), "test");
        settle();
    }
    ~OverlayScene() {
        controller.dispose();
        settle();
    }
    void advance(std::chrono::milliseconds ms) {
        pacer.advance(ms);
        settle();
    }
};

}  // namespace veyra::storyview
