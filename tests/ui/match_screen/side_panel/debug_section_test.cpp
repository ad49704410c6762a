/*
 * Tests the side panel's debug section: the slider-to-speed mapping, the speed badge, the card and
 * deck counts, the two action buttons and the text dump of whatever is hovered. A rig owns the
 * match fixture, the animation settings and the shown widget. Tests change the match or the
 * selection and then call refresh() before they read the widget, whereas a speed change reaches
 * the badge and the thumb with no such call. Paint tests compare grabbed images and a count of
 * pictures made to show that labels reuse what they drew.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>

#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "services/animation_config.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/side_panel/debug_section.h"

namespace veyra {
namespace {

// A shown section over the fixture's match, on animation settings of its own.
struct DebugSectionRig {
    // The widget is declared last and so destroyed first, while the fixture and the animation
    // settings it was given pointers into still exist.
    ScreenFixture f;
    AnimationConfig animation;
    int draws = 0;
    int flows = 0;
    std::unique_ptr<DebugSectionWidget> widget;

    explicit DebugSectionRig(GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true)) : f(std::move(config)) {
        // Both actions start as null, so a test sees the section without them until it calls
        // giveActions().
        widget = std::make_unique<DebugSectionWidget>(f.selection(), nullptr, nullptr, &animation);
        widget->resize(220, 300);
        widget->show();
        ScreenFixture::processEvents();
    }
    void giveActions() {
        // The lambdas hold this rig's address, so the rig has to stay where it is for as long as
        // the widget may call them.
        widget->setCallbacks([this] { ++draws; }, [this] { ++flows; });
    }
    std::string dump() const { return widget->dump()->text().toStdString(); }
};

// Sets only the fields that the dump's CARD block prints. Subtype, stats, effects and texts stay
// unset, so a test adds just the blocks it wants to see.
std::shared_ptr<CardModel> debugDumpCard() {
    auto card = std::make_shared<CardModel>();
    card->id = "dump_card";
    card->name = "Dump Card";
    card->cost = 3;
    card->karma = "white";
    card->type = "unit";
    card->rarity = "rare";
    return card;
}

TEST(DebugSectionTest, SliderPlacesAndMultipliersMapBothWays) {
    struct Case {
        double slider;
        double multiplier;
    };
    // The pairs follow multiplier = 2^(5 * slider - 4): 0 gives 2^-4 = 0.0625, 0.4 gives 2^-2 =
    // 0.25, 0.8 gives 2^0 = 1 and 1 gives 2^1 = 2. The way back goes through a logarithm, hence
    // the small tolerance there.
    for (const Case& c : {Case{0, 0.0625}, Case{1, 2.0}, Case{0.8, 1.0}, Case{0.4, 0.25}, Case{0.6, 0.5}}) {
        SCOPED_TRACE(c.slider);
        EXPECT_DOUBLE_EQ(detail::sliderToMultiplier(c.slider), c.multiplier);
        EXPECT_NEAR(detail::multiplierToSlider(c.multiplier), c.slider, 1e-12);
    }
    // Outside the range the ends hold.
    EXPECT_EQ(detail::sliderToMultiplier(-1), 0.0625);
    EXPECT_EQ(detail::sliderToMultiplier(2), 2.0);
    EXPECT_EQ(detail::multiplierToSlider(0.01), 0.0);
    EXPECT_EQ(detail::multiplierToSlider(5), 1.0);
    // The normal speed stands between divisions 9 and 10 and snaps to 10.
    EXPECT_DOUBLE_EQ(detail::snapToDivision(0.8), 10.0 / 12);
    // Every division lies off the normal speed, so a drag never lands on 1.
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE(k);
        // The exponent is zero only at k = 9.6, so no whole k gives 1. The neighbours are k = 9
        // with 2^-0.25, about 0.84, and k = 10 with 2^(1/6), about 1.12.
        const double m = detail::sliderToMultiplier(k / 12.0);
        EXPECT_NE(m, 1.0);
        EXPECT_NEAR(m, std::pow(2.0, 5.0 * k / 12.0 - 4.0), 1e-12);
    }
}

TEST(DebugSectionTest, SpeedColoursChangeJustPastEachBandsEdge) {
    struct Case {
        double m;
        std::uint32_t color;
    };
    // Each band includes its upper edge: 0.25 still has the colour of 0.1251, and 0.2501 starts
    // the next. Normal speed, 1.0, falls in the band from just above 0.75 up to 1.25.
    const Case cases[] = {
        {0.0625, 0xFF2E7D32}, {0.125, 0xFF2E7D32}, {0.1251, 0xFF43A047}, {0.25, 0xFF43A047}, {0.2501, 0xFF7CB342},
        {0.5, 0xFF7CB342},    {0.5001, 0xFFC0CA33}, {0.75, 0xFFC0CA33},  {0.7501, 0xFFFB8C00}, {1.25, 0xFFFB8C00},
        {1.2501, 0xFFF4511E}, {1.5, 0xFFF4511E},    {1.5001, 0xFFE53935}, {2.0, 0xFFE53935},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(detail::speedColor(c.m), c.color);
    }
}

TEST(DebugSectionTest, StatsLineNamesTheHumanSideYouWhereverItSits) {
    struct Case {
        bool humanIsPlayer1;
        const char* line;
    };
    // Player 1 holds two cards and a deck of five in both rows and is printed first in both, so
    // only the two names change places.
    for (const Case& c : {Case{true, "You: 2h 5d | AI: 1h 0d"}, Case{false, "AI: 2h 5d | You: 1h 0d"}}) {
        SCOPED_TRACE(c.line);
        DebugSectionRig t(GameModeConfig::debugGameplay(nullptr, c.humanIsPlayer1));
        t.f.setHand(Player::player1, {fixturecards::kSwordsman, fixturecards::kSmite});
        // Five entries that share one card are enough here, since the line prints only the deck's
        // size.
        t.f.game().playerState(Player::player1).deck.assign(5, t.f.card(fixturecards::kTower));
        t.f.setHand(Player::player2, {fixturecards::kBeacon});
        // The deck is emptied explicitly so that the expected 0d does not depend on what the
        // fixture dealt.
        t.f.game().playerState(Player::player2).deck.clear();
        t.widget->refresh();
        EXPECT_EQ(t.widget->statsLine()->text().toStdString(), c.line);
    }
}

TEST(DebugSectionTest, CardDumpShowsOnlyTheBlocksTheCardHas) {
    auto bare = debugDumpCard();
    const std::string head =
        "=== CARD ===\nName: Dump Card\nID: dump_card\nCost: 3\nKarma: white\nType: unit\nRarity: rare\n";

    auto full = debugDumpCard();
    full->subtype = "knight";
    CardStats stats;
    stats.hp = 6;
    stats.atk = 2;
    stats.speed = 5;
    // DEF and Move are left unset on purpose: the STATS block still prints their rows, as null,
    // instead of dropping them.
    full->stats = stats;
    full->description = "Strikes twice.";
    CardEffect first;
    first.description = "Heal 1";
    first.trigger = "on_play";
    CardEffect second;
    second.description = "Burn";
    second.trigger = "on_attack";
    // The first effect has no condition and the second has one, so the full case shows that the
    // Condition row appears per effect. The JSON object is printed without quotes, as {karma:
    // black}.
    second.condition = Json{{"karma", "black"}};
    full->effects = {first, second};
    full->flavorText = "Old steel.";

    auto emptyFlavour = debugDumpCard();
    emptyFlavour->flavorText = "";

    struct Case {
        const char* name;
        std::shared_ptr<CardModel> card;
        std::string text;
    };
    const Case cases[] = {
        {"bare", bare, head},
        {"empty flavour", emptyFlavour, head},
        {"full", full,
         "=== CARD ===\nName: Dump Card\nID: dump_card\nCost: 3\nKarma: white\nType: unit (knight)\nRarity: rare\n"
         "\n=== STATS ===\nHP: 6\nATK: 2\nDEF: null\nSpeed: 5\nMove: null\n"
         "\n=== DESCRIPTION ===\nStrikes twice."
         "\n\n=== EFFECTS ===\n1. Heal 1\n   Trigger: on_play\n2. Burn\n   Trigger: on_attack\n   Condition: {karma: black}\n"
         "\n=== FLAVOR ===\nOld steel.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugSectionRig t;
        t.f.game().playerState(Player::player1).hand = {c.card};
        // The dump follows the hovered index in player 1's hand, so the hand has to hold the card
        // before index 0 is looked up by refresh().
        t.f.selection().setHoveredCardIndex(0);
        t.widget->refresh();
        EXPECT_EQ(t.dump(), c.text);
    }
}

TEST(DebugSectionTest, CellDumpWithAndWithoutTileAndUnit) {
    DebugSectionRig t;
    EXPECT_EQ(t.dump(), "Hover over a tile or card");

    t.f.setTile(Position(7, 7), TileType::grass);
    t.f.selection().setHoveredPosition(Position(7, 7));
    t.widget->refresh();
    EXPECT_EQ(t.dump(),
              "=== TILE ===\nPosition: (7, 7)\nType: grass\nHighlighted: false\nEffects: none\nTrap: none");

    t.f.game().tiles.find(Position(7, 7)).value().effects = {"fire", "ice"};
    // The unit stands on the hovered cell, so its block is appended after the tile's. Fields the
    // test does not set are compared with the unit's own values, which keeps the expectation valid
    // if the fixture card's numbers change.
    const UnitPtr unit = t.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(7, 7));
    unit->currentHp = 2;
    unit->hasMoved = true;
    unit->statuses = {"waterlogged", "taunt"};
    t.widget->refresh();
    EXPECT_EQ(t.dump(), "=== TILE ===\nPosition: (7, 7)\nType: grass\nHighlighted: false\nEffects: fire, ice\n"
                        "Trap: none\n\n=== UNIT ===\nName: Swordsman\nID: " +
                            unit->id +
                            "\nOwner: player2\nCategory: unit\nZ-Index: " + std::to_string(unit->zIndex) +
                            "\nHP: 2/" + std::to_string(unit->card->stats->hp) + "\nATK: " + std::to_string(unit->atk) +
                            " | DEF: " + std::to_string(unit->def) + "\nSpeed: " + std::to_string(unit->speed) +
                            " | Move: " + std::to_string(unit->move) + "\nVision: " +
                            std::to_string(unit->visionRange) +
                            "\nHasMoved: true | HasAttacked: false\nTapped: false\n"
                            "BlocksMove: false | BlocksVision: false\nStatus: waterlogged, taunt");

    // A cell without a tile prints the null forms.
    t.f.game().tiles.erase(Position(6, 10));
    // A missing tile is told apart from a bare one: its type and effects read null, where a bare
    // tile has its type and "none". The trap row reads "none" in both.
    t.f.selection().setHoveredPosition(Position(6, 10));
    t.widget->refresh();
    EXPECT_EQ(t.dump(), "=== TILE ===\nPosition: (6, 10)\nType: null\nHighlighted: false\nEffects: null\nTrap: none");

    // A hovered hand card wins over the cell.
    t.f.game().playerState(Player::player1).hand = {debugDumpCard()};
    t.f.selection().setHoveredCardIndex(0);
    t.widget->refresh();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The hovered position is still (6, 10) at this point, which makes the card's precedence
    // visible.
    EXPECT_EQ(t.dump().rfind("=== CARD ===\nName: Dump Card\n", 0), 0u);
}

TEST(DebugSectionTest, AbsentActionsGiveGreyButtonsThatDoNothingUntilSetLater) {
    DebugSectionRig t;
    PaintedButton* draw = qobject_cast<PaintedButton*>(ScreenFixture::findByText(t.widget.get(), "Draw"));
    PaintedButton* flow = qobject_cast<PaintedButton*>(ScreenFixture::findByText(t.widget.get(), "+F"));
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(flow, nullptr);
    for (PaintedButton* button : {draw, flow}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->look().fill, 0xFF424242u);
        ScreenFixture::click(button);
    }
    EXPECT_EQ(t.draws + t.flows, 0);

    // The same two button pointers are used on after this call, so setting callbacks has to update
    // the existing buttons and not build new ones.
    t.giveActions();
    for (PaintedButton* button : {draw, flow}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->look().fill, 0xFFE65100u);
        EXPECT_EQ(button->height(), 20);
    }
    ScreenFixture::click(draw);
    ScreenFixture::click(flow);
    ScreenFixture::click(flow);
    EXPECT_EQ(t.draws, 1);
    EXPECT_EQ(t.flows, 2);

    // Each button follows its own callback: taking away one action disables that button and leaves
    // the other alone.
    t.widget->setCallbacks(nullptr, [] {});
    EXPECT_FALSE(draw->isEnabled());
    EXPECT_TRUE(flow->isEnabled());
}

TEST(DebugSectionTest, DraggingToTheEndsSetsTheExtremeSpeedsAndTheBadgeFollows) {
    DebugSectionRig t;
    Slider* slider = ScreenFixture::findByName<Slider>(t.widget.get(), "speedSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->value(), 0.8, 1e-12);  // the thumb stands at normal speed exactly
    EXPECT_EQ(t.widget->speedBadge()->text(), "Normal");

    // The press lands mid-track and the move goes to the left end, so the value checked afterwards
    // comes from the drag and not from the starting point.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 10));
    QTest::mouseMove(slider, QPoint(1, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_EQ(t.animation.speedMultiplier(), 0.0625);
    // The badge shows the inverse of the multiplier, because a smaller multiplier means shorter
    // animations: 1 / 0.0625 = 16.
    EXPECT_EQ(t.widget->speedBadge()->text(), "16x Fast");
    EXPECT_EQ(t.widget->badgeFill(), 0xFF2E7D32u);
    EXPECT_EQ(slider->value(), 0.0);

    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, 10));
    EXPECT_EQ(t.animation.speedMultiplier(), 2.0);
    EXPECT_EQ(t.widget->badgeFill(), 0xFFE53935u);

    // A change made elsewhere refreshes the badge and the thumb.
    t.animation.setSpeedMultiplier(0.25);
    EXPECT_EQ(t.widget->speedBadge()->text(), "4x Fast");
    EXPECT_EQ(t.widget->badgeFill(), 0xFF43A047u);
    // 0.4 lies between divisions 4 and 5 (0.4 * 12 = 4.8), so a speed set from elsewhere places
    // the thumb exactly and is not snapped as a drag is.
    EXPECT_NEAR(slider->value(), 0.4, 1e-12);
}

TEST(DebugSectionTest, TheSpeedBadgeShowsItsFillAndCopiesItsTextFromItsKeptPicture) {
    DebugSectionRig t;
    PlainLabel* badge = t.widget->speedBadge();
    struct Case {
        double multiplier;
        const char* text;
        QRgb fill;
    };
    // Text and fill both differ from row to row, so a picture kept over from the previous speed
    // would fail the pixel check.
    const Case cases[] = {{0.0625, "16x Fast", 0xFF2E7D32u}, {0.25, "4x Fast", 0xFF43A047u}, {2.0, "0.5x Slow", 0xFFE53935u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t.animation.setSpeedMultiplier(c.multiplier);
        ASSERT_EQ(badge->text(), c.text);
        const QImage first = badge->grab().toImage();
        // The left edge's middle lies on the fill, clear of the rounded
        // corners and of the text inside the margins.
        EXPECT_EQ(first.pixel(1, first.height() / 2), c.fill);
        // The count is read after the first grab, so a second grab of the unchanged label must
        // leave it as it is.
        const int made = badge->picturesMade();
        // Drawn by the label itself (through a style sheet Qt would lay its
        // text out on every paint), and copied on the next paint.
        EXPECT_GE(made, 1);
        EXPECT_EQ(badge->grab().toImage(), first);
        EXPECT_EQ(badge->picturesMade(), made);
    }
}

TEST(DebugSectionTest, TheDumpPaintsFromItsKeptPictureBesideItsStyledScrollBar) {
    DebugSectionRig t;
    // A unit's dump is taller than the room the section leaves it.
    t.f.setTile(Position(7, 7), TileType::grass);
    t.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(7, 7));
    t.f.selection().setHoveredPosition(Position(7, 7));
    t.widget->refresh();
    // Lets the layout settle around the longer text before the first grab; a scroll bar that
    // appeared between the grabs would make the two images differ.
    ScreenFixture::processEvents();
    PlainLabel* dump = t.widget->dump();
    // The whole section is grabbed and not just the label, so the scroll bar and the surroundings
    // have to come out the same as well.
    const QImage first = t.widget->grab().toImage();
    const int made = dump->picturesMade();
    // Drawn by the label itself (a style sheet over it would have Qt lay its
    // text out on every paint), and copied on the next paint.
    EXPECT_GE(made, 1);
    EXPECT_EQ(t.widget->grab().toImage(), first);
    EXPECT_EQ(dump->picturesMade(), made);

    auto* area = t.widget->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->width(), 6);
    // A new dump shows at once.
    t.f.selection().setHoveredPosition(std::nullopt);
    t.widget->refresh();
    EXPECT_NE(t.widget->grab().toImage(), first);
    EXPECT_EQ(t.dump(), "Hover over a tile or card");
}

TEST(DebugSectionTest, NeverTallerThanItsCapAndItsLabelsArePlain) {
    DebugSectionRig t;
    t.widget->resize(220, 600);
    ScreenFixture::processEvents();
    EXPECT_LE(t.widget->height(), 360);
    // A QLabel by default guesses whether its text is rich text, so a name or description that
    // contains tags could be rendered as markup. Plain text prints it literally.
    for (QLabel* label : t.widget->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace veyra
