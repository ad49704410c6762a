#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/facade_fixture.h"
#include "model/card/card_catalogue.h"
#include "story/story_controller.h"
#include "story/story_enums.h"
#include "story/story_game_bridge.h"

namespace veyra::bridgetest {

// One event in a short exact form: the type, then each field that is set.
inline std::string eventText(const StoryGameEvent& e) {
    std::string text(valueName(e.type));
    if (e.turn) text += " turn=" + std::to_string(*e.turn);
    if (e.player) text += " " + std::string(valueName(*e.player));
    if (e.phase) text += " " + std::string(valueName(*e.phase));
    if (e.unitId) text += " unit=" + *e.unitId;
    if (e.cardId) text += " card=" + *e.cardId;
    if (e.value) text += " value=" + std::to_string(*e.value);
    return text;
}

// A story controller that records the events reaching it into `trace` (as
// "event <text>") and otherwise behaves as the real one.
class RecordingStoryController : public StoryController {
public:
    explicit RecordingStoryController(std::shared_ptr<std::vector<std::string>> sink =
                                          std::make_shared<std::vector<std::string>>())
        : trace(std::move(sink)) {}
    std::shared_ptr<std::vector<std::string>> trace;

    void onGameEvent(const StoryGameEvent& event) override {
        trace->push_back("event " + eventText(event));
        StoryController::onGameEvent(event);
    }
};

// The fixture cards that story actions look up; "broken" makes the lookup throw.
struct BridgeCards {
    CardPtr knight = matchtest::makeUnitCard("Knight", 20);
    CardPtr imp = matchtest::makeUnitCard("Imp", 6);
    CardPtr bolt = [] {
        auto card = std::make_shared<CardModel>();
        card->id = "card_Bolt";
        card->name = "Bolt";
        card->type = "spell";
        return card;
    }();
    CardCatalogue catalogue{std::vector<CardPtr>{knight, imp, bolt}};

    StoryGameBridge::CardLookup lookup() const {
        return [inner = StoryGameBridge::lookupIn(catalogue)](const std::string& id) -> CardPtr {
            if (id == "broken") throw std::runtime_error("card row unreadable");
            return inner(id);
        };
    }
};

// A real game manager with one match initialised (Alice against Bob, the
// walls on the board), a recording story controller and a bridge over them,
// not yet attached. Console lines are captured by the match rig.
struct BridgeRig {
    BridgeCards cards;
    std::unique_ptr<matchtest::FacadeRig> match = std::make_unique<matchtest::FacadeRig>();
    std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<RecordingStoryController> story = std::make_unique<RecordingStoryController>(trace);
    std::unique_ptr<StoryGameBridge> bridge = std::make_unique<StoryGameBridge>(
        match->gm, match->gm.turnManager(), cards.lookup());

    GameManager& gm() const { return match->gm; }
    GameState& state() const { return match->state(); }
    PlayerState& side(Player player) const { return state().playerState(player); }
    LogCapture& console() const { return match->capture; }
    // The bridge's own lines.
    std::vector<std::string> bridgeLines() const {
        std::vector<std::string> out;
        for (const auto& line : console().lines())
            if (line.starts_with("[StoryGameBridge] ")) out.push_back(line);
        return out;
    }
    UnitPtr put(const CardPtr& card, Player owner, Position cell, std::int64_t hp) const {
        auto unit = match->add(card, owner, cell);
        unit->currentHp = hp;
        return unit;
    }
    UnitPtr unitAt(Position cell) const {
        const auto found = state().units.find(cell);
        return found == state().units.end() ? nullptr : found->second;
    }
};

}  // namespace veyra::bridgetest
