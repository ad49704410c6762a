/*
 * Loads the shipped episodes from the source tree and fails when one uses a word, id, condition or
 * battle setting outside fixed lists of what the game handles. The checker walks an episode in
 * story order and gathers flags as it goes, so a condition passes only if its flag can have been
 * set earlier. The test first reads the card ids, then compares the manifest, the loader's log and
 * the initial unlocks, runs one checker per episode, and last pins down the shape of each story.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"
#include "story/story_loader_service.h"
#include "story/story_state.h"

namespace veyra {
namespace {

// The shipped episodes must only use what the game acts on.
class ShippedEpisodeChecker {
public:
    // The episode is kept by reference and must outlive the checker; the card ids are taken by
    // value and moved in, so each checker owns its set.
    ShippedEpisodeChecker(const StoryEpisode& episode, std::set<std::string> cardIds)
        : episode_(episode), cardIds_(std::move(cardIds)) {}

    // Scenes must be visited in story order, because flags_ carries over from one scene to the
    // next. The ASSERT lines return from this function alone: a battle scene without its config
    // leaves the later scenes of that episode unchecked, while the calling test runs on.
    void check() {
        EXPECT_FALSE(episode_.unlockCondition) << "unlockCondition";
        for (const StoryScene& scene : episode_.scenes) {
            SCOPED_TRACE("scene " + scene.id);
            if (scene.background) checkBackground(*scene.background);
            checkBeats(scene.beats);
            if (scene.type != SceneType::battle) {
                EXPECT_FALSE(scene.battleConfig);
                continue;
            }
            ASSERT_TRUE(scene.battleConfig);
            checkBattle(*scene.battleConfig);
            // Beats are checked in the order pre-battle, battle, endings, so a flag set before the
            // battle may be tested by a battle beat or an ending, but not the other way round.
            checkBeats(scene.preBattleBeats);
            for (const BattleBeat& battleBeat : scene.battleBeats) {
                SCOPED_TRACE("battle beat " + battleBeat.id);
                // insert reports false for an id already present. The set lasts for the whole
                // episode, so two battles of one episode can't share an id either; the story state
                // remembers fired battle beats by id.
                EXPECT_TRUE(battleBeatIds_.insert(battleBeat.id).second) << "battle-beat id used twice";
                checkTrigger(battleBeat.trigger);
                checkBeats(battleBeat.beats);
            }
            ASSERT_TRUE(scene.postBattleBeats);
            // Both endings follow the same beats; a flag set in one is not set in the other.
            const auto flagsBefore = flags_;
            checkBeats(scene.postBattleBeats->victory);
            auto flagsAfterVictory = flags_;
            flags_ = flagsBefore;
            checkBeats(scene.postBattleBeats->defeat);
            // Keep the flags that both endings leave set. With {a} before, b and c set on victory
            // and b and d on defeat, the result is {a, b}. erase returns the next iterator, which
            // is why the loop header doesn't advance.
            for (auto it = flags_.begin(); it != flags_.end();)
                it = flagsAfterVictory.contains(*it) ? std::next(it) : flags_.erase(it);
        }
    }

    const std::set<BeatType>& beatTypes() const { return beatTypes_; }

private:
    void checkBackground(const std::string& id) {
        static const std::set<std::string> known = {"academy_entrance", "training_grounds", "headmistress_chamber",
                                                    "battle_arena",     "library",          "courtyard",
                                                    "starfield",        "void",             "throne_room",
                                                    "crystal_chamber"};
        EXPECT_TRUE(known.contains(id)) << "background " << id;
    }

    void checkName(const std::string& name) {
        static const std::set<std::string> characters = {"empress", "magician", "eris", "fool"};
        // An empty name needs its own test because all_of is true for an empty range. A name such
        // as old_guard passes, while Mira fails on its capital letter.
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || c == '_';
        });
        EXPECT_TRUE(characters.contains(name) || plain) << "character " << name;
    }

    // Accepts a plain or negated flag test: flag:met and !flag:met both yield met, by dropping
    // five or six characters. Anything else is reported here, since the controller plays a beat
    // whose condition has neither form and a misspelling would go unnoticed in play.
    void checkCondition(const std::optional<std::string>& condition) {
        if (!condition) return;
        std::string flag;
        if (condition->starts_with("flag:")) flag = condition->substr(5);
        else if (condition->starts_with("!flag:")) flag = condition->substr(6);
        else ADD_FAILURE() << "condition " << *condition;
        EXPECT_TRUE(flags_.contains(flag)) << "flag " << flag << " tested before it is set";
    }

    void checkPlayerWord(const std::optional<std::string>& word) {
        if (word) { EXPECT_TRUE(*word == "player" || *word == "opponent" || *word == "any") << "player " << *word; }
    }

    void checkBeats(const std::vector<StoryBeat>& beats) {
        static const std::set<std::string> positions = {"left", "center", "right", "far_left", "far_right"};
        static const std::set<std::string> actionWords = {
            "pause_game", "resume_game", "add_card_to_hand", "remove_card_from_hand", "draw_card",
            "spawn_unit", "remove_unit", "set_unit_hp", "modify_unit_stat", "move_unit", "set_flow", "add_flow",
            "force_phase", "end_turn", "highlight_tile", "highlight_card", "highlight_unit", "clear_highlights",
            "win_battle", "lose_battle", "set_ai_behavior", "play_effect", "play_sound", "screen_shake",
            "show_message"};
        for (const StoryBeat& beat : beats) {
            beatTypes_.insert(beat.type);
            // The condition comes before setFlag, so a beat can't satisfy its own condition. The
            // flag of a conditional beat is recorded even though play may skip that beat: flags_
            // holds what may be set, not what must be.
            checkCondition(beat.condition);
            if (beat.setFlag) flags_.insert(*beat.setFlag);
            EXPECT_NE(beat.type, BeatType::waitForAction) << "waitForAction beats are not played yet";
            if (beat.speaker) checkName(*beat.speaker);
            if (beat.character) checkName(*beat.character);
            if (beat.position) { EXPECT_TRUE(positions.contains(*beat.position)) << "position " << *beat.position; }
            if (beat.background) checkBackground(*beat.background);
            if (beat.type == BeatType::characterEnter || beat.type == BeatType::characterExit) {
                EXPECT_TRUE(beat.character) << "a character beat without its character";
            }
            if (beat.type == BeatType::dialogue || beat.type == BeatType::narrator) {
                EXPECT_FALSE(beat.text.value_or("").empty()) << "a line without text";
            }
            if (beat.action) {
                EXPECT_TRUE(actionWords.contains(*beat.action)) << "action " << *beat.action;
                // The contains test must come first, as a const Json can't be indexed by a key it
                // lacks. A player value that isn't a string makes get throw, which fails the test.
                if (beat.actionParams && beat.actionParams->contains("player"))
                    checkPlayerWord((*beat.actionParams)["player"].get<std::string>());
            }
            if (beat.choices) {
                // Choices are alternatives, so their conditions are checked before any of their
                // flags is recorded; in a single loop the second choice could lean on the first
                // one's flag. Afterwards the flags of all choices count as possibly set.
                for (const StoryChoice& choice : *beat.choices) checkCondition(choice.condition);
                for (const StoryChoice& choice : *beat.choices)
                    if (choice.setFlag) flags_.insert(*choice.setFlag);
            }
        }
    }

    void checkBattle(const BattleConfig& config) {
        static const std::set<std::string> opponents = {"magician", "high_priestess", "empress", "emperor", "eris"};
        EXPECT_TRUE(opponents.contains(config.opponent)) << "opponent " << config.opponent;
        EXPECT_FALSE(config.skipSetup);
        EXPECT_FALSE(config.opponentDeck);
        EXPECT_FALSE(config.playerDeck);
        EXPECT_TRUE(config.disableFeatures.empty());
        EXPECT_FALSE(config.forceStartingHand);
    }

    void checkTrigger(const StoryTrigger& trigger) {
        static const std::set<TriggerType> produced = {
            TriggerType::turnStart, TriggerType::phaseChange, TriggerType::unitSummoned,   TriggerType::unitDeath,
            TriggerType::unitHpBelow, TriggerType::spellCast, TriggerType::attackDeclared, TriggerType::playerFlowBelow};
        EXPECT_TRUE(produced.contains(trigger.type)) << "trigger " << valueName(trigger.type);
        checkPlayerWord(trigger.player);
        // A unit is named by the id of a card or by one of three wildcards; the card filter below
        // has no wildcard. An absent filter is accepted in both cases.
        if (trigger.unitId) {
            const std::string& id = *trigger.unitId;
            EXPECT_TRUE(id == "any" || id == "enemy_any" || id == "ally_any" || cardIds_.contains(id)) << "unit " << id;
        }
        if (trigger.cardId) { EXPECT_TRUE(cardIds_.contains(*trigger.cardId)) << "card " << *trigger.cardId; }
    }

    const StoryEpisode& episode_;
    std::set<std::string> cardIds_;
    std::set<std::string> battleBeatIds_;
    std::set<std::string> flags_;
    std::set<BeatType> beatTypes_;
};

TEST(ShippedStoryTest, TheTwoEpisodesReadCleanlyAndUseOnlyWhatTheGameActsOn) {
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    std::set<std::string> cardIds;
    const CardCatalogue cards = readCardCatalogue(bundle);
    for (const CardPtr& card : cards.all()) cardIds.insert(card->id);

    EXPECT_EQ(parseJson(bundle.readText(kEpisodeManifest)),
              (Json{{"episodes", {"ep_00_test", "ep_01_awakening"}}}));
    StoryLoaderService loader(bundle);
    // The capture starts after the cards are read and before the loader runs, so it holds the
    // loader's lines. The exact comparison makes an additional line, such as a warning about an
    // episode, fail as well.
    LogCapture log;
    const auto episodes = loader.getAllEpisodes();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[StoryLoaderService] Loaded episode: The Training Bout",
                                                     "[StoryLoaderService] Loaded episode: Awakening"}));
    ASSERT_EQ(episodes.size(), 2u);

    // Exactly the episodes that a new player has unlocked.
    const StoryState initial = StoryState::initial();
    std::vector<std::string> unlocked;
    for (const auto& [id, progress] : initial.episodeProgress) unlocked.push_back(id);
    EXPECT_EQ(unlocked, (std::vector<std::string>{episodes[0]->id, episodes[1]->id}));

    const StoryEpisode& prologue = *episodes[0];
    EXPECT_EQ(prologue.id, "ep_00_test");
    EXPECT_EQ(std::tie(prologue.chapter, prologue.order, prologue.isDemoContent), std::make_tuple(0, 1, false));
    const StoryEpisode& awakening = *episodes[1];
    EXPECT_EQ(awakening.id, "ep_01_awakening");
    EXPECT_EQ(std::tie(awakening.chapter, awakening.order, awakening.isDemoContent), std::make_tuple(1, 1, true));

    for (const StoryEpisodePtr& episode : episodes) {
        SCOPED_TRACE(episode->id);
        EXPECT_FALSE(episode->title.empty());
        EXPECT_FALSE(episode->description.empty());
        // A new checker for each episode: a flag set in the prologue doesn't count as set in
        // Awakening, and battle-beat ids may repeat between the two.
        ShippedEpisodeChecker checker(*episode, cardIds);
        checker.check();
    }

    // The prologue: a dialogue scene, then a bout with one beat of each kind.
    ASSERT_EQ(prologue.scenes.size(), 2u);
    EXPECT_EQ(prologue.scenes[0].type, SceneType::dialogue);
    const StoryScene& bout = prologue.scenes[1];
    EXPECT_EQ(bout.battleConfig->opponent, "magician");
    EXPECT_EQ(bout.preBattleBeats.size(), 1u);
    ASSERT_EQ(bout.battleBeats.size(), 1u);
    EXPECT_TRUE(bout.battleBeats[0].oneShot);
    EXPECT_EQ(bout.battleBeats[0].trigger,
              (StoryTrigger{.type = TriggerType::turnStart, .turn = 1, .player = "player"}));
    EXPECT_EQ(bout.postBattleBeats->victory.size(), 1u);
    EXPECT_EQ(bout.postBattleBeats->defeat.size(), 1u);

    // Awakening: dialogue, battle, dialogue, with a transition, a typed line,
    // a choice of flags and an action beat in the battle.
    ASSERT_GE(awakening.scenes.size(), 3u);
    EXPECT_EQ(awakening.scenes[0].type, SceneType::dialogue);
    EXPECT_EQ(awakening.scenes[1].type, SceneType::battle);
    EXPECT_EQ(awakening.scenes.back().type, SceneType::dialogue);
    bool typewriter = false, transition = false;
    std::set<std::string> entered;
    const StoryBeat* choice = nullptr;
    for (const StoryBeat& beat : awakening.scenes[0].beats) {
        typewriter |= beat.textEffect == "typewriter";
        transition |= beat.type == BeatType::sceneTransition;
        if (beat.type == BeatType::characterEnter) entered.insert(*beat.character);
        if (beat.type == BeatType::choice) choice = &beat;
    }
    EXPECT_TRUE(typewriter);
    EXPECT_TRUE(transition);
    EXPECT_EQ(entered, (std::set<std::string>{"empress", "eris", "fool", "magician"}));
    ASSERT_NE(choice, nullptr);
    std::set<std::string> choiceFlags;
    for (const StoryChoice& c : *choice->choices) choiceFlags.insert(c.setFlag.value_or(""));
    // Duplicates collapse in the set: flags a, b and b would give 2 against 3 choices. Equal sizes
    // therefore mean that no two choices share a flag.
    EXPECT_EQ(choiceFlags.size(), choice->choices->size());
    EXPECT_GE(choiceFlags.size(), 2u);

    const StoryScene& duel = awakening.scenes[1];
    std::set<TriggerType> triggers;
    bool actionBeat = false;
    for (const BattleBeat& b : duel.battleBeats) {
        triggers.insert(b.trigger.type);
        for (const StoryBeat& beat : b.beats) actionBeat |= beat.type == BeatType::action;
    }
    // The comparison is exact in both directions, so a new kind of trigger in the duel must be
    // added here. The events that playThrough sends in the controller test must then cover it too.
    EXPECT_EQ(triggers, (std::set<TriggerType>{TriggerType::turnStart, TriggerType::unitSummoned, TriggerType::unitDeath}));
    EXPECT_TRUE(actionBeat);
    EXPECT_FALSE(duel.preBattleBeats.empty());
    EXPECT_FALSE(duel.postBattleBeats->victory.empty());
    EXPECT_FALSE(duel.postBattleBeats->defeat.empty());
    // One conditional beat in the last scene is enough. The checker above has tested that its flag
    // can be set earlier.
    bool closingRefersBack = false;
    for (const StoryBeat& beat : awakening.scenes.back().beats) closingRefersBack |= beat.condition.has_value();
    EXPECT_TRUE(closingRefersBack);
}

}  // namespace
}  // namespace veyra
