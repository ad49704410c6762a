#pragma once

#include <functional>

#include "model/card/card_catalogue.h"
#include "ui/match_screen/host/match_host.h"

namespace veyra {

class StoryLoaderService;
class StoryProgressService;

// What the story screens need beyond the kit's ScreenServices: the episode
// loader, the player's progress, the card pool that story battles deal from,
// and the match hosts' services each battle's match is made with. The
// default is the game's process-wide set (with the hosts' scoped override
// when one is installed); tests build theirs over a temporary database, a
// small bundle and virtual time. The referenced services outlive every
// screen that holds a copy.
struct StoryServices {
    // Read once per episode; the battles of that episode share the catalogue.
    using CardSource = std::function<CardCatalogue()>;

    // The process-wide loader and progress service, the hosts' current
    // services, and the catalogue stored in their database.
    StoryServices();
    StoryServices(StoryLoaderService& loader, StoryProgressService& progress, CardSource cards,
                  MatchHostServices match);

    StoryLoaderService* loader;
    StoryProgressService* progress;
    CardSource cards;
    MatchHostServices match;

    // The catalogue stored in the database of `match`, as it stands: story
    // battles load no card files.
    static CardSource storedCatalogue(const MatchHostServices& match);
};

}  // namespace veyra
