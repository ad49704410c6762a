#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/card/card_catalogue.h"
#include "story/story_script.h"

namespace veyra {

class StoryController;
class StoryGameBridge;
class UnifiedGameController;

// One story battle's hold on its match, made once the battle's match is
// dealt: the bridge that joins the match to the story, and the battle's flow
// settings. The configured flow (and a cap below it) is set at once, and set
// again after each side's first turn start of the match, as the turn start
// deals flow by the cycle's rule. The page that shows the battle only reads
// the match and sends commands.
//
// Lifetimes: the turn-start wrapper it installs holds it weakly, so it may go
// before the match; once detached (or destroyed) it changes the match no
// more.
class StoryBattle {
public:
    using Print = std::function<void(const std::string&)>;

    // `print` writes the battle's lines (the flow it sets) under the owner's
    // name.
    StoryBattle(UnifiedGameController& match, StoryController& story, const CardCatalogue& cards,
                BattleConfig config, Print print);
    ~StoryBattle();
    StoryBattle(const StoryBattle&) = delete;
    StoryBattle& operator=(const StoryBattle&) = delete;

    StoryGameBridge& bridge() const { return *bridge_; }
    // True after the script's winBattle, false after its loseBattle, none
    // otherwise: the battle's result whatever the board says.
    std::optional<bool> forcedOutcome() const;
    // Forgets the story controller and stops setting the flow.
    void detach();

private:
    struct Flow;
    std::unique_ptr<StoryGameBridge> bridge_;
    std::shared_ptr<Flow> flow_;
};

}  // namespace veyra
