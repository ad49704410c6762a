/*
 * Bundles what story screens need, either from the process-wide services or from ones passed in;
 * the default constructor delegates to the other.
 */
#include "ui/story/story_services.h"

#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"

namespace veyra {

// The lambda defers the catalogue read until cards is called, and repeats it per call.
StoryServices::StoryServices()
    : StoryServices(StoryLoaderService::instance(), StoryProgressService::instance(),
                    [] { return CardLoaderService(DatabaseHelper::instance()).catalogue(); }, ControllerServices{}) {}

StoryServices::StoryServices(StoryLoaderService& loader, StoryProgressService& progress, CardSource cards,
                             ControllerServices match)
    : loader(&loader), progress(&progress), cards(std::move(cards)), match(match) {}

}  // namespace veyra
