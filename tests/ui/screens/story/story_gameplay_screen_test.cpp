/*
 * Plays short episodes, written as JSON, on a real story page and checks what the player would
 * see: the view, the line on show, the cast, the backdrop and the dialogs. A test opens an episode
 * by its id, then taps and clicks carry playback from beat to beat, while advance() lets time pass
 * for fades, delays and the wind-down after a battle. Page state is often compared with what the
 * page's layers show, so a change that reaches only one of the two fails. The tests at the end
 * call the mapping functions directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screen_fixture/screen_fixture.h"
#include "story_screen_fixture.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/story/background_layer.h"
#include "ui/screens/story/character_layer.h"

namespace veyra::storyscreen {
namespace {

// Two dialogue scenes: a character comes and goes in the first, the second
// changes the backdrop.
constexpr const char* kTalkEpisode = R"({
  "id": "ep_talk", "title": "A Quiet Talk",
  "scenes": [
    {"id": "hall", "type": "dialogue", "background": "academy_entrance", "beats": [
      {"type": "characterEnter", "character": "mira", "position": "Far_Left", "expression": "calm"},
      {"type": "dialogue", "speaker": "mira", "expression": "calm", "text": "Welcome."},
      {"type": "characterExit", "character": "mira"},
      {"type": "narrator", "text": "She is gone."}]},
    {"id": "yard", "type": "dialogue", "background": "courtyard", "beats": [
      {"type": "narrator", "text": "The yard is empty."}]}
  ]})";

// Two dialogue scenes before a battle at index 2, then an epilogue.
constexpr const char* kSkipEpisode = R"({
  "id": "ep_skip", "title": "The Long Way",
  "scenes": [
    {"id": "one", "type": "dialogue", "background": "library", "beats": [{"type": "narrator", "text": "First."}]},
    {"id": "two", "type": "dialogue", "beats": [{"type": "narrator", "text": "Second."}]},
    {"id": "duel", "type": "battle", "background": "battle_arena", "battleConfig": {"opponent": "Magician"},
     "preBattleBeats": [{"type": "narrator", "text": "Before the duel."}],
     "postBattleBeats": {"victory": [{"type": "dialogue", "speaker": "magician", "text": "Well fought."}],
                         "defeat": [{"type": "dialogue", "speaker": "magician", "text": "Try again."}]}},
    {"id": "after", "type": "dialogue", "beats": [{"type": "narrator", "text": "The end."}]}
  ]})";

// Two characters enter, a third speaks without entering (and so joins the
// centre), then a choice.
constexpr const char* kStageEpisode = R"({
  "id": "ep_stage", "title": "On Stage",
  "scenes": [
    {"id": "gate", "type": "dialogue", "background": "academy_entrance", "beats": [
      {"type": "characterEnter", "character": "empress", "position": "center", "expression": "serene"},
      {"type": "characterEnter", "character": "fool", "position": "left", "expression": "grin"},
      {"type": "dialogue", "speaker": "empress", "expression": "stern", "text": "The Fool. Of course."},
      {"type": "dialogue", "speaker": "eris", "expression": "bright", "text": "And me!"},
      {"type": "dialogue", "speaker": "fool", "expression": "grin", "text": "Don't let her frighten you."},
      {"type": "choice", "text": "How do you answer?", "choices": [
        {"text": "Thank the Fool for the welcome.", "setFlag": "trusted_fool"},
        {"text": "Ask the Empress what she means.", "setFlag": "heeded_empress"},
        {"text": "Say nothing and look back at the gates.", "setFlag": "kept_silent"}]},
      {"type": "narrator", "text": "The gates close."}]}
  ]})";

// The page tests share this fixture for its episodes and title look-up; the mapping tests at the
// end use plain TEST, as they need neither a page nor a navigator.
class StoryGameplayScreenTest : public StoryScreenTest {
protected:
    // Episodes have to exist before a test opens them by id, so they are written here.
    // "ep_missing" is left out on purpose by the error test, and "ep_final" is written inside the
    // test that uses it.
    StoryGameplayScreenTest() {
        writeEpisode("ep_talk", kTalkEpisode);
        writeEpisode("ep_skip", kSkipEpisode);
        writeEpisode("ep_stage", kStageEpisode);
    }

    // Relies on the title label being named after its dialog plus "Title", as in
    // "completionDialogTitle". With no such label it gives an empty string, so a missing dialog
    // fails the comparison instead of crashing the test.
    QString dialogTitle(const QString& dialog) const {
        auto* title = find<PlainLabel>(dialog + "Title");
        return title ? title->text() : QString();
    }
};

TEST_F(StoryGameplayScreenTest, LoadingGivesWayToTheStoryViewThatFollowsTheCallbacks) {
    // Built and pushed by hand, because open() returns only after loading is over and the loading
    // view has to be seen first. Nothing may run the event loop between the push and the two
    // checks below.
    page = new StoryGameplayScreen("ep_talk", false, services, storyServices());
    navigator->push(page, "story:ep_talk");
    EXPECT_EQ(viewName(), "storyLoadingView");
    EXPECT_TRUE(page->findChild<QWidget*>("storyLoadingView")->isVisible());
    settle();

    // Opening has run past the characterEnter beat without a tap and stopped at the first spoken
    // line, so Mira is already on stage when "Welcome." shows.
    EXPECT_EQ(viewName(), "storyView");
    EXPECT_EQ(page->currentBackground(), "academy_entrance");
    EXPECT_EQ(page->backgroundLayer()->shownBackground(), "academy_entrance");
    EXPECT_EQ(shownDialogue(), "Welcome.");
    ASSERT_EQ(page->visibleCharacters().size(), 1u);
    EXPECT_EQ(page->visibleCharacters().at("mira"), (CharacterState{"mira", "calm", "Far_Left", true}));
    // The page keeps the position as the episode spells it, "Far_Left", while the layer holds the
    // parsed enum value. Checking both covers the conversion between them.
    const auto& staged = page->characterLayer()->characters();
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(staged.at("mira").position, CharacterPosition::farLeft);
    EXPECT_TRUE(staged.at("mira").isSpeaking);
    // Lines are compared in order along with their colours. "Beat: 2/4" counts from one: the
    // entrance was beat 1, "Welcome." is beat 2, and the hall scene has four.
    EXPECT_EQ(page->debugPanel()->lines(),
              (std::vector<DebugLine>{{"A Quiet Talk", palette::white},
                                      {"Scene: hall (dialogue)", palette::dimmedWhite},
                                      {"Beat: 2/4", palette::dimmedWhite},
                                      {"BG: academy_entrance", palette::dimmedWhite},
                                      {"Characters: 1", palette::dimmedWhite}}));

    // A single tap passes two beats: the exit needs no tap of its own, so playback stops at the
    // narrator's line with the stage already empty.
    tapDialogue();
    EXPECT_EQ(shownDialogue(), "She is gone.");
    EXPECT_TRUE(page->visibleCharacters().empty());
    EXPECT_TRUE(page->characterLayer()->characters().empty());

    // That was the hall's last beat, so this tap crosses into the next scene and its backdrop.
    tapDialogue();
    EXPECT_EQ(shownDialogue(), "The yard is empty.");
    EXPECT_EQ(page->currentBackground(), "courtyard");
    // The page names the new backdrop at once, but the layer fades over to it; it is checked only
    // after 600 ms, when the fade must have ended.
    advance(std::chrono::milliseconds(600));
    EXPECT_EQ(page->backgroundLayer()->shownBackground(), "courtyard");
    EXPECT_FALSE(page->backgroundLayer()->isFading());
}

// Every character on stage is drawn once (a sprite, no second portrait),
// none covers another, and the one lit is the one speaking: its card's
// border shows at full strength in the window, the others' dimmed.
TEST_F(StoryGameplayScreenTest, EachCharacterStandsOnceApartWithTheSpeakerLit) {
    // Both entrances play before the first line, so the loop below starts with the Empress
    // speaking and the Fool already beside her.
    open("ep_stage");
    const QSize sizes[] = {{1280, 720}, {1920, 1080}};
    struct Beat {
        const char* line;
        const char* speaker;
        std::vector<std::string> onStage;
    };
    // Names are listed in the order the layer keeps its sprites, not the order of entry: the
    // Empress enters first, yet the Fool on the left comes before her. Eris appears from the
    // second line on, as speaking brings her in.
    const Beat beats[] = {
        {"The Fool. Of course.", "empress", {"fool", "empress"}},
        {"And me!", "eris", {"fool", "empress", "eris"}},
        {"Don't let her frighten you.", "fool", {"fool", "empress", "eris"}},
    };
    // The middle of a sprite's top border, in the window.
    auto borderPixel = [&](const CharacterSprite* sprite, const QImage& window) {
        // The extra pixel past the card's inset lands on the border itself. The point is in widget
        // coordinates but indexes image pixels, which agree only at a device pixel ratio of 1.
        const QPoint top = sprite->mapTo(navigator->window(), QPoint(sprite->width() / 2, CharacterSprite::kCardInset + 1));
        return window.pixelColor(top);
    };
    // Adds the three channels, from 0 for black to 765 for white. The result only ranks two pixels
    // against each other, so no exact shade is fixed here.
    auto brightness = [](const QColor& c) { return c.red() + c.green() + c.blue(); };
    for (const Beat& beat : beats) {
        SCOPED_TRACE(beat.line);
        ASSERT_EQ(shownDialogue(), beat.line);
        // Lets the change of speaker finish fading; the opacities below are compared exactly and
        // would still be in between without this wait.
        advance(CharacterSprite::kSpeakingFade);
        // Resizing happens within the beat, so the same cast is laid out at both sizes before the
        // tap moves on. From the second beat the window also shrinks back from 1920 to 1280.
        for (const QSize size : sizes) {
            SCOPED_TRACE(size.width());
            navigator->resize(size);
            settle();
            const QImage window = navigator->window()->grab().toImage();
            std::vector<std::string> names;
            for (const CharacterSprite* sprite : page->characterLayer()->sprites()) names.push_back(sprite->config().name);
            EXPECT_EQ(names, beat.onStage);
            // No portrait cards beside the sprites.
            for (const QWidget* portrait : page->findChildren<CharacterPortrait*>()) EXPECT_FALSE(portrait->isVisible());
            const auto& sprites = page->characterLayer()->sprites();
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                EXPECT_TRUE(sprites[i]->isVisible());
                // Starting at i + 1 compares each pair once and no sprite with itself: three
                // sprites give 0-1, 0-2 and 1-2.
                for (std::size_t j = i + 1; j < sprites.size(); ++j)
                    EXPECT_FALSE(sprites[i]->geometry().intersects(sprites[j]->geometry()))
                        << sprites[i]->config().name << " and " << sprites[j]->config().name;
            }
            const CharacterSprite* lit = page->characterLayer()->sprite(beat.speaker);
            ASSERT_NE(lit, nullptr);
            EXPECT_EQ(lit->opacity(), 1.0);
            const int litBrightness = brightness(borderPixel(lit, window));
            for (const CharacterSprite* sprite : sprites) {
                if (sprite == lit) continue;
                SCOPED_TRACE(sprite->config().name);
                EXPECT_EQ(sprite->opacity(), CharacterSprite::kQuietOpacity);
                // Lit: its own colour at full strength; quiet: at half, and
                // at 0.6 over the dark backdrop.
                EXPECT_GT(litBrightness, brightness(borderPixel(sprite, window)));
            }
            // Pictures are saved only when the variable names a folder, which must already exist.
            // The first one is story_stage_empress_1280x720.png.
            if (const char* grabs = std::getenv("STORY_STAGE_GRABS")) {
                window.save(QString("%1/story_stage_%2_%3x%4.png")
                                .arg(grabs)
                                .arg(beat.speaker)
                                .arg(size.width())
                                .arg(size.height()));
            }
        }
        // Only after both sizes are checked does the tap bring on the next line; the tap after the
        // third line brings up the choice.
        tapDialogue();
    }
    // The choice comes up under the spot the player was clicking: a fast
    // click there picks nothing, a click after the moment does.
    ASSERT_NE(page->dialogueOverlay()->choicePanel(), nullptr);
    auto* first = page->dialogueOverlay()->choicePanel()->findChild<QWidget*>("choiceButton_0");
    // No time has been let pass since the panel came up, so it is not armed yet and the press must
    // leave the flag unset.
    click(first);
    EXPECT_FALSE(page->storyController().storyState().hasFlag("trusted_fool"));
    // First part of the wait for the panel to arm, kept apart so that optional pictures can be
    // taken in the middle.
    advance(CharacterSprite::kSpeakingFade);
    if (const char* grabs = std::getenv("STORY_STAGE_GRABS")) {
        for (const QSize size : sizes) {
            navigator->resize(size);
            settle();
            navigator->window()->grab().save(
                QString("%1/story_stage_choice_%2x%3.png").arg(grabs).arg(size.width()).arg(size.height()));
        }
        navigator->resize(1280, 720);
        settle();
    }
    // Waits out the remainder, so both parts add up to kArmDelay. This needs kArmDelay to be
    // longer than kSpeakingFade; keep that in mind when changing either.
    advance(ChoicePanel::kArmDelay - CharacterSprite::kSpeakingFade);
    click(first);
    // The same button now answers: its flag is set, and as this choice has no reply line, playback
    // goes straight on to the narrator.
    EXPECT_TRUE(page->storyController().storyState().hasFlag("trusted_fool"));
    EXPECT_EQ(shownDialogue(), "The gates close.");
}

// A failed load must leave a way out: the message reaches both the page's state and its label, and
// Back returns to the menu route underneath.
TEST_F(StoryGameplayScreenTest, AnUnknownEpisodeShowsItsErrorAndBackPops) {
    open("ep_missing");
    EXPECT_EQ(viewName(), "storyErrorView");
    EXPECT_EQ(page->error(), "Episode not found: ep_missing");
    EXPECT_EQ(inView<PlainLabel>("storyErrorText")->text(), "Episode not found: ep_missing");
    auto* back = inView<PaintedButton>("backButton");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "Back");

    click(back);
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
}

// The second argument of open() asks for dialogue to be skipped. Scene indices count from zero, so
// "one" and "two" are 0 and 1 and the duel is 2.
TEST_F(StoryGameplayScreenTest, SkippingDialogueGoesStraightToTheFirstBattleAndTheEpisodeGoesOnAfterIt) {
    open("ep_skip", true);
    EXPECT_TRUE(printed("Skipping to first battle scene at index 2"));
    EXPECT_TRUE(printed("Starting battle for scene: duel"));
    EXPECT_EQ(viewName(), "battleView");
    EXPECT_EQ(page->storyController().playbackState()->sceneIndex, 2);
    passIntro();
    EXPECT_TRUE(find("storyBattlePanel")->isVisible());
    EXPECT_TRUE(ScreenFixture::findByText(page->battlePanel(), "STORY MODE"));

    // Winning picks the "victory" beats, hence "Well fought." and not "Try again.". The win button
    // is hidden as soon as the result is in.
    click(inView("debugWinButton"));
    EXPECT_TRUE(printed("Battle complete: victory=true"));
    // The finished battle stays for a moment, with its victory beat over it.
    EXPECT_EQ(viewName(), "battleView");
    EXPECT_EQ(shownDialogue(), "Well fought.");
    EXPECT_FALSE(inView("debugWinButton")->isVisible());
    // Once the wind-down has passed, the page returns to the story view and lets go of its match,
    // so gameController() is null from here on.
    advance(StoryGameplayScreen::kBattleWindDown);
    EXPECT_EQ(viewName(), "storyView");
    EXPECT_EQ(page->gameController(), nullptr);

    // The first tap leaves the victory line for the epilogue scene, the second leaves the
    // epilogue's only line and so ends the episode. Progress is marked completed before Continue
    // is pressed.
    tapDialogue();
    EXPECT_EQ(shownDialogue(), "The end.");
    tapDialogue();
    EXPECT_TRUE(page->episodeCompleted());
    EXPECT_EQ(dialogTitle("completionDialog"), "Episode Complete!");
    EXPECT_EQ(progress->getState().getEpisodeProgress("ep_skip").status, EpisodeStatus::completed);
}

// With only dialogue scenes there is nothing to skip to, so the request is dropped and playback
// starts at the first scene.
TEST_F(StoryGameplayScreenTest, SkippingDialogueWithoutABattlePlaysNormally) {
    open("ep_talk", true);
    EXPECT_TRUE(printed("No battle scene found, starting normal playback"));
    EXPECT_EQ(viewName(), "storyView");
    EXPECT_EQ(shownDialogue(), "Welcome.");
}

// The battle is the only scene and has no beats after it, so its result ends the episode at once
// and no clock has to be advanced. Winning and losing differ in title and colour; the text is the
// same.
TEST_F(StoryGameplayScreenTest, CompletionDialogNamesTheResultAndContinuePopsOnce) {
    struct Case {
        const char* button;
        QString title;
        std::uint32_t color;
    };
    for (const Case& c : {Case{"debugWinButton", "Episode Complete!", palette::amber},
                          Case{"debugLoseButton", "Episode Ended", palette::white}}) {
        SCOPED_TRACE(c.button);
        writeEpisode("ep_final", R"({"id": "ep_final", "title": "Final Stand", "scenes": [
            {"id": "last", "type": "battle", "battleConfig": {"opponent": "eris"}}]})");
        open("ep_final");
        ASSERT_EQ(viewName(), "battleView");
        passIntro();
        click(inView(c.button));

        auto* dialog = find<ModalLayer>("completionDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialogTitle("completionDialog"), c.title);
        EXPECT_EQ(find<PlainLabel>("completionDialogTitle")->palette().color(QPalette::WindowText),
                  argbColor(c.color));
        EXPECT_EQ(find<PlainLabel>("completionDialogText")->text(), "You have completed \"Final Stand\".");
        // A tap outside leaves it standing.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        settle();
        EXPECT_TRUE(dialog->isVisible());

        click(find("completionContinueButton"));
        EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
        // Runs the loop so that the popped page is finished with before the next round opens its
        // own.
        settle();
    }
}

TEST_F(StoryGameplayScreenTest, ExitConfirmationCancelsOnCancelAndOutsideAndLeavesOnExit) {
    open("ep_talk");
    enum class Answer { cancel, outside, exit };
    // Exit has to come last: the first two answers leave the page open for another press of Back,
    // while Exit pops it.
    for (Answer answer : {Answer::cancel, Answer::outside, Answer::exit}) {
        SCOPED_TRACE(static_cast<int>(answer));
        click(inView("backButton"));
        auto* dialog = find<ModalLayer>("exitStoryDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialogTitle("exitStoryDialog"), "Exit Story?");
        EXPECT_EQ(find<PlainLabel>("exitStoryDialogText")->text(), "Your progress in this episode will be lost.");
        switch (answer) {
            case Answer::cancel: click(find("exitCancelButton")); break;
            case Answer::outside:
                // The point lies in the layer's corner, outside the dialog's card. Here such a
                // click dismisses the dialog, unlike the completion dialog, which stays.
                QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
                settle();
                break;
            case Answer::exit: click(find("exitConfirmButton")); break;
        }
        settle();
        EXPECT_EQ(find("exitStoryDialog"), nullptr);
        // Two routes are the menu with the story above it; after Exit only the menu is left.
        EXPECT_EQ(navigator->routes().size(), answer == Answer::exit ? 1u : 2u);
    }
}

// Case is ignored and the underscore in the far positions is optional. Text that matches nothing
// falls back to the centre, which takes in the empty string and "far left" with a space.
TEST(StoryGameplayFunctionsTest, PositionsAreReadInAnyCase) {
    const std::vector<std::pair<std::string, CharacterPosition>> cases = {
        {"left", CharacterPosition::left},         {"LEFT", CharacterPosition::left},
        {"right", CharacterPosition::right},       {"farleft", CharacterPosition::farLeft},
        {"Far_Left", CharacterPosition::farLeft},  {"farRight", CharacterPosition::farRight},
        {"far_right", CharacterPosition::farRight}, {"center", CharacterPosition::center},
        {"", CharacterPosition::center},           {"far left", CharacterPosition::center},
    };
    for (const auto& [text, position] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsePosition(text), position);
    }
}

// The speaking mark comes from comparing the character's name with the current speaker, so another
// name or no speaker at all leaves it off. The position text is parsed on the way, while scale and
// offset take neutral values.
TEST(StoryGameplayFunctionsTest, StateToConfigMarksTheSpeaker) {
    const CharacterState mira{"mira", "sad", "right", true};
    const CharacterDisplayConfig speaking = stateToConfig(mira, std::string("mira"));
    EXPECT_EQ(speaking, (CharacterDisplayConfig{.name = "mira",
                                                .expression = "sad",
                                                .position = CharacterPosition::right,
                                                .isSpeaking = true,
                                                .scale = 1,
                                                .offset = {}}));
    EXPECT_FALSE(stateToConfig(mira, std::string("eris")).isSpeaking);
    EXPECT_FALSE(stateToConfig(mira, std::nullopt).isSpeaking);
}

// Names match in any case, with or without "the_". An empty or unlisted opponent, such as
// "the_hermit", gets the Fool's personality, so the mapping gives a usable id for these too.
TEST(StoryGameplayFunctionsTest, OpponentsMapToTheirPersonalities) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"the_fool", "arcana_00_the_fool"},
        {"Fool", "arcana_00_the_fool"},
        {"magician", "arcana_01_the_magician"},
        {"MaGiCiAn", "arcana_01_the_magician"},
        {"the_magician", "arcana_01_the_magician"},
        {"high_priestess", "arcana_02_the_high_priestess"},
        {"The_High_Priestess", "arcana_02_the_high_priestess"},
        {"empress", "arcana_03_the_empress"},
        {"the_empress", "arcana_03_the_empress"},
        {"emperor", "arcana_04_the_emperor"},
        {"the_emperor", "arcana_04_the_emperor"},
        {"ERIS", "arcana_eris"},
        {"", "arcana_00_the_fool"},
        {"the_hermit", "arcana_00_the_fool"},
    };
    for (const auto& [opponent, id] : cases) {
        SCOPED_TRACE(opponent);
        EXPECT_EQ(mapOpponentToPersonalityId(opponent), id);
    }
}

}  // namespace
}  // namespace veyra::storyscreen
