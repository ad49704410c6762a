// Whole matches of shipped cards between two AI controllers, wired to the
// turn loop as the match controller wires them: the same seeds play the same
// match, another AI seed plays another, and the archetypes play differently.
#include <gtest/gtest.h>

#include <array>

#include "ai/ai_controller.h"
#include "ai/ai_controller_factory.h"
#include "ai/ai_personality.h"
#include "async/async_errors.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "feedback/game_animation_helper.h"
#include "match/game_manager.h"
#include "model/card/card_catalogue.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"
#include "../match/scripted_agent.h"

namespace veyra {
namespace {

// What one match leaves behind for comparison. Index 0 of the arrays is player 1 and index 1 is
// player 2; winner stays empty when the cycle cap stopped the match.
struct MatchRecord {
    std::vector<std::string> aiLines;
    std::vector<std::string> gameLog;
    std::optional<Player> winner;
    std::int64_t turns = 0;
    std::array<int, 2> attacks{};
    std::array<std::int64_t, 2> rowsAdvanced{};
    std::vector<std::string> brokenInvariants;
};

class WholeMatchTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the card files are read a single time. The bundle has to
    // stay alive afterwards because shipped() reads personalities from it.
    static void SetUpTestSuite() {
        bundle_ = new DirectoryAssetBundle(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
        catalogue_ = new CardCatalogue(readCardCatalogue(*bundle_));
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete bundle_;
    }

    static AIPersonalityPtr shipped(const std::string& id) {
        return std::make_shared<const AIPersonality>(
            AIPersonality::fromJson(parseJson(bundle_->readText("assets/ai_personalities/" + id + ".json"))));
    }

    // Draws 24 cards with replacement, so a deck can hold several copies of one card. Tokens and
    // cards with hero_ or castle_ ids are left out of the pool. Each draw advances the caller's
    // random source, so two calls in a row deal different decks.
    static std::vector<CardPtr> deck(RandomSource& random) {
        std::vector<CardPtr> pool;
        for (const CardPtr& card : catalogue_->all()) {
            if (card->isToken() || card->id.rfind("hero_", 0) == 0 || card->id.rfind("castle_", 0) == 0) continue;
            pool.push_back(card);
        }
        std::vector<CardPtr> out;
        for (int i = 0; i < 24; ++i)
            out.push_back(pool[static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(pool.size())))]);
        return out;
    }

    // One match on the facade tests' set-up (their cards unless `shippedCards`):
    // player 2's set-up is the game manager's own, player 1 places its king and
    // its castle; then both sides are AI until a winner or the cycle cap. The
    // facade tests' invariants are checked after every loop callback.
    static MatchRecord play(std::uint64_t matchSeed, std::array<std::uint64_t, 2> aiSeeds,
                            std::array<AIPersonalityPtr, 2> personalities = {}, AIMode mode = AIMode::basic,
                            std::int64_t cycleCap = scripted::kCycleLimit, bool shippedCards = false) {
        MatchRecord record;
        // Declared ahead of the game manager and both controllers, so set-up lines are caught too.
        // The pacer, clock and id generator also come first because later objects hold on to them;
        // destruction runs in reverse.
        LogCapture capture;
        Pacer pacer(Pacer::Mode::instant);
        // Ids are built on a fake clock, so real time can't make two runs with the same seeds
        // differ.
        FakeClock clock;
        IdGenerator ids(clock);
        GameManager gm(GameManager::Options{.seed = matchSeed}, pacer, ids);
        const scripted::CardSet cards = scripted::scriptedCards();
        std::vector<CardPtr> deck1 = cards.deck;
        std::vector<CardPtr> deck2 = cards.deck;
        if (shippedCards) {
            // The deal depends only on the match seed. Two matches with one seed give each seat
            // the same deck, whatever the personalities are. The champions stay the scripted ones.
            RandomSource dealer(matchSeed);
            deck1 = deck(dealer);
            deck2 = deck(dealer);
        }
        gm.initializeGame(cards.champion1, deck1, "North", cards.champion2, deck2, "South", Player::player2, true);
        gm.registerTokenCards(cards.tokens);

        scripted::ScriptedAgent checker(gm);  // its invariants only; the AI plays
        // Counted by card pointer with += because a dealt deck may hold the same card object more
        // than once.
        for (const auto& card : deck1) checker.deckCards[card.get()] += 1;
        for (const auto& card : deck2) checker.deckCards[card.get()] += 1;
        gm.endMulliganPhase();
        // An empty result means the placement was accepted; a returned value fails the test here
        // and is printed.
        EXPECT_EQ(gm.placeKingDuringSetup(), std::nullopt);
        EXPECT_EQ(gm.placeCastleDuringSetup(scripted::kPlayer1CastleCell), std::nullopt);
        checker.check("set-up");
        GameState& state = *gm.gameState();

        AIConfig config = AIConfig::basic();
        config.mode = mode;
        std::array<std::unique_ptr<AIController>, 2> ais;
        // Each side has its own AI seed and may have no personality, while both share the pacer
        // and the game manager's animation queue.
        for (int side = 0; side < 2; ++side) {
            const Player player = side == 0 ? Player::player1 : Player::player2;
            ais[side] = std::make_unique<AIController>(player, config, gm, personalities[side],
                                                       AIControllerOptions{aiSeeds[side], &pacer});
            ais[side]->setAnimationQueue(&gm.animationHelper().animationQueue);
        }
        auto ai = [&](Player player) -> AIController& { return *ais[player == Player::player1 ? 0 : 1]; };

        // Wired as the match controller wires its AI sides.
        TurnManager& turns = gm.turnManager();
        // Both seats report as AI, so the loop hands main phases and battle units to the callbacks
        // below. These capture locals of play() by reference, which holds because the loop is run
        // to its end inside play().
        turns.isPlayerAI = [](Player) { return true; };
        turns.isCurrentPlayerAI = [] { return true; };
        // A coroutine lambda reads its captures through the closure object, not from its own
        // frame. The callbacks must therefore stay assigned while one of their tasks is suspended.
        turns.onAIMainPhase = [&]() -> QCoro::Task<> {
            co_await ai(state.currentPlayer).processTurn();
            checker.check("AI main phase");
        };
        // The unit is taken by value so that it outlives the await even if it dies in the battle
        // step.
        turns.onAIBattleUnit = [&](UnitPtr unit) -> QCoro::Task<> {
            // Position and attack flag are read before the await, since the controller may change
            // both.
            const Position from = unit->position;
            const bool attackedBefore = unit->hasAttacked;
            co_await ai(unit->owner).processBattleUnit(unit);
            checker.check("AI battle unit");
            const int side = unit->owner == Player::player1 ? 0 : 1;
            if (!attackedBefore && unit->hasAttacked) ++record.attacks[side];
            // Counts net rows towards the enemy, so a retreat subtracts. Player 1 advances to
            // lower rows and player 2 to higher ones: 12 to 10 for player 1 and 2 to 4 for player
            // 2 both add 2.
            record.rowsAdvanced[side] += side == 0 ? from.row - unit->position.row : unit->position.row - from.row;
        };
        turns.onEndPhase = [&](Player player) -> QCoro::Task<> {
            gm.chainController().onEndOfTurn(player);
            checker.check("end-of-turn hook");
            // Nothing is awaited here, so co_return is what makes the lambda a coroutine that can
            // return a Task.
            co_return;
        };
        turns.onPhaseChanged = [&](GamePhase phase) {
            checker.check(std::string("phase ") + std::string(valueName(phase)));
            // Checked at phase changes: with a cap of 10, the first one in turn 11 resets the
            // loop. A finished match is exempt, so its result is kept.
            if (state.turnNumber > cycleCap && phase != GamePhase::gameOver) turns.reset();
        };
        turns.waitForAnimations = [&]() -> QCoro::Task<> {
            co_await gm.animationHelper().waitForAllAnimations();
            checker.check("animations");
        };
        // GameReset is the expected way out at the cycle cap. Any other exception leaves play()
        // and fails the test.
        try {
            runTask(gm.startTurnProcessing(), kWholeMatchHangGuard);
        } catch (const GameReset&) {
        }
        // Catches a loop that returned early with neither the cap passed nor the game over.
        EXPECT_TRUE(state.turnNumber > cycleCap || state.isGameOver());
        record.winner = state.phase == GamePhase::gameOver ? state.getWinner() : std::nullopt;
        record.turns = state.turnNumber;
        record.gameLog = state.gameLog;
        record.brokenInvariants = checker.failures;
        // The prefix stays on these lines, unlike in AILines; they are only compared with each
        // other.
        for (const auto& line : capture.lines())
            if (line.rfind("[AIController]", 0) == 0) record.aiLines.push_back(line);
        return record;
    }

    static DirectoryAssetBundle* bundle_;
    static CardCatalogue* catalogue_;
};

DirectoryAssetBundle* WholeMatchTest::bundle_ = nullptr;
CardCatalogue* WholeMatchTest::catalogue_ = nullptr;

TEST_F(WholeMatchTest, SameSeedsPlayTheSameMatch) {
    bool someWinner = false;
    // On these cards most matches reach the cycle cap; of these seeds 24 ends
    // in a win.
    for (std::uint64_t seed : {21u, 22u, 23u, 24u}) {
        SCOPED_TRACE(seed);
        const MatchRecord first = play(seed, {seed * 7, seed * 11});
        // The streamed message is evaluated only when the check fails, and then the list has at
        // least one entry, so front() is valid.
        EXPECT_TRUE(first.brokenInvariants.empty()) << first.brokenInvariants.front();
        // Without this, two silent controllers would pass the comparison below with empty logs.
        EXPECT_FALSE(first.aiLines.empty());
        someWinner = someWinner || first.winner.has_value();
        const MatchRecord again = play(seed, {seed * 7, seed * 11});
        EXPECT_EQ(again.aiLines, first.aiLines);
        EXPECT_EQ(again.gameLog, first.gameLog);
    }
    // Makes sure at least one of the compared matches ran to a real win, not just to the cap.
    EXPECT_TRUE(someWinner);
}

TEST_F(WholeMatchTest, AnotherAISeedInRandomModePlaysDifferently) {
    // Only player 1's AI seed differs between the two matches, 1 against 3. The match seed, the
    // scripted decks and player 2's seed are equal, so different lines have to come from that
    // seed.
    const MatchRecord a = play(31, {1, 2}, {}, AIMode::random, 8);
    const MatchRecord b = play(31, {3, 2}, {}, AIMode::random, 8);
    EXPECT_NE(a.aiLines, b.aiLines);
}

TEST_F(WholeMatchTest, HotBloodedAttackersPressHarderThanStoicGuardians) {
    int attacker = 0, guardian = 0;
    std::int64_t attackerRows = 0, guardianRows = 0;
    // The Chariot (hot-blooded attacker) against the Hierophant (stoic
    // guardian) with decks of shipped cards over eight deals, each archetype
    // in both seats, ten turns at most.
    const AIPersonalityPtr hot = shipped("arcana_07_the_chariot");
    const AIPersonalityPtr stoic = shipped("arcana_05_the_hierophant");
    for (std::uint64_t seed = 41; seed < 49; ++seed) {
        SCOPED_TRACE(seed);
        // Both matches of a seed use the same deal and AI seeds with the personalities swapped, so
        // a stronger seat or deck helps each archetype once.
        const MatchRecord one = play(seed, {seed, seed + 1}, {hot, stoic}, AIMode::basic, 10, true);
        const MatchRecord two = play(seed, {seed, seed + 1}, {stoic, hot}, AIMode::basic, 10, true);
        // The hot-blooded side sits at index 0 in the first match and index 1 in the second, so
        // the indices cross over; the guardian takes the opposite pair.
        attacker += one.attacks[0] + two.attacks[1];
        guardian += one.attacks[1] + two.attacks[0];
        attackerRows += one.rowsAdvanced[0] + two.rowsAdvanced[1];
        guardianRows += one.rowsAdvanced[1] + two.rowsAdvanced[0];
    }
    // Only the totals over all 16 matches are compared, so a single deal may go the other way.
    // Equal totals fail.
    EXPECT_GT(attacker, guardian);
    EXPECT_GT(attackerRows, guardianRows);
}

}  // namespace
}  // namespace veyra
