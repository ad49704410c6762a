/*
 * Checks where story characters stand, how opaque they are and when their pictures are redrawn.
 * The tests hand a map of configs and a speaker name to a CharacterLayer, then read back the
 * sprites' order, geometry, opacity and grabbed pixels. Time is a FakeClock behind a manual Pacer,
 * so a glide moves on only when a test advances the pacer. The placing rules are also tried
 * without a widget, through static functions that take slots and an area.
 */
#include <gtest/gtest.h>

#include "story_view_fixture.h"
#include "ui/screens/story/character_layer.h"
#include "ui/screens/story/dialogue_overlay.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Leaves isSpeaking alone: the layer sets it from the speaker name given to setCharacters, as the
// check on eris below shows.
CharacterDisplayConfig layerConfig(std::string name, CharacterPosition position, std::string expression = "calm") {
    CharacterDisplayConfig config;
    config.name = std::move(name);
    config.expression = std::move(expression);
    config.position = position;
    return config;
}

// The layer is built with the clock and the pacer, so it is declared after them: constructed last,
// destroyed first. The expected rects rely on the area of 1280 x 720 set here.
struct LayerRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    CharacterLayer layer{{}, std::nullopt, clock, pacer};

    LayerRig() {
        pacer.bindClock(&clock);
        layer.resize(1280, 720);
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const CharacterSprite* sprite : layer.sprites()) names.push_back(sprite->config().name);
        return names;
    }
};

TEST(CharacterLayerTest, EachSlotStandsAtItsPlaceOnTheBottomEdge) {
    struct Case {
        CharacterPosition position;
        int x;
    };
    // A slot is 300 x 500 and stands on the bottom edge, so y is 720 - 500 = 220. The outer slots
    // touch the sides, with farRight at 1280 - 300 = 980; left and right keep 50 px from them, and
    // center is (1280 - 300) / 2 = 490.
    const Case cases[] = {
        {CharacterPosition::farLeft, 0},   {CharacterPosition::left, 50},       {CharacterPosition::center, 490},
        {CharacterPosition::right, 930},   {CharacterPosition::farRight, 980},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(CharacterLayer::slotRect(c.position, {1280, 720}), QRect(c.x, 220, 300, 500));
    }
}

// Two in one slot used to be drawn one over the other, the later one hiding
// the speaker: now they stand side by side around their slot.
TEST(CharacterLayerTest, SpritesStandSideBySideBySlotInMapOrderWithTheSpeakerOpaque) {
    LayerRig rig;
    EXPECT_TRUE(rig.layer.sprites().empty());
    OrderedMap<std::string, CharacterDisplayConfig> characters;
    // mira goes in first but stands last: the slot decides before the map order does. eris and
    // pawn share a slot, so between them the map order counts.
    characters.insert({"mira", layerConfig("mira", CharacterPosition::right)});
    characters.insert({"eris", layerConfig("eris", CharacterPosition::left)});
    characters.insert({"pawn", layerConfig("pawn", CharacterPosition::left)});
    characters.insert({"rook", layerConfig("rook", CharacterPosition::farLeft)});
    rig.layer.setCharacters(characters, std::string("eris"));

    EXPECT_EQ(rig.order(), (std::vector<std::string>{"rook", "eris", "pawn", "mira"}));
    // Neighbours keep a 24 px gap, so each x is 324 more than the last. rook holds 0, which pushes
    // the pair at left to 324 and 648, and that pushes mira from the right slot's 930 to 972; the
    // row ends at 1272, still inside 1280.
    EXPECT_EQ(rig.layer.sprite("rook")->geometry(), QRect(0, 220, 300, 500));
    EXPECT_EQ(rig.layer.sprite("eris")->geometry(), QRect(324, 220, 300, 500));
    EXPECT_EQ(rig.layer.sprite("pawn")->geometry(), QRect(648, 220, 300, 500));
    EXPECT_EQ(rig.layer.sprite("mira")->geometry(), QRect(972, 220, 300, 500));
    EXPECT_NE(rig.layer.findChild<QWidget*>("characterSprite_pawn"), nullptr);

    EXPECT_TRUE(rig.layer.sprite("eris")->config().isSpeaking);
    // No time has passed yet: sprites new to the layer have their final opacity at once and do not
    // glide in.
    EXPECT_EQ(rig.layer.sprite("eris")->opacity(), 1.0);
    EXPECT_EQ(rig.layer.sprite("eris")->speakingStrength(), 1.0);
    EXPECT_EQ(rig.layer.sprite("pawn")->opacity(), 0.6);
    EXPECT_EQ(rig.layer.sprite("pawn")->speakingStrength(), 0.0);
    EXPECT_EQ(rig.layer.sprite("eris")->entryOffset(), QPointF(0, 0));

    // The speaker changes: the opacities glide over 200 ms; the one who
    // left makes room.
    characters.erase("rook");
    rig.layer.setCharacters(characters, std::string("pawn"));
    EXPECT_EQ(rig.order(), (std::vector<std::string>{"eris", "pawn", "mira"}));
    EXPECT_EQ(rig.layer.findChild<QWidget*>("characterSprite_rook"), nullptr);
    // Centred on the left slot, whose middle is 50 + 150 = 200, the pair of 624 px would begin at
    // -112, so it is held at the edge and begins at 0.
    EXPECT_EQ(rig.layer.sprite("eris")->geometry(), QRect(0, 220, 300, 500));
    EXPECT_EQ(rig.layer.sprite("pawn")->geometry(), QRect(324, 220, 300, 500));
    rig.pacer.advance(100ms);
    // Halfway through, both are midway between 0.6 and 1.0, one falling and one rising. The end
    // values are compared exactly, so the glide must land on its target and not just near it.
    EXPECT_NEAR(rig.layer.sprite("eris")->opacity(), 0.8, 1e-9);
    EXPECT_NEAR(rig.layer.sprite("pawn")->opacity(), 0.8, 1e-9);
    rig.pacer.advance(100ms);
    EXPECT_EQ(rig.layer.sprite("eris")->opacity(), 0.6);
    EXPECT_EQ(rig.layer.sprite("pawn")->opacity(), 1.0);
}

TEST(CharacterLayerTest, ACrowdedStageNeverLetsTwoSpritesMeet) {
    using P = CharacterPosition;
    struct Case {
        const char* what;
        std::vector<P> slots;
        QSize area;
        std::vector<QRect> rects;
    };
    // Two sprites with their gap take 624 px, so around the centre of 1280 they begin at 640 - 312
    // = 328. Slots far enough apart keep their own places, as left and center do. At the right
    // edge the push goes the other way: farRight keeps 980 and right moves from 930 to 656. Five
    // at 236 with four gaps take 1276 px, which leaves 2 px on either side.
    const Case cases[] = {
        {"one in the centre", {P::center}, {1280, 720}, {QRect(490, 220, 300, 500)}},
        {"two in the centre", {P::center, P::center}, {1280, 720},
         {QRect(328, 220, 300, 500), QRect(652, 220, 300, 500)}},
        {"left and centre", {P::left, P::center}, {1280, 720},
         {QRect(50, 220, 300, 500), QRect(490, 220, 300, 500)}},
        {"far left, left, right, far right", {P::farLeft, P::left, P::right, P::farRight}, {1280, 720},
         {QRect(0, 220, 300, 500), QRect(324, 220, 300, 500), QRect(656, 220, 300, 500), QRect(980, 220, 300, 500)}},
        {"two in the centre, wide", {P::center, P::center}, {1920, 1080},
         {QRect(648, 580, 300, 500), QRect(972, 580, 300, 500)}},
        // Five do not fit at full size: all shrink alike, to 236 x 394.
        {"five in the centre", {P::center, P::center, P::center, P::center, P::center}, {1280, 720},
         {QRect(2, 326, 236, 394), QRect(262, 326, 236, 394), QRect(522, 326, 236, 394), QRect(782, 326, 236, 394),
          QRect(1042, 326, 236, 394)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QRect> rects = CharacterLayer::stageRects(c.slots, c.area);
        EXPECT_EQ(rects, c.rects);
        // Holds for whatever rects a case lists: inside the area, and no pair overlapping.
        // Starting j at i + 1 tests each pair once.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(rects[i])) << i;
            for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j])) << i << j;
        }
    }
}

TEST(CharacterLayerTest, ACharacterAtLeftInCapitalsStandsInTheLeftSlotWithoutAPortrait) {
    storyview::OverlayScene s(R"({"type": "characterEnter", "character": "pawn", "position": "Left"},
                                 {"type": "narrator", "text": "..."})");
    EXPECT_TRUE(s.overlay->portraits().empty());
    LayerRig rig;
    OrderedMap<std::string, CharacterDisplayConfig> characters;
    // The scene above reads the word from the story; the layer is handed the enum value directly,
    // and 50 is the left slot's own x with nobody beside it.
    characters.insert({"pawn", layerConfig("pawn", CharacterPosition::left)});
    rig.layer.setCharacters(characters, std::nullopt);
    EXPECT_EQ(rig.layer.sprite("pawn")->geometry().left(), 50);
}

// A sprite and a portrait repaint from the picture they keep: the same
// pixels as a fresh card of the same look, and a new picture as soon as the
// look changes (expression, speaker, the glide between).
TEST(CharacterLayerTest, CardsRepaintFromTheirPictureUntilTheirLookChanges) {
    LayerRig rig;
    OrderedMap<std::string, CharacterDisplayConfig> characters;
    characters.insert({"eris", layerConfig("eris", CharacterPosition::left)});
    characters.insert({"mira", layerConfig("mira", CharacterPosition::right)});
    rig.layer.setCharacters(characters, std::string("eris"));
    // This pointer is used until the sprite checks end, so the test relies on the layer updating a
    // sprite that stays in the map and not replacing it.
    CharacterSprite* eris = rig.layer.sprite("eris");
    const QImage first = eris->grab().toImage();
    EXPECT_EQ(eris->grab().toImage(), first);
    // Fresh cards stand on a host too: a window would paint its background.
    QWidget host;
    // Declared after host so that it is destroyed first; a parent that went first would try to
    // delete this stack object. It takes the config from eris, speaker flag included, and then the
    // same size, so that the pixels can be compared.
    CharacterSprite fresh(eris->config(), rig.clock, rig.pacer, &host);
    fresh.resize(eris->size());
    EXPECT_EQ(fresh.grab().toImage(), first);

    // Only the expression differs and the clock stands still, so a changed picture can come from
    // nothing else.
    characters.insert_or_assign("eris", layerConfig("eris", CharacterPosition::left, "angry"));
    rig.layer.setCharacters(characters, std::string("eris"));
    const QImage angry = eris->grab().toImage();
    EXPECT_NE(angry, first);
    CharacterSprite freshAngry(eris->config(), rig.clock, rig.pacer, &host);
    freshAngry.resize(eris->size());
    EXPECT_EQ(freshAngry.grab().toImage(), angry);

    // eris stops speaking. The picture halfway through the glide and the one at its end must
    // differ, so a kept picture may not outlast a change of opacity.
    rig.layer.setCharacters(characters, std::string("mira"));
    rig.pacer.advance(100ms);
    const QImage gliding = eris->grab().toImage();
    EXPECT_NE(gliding, angry);
    rig.pacer.advance(100ms);
    EXPECT_NE(eris->grab().toImage(), gliding);

    CharacterPortrait portrait("eris", "calm", true, rig.clock, rig.pacer);
    portrait.setCard(QRect(0, 0, 200, 300));
    const QImage speaking = portrait.grab().toImage();
    EXPECT_EQ(portrait.grab().toImage(), speaking);
    portrait.setExpression("angry");
    const QImage speakingAngry = portrait.grab().toImage();
    EXPECT_NE(speakingAngry, speaking);
    portrait.setSpeaking(false);
    // The fade has to finish first: the portrait below is built quiet and rests at that look from
    // the start, so the two match only once the glide is over.
    rig.pacer.advance(200ms);
    const QImage quiet = portrait.grab().toImage();
    EXPECT_NE(quiet, speakingAngry);
    CharacterPortrait freshQuiet("eris", "angry", false, rig.clock, rig.pacer);
    freshQuiet.setCard(QRect(0, 0, 200, 300));
    EXPECT_EQ(freshQuiet.grab().toImage(), quiet);
}

}  // namespace
}  // namespace veyra
