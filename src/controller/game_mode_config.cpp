/*
 * Builds the settings of a match and turns a dialog's choices into such settings. The factories
 * all go through one private constructor, which takes the members over and then checks the speed,
 * so no config with an unusable speed comes into being. debugGameplayConfigFor settles the
 * opponent first and the side second, then hands both to debugGameplay, which seats the
 * personality on the side the user does not play.
 */
#include "controller/game_mode_config.h"

#include <cmath>
#include <stdexcept>

#include "base/numeric.h"
#include "base/random_source.h"

namespace veyra {

GameModeConfig::GameModeConfig(bool player1Human, bool player2Human, AIPersonalityPtr player1Personality,
                               AIPersonalityPtr player2Personality, bool spectatorMode, double speed,
                               ScenarioPtr scenario, bool showPreBattleIntro)
    : player1Human_(player1Human),
      player2Human_(player2Human),
      player1Personality_(std::move(player1Personality)),
      player2Personality_(std::move(player2Personality)),
      spectatorMode_(spectatorMode),
      speed_(speed),
      scenarioDefinition_(std::move(scenario)),
      showPreBattleIntro_(showPreBattleIntro) {
    // Every announcement wait divides by the speed: 0, a negative value or
    // NaN would give a wait of no meaning.
    if (!std::isfinite(speed) || speed <= 0) {
        throw std::invalid_argument("Game mode speed must be finite and above 0, got " + formatReal(speed));
    }
}

GameModeConfig GameModeConfig::debugGameplay(AIPersonalityPtr personality, bool humanIsPlayer1,
                                             std::optional<ChosenDeck> humanDeck) {
    // The human's side holds null. With humanIsPlayer1 true the personality lands in player2,
    // otherwise in player1.
    AIPersonalityPtr player1 = humanIsPlayer1 ? nullptr : personality;
    AIPersonalityPtr player2 = humanIsPlayer1 ? personality : nullptr;
    GameModeConfig config(humanIsPlayer1, !humanIsPlayer1, std::move(player1), std::move(player2), false, 1.0,
                          nullptr, true);
    // The constructor takes no deck, so it is set on the finished object; the other factories
    // leave it empty.
    config.humanDeck_ = std::move(humanDeck);
    return config;
}

GameModeConfig GameModeConfig::scenario(ScenarioPtr definition) {
    return GameModeConfig(true, false, nullptr, nullptr, false, 1.0, std::move(definition), false);
}

GameModeConfig GameModeConfig::storyMode(const std::string& /*label*/, AIPersonalityPtr personality) {
    return GameModeConfig(true, false, nullptr, std::move(personality), false, 1.0, nullptr, true);
}

GameModeConfig GameModeConfig::aiVsAi(AIPersonalityPtr player1, AIPersonalityPtr player2, double speed) {
    // The only factory that passes on a caller's speed; the others use 1.0, so the constructor's
    // check can throw only from here.
    return GameModeConfig(false, false, std::move(player1), std::move(player2), true, speed, nullptr, false);
}

GameModeConfig debugGameplayConfigFor(const std::optional<GameModeSelection>& selection,
                                      const std::vector<AIPersonalityPtr>& enabledPersonalities,
                                      RandomSource& random, std::optional<ChosenDeck> humanDeck) {
    AIPersonalityPtr personality;
    // Empty both without a selection and for a selection without an id, so either case ends in the
    // random draw below.
    const std::optional<std::string> wantedId = selection ? selection->aiPersonalityId : std::nullopt;
    // Tested first because front() and the indexed read below both need at least one element.
    if (enabledPersonalities.empty()) {
        personality = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
    } else if (wantedId) {
        // The first entry stands unless the loop finds a match: with ids a, b, c and a wanted x, a
        // is used. Of several entries with the same id the first wins.
        personality = enabledPersonalities.front();
        for (const auto& candidate : enabledPersonalities) {
            if (candidate && candidate->id == *wantedId) {
                personality = candidate;
                break;
            }
        }
    } else {
        const auto index = random.nextInt(static_cast<std::int64_t>(enabledPersonalities.size()));
        personality = enabledPersonalities[static_cast<std::size_t>(index)];
    }

    const PlayerSide side = selection ? selection->side : PlayerSide::random;
    bool humanIsPlayer1 = side == PlayerSide::sun;
    // Drawn only for the random side, so a fixed side takes one value fewer from the random
    // source.
    if (side == PlayerSide::random) humanIsPlayer1 = random.nextBool();
    return GameModeConfig::debugGameplay(std::move(personality), humanIsPlayer1, std::move(humanDeck));
}

}  // namespace veyra
