#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "controller/game_mode_selection.h"
#include "model/card/card_model.h"
#include "scenarios/scenario_definition.h"

namespace veyra {

class RandomSource;

// A deck the user chose for their own side, dealt with its champion and
// castle in place of the random ones. Checked against the deck rules before
// it gets here.
struct ChosenDeck {
    std::string name;
    CardPtr champion;
    CardPtr castle;
    std::vector<CardPtr> cards;
};

// What kind of match the controller runs: which sides the user plays, which
// personalities play the others, whether the match is watched as a
// spectator, how fast the announcements run, an optional test scenario and
// whether the pre-battle intro shows. Made only by the factories, never
// changed afterwards.
class GameModeConfig {
public:
    // The user plays one side against an AI with `personality`, with the
    // saved deck `humanDeck` when one is given (else a random one).
    static GameModeConfig debugGameplay(AIPersonalityPtr personality, bool humanIsPlayer1,
                                        std::optional<ChosenDeck> humanDeck = std::nullopt);
    // The user plays player 1 in a prepared position against an idle side.
    static GameModeConfig scenario(ScenarioPtr definition);
    // The story battle; the label is the screen's and is not kept.
    static GameModeConfig storyMode(const std::string& label, AIPersonalityPtr personality);
    // Two AIs, watched as a spectator. Throws std::invalid_argument naming the
    // speed unless it is finite and above 0.
    static GameModeConfig aiVsAi(AIPersonalityPtr player1, AIPersonalityPtr player2, double speed);

    bool player1Human() const { return player1Human_; }
    bool player2Human() const { return player2Human_; }
    // Null: the controller's fallback personality plays that side.
    const AIPersonalityPtr& player1Personality() const { return player1Personality_; }
    const AIPersonalityPtr& player2Personality() const { return player2Personality_; }
    bool spectatorMode() const { return spectatorMode_; }
    // Divides every announcement wait of the controller; larger is faster.
    double speed() const { return speed_; }
    const ScenarioPtr& scenarioDefinition() const { return scenarioDefinition_; }
    bool showPreBattleIntro() const { return showPreBattleIntro_; }
    // The deck the human side plays; none: a random one.
    const std::optional<ChosenDeck>& humanDeck() const { return humanDeck_; }

private:
    GameModeConfig(bool player1Human, bool player2Human, AIPersonalityPtr player1Personality,
                   AIPersonalityPtr player2Personality, bool spectatorMode, double speed, ScenarioPtr scenario,
                   bool showPreBattleIntro);

    bool player1Human_;
    bool player2Human_;
    AIPersonalityPtr player1Personality_;
    AIPersonalityPtr player2Personality_;
    bool spectatorMode_;
    double speed_;
    ScenarioPtr scenarioDefinition_;
    bool showPreBattleIntro_;
    std::optional<ChosenDeck> humanDeck_;
};

// The debug host's reading of a dialog selection (none: everything random).
// The opponent is the enabled personality with the chosen id, else the first
// enabled one; with no id one drawn at random from the enabled ones; the
// built-in default when none is enabled. The user plays player 1 for sun,
// player 2 for moon, either with equal chance otherwise. The personality is
// drawn before the side. `humanDeck` is the saved deck the selection named,
// already read and checked by the host.
GameModeConfig debugGameplayConfigFor(const std::optional<GameModeSelection>& selection,
                                      const std::vector<AIPersonalityPtr>& enabledPersonalities,
                                      RandomSource& random, std::optional<ChosenDeck> humanDeck = std::nullopt);

}  // namespace veyra
