/*
 * Checks how a game mode is turned into a ready configuration: the factories of GameModeConfig,
 * the text form of a GameModeSelection, and debugGameplayConfigFor, which turns an optional
 * selection, a list of enabled personalities and a RandomSource into a config. The tests share
 * personalityWithId, whose objects are told apart by pointer, so a passing comparison means the
 * very object handed in came out again. The last test depends on draw order, because it replays
 * the same seed in a second source and predicts both draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/random_source.h"
#include "controller/game_mode_config.h"
#include "controller/game_mode_selection.h"

namespace veyra {
namespace {

// Copies the default personality and changes only its id, so two results differ in nothing else.
// Each call makes a new object; a test has to keep the pointer it got, since a second call with
// the same id would not compare equal to it.
AIPersonalityPtr personalityWithId(const std::string& id) {
    auto personality = AIPersonality::defaultPersonality();
    personality.id = id;
    return std::make_shared<const AIPersonality>(personality);
}

TEST(GameModeConfigTest, FactoriesFillEveryField) {
    const auto alpha = personalityWithId("alpha");
    const auto beta = personalityWithId("beta");
    const auto scenario = std::make_shared<const ScenarioDefinition>();
    struct Case {
        const char* name;
        GameModeConfig config;
        bool p1Human, p2Human;
        AIPersonalityPtr p1, p2;
        bool spectator;
        double speed;
        ScenarioPtr scenario;
        bool intro;
    };
    // In the debug rows the flag names the user's side and the personality goes to the other one:
    // with true, player 1 is human and alpha plays player 2. A human side is expected to carry a
    // null personality. The scenario row has no personality on either side, although player 2 is
    // not human.
    const Case cases[] = {
        {"debug, user on player 1", GameModeConfig::debugGameplay(alpha, true), true, false, nullptr, alpha, false,
         1.0, nullptr, true},
        {"debug, user on player 2", GameModeConfig::debugGameplay(alpha, false), false, true, alpha, nullptr, false,
         1.0, nullptr, true},
        {"scenario", GameModeConfig::scenario(scenario), true, false, nullptr, nullptr, false, 1.0, scenario, false},
        {"story", GameModeConfig::storyMode("Battle", beta), true, false, nullptr, beta, false, 1.0, nullptr, true},
        {"ai vs ai", GameModeConfig::aiVsAi(alpha, beta, 2.5), false, false, alpha, beta, true, 2.5, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.config.player1Human(), c.p1Human);
        EXPECT_EQ(c.config.player2Human(), c.p2Human);
        // Shared pointers compare by address here, so a config holding an equal copy of the
        // personality would fail.
        EXPECT_EQ(c.config.player1Personality(), c.p1);
        EXPECT_EQ(c.config.player2Personality(), c.p2);
        EXPECT_EQ(c.config.spectatorMode(), c.spectator);
        EXPECT_EQ(c.config.speed(), c.speed);
        EXPECT_EQ(c.config.scenarioDefinition(), c.scenario);
        EXPECT_EQ(c.config.showPreBattleIntro(), c.intro);
    }
}

TEST(GameModeConfigTest, RefusesASpeedThatIsNotFiniteAndPositive) {
    // The text beside each speed is the exact ending of the error message, which also pins the
    // number format: zero must read "0.0", not "0".
    const struct {
        double speed;
        const char* text;
    } cases[] = {{0.0, "0.0"},
                 {-1.5, "-1.5"},
                 {std::numeric_limits<double>::quiet_NaN(), "nan"},
                 {std::numeric_limits<double>::infinity(), "inf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            GameModeConfig::aiVsAi(nullptr, nullptr, c.speed);
            // Reached only when the factory did not throw; without it an accepted bad speed would
            // pass silently.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Game mode speed must be finite and above 0, got ") + c.text);
        }
    }
    // A speed below 1 is valid, so the bound is above 0 and not at least 1.
    EXPECT_EQ(GameModeConfig::aiVsAi(nullptr, nullptr, 0.5).speed(), 0.5);
}

TEST(GameModeSelectionTest, TextWritesAbsentChoicesAsRandom) {
    EXPECT_EQ(GameModeSelection{}.toString(), "GameModeSelection(deck: random, ai: random, side: random)");
    EXPECT_EQ((GameModeSelection{"Fire Deck", "alpha", "Alpha Prime", PlayerSide::moon}.toString()),
              "GameModeSelection(deck: Fire Deck, ai: Alpha Prime, side: moon)");
    // The id is set but the display name is not, and the text still says random: the ai part is
    // written from the name alone.
    EXPECT_EQ((GameModeSelection{std::nullopt, "alpha", std::nullopt, PlayerSide::sun}.toString()),
              "GameModeSelection(deck: random, ai: random, side: sun)");
    EXPECT_EQ(toString(PlayerSide::random), "PlayerSide.random");
    EXPECT_EQ(toString(PlayerSide::moon), "PlayerSide.moon");
}

TEST(GameModeSelectionTest, DebugConfigPicksThePersonalityAndSide) {
    const auto alpha = personalityWithId("alpha");
    const auto beta = personalityWithId("beta");
    const std::vector<AIPersonalityPtr> enabled{alpha, beta};

    RandomSource random(7);
    // Found by id; sun puts the user on player 1.
    auto config = debugGameplayConfigFor(GameModeSelection{std::nullopt, "beta", "Beta", PlayerSide::sun}, enabled,
                                         random);
    EXPECT_TRUE(config.player1Human());
    EXPECT_EQ(config.player2Personality(), beta);
    // An id that is not enabled falls back to the first enabled personality.
    config = debugGameplayConfigFor(GameModeSelection{std::nullopt, "gamma", "Gamma", PlayerSide::moon}, enabled,
                                    random);
    EXPECT_TRUE(config.player2Human());
    EXPECT_EQ(config.player1Personality(), alpha);
    EXPECT_EQ(config.player2Personality(), nullptr);
    // None enabled: the built-in default, whatever the id.
    config = debugGameplayConfigFor(GameModeSelection{std::nullopt, "beta", "Beta", PlayerSide::sun}, {}, random);
    // Asserted rather than expected, because the next check dereferences the pointer.
    ASSERT_NE(config.player2Personality(), nullptr);
    // Compared by value, since the test holds no pointer to the built-in default.
    EXPECT_EQ(*config.player2Personality(), AIPersonality::defaultPersonality());
}

TEST(GameModeSelectionTest, RandomChoicesFollowTheSource) {
    const auto alpha = personalityWithId("alpha");
    const auto beta = personalityWithId("beta");
    const std::vector<AIPersonalityPtr> enabled{alpha, beta};
    bool sawPlayer1 = false, sawPlayer2 = false, sawAlpha = false, sawBeta = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource random(seed);
        // A twin source with the same seed yields the same draws as the one passed to the function
        // under test, so the expected result can be worked out beforehand.
        RandomSource expected(seed);
        // The order matters: the personality index is drawn first and the side second. Swapping
        // the draws in debugGameplayConfigFor would change what a seed gives and break this test.
        const auto wantedPersonality = enabled[static_cast<std::size_t>(expected.nextInt(2))];
        const bool wantedPlayer1 = expected.nextBool();
        // No selection at all is a random side with a random opponent.
        const auto config = debugGameplayConfigFor(std::nullopt, enabled, random);
        EXPECT_EQ(config.player1Human(), wantedPlayer1);
        // The opponent sits on the side the user did not get.
        const auto& personality = wantedPlayer1 ? config.player2Personality() : config.player1Personality();
        EXPECT_EQ(personality, wantedPersonality);
        (wantedPlayer1 ? sawPlayer1 : sawPlayer2) = true;
        (wantedPersonality == alpha ? sawAlpha : sawBeta) = true;
    }
    // Makes sure that the 40 seeds reached both sides and both personalities; otherwise the loop
    // could pass against a function that always gives the same answer.
    EXPECT_TRUE(sawPlayer1 && sawPlayer2 && sawAlpha && sawBeta);
}

}  // namespace
}  // namespace veyra
