/*
 * Checks the intro that plays before a battle, in which two side panels and a VS column come in,
 * hold and leave. Scale and layout are read back from the overlay, the run is stepped by advancing
 * the fixture's clock, and some side looks are built directly, without an overlay. One test reads
 * pixels, to see the box drawn when a picture fails to load. The overlays work on the rig's player
 * states, clock and completion count, so each test declares the rig before its overlay and
 * destroys it after. The last test writes pictures when an environment variable names a folder.
 */
#include "ui/match_screen/announcements/pre_battle_overlay.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QImage>
#include <memory>

#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Two sides built from the fixture's cards, and a count of completions.
struct PreBattleRig {
    ScreenFixture f;
    int completions = 0;
    std::unique_ptr<PlayerState> sun;
    std::unique_ptr<PlayerState> moon;
    AIPersonalityPtr personality = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());

    PreBattleRig() {
        sun = std::make_unique<PlayerState>(Player::player1, "Sun", f.card(fixturecards::kChampion),
                                            f.card(fixturecards::kCastle), deck(54));
        moon = std::make_unique<PlayerState>(Player::player2, "Moon", f.card(fixturecards::kRivalChampion), nullptr,
                                             deck(10));
        for (int i = 0; i < 6; ++i) sun->hand.push_back(f.card(fixturecards::kSwordsman));
    }
    // The same card pointer is repeated, so a deck made here has the right count but no distinct
    // cards.
    std::vector<CardPtr> deck(int cards) const { return std::vector<CardPtr>(cards, f.card(fixturecards::kSwordsman)); }

    // Hands out raw pointers to both sides and a callback that captures this rig, so the rig must
    // stay in place and outlive an overlay made from it.
    PreBattleOverlayInputs inputs() {
        return {sun.get(), moon.get(), "You", "Rival", nullptr, personality, true, false, [this] { ++completions; }};
    }
    // The size is set before the overlay is handed out, because the scale and the rectangles the
    // tests read follow from it. With a parent given, the returned pointer still owns the overlay:
    // it must be destroyed before the parent, or both would delete it.
    std::unique_ptr<PreBattleOverlay> overlay(QSize size, QWidget* parent = nullptr) {
        auto made = std::make_unique<PreBattleOverlay>(inputs(), f.clock, f.pacer, parent);
        made->resize(size);
        return made;
    }
};

TEST(PreBattleOverlayTest, EverySizeFollowsTheWindowsScale) {
    struct Case {
        QSize window;
        double s, portrait, name, vsColumn, cardLabel;
    };
    // The tighter side sets the scale: 960 x 1080 gives 960 / 1920 = 0.5 although its height would
    // allow 1. It is held between 0.4 and 1, so 2560 x 1440 stays at 1, and 400 x 300, whose width
    // alone would give about 0.21, is raised to 0.4, with a portrait of 240 x 0.4 = 96.
    const Case cases[] = {
        {{1920, 1080}, 1.0, 240, 48, 320, 22},
        {{2560, 1440}, 1.0, 240, 48, 320, 22},
        {{960, 1080}, 0.5, 120, 24, 160, 11},
        {{400, 300}, 0.4, 96, 19.2, 128, 10},  // 22 x 0.4 = 8.8 is raised to 10
    };
    PreBattleRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        auto overlay = rig.overlay(c.window);
        EXPECT_DOUBLE_EQ(overlay->scaleFactor(), c.s);
        EXPECT_DOUBLE_EQ(overlay->sizes().portrait, c.portrait);
        EXPECT_DOUBLE_EQ(overlay->sizes().nameFont, c.name);
        EXPECT_DOUBLE_EQ(overlay->sizes().cardLabelFont, c.cardLabel);
        EXPECT_DOUBLE_EQ(overlay->vsColumnRect().width(), c.vsColumn);
        // The column's height is a share of the window and does not go through the scale: 918 at
        // 1080 high, 255 at 300 high.
        EXPECT_DOUBLE_EQ(overlay->vsColumnRect().height(), c.window.height() * 0.85);
        // Player 1's panel ends at the VS column, player 2's starts there; both fit.
        EXPECT_LE(overlay->panelRect(true).right(), overlay->vsColumnRect().left());
        EXPECT_GE(overlay->panelRect(false).left(), overlay->vsColumnRect().right());
        EXPECT_GE(overlay->panelRect(true).left(), 0);
        EXPECT_LE(overlay->panelRect(false).right(), c.window.width());
        EXPECT_LE(overlay->panelRect(true).height(), c.window.height());
    }
}

TEST(PreBattleOverlayTest, ThePanelsComeInHoldAndLeaveAsTheRunGoes) {
    struct Case {
        std::chrono::milliseconds at;
        std::optional<double> opacity;  // none: between 0 and 1
        std::optional<double> leftShift;  // none: on its way
        double vsScale;
    };
    // 6375 ms at s = 1: the VS peaks at about 270 ms, the panels are in place
    // from about 390 ms, fully visible from about 1407 ms, leaving from about
    // 4720 ms.
    const Case cases[] = {
        {0ms, 0.0, -100.0, 0},
        {272ms, std::nullopt, std::nullopt, 1.2},
        {400ms, std::nullopt, 0.0, 1.0},
        {1424ms, 1.0, 0.0, 1.0},
        {3200ms, 1.0, 0.0, 1.0},
        {4704ms, 1.0, 0.0, 1.0},
        {6384ms, 0.0, -100.0, 0},
    };
    PreBattleRig rig;
    auto overlay = rig.overlay(QSize(1920, 1080));
    std::chrono::milliseconds now{0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.count());
        // The clock takes a step, not a point in time, so the cases must stay in ascending order:
        // going from 272 ms to 400 ms advances it by 128 ms.
        rig.f.advance(c.at - now);
        now = c.at;
        if (c.opacity) {
            EXPECT_NEAR(overlay->opacity(), *c.opacity, 0.01);
        } else {
            EXPECT_GT(overlay->opacity(), 0.0);
            EXPECT_LT(overlay->opacity(), 1.0);
        }
        if (c.leftShift) {
            EXPECT_NEAR(overlay->leftShift(), *c.leftShift, 1.0);
            // The right panel mirrors the left: when the left one is at -100, the right one is at
            // +100.
            EXPECT_NEAR(overlay->rightShift(), -*c.leftShift, 1.0);
        } else {
            EXPECT_LT(overlay->leftShift(), 0.0);
        }
        EXPECT_NEAR(overlay->vsScale(), c.vsScale, 0.02);
    }
    // The last case, at 6384 ms, lies past the 6375 ms run, so the callback has fired by now.
    // Destroying the overlay afterwards must not fire it a second time.
    EXPECT_EQ(rig.completions, 1);
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
}

TEST(PreBattleOverlayTest, EachPanelShowsItsPortraitCardsAndDeck) {
    PreBattleRig rig;
    auto overlay = rig.overlay(QSize(1920, 1080));
    const PreBattleSideLook& left = overlay->sideLook(true);
    EXPECT_TRUE(left.humanPortrait);
    EXPECT_EQ(left.primary, 0xFF2196F3);
    EXPECT_EQ(left.secondary, 0xFF0D47A1);
    EXPECT_EQ(left.name, "You");
    // An assertion rather than an expectation, since the lines below index both cards.
    ASSERT_EQ(left.cards.size(), 2u);
    EXPECT_EQ(left.cards[0].label, "CHAMPION");
    EXPECT_EQ(left.cards[0].name, QString::fromStdString(fixturecards::kChampion));
    EXPECT_EQ(left.cards[1].label, "CASTLE");
    EXPECT_EQ(left.deckText, "Deck: 60 cards");  // 54 in the deck and 6 in the hand
    const PreBattleSideLook& right = overlay->sideLook(false);
    EXPECT_FALSE(right.humanPortrait);
    EXPECT_EQ(right.personality, rig.personality);
    EXPECT_EQ(right.primary, 0xFFF44336);
    EXPECT_EQ(right.secondary, 0xFFB71C1C);
    ASSERT_EQ(right.cards.size(), 1u);  // no castle card
    EXPECT_EQ(right.cards[0].label, "CHAMPION");
    EXPECT_EQ(overlay->cardRects(false).size(), 1u);
    EXPECT_EQ(right.deckText, "Deck: 10 cards");
}

TEST(PreBattleOverlayTest, AHumanSideShowsTheHumanPortraitEvenWithAPersonality) {
    struct Case {
        const char* name;
        bool human;
        bool personality;
        bool humanPortrait;
    };
    const Case cases[] = {
        {"human with a personality", true, true, true},
        {"AI with a personality", false, true, false},
        {"AI without one", false, false, true},
    };
    PreBattleRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same player state serves all three cases, so only the human flag and the personality
        // can change the portrait. An AI side with no personality has no face of its own and falls
        // back to the human one.
        const PreBattleSideLook look =
            preBattleSideLook(rig.sun.get(), "X", c.personality ? rig.personality : nullptr, c.human, true);
        EXPECT_EQ(look.humanPortrait, c.humanPortrait);
    }
}

TEST(PreBattleOverlayTest, ArtFallsBackToThePlaceholderAndAFailedLoadToTheGreyBox) {
    PreBattleRig rig;
    // The cards are copied before their art is changed, because the fixture's own card is shared.
    auto noArt = std::make_shared<CardModel>(*rig.f.card(fixturecards::kChampion));
    noArt->art.reset();
    auto emptyPath = std::make_shared<CardModel>(*noArt);
    emptyPath->art = CardArt{"", true};
    auto missing = std::make_shared<CardModel>(*noArt);
    missing->art = CardArt{"assets/cards/no_such_picture.png", false};

    PlayerState side(Player::player1, "S", noArt, emptyPath, {});
    const PreBattleSideLook look = preBattleSideLook(&side, "S", nullptr, true, true);
    EXPECT_EQ(look.cards[0].artPath, kPlaceholderArtPath);
    // Falling back to the placeholder replaces the path alone: a card with no art reads as not
    // temporary, while one that has art keeps its own flag.
    EXPECT_FALSE(look.cards[0].isTemp);
    EXPECT_EQ(look.cards[1].artPath, kPlaceholderArtPath);
    EXPECT_TRUE(look.cards[1].isTemp);

    // A picture that cannot be loaded: the dark grey box, beside its picture icon.
    rig.sun->championCard = missing;
    // Declared before the overlay so that it is destroyed after it. The overlay is made before
    // show(), which then shows the child along with its parent.
    QWidget screen;
    screen.resize(1920, 1080);
    auto overlay = rig.overlay(QSize(1920, 1080), &screen);
    screen.show();
    // At 3200 ms the panels are opaque and unshifted, so the picture matches the resting
    // rectangles read below.
    rig.f.advance(3200ms);
    const QImage picture = screen.grab().toImage();
    const QRectF panel = overlay->panelRect(true);
    // Card rectangles are relative to their panel and have to be moved by its corner to give a
    // point in the window.
    const QRectF champion = overlay->cardRects(true)[0].translated(panel.topLeft());
    const QColor box = picture.pixelColor(QPoint(int(champion.left()) + 8, int(champion.center().y())));
    EXPECT_NEAR(box.red(), 0x42, 6);
    EXPECT_NEAR(box.green(), 0x42, 6);
    // Each panel is painted once for its size, not on every frame.
    EXPECT_EQ(overlay->panelPaintCount(), 2);
}

// Champion and castle names are read whole under their pictures at the
// common window sizes: a long one is set smaller rather than cut.
TEST(PreBattleOverlayTest, LongCardNamesAreReadWhole) {
    PreBattleRig rig;
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080), QSize(1024, 600)}) {
        SCOPED_TRACE(window.width());
        auto overlay = rig.overlay(window);
        const std::vector<QRectF> cards = overlay->cardRects(true);
        ASSERT_EQ(cards.size(), 2u);
        for (const QString& name :
             {QStringLiteral("Sanctum of the Chalice"), QStringLiteral("Spire of Whispering Blades"),
              QStringLiteral("Gilded Counting-House"), QStringLiteral("King of Hearts")}) {
            SCOPED_TRACE(name.toStdString());
            const QStringList lines = PreBattleOverlay::cardNameLines(name, cards[1].width(), overlay->sizes());
            ASSERT_FALSE(lines.isEmpty());
            // Spaces are left out on both sides because a line break may swallow one: "Sanctum of"
            // and "the Chalice" join without the space between them. A letter cut off, or an
            // ellipsis added, would still make the two differ.
            EXPECT_EQ(lines.join(QString()).remove(' '), QString(name).remove(' '));
        }
    }
}

// Pictures of the intro with a long castle name, for a person to look at.
TEST(PreBattleOverlayTest, GrabsALongCastleNameAtTwoWindowSizes) {
    const char* out = std::getenv("PRE_BATTLE_GRABS");
    if (!out) GTEST_SKIP() << "set PRE_BATTLE_GRABS to a folder to write the pictures";
    PreBattleRig rig;
    // A copy takes the long name, so the fixture's shared castle card keeps its own.
    auto castle = std::make_shared<CardModel>(*rig.f.card(fixturecards::kCastle));
    castle->name = "Sanctum of the Chalice";
    rig.sun->castleCard = castle;
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        auto overlay = rig.overlay(window);
        overlay->show();
        // Each overlay gets 2000 ms after it is made, inside the stretch where its panels stand
        // still and opaque.
        rig.f.advance(2000ms);
        // The names carry the window size, as in pre_battle_1280x720.png, so the two pictures do
        // not overwrite each other. The folder must already exist, as saving does not create it.
        overlay->grab().save(QString("%1/pre_battle_%2x%3.png").arg(out).arg(window.width()).arg(window.height()));
    }
}

}  // namespace
}  // namespace veyra
