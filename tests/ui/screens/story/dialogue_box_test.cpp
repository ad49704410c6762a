/*
 * Checks the box that shows one line of story text: typing it out, taking taps, and choosing its
 * look by beat type and speaker. A beat goes in at construction; after that the tests advance a
 * manual pacer or click, and read back the text, the timer and the number of advance calls. Typing
 * runs at 30 ms a tick, so elapsed time translates directly into characters shown.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "../../paint_test_support.h"
#include "story_view_fixture.h"
#include "ui/kit/paint/palette.h"
#include "ui/screens/story/dialogue_box.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Without an effect the whole line shows at once, so tests about typing have to pass "typewriter".
StoryBeat boxBeat(BeatType type, std::optional<std::string> speaker, std::optional<std::string> text,
                  std::optional<std::string> effect = std::nullopt) {
    StoryBeat beat;
    beat.type = type;
    beat.speaker = std::move(speaker);
    beat.text = std::move(text);
    beat.textEffect = std::move(effect);
    return beat;
}

// A box on a manual pacer bound to a fake clock, counting its advances.
struct BoxRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    int advances = 0;
    std::unique_ptr<DialogueBox> box;

    // The callback holds this, so the rig has to stay where it was built. box is the last member
    // and is destroyed before the clock and the pacer it was given.
    explicit BoxRig(StoryBeat beat) {
        pacer.bindClock(&clock);
        box = std::make_unique<DialogueBox>(
            std::move(beat), [this] { ++advances; }, DialogueBox::kTypingInterval, clock, pacer);
        box->resize(1000, DialogueBox::kHeight);
        box->show();
    }
    void tap() { QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(500, 120)); }
};

TEST(DialogueBoxTest, TypewriterShowsOneUnitPerTickAndTheMarkOneTickAfterTheEnd) {
    BoxRig rig(boxBeat(BeatType::dialogue, "eris", "Hello, you", "typewriter"));
    DialogueBox& box = *rig.box;
    EXPECT_TRUE(box.isTyping());
    EXPECT_EQ(box.displayedText(), "");
    EXPECT_EQ(box.continueMarkOpacity(), 0);

    rig.pacer.advance(30ms);
    EXPECT_EQ(box.displayedText(), "H");
    // 120 ms in all: four ticks, four characters.
    rig.pacer.advance(90ms);
    EXPECT_EQ(box.displayedText(), "Hell");
    EXPECT_EQ(box.charIndex(), 4);
    rig.pacer.advance(180ms);  // 300 ms: ten units for ten ticks
    EXPECT_EQ(box.displayedText(), "Hello, you");
    EXPECT_TRUE(box.isTyping());
    // The last character and the end of typing are separate ticks: at 300 ms all ten are out, and
    // the eleventh tick ends the typing and stops the timer.
    rig.pacer.advance(30ms);
    EXPECT_FALSE(box.isTyping());
    EXPECT_FALSE(box.hasTimer());

    // The mark blinks from the box's start: 330 ms into a 500 ms run forward.
    EXPECT_NEAR(box.continueMarkOpacity(), 0.66, 1e-9);
    rig.pacer.advance(420ms);  // 750 ms: halfway back
    EXPECT_NEAR(box.continueMarkOpacity(), 0.5, 1e-9);
    EXPECT_EQ(rig.advances, 0);
}

TEST(DialogueBoxTest, ACharacterOutsideTheBasicPlaneTakesTwoTicks) {
    BoxRig rig(boxBeat(BeatType::dialogue, std::nullopt, "a\xF0\x9F\x8C\x99", "typewriter"));
    // charIndex counts UTF-16 units: one for the letter and two for the four-byte character, so
    // three ticks of 30 ms are needed. Typing is still on because the closing tick is yet to come.
    rig.pacer.advance(90ms);
    EXPECT_EQ(rig.box->charIndex(), 3);
    EXPECT_EQ(rig.box->displayedText(), QString::fromUtf8("a\xF0\x9F\x8C\x99"));
    EXPECT_TRUE(rig.box->isTyping());
}

TEST(DialogueBoxTest, ATapWhileTypingCompletesTheLineAndTheNextOneAdvances) {
    BoxRig rig(boxBeat(BeatType::dialogue, "fool", "Ten chars.", "typewriter"));
    // Three whole ticks fit in 100 ms; the fourth would be due at 120.
    rig.pacer.advance(100ms);
    EXPECT_EQ(rig.box->displayedText(), "Ten");
    rig.tap();
    EXPECT_EQ(rig.box->displayedText(), "Ten chars.");
    EXPECT_FALSE(rig.box->isTyping());
    EXPECT_FALSE(rig.box->hasTimer());
    EXPECT_EQ(rig.advances, 0);
    // With the timer gone, more time must neither add text nor advance the story; only the second
    // tap does that.
    rig.pacer.advance(100ms);
    EXPECT_EQ(rig.box->displayedText(), "Ten chars.");
    rig.tap();
    EXPECT_EQ(rig.advances, 1);
}

TEST(DialogueBoxTest, LinesWithoutTheEffectAndEmptyTypewriterLinesAreIdleAtOnce) {
    struct Case {
        const char* label;
        std::optional<std::string> text;
        std::optional<std::string> effect;
        const char* shown;
    };
    // The effect must be exactly "typewriter" in small letters. An empty or missing text has
    // nothing to type, so its box skips the typing state and the first tap already advances.
    const Case cases[] = {
        {"no effect", "All at once.", std::nullopt, "All at once."},
        {"other effect", "Shake!", "shake", "Shake!"},
        {"effect in capitals", "Loud.", "Typewriter", "Loud."},
        {"empty typewriter text", "", "typewriter", ""},
        {"no text", std::nullopt, "typewriter", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BoxRig rig(boxBeat(BeatType::dialogue, "eris", c.text, c.effect));
        EXPECT_FALSE(rig.box->isTyping());
        EXPECT_FALSE(rig.box->hasTimer());
        EXPECT_EQ(rig.box->displayedText(), QString(c.shown));
        rig.tap();
        EXPECT_EQ(rig.advances, 1);
    }
}

TEST(DialogueBoxTest, NarratorBeatsHaveNoTabItalicTextAndAGreyBorder) {
    // This beat has a speaker, yet its type wins and no tab appears.
    BoxRig narrator(boxBeat(BeatType::narrator, "eris", "The wind turns."));
    const DialogueBoxLook look = narrator.box->look();
    EXPECT_FALSE(look.showsNameTab);
    EXPECT_TRUE(look.italic);
    EXPECT_EQ(look.borderColor, palette::grey);
    // The rig has shown the box, so a tab that is not visible is hidden itself and not through its
    // parent.
    EXPECT_FALSE(narrator.box->findChild<QWidget*>("dialogueNameTab")->isVisible());

    BoxRig spoken(boxBeat(BeatType::dialogue, "the_magician", "Now."));
    EXPECT_EQ(spoken.box->look(), (DialogueBoxLook{true, "The Magician", palette::redDark, palette::redDark,
                                                   palette::atPercent(palette::black, 85), false}));
    EXPECT_TRUE(spoken.box->findChild<QWidget*>("dialogueNameTab")->isVisible());

    // A dialogue beat without a speaker shares the narrator's grey border and missing tab.
    BoxRig nobody(boxBeat(BeatType::dialogue, std::nullopt, "Who said that?"));
    EXPECT_FALSE(nobody.box->look().showsNameTab);
    EXPECT_EQ(nobody.box->look().borderColor, palette::grey);

    // The border's pixel, on the left edge halfway down the text box.
    struct PixelCase {
        // A pointer, since a rig owns its box through a unique_ptr and cannot be copied into the
        // list.
        BoxRig* rig;
        std::uint32_t border;
    };
    for (const PixelCase& c : {PixelCase{&narrator, palette::grey}, PixelCase{&spoken, palette::redDark}}) {
        const QImage image = c.rig->box->grab().toImage();
        const QRectF textBox = c.rig->box->rects().textBox;
        painttest::expectRgbNear(image.pixelColor(1, static_cast<int>(textBox.center().y())), c.border, 8);
    }
}

// Runs under the sanitizer build: no tick may reach a closed box.
TEST(DialogueBoxLifetimeTest, AClosedBoxStopsItsTimer) {
    FakeClock clock;
    Pacer pacer(Pacer::Mode::manual);
    pacer.bindClock(&clock);
    auto box = std::make_unique<DialogueBox>(boxBeat(BeatType::dialogue, "eris", "A long line to type.", "typewriter"),
                                             [] {}, DialogueBox::kTypingInterval, clock, pacer);
    pacer.advance(60ms);
    EXPECT_EQ(box->displayedText(), "A ");
    // Closing must stop the typing while the box still exists: had the timer gone on, the next 60
    // ms would show "A lo".
    box->close();
    EXPECT_FALSE(box->hasTimer());
    pacer.advance(60ms);
    EXPECT_EQ(box->displayedText(), "A ");
    box.reset();
    // The box is gone but the pacer lives on; a tick still registered would now call into freed
    // memory.
    pacer.advance(1000ms);
}

}  // namespace
}  // namespace veyra
