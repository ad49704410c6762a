/*
 * Bundles what the story pages need: the default constructor takes the shared instances, the other
 * takes them from the caller. The loader and progress service are held as plain pointers, so they
 * must outlive the bundle.
 */
#include "ui/screens/story/story_services.h"

#include "services/card_loader_service.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"

namespace veyra {

StoryServices::StoryServices()
    : StoryServices(StoryLoaderService::instance(), StoryProgressService::instance(),
                    storedCatalogue(MatchHostServices::current()), MatchHostServices::current()) {}

StoryServices::StoryServices(StoryLoaderService& loader, StoryProgressService& progress, CardSource cards,
                             MatchHostServices match)
    : loader(&loader), progress(&progress), cards(std::move(cards)), match(std::move(match)) {}

StoryServices::CardSource StoryServices::storedCatalogue(const MatchHostServices& match) {
    // `match` is captured by value, so the source stays usable after the argument is gone. The
    // catalogue is fetched when the source is called, through a new CardLoaderService each time.
    return [match] { return CardLoaderService(match.databaseHelper(), match.cardVersionStore).catalogue(); };
}

}  // namespace veyra
