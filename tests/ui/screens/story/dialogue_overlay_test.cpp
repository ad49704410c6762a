/*
 * Checks the overlay that puts the current story beat on screen: a dialogue box or a choice panel
 * while the controller waits, portraits, and a dim layer. The tests but the last build an
 * OverlayScene from a few beats of JSON, click or advance its time, and read back widgets and
 * story state. A click can move the controller on, and the overlay then replaces its widget, so
 * pointers to a box or panel are fetched again after settle(). The last test lays out a
 * ChoicePanel for each shipped question instead.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "../../paint_test_support.h"
#include "story_view_fixture.h"
#include "screen_fixture/settle.h"
#include "services/asset_bundle.h"
#include "story/story_loader_service.h"
#include "ui/kit/paint/palette.h"
#include "ui/screens/story/choice_panel.h"
#include "ui/screens/story/dialogue_box.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using storyview::OverlayScene;

// Gives entries such as "2 Left", so one comparison covers which choices are shown, in what order
// and under which numbers.
std::vector<std::string> overlayButtonNumbers(const ChoicePanel& panel) {
    std::vector<std::string> numbers;
    for (const ChoiceButton* button : panel.buttons())
        numbers.push_back(button->numberText().toStdString() + " " + button->text().toStdString());
    return numbers;
}

// Sent straight to the widget, whatever lies over it; the tests that care about what is on top
// click through the window instead.
void overlayClick(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

TEST(DialogueOverlayTest, ShowsOnlyWhileTheControllerWaits) {
    OverlayScene s(R"({"type": "dialogue", "speaker": "eris", "text": "one"},
                      {"type": "action", "action": "noop"},
                      {"type": "narrator", "text": "two"})");
    ASSERT_TRUE(s.overlay->isShowing());
    DialogueBox* box = s.overlay->dialogueBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->displayedText(), "one");
    EXPECT_EQ(box->parentWidget(), &s.scene);
    // The box is a child of the scene and not of the overlay, so its rect is in scene coordinates:
    // 16 px in from the left, right and bottom edges.
    EXPECT_EQ(box->geometry(), QRect(16, 720 - 16 - DialogueBox::kHeight, 1280 - 32, DialogueBox::kHeight));

    // Turns null when the box is destroyed. A plain pointer could not show that, and a new box
    // might even reuse the address.
    const QPointer<DialogueBox> first = box;
    // The action beat between the two lines asks for no input, so this one click leads from "one"
    // to "two".
    overlayClick(box);
    settle();
    ASSERT_NE(s.overlay->dialogueBox(), nullptr);
    EXPECT_TRUE(first.isNull()) << "the next beat shows in a box of its own";
    EXPECT_EQ(s.overlay->dialogueBox()->displayedText(), "two");
    EXPECT_TRUE(s.overlay->dialogueBox()->look().italic);

    overlayClick(s.overlay->dialogueBox());
    settle();
    EXPECT_FALSE(s.controller.isWaitingForInput());
    EXPECT_FALSE(s.overlay->isShowing());
    // The overlay lets go of the area first; that the widget itself has left the scene is checked
    // after one more settle.
    EXPECT_EQ(s.overlay->dialogueArea(), nullptr);
    settle(0);
    EXPECT_EQ(s.scene.findChild<DialogueBox*>(), nullptr);
}

TEST(DialogueOverlayTest, TheDialogueAreaAppearsWithASceneShownLater) {
    OverlayScene s(R"({"type": "dialogue", "text": "late"})", true, false);
    ASSERT_NE(s.overlay->dialogueBox(), nullptr);
    // A child counts as visible only when its parents are, so the box exists already but stays
    // hidden until the scene shows.
    EXPECT_FALSE(s.overlay->dialogueBox()->isVisible());
    s.scene.show();
    EXPECT_TRUE(s.overlay->dialogueBox()->isVisible());
    // Above the overlay among the scene's children.
    const auto children = s.scene.children();
    EXPECT_GT(children.indexOf(s.overlay->dialogueBox()), children.indexOf(s.overlay));
}

TEST(DialogueOverlayTest, ANotificationWithinOneWaitKeepsTheTypingAndTheNextBeatRestartsIt) {
    OverlayScene s(R"({"type": "dialogue", "speaker": "eris", "text": "Slowly now", "textEffect": "typewriter"},
                      {"type": "dialogue", "speaker": "eris", "text": "Again", "textEffect": "typewriter"})");
    s.advance(90ms);
    DialogueBox* box = s.overlay->dialogueBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->displayedText(), "Slo");
    // Something else changed, as when a character enters during the line.
    Q_EMIT s.controller.changed();
    EXPECT_EQ(s.overlay->dialogueBox(), box);
    s.advance(30ms);
    EXPECT_EQ(box->displayedText(), "Slow");

    overlayClick(box);  // completes the line
    overlayClick(box);  // advances
    settle();
    ASSERT_NE(s.overlay->dialogueBox(), nullptr);
    // The new line starts from nothing with its own count of ticks, so 60 ms show two characters.
    EXPECT_TRUE(s.overlay->dialogueBox()->isTyping());
    EXPECT_EQ(s.overlay->dialogueBox()->displayedText(), "");
    s.advance(60ms);
    EXPECT_EQ(s.overlay->dialogueBox()->displayedText(), "Ag");
}

// At the start neither flag is set, so the first choice is hidden and "!flag:went_left" holds. A
// condition of neither flag form, here moon:full, leaves its choice visible. Answering "Left" sets
// the flag that decides which choice the second beat shows.
constexpr const char* kOverlayChoiceBeats = R"(
    {"type": "choice", "text": "Which way?", "choices": [
        {"text": "The secret door", "condition": "flag:knows_secret"},
        {"text": "Left", "setFlag": "went_left"},
        {"text": "Right", "condition": "!flag:went_left"},
        {"text": "Up", "condition": "moon:full"}]},
    {"type": "choice", "text": "", "choices": [
        {"text": "Again left", "condition": "flag:went_left"},
        {"text": "Right after all", "condition": "!flag:went_left"}]},
    {"type": "dialogue", "text": "done"})";

TEST(DialogueOverlayTest, HiddenChoicesKeepTheirNumbersAndAClickAnswersWithTheFullIndex) {
    OverlayScene s(kOverlayChoiceBeats);
    ChoicePanel* panel = s.overlay->choicePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasQuestion());
    EXPECT_EQ(panel->question(), "Which way?");
    EXPECT_EQ(overlayButtonNumbers(*panel), (std::vector<std::string>{"2 Left", "3 Right", "4 Up"}));

    // Object names carry the index in the full list, counted from 0, so choiceButton_1 is the one
    // numbered 2. Were the index taken among the visible buttons, "Left" would be 0 and answer for
    // the secret door, which sets no flag.
    auto* second = s.scene.findChild<ChoiceButton*>("choiceButton_1");
    ASSERT_NE(second, nullptr);
    // A new panel ignores clicks until this delay has passed, so without the wait the click below
    // would answer nothing.
    s.advance(ChoicePanel::kArmDelay);
    overlayClick(second);
    settle();
    EXPECT_TRUE(s.controller.storyState().hasFlag("went_left"));

    // The next choice beat: no question box, and the "!flag:" choice is gone.
    panel = s.overlay->choicePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->hasQuestion());
    EXPECT_TRUE(panel->questionRect().isNull());
    EXPECT_EQ(overlayButtonNumbers(*panel), (std::vector<std::string>{"1 Again left"}));
    // Without a question no room is kept for one, and the buttons begin at the top of the panel.
    EXPECT_EQ(panel->buttons().front()->y(), 0);
}

// The panel comes up under the pointer that was clicking the text on: a
// fast second click, at once or just inside the arming moment, answers
// nothing; once the moment has passed a click answers.
TEST(DialogueOverlayTest, ANewChoicePanelTakesNoClickForAMoment) {
    OverlayScene s(R"({"type": "dialogue", "speaker": "eris", "text": "Choose well."},
                      {"type": "choice", "text": "Which way?", "choices": [
                          {"text": "Left", "setFlag": "went_left"},
                          {"text": "Right", "setFlag": "went_right"}]},
                      {"type": "narrator", "text": "done"})");
    ASSERT_NE(s.overlay->dialogueBox(), nullptr);
    // The middle of the dialogue box, where the player clicks to go on; the
    // panel's first answer comes up right there.
    const QPoint spot = s.overlay->dialogueBox()->geometry().center();
    auto clickSpot = [&] {
        // Goes to the window, so it reaches whichever widget lies at the spot, as a player's click
        // would.
        QTest::mouseClick(s.scene.windowHandle(), Qt::LeftButton, {}, spot);
        settle();
    };
    clickSpot();
    ChoicePanel* panel = s.overlay->choicePanel();
    ASSERT_NE(panel, nullptr);
    auto* first = s.scene.findChild<ChoiceButton*>("choiceButton_0");
    ASSERT_NE(first, nullptr);
    // The test means nothing unless the button really lies under the pointer. Its geometry is
    // relative to the panel, hence the shift by the panel's position.
    ASSERT_TRUE(first->geometry().translated(panel->pos()).contains(spot));
    EXPECT_FALSE(panel->isArmed());

    struct Step {
        std::chrono::milliseconds wait;
        bool answered;
    };
    // The waits add up to 0, 499 and 500 ms after the panel came up. The two refused clicks must
    // not start the delay again, or the third would be refused as well.
    const Step steps[] = {{0ms, false}, {499ms, false}, {1ms, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.wait.count());
        s.advance(step.wait);
        clickSpot();
        // An accepted click both sets the flag and takes the panel away; a refused one does
        // neither.
        EXPECT_EQ(s.controller.storyState().hasFlag("went_left"), step.answered);
        EXPECT_EQ(s.overlay->choicePanel() != nullptr, !step.answered);
    }
    ASSERT_NE(s.overlay->dialogueBox(), nullptr);
    EXPECT_EQ(s.overlay->dialogueBox()->displayedText(), "done");
}

TEST(DialogueOverlayTest, ChoiceButtonsGlideToTheirHoverLook) {
    OverlayScene s(kOverlayChoiceBeats);
    auto* button = s.scene.findChild<ChoiceButton*>("choiceButton_2");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->look(), choiceButtonLook(0));
    EXPECT_EQ(choiceButtonLook(0).background, palette::atPercent(palette::black, 75));
    EXPECT_EQ(choiceButtonLook(1).background, palette::amberDark);
    EXPECT_EQ(choiceButtonLook(1).badgeNumber, palette::white);

    // Sent by hand, so the test does not depend on where the real pointer is. The glide takes 150
    // ms and starts before the panel accepts clicks: hovering does not wait for the arm delay.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isHovered());
    s.advance(75ms);
    EXPECT_NEAR(button->hoverStrength(), 0.5, 1e-9);
    s.advance(75ms);
    EXPECT_EQ(button->look(), choiceButtonLook(1));
    // isHovered drops at once; only the look takes another 150 ms to return.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isHovered());
    s.advance(150ms);
    EXPECT_EQ(button->look(), choiceButtonLook(0));
}

TEST(DialogueOverlayTest, TheDimLayerFollowsItsSettingAndLetsClicksThrough) {
    for (const bool dim : {true, false}) {
        SCOPED_TRACE(dim ? "dimmed" : "clear");
        OverlayScene s(R"({"type": "dialogue", "text": "look"})", dim);
        // A white scene with a button under the overlay.
        s.scene.setAutoFillBackground(true);
        QPalette pal = s.scene.palette();
        pal.setColor(QPalette::Window, Qt::white);
        s.scene.setPalette(pal);
        auto* under = new QPushButton("under", &s.scene);
        under->setGeometry(100, 100, 120, 40);
        under->show();
        // A new child lands on top of its siblings. Without this the button would lie above the
        // overlay, and the click would not show that the overlay lets it through.
        under->stackUnder(s.overlay);
        int clicks = 0;
        QObject::connect(under, &QPushButton::clicked, [&] { ++clicks; });

        const QImage image = s.scene.grab().toImage();
        const QColor pixel = image.pixelColor(640, 300);
        EXPECT_EQ(s.overlay->dimColor(), dim ? palette::atPercent(palette::black, 30) : palette::transparent);
        // White under black at 30 %: 255 x (1 - 77 / 255).
        EXPECT_NEAR(pixel.red(), dim ? 178 : 255, 1);

        // Through the window, so that the click is delivered to what lies at
        // that point.
        QTest::mouseClick(s.scene.windowHandle(), Qt::LeftButton, {}, QPoint(160, 120));
        EXPECT_EQ(clicks, 1);
    }
}

TEST(DialogueOverlayTest, PortraitsOnlyForTheExactWordsWithTheSpeakerOpaque) {
    // Only left, center and right in small letters give a portrait, so rook at far_left and pawn
    // at Left get none. Portraits go by slot first and by map order within a slot: mira enters
    // last but comes second.
    OverlayScene s(R"({"type": "characterEnter", "character": "eris", "position": "left"},
                      {"type": "characterEnter", "character": "fool", "position": "right"},
                      {"type": "characterEnter", "character": "rook", "position": "far_left"},
                      {"type": "characterEnter", "character": "pawn", "position": "Left"},
                      {"type": "characterEnter", "character": "the_empress", "position": "center"},
                      {"type": "characterEnter", "character": "mira", "position": "left"},
                      {"type": "narrator", "speaker": "fool", "text": "He grins."},
                      {"type": "narrator", "speaker": "eris", "text": "She frowns."})");
    std::vector<std::string> names;
    for (const CharacterPortrait* p : s.overlay->portraits()) names.push_back(p->name());
    EXPECT_EQ(names, (std::vector<std::string>{"eris", "mira", "the_empress", "fool"}));
    const auto plans = planPortraits(s.controller.playbackState()->visibleCharacters, std::string("fool"), {1280, 720});
    ASSERT_EQ(plans.size(), 4u);
    // Cards are 200 x 300, 20 px from the sides or at (1280 - 200) / 2 = 540 in the centre. Unlike
    // the sprites of CharacterLayer, two characters at one slot get the same rect.
    EXPECT_EQ(plans[0].card, QRect(20, 220, 200, 300));
    EXPECT_EQ(plans[1].card, QRect(20, 220, 200, 300));
    EXPECT_EQ(plans[2].card, QRect(540, 220, 200, 300));
    EXPECT_EQ(plans[3].card, QRect(1060, 220, 200, 300));
    EXPECT_TRUE(plans[3].isSpeaking);
    EXPECT_EQ(s.scene.findChild<QWidget*>("characterPortrait_pawn"), nullptr);
    EXPECT_EQ(s.scene.findChild<QWidget*>("characterPortrait_rook"), nullptr);

    auto opacities = [&] {
        std::vector<double> out;
        for (const CharacterPortrait* p : s.overlay->portraits()) out.push_back(p->opacity());
        return out;
    };
    // The speaker counts although the beat is a narrator's: fool is opaque and the others rest at
    // 0.7.
    EXPECT_EQ(opacities(), (std::vector<double>{0.7, 0.7, 0.7, 1.0}));
    overlayClick(s.overlay->dialogueBox());
    settle();
    s.advance(100ms);
    // Halfway through the 200 ms glide from 0.7 to 1.0. eris is first in the list, as the names
    // above show.
    EXPECT_NEAR(s.overlay->portraits()[0]->opacity(), 0.85, 1e-9);
    s.advance(100ms);
    EXPECT_EQ(opacities(), (std::vector<double>{1.0, 0.7, 0.7, 0.7}));
}

// Every question of the shipped episodes, on the panel as wide as the
// dialogue area at both screen sizes: its lines, descenders and all, lie
// inside the rect they are laid out in, so none of them is cut.
TEST(DialogueOverlayTest, EveryShippedQuestionStandsWholeInItsBox) {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    pacer.bindClock(&clock);
    StoryLoaderService loader(AssetBundle::game());
    // Counts the questions found and numbers the pictures. The check at the end keeps the test
    // from passing when the loader yields no question at all.
    int questions = 0;
    for (const StoryEpisodePtr& episode : loader.getAllEpisodes()) {
        for (const StoryScene& scene : episode->scenes) {
            for (const StoryBeat& beat : scene.beats) {
                // choices and text are optional, so both are tested here before they are read
                // below.
                if (beat.type != BeatType::choice || !beat.choices || !beat.text) continue;
                ++questions;
                for (const int screenWidth : {1280, 1920}) {
                    SCOPED_TRACE(std::to_string(screenWidth) + " wide: " + *beat.text);
                    ChoicePanel panel(beat, *beat.choices, {}, {}, clock, pacer);
                    // The margin comes off both sides, which gives the panel the width it has on a
                    // screen of this size.
                    const int width = screenWidth - 2 * DialogueOverlay::kAreaMargin;
                    // The question wraps, so the height depends on the width; the panel gets both
                    // before its rects are read.
                    panel.resize(width, panel.heightForWidth(width));
                    const QRectF room = panel.questionTextRect();
                    // Measures the text with the panel's own font and word wrap. boundingRect may
                    // return more than the room it is given, so a question that is too tall shows
                    // up as a rect the room does not contain.
                    const QRectF text = QFontMetricsF(ChoicePanel::questionFont())
                                            .boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, panel.question());
                    EXPECT_TRUE(room.contains(text)) << "the lines take " << text.height() << " px from " << text.top()
                                                     << ", the room is " << room.height() << " px from " << room.top();
                    EXPECT_TRUE(panel.questionRect().contains(room));
                    // For a person to look at, when VEYRA_STORY_PICTURES names a folder.
                    if (const QString folder = qEnvironmentVariable("VEYRA_STORY_PICTURES"); !folder.isEmpty()) {
                        const QString file = QStringLiteral("%1/question_%2_%3.png").arg(folder).arg(screenWidth).arg(questions);
                        EXPECT_TRUE(panel.grab().save(file)) << file.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_GE(questions, 1);
    pacer.bindClock(nullptr);
}

}  // namespace
}  // namespace veyra
