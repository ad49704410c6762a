#pragma once

#include <functional>

#include "controller/unified_game_controller.h"
#include "model/card/card_catalogue.h"

namespace veyra {

class StoryLoaderService;
class StoryProgressService;

// What the story screens need beyond the kit's ScreenServices: the episode
// loader, the player's progress, the card pool that story battles deal from,
// and the services each battle's match controller is made with. The default
// is the game's process-wide set; tests build theirs over a temporary
// database, a small bundle and virtual time. The referenced services outlive
// every screen that holds a copy.
struct StoryServices {
    // Read once per episode; the battles of that episode share the catalogue.
    using CardSource = std::function<CardCatalogue()>;

    // The process-wide loader and progress service, the stored catalogue of
    // the process-wide database, and the controller's default services.
    StoryServices();
    StoryServices(StoryLoaderService& loader, StoryProgressService& progress, CardSource cards,
                  ControllerServices match);

    StoryLoaderService* loader;
    StoryProgressService* progress;
    CardSource cards;
    ControllerServices match;
};

}  // namespace veyra
