// Stories 1 to 9: one match played by a person from the versus screen to
// the enemy's units in the first battle and the next turn, in order. Each
// story is one function that leaves the match where the next one starts and
// ends with the sweep over the body.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "controller/match_selection.h"
#include "headless_match/headless_match.h"
#include "match/setup_executor.h"
#include "model/board/board_layout.h"
#include "model/match/socketed_card.h"
#include "model/unit/unit_on_board.h"
#include "ui/match_screen/announcements/card_activation_announcement.h"
#include "ui/match_screen/announcements/pre_battle_overlay.h"
#include "ui/match_screen/banners/battle_phase_banner.h"
#include "ui/match_screen/banners/centered_phase_banner.h"
#include "ui/match_screen/banners/mulligan_banner.h"
#include "ui/end_to_end/end_to_end_support.h"
#include "ui/match_screen/feedback/hitsplat_views.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/kit/paint/palette.h"
#include "ui/match_screen/side_panel/inline_action_log.h"
#include "ui/views/card_detail_dialog.h"
#include "ui/views/info_panel/info_panel_content.h"
#include "ui/views/player/flow_display.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/player_portrait.h"
#include "ui/views/player/scrap_pile_dialog.h"
#include "ui/views/player/socket_zones.h"

namespace veyra::end_to_end {
namespace {

// What the test hands the human at the start of its first main phase: a
// cheap unit to summon, a trap and a unit to socket, and four spells to
// look at and discard.
constexpr const char* kJourneySummoned = "unit_white_005";
constexpr const char* kJourneyTrap = "socket_neutral_054";
constexpr const char* kJourneySocketedUnit = "unit_neutral_001";
// The order matters later: the summoned unit, the trap and the socketed unit come first in the
// dealt hand, so once stories 4 and 5 have used them the spells start at index 0, where stories 6
// and 7 look. Story 7 discards two of the four.
constexpr const char* kJourneySpells[] = {"spell_white_074", "spell_white_073", "spell_black_076", "spell_neutral_075"};
// The slow, sturdy enemy the test stands beside the summoned unit.
constexpr const char* kJourneyEnemy = "unit_black_005";

// Throws with the id in the message, so a card missing from the catalogue fails here and not as a
// null pointer deep inside a story.
CardPtr journeyCard(const char* id) {
    CardPtr card = headless::MatchAssets::shared().catalogue.find(id);
    if (!card) throw std::runtime_error(std::string("no shipped card ") + id);
    return card;
}

// The match of stories 1 to 9 and what the stories hand on to each other,
// on a full-HD window: the sockets' power toggles only stand under slots
// wide enough for them.
struct Journey {
    // The fixed seed keeps the deal and the course of the match repeatable. The callback runs
    // before the host is built, so the first frame already shows the raised flow; a side that
    // starts with more than 2 keeps what it has.
    StoryMatch story{TestMatch::debugMatch(), 5, {1920, 1080}, [](TestMatch& match) {
                         // Enough flow for the mulligan of story 2.
                         match.human().flow = std::max<std::int64_t>(match.human().flow, 2);
                     }};
    // Initialised from `story`, so it must stay declared after it.
    Player human = story.match.selection().humanPlayer;
    // Null until story 4 sets it; stories 6 and 8 read its position and compare it with the unit
    // whose turn it is.
    UnitPtr summoned;
    // Null until story 8 places it; story 9 looks for the same unit again.
    UnitPtr enemy;

    PlayerState& side() { return story.match.human(); }
    HandAreaWidget* hand() const { return ScreenFixture::findByName<HandAreaWidget>(story.body(), "handArea"); }
    // Hidden widgets that carry the same name are passed over. A null result is caught by the
    // assertion in `tap`. The hand area itself must exist, as it is not tested for here.
    QWidget* handCard(int index) const {
        for (QWidget* card : hand()->findChildren<QWidget*>("handCard_" + QString::number(index)))
            if (card->isVisible()) return card;
        return nullptr;
    }
    // The index holds only until the hand next changes, because a card that leaves moves the later
    // ones down by one. Callers therefore ask again before each use. -1 means the card is not in
    // the hand, which story 5 uses to show that the trap has left it.
    int handIndexOf(const std::string& id) {
        for (std::size_t i = 0; i < side().hand.size(); ++i)
            if (side().hand[i]->id == id) return static_cast<int>(i);
        return -1;
    }
    PlayerInfoCard* infoCard(Player player) const {
        return story.host->findChild<PlayerInfoCard*>(player == Player::player1 ? "playerInfoCard_p1"
                                                                                 : "playerInfoCard_p2");
    }
    // Empty when the display is not found, so a comparison fails with a readable text instead of a
    // null access.
    QString flowReadOut() const {
        auto* flow = story.host->findChild<FlowDisplay*>(human == Player::player1 ? "flowDisplay_p1" : "flowDisplay_p2");
        return flow ? flow->look().readOut : QString();
    }
    SocketZones* ownZone() const {
        return story.host->findChild<SocketZones*>(human == Player::player1 ? "socketZones_p1" : "socketZones_p2");
    }
    // Only a visible dialog counts, so null after a click on its close button means it is no
    // longer on show, whether or not the widget still exists.
    QWidget* shownDialog(const char* objectName) const { return story.shown(objectName); }
    std::size_t logSize() { return story.match.selection().actionLog.size(); }
    // What the screen stands on, for a failure's message.
    std::string where() {
        const MatchSelection& selection = story.match.selection();
        std::string text = "phase " + std::string(valueName(story.game().phase)) + ", selected hand card " +
                           (selection.selectedHandIndex ? std::to_string(*selection.selectedHandIndex) : "none") +
                           ", anchor " + (story.c().selectedElementRect() ? "yes" : "no") + ", layers:";
        // Only layers that have an identity at the moment add to the line, so the list shows what
        // was on show when the expectation failed.
        for (int i = 0; i < kBodyLayerCount; ++i)
            if (auto identity = story.body()->layerIdentity(static_cast<BodyLayer>(i))) text += " " + *identity;
        return text + "\n" + story.match.lastConsoleLines(8);
    }
    // Written as the detail panel writes a square, so that story 6 can append it to the panel's
    // position label.
    QString cellText(Position cell) const { return QStringLiteral("(%1, %2)").arg(cell.row).arg(cell.col); }

    // Waits until the match is back in the human's hands: no announcement,
    // no card activation on show.
    TestMatch::Outcome settle(std::string_view name) {
        // Inside Journey this member hides the fixture's free `settle`, which takes a number and
        // is a different thing. The wait is in match time and gives up after 10 seconds with a
        // report.
        return story.match.playUntil(
            [this] {
                // A draw notification counts as well, so the wait ends only when all three are
                // gone.
                return !story.c().course().announcedPhase && !story.body()->layerWidget(BodyLayer::activationOverlay) &&
                       !story.body()->layerWidget(BodyLayer::drawNotification);
            },
            10s, name);
    }

    // A card of the hand, its popup, then a placement square: the unit stands.
    UnitPtr castAndPlace(QAbstractButton* cast, const QString& name, std::string_view story_);
};

// ---- story 1: the match opens ----

void journeyStory1TheMatchOpens(Journey& j) {
    StoryMatch& story = j.story;
    // The versus screen first: each side's champion and its deck with its hand.
    auto intro = story.match.playUntil([&story] { return story.body()->introOverlay() != nullptr; }, 2s, "opening");
    ASSERT_TRUE(intro) << intro.report;
    // The cast gives null for any other kind of overlay, so the assertion below also fixes the
    // type of the intro.
    auto* versus = qobject_cast<PreBattleOverlay*>(story.body()->introOverlay());
    ASSERT_NE(versus, nullptr);
    EXPECT_TRUE(story.body()->isShowingIntro());
    EXPECT_FALSE(story.body()->region(BodyRegion::board)->isVisible());
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "player 1's panel" : "player 2's panel");
        const PlayerState& side = left ? *story.game().player1 : *story.game().player2;
        const PreBattleSideLook& look = versus->sideLook(left);
        // The list must hold something before `front()` is called on it.
        ASSERT_FALSE(look.cards.empty());
        EXPECT_EQ(look.cards.front().label, "CHAMPION");
        // Cards already dealt count as part of the deck: 26 in the deck and 4 in the hand would
        // read "Deck: 30 cards".
        EXPECT_EQ(look.deckText, QStringLiteral("Deck: %1 cards").arg(side.deck.size() + side.hand.size()));
    }
    // No settings button while the hand is being decided.
    EXPECT_EQ(story.shown("uiSettingsButton"), nullptr);

    const auto opened = playPastIntro(story, "opening");
    ASSERT_TRUE(opened) << opened.report;
    // The regions fade in from black after the intro.
    EXPECT_TRUE(story.body()->region(BodyRegion::board)->isVisible());
    // This has to be read before any more match time passes. `playPastIntro` stops as soon as the
    // intro is gone, when the fade has only begun; the 1100 ms below carry it to its end.
    EXPECT_LT(story.body()->contentOpacity(), 1.0);
    story.match.advance(1100ms);
    EXPECT_EQ(story.body()->contentOpacity(), 1.0);

    int cells = 0;
    for (std::int64_t r = 0; r < 15; ++r)
        for (std::int64_t col = 0; col < 15; ++col) {
            const QPointF centre = story.board()->cellCenter({r, col});
            // A round trip for each square: its centre must map back to the same row and column. A
            // match adds 1, so the full board of 15 by 15 gives 225, and a shifted or overlapping
            // square lowers the sum.
            cells += story.board()->cellAt(centre) == Position(r, col);
        }
    EXPECT_EQ(cells, 225);

    PlayerInfoCard* top = j.infoCard(Player::player2);
    PlayerInfoCard* bottom = j.infoCard(Player::player1);
    ASSERT_TRUE(top && bottom);
    // Both corners are mapped into the body first, since the positions of widgets with different
    // parents cannot be compared directly. Smaller y is higher on the screen.
    EXPECT_LT(top->mapTo(story.body(), QPoint()).y(), bottom->mapTo(story.body(), QPoint()).y());
    ASSERT_TRUE(top->portraitFrame() && bottom->portraitFrame());
    EXPECT_EQ(top->portraitFrame()->look().tag, kPortraitPlayer2Tag);
    EXPECT_TRUE(bottom->portraitFrame()->look().humanPlaceholder);  // the "WEBCAM OVERLAY" frame

    // The hand is left undecided on purpose: story 2 starts from this point.
    EXPECT_TRUE(story.c().gameManagerForTesting().isInMulliganPhase());
    EXPECT_EQ(story.shown("uiSettingsButton"), nullptr);
    sweepAfterStory(story, "opening");
}

// ---- story 2: the mulligan ----

void journeyStory2TheMulligan(Journey& j) {
    StoryMatch& story = j.story;
    auto* banner = story.layer<MulliganBanner>(BodyLayer::mulliganBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(MulliganBanner::titleText(), "Mulligan Phase");
    EXPECT_NE(story.shownButton("KEEP HAND"), nullptr);
    QAbstractButton* mulligan = story.shownButton("MULLIGAN");
    ASSERT_NE(mulligan, nullptr);
    // The price in the label is the one flow that is found missing after the tap.
    EXPECT_EQ(mulligan->text(), QString::fromUtf8("MULLIGAN (1⚡)"));

    const std::int64_t flow = j.side().flow;
    // A copy, because the tap replaces the hand and the old one is needed for the comparison.
    const std::vector<CardPtr> dealt = j.side().hand;
    story.tap(mulligan);
    EXPECT_EQ(j.side().flow, flow - 1);
    EXPECT_EQ(j.side().hand.size(), 4u);
    // Compares the two hands card by card and in order, so the same four cards in another order
    // would pass too. The fixed seed keeps the outcome the same on each run.
    EXPECT_NE(j.side().hand, dealt);
    EXPECT_TRUE(j.side().hasUsedMulligan);
    EXPECT_FALSE(story.c().gameManagerForTesting().isInMulliganPhase());
    // The tap has already let one frame pass; the banner is looked for after one more.
    story.match.advance(TestMatch::kFrame);
    EXPECT_EQ(story.layer(BodyLayer::mulliganBanner), nullptr);

    // The set-up follows at once: nothing announces it with a card of its
    // own; its banner says what to place (story 3).
    EXPECT_EQ(story.game().phase, GamePhase::setup);
    // No phase is being announced; the optional must be empty.
    EXPECT_FALSE(story.c().course().announcedPhase);
    EXPECT_NE(story.layer(BodyLayer::setupBanner), nullptr);
    sweepAfterStory(story, "mulligan");
}

// ---- story 3: the set-up ----

void journeyStory3TheSetUp(Journey& j) {
    StoryMatch& story = j.story;
    auto* banner = story.layer<CenteredPhaseBanner>(BodyLayer::setupBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->look().title, "Place Your CHAMPION");
    const CardPtr champion = j.side().championCard;
    ASSERT_NE(champion, nullptr);
    // The panel shows the piece that is about to be placed before any square is tapped.
    EXPECT_TRUE(story.detailPanelTexts().contains(QString::fromStdString(champion->name)))
        << story.detailPanelTexts().join(" | ").toStdString();

    // The cyan squares are the free squares of the human's compound.
    const std::vector<Position> offered = setupCells(story);
    std::vector<Position> free = story.c().gameManagerForTesting().setupExecutor()->getValidChampionPositions();
    // Sorted by row and then column to match `litCells`, which scans the board that way: (0, 3)
    // comes before (1, 0). Without it the comparison would depend on the order in which the
    // executor lists its squares.
    std::sort(free.begin(), free.end(), [](const Position& a, const Position& b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    // Equality catches both a free square left unlit and a lit one that is not allowed.
    EXPECT_EQ(offered, free);
    ASSERT_FALSE(offered.empty());
    for (const Position& cell : offered) EXPECT_FALSE(story.game().units.contains(cell));

    const Position championCell = offered.front();
    story.tapCell(championCell);
    ASSERT_TRUE(story.game().units.contains(championCell));
    const UnitPtr placed = story.game().units.at(championCell);
    EXPECT_EQ(placed->card, champion);
    // The same unit has to be in the game state and in the cell the board draws, so the screen is
    // tested along with the model.
    EXPECT_EQ(story.board()->cellAtPosition(championCell).unit, placed);  // drawn with its champion's star
    EXPECT_EQ(placed->category, UnitCategory::champion);

    // Fetched again after the placement, so that the test does not lean on a pointer to a banner
    // the body may have replaced.
    banner = story.layer<CenteredPhaseBanner>(BodyLayer::setupBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->look().title, "Place Your CASTLE");
    const Position exit = SetupExecutor::centreExit(j.human);
    // Only two things are asked of the castle's squares: the centre exit is not among them, and at
    // least one is offered.
    EXPECT_NE(story.board()->cellAtPosition(exit).highlight, CellHighlight::placement);
    const std::vector<Position> castleCells = setupCells(story);
    ASSERT_FALSE(castleCells.empty());

    PlayerInfoCard* card = j.infoCard(j.human);
    ASSERT_NE(card, nullptr);
    // The castle does not stand yet, so the pointer handed over is null and the badge has to cope
    // with it by showing `kAbsentHp`.
    EXPECT_EQ(hpBadgeLook(HpBadgeKind::castle, card->inputs().playerState->castleUnit.get()).value, kAbsentHp);
    // This is the last piece to place. Once the castle stands, a match with a human side starts
    // its turn loop by itself, which is why story 4 only waits and starts nothing.
    story.tapCell(castleCells.back());
    ASSERT_NE(j.side().castleUnit, nullptr);
    story.match.advance(TestMatch::kFrame);
    // Read through the info card's own inputs and not through `side()`, so the numbers are those
    // the card works from.
    const PlayerState& shown = *j.infoCard(j.human)->inputs().playerState;
    for (const auto& [kind, unit] : {std::pair{HpBadgeKind::champion, shown.championUnit.get()},
                                     std::pair{HpBadgeKind::castle, shown.castleUnit.get()}}) {
        ASSERT_NE(unit, nullptr);
        // Current points over the card's full points: a castle of 20 that has taken no damage
        // reads "20/20".
        EXPECT_EQ(hpBadgeLook(kind, unit).value,
                  QStringLiteral("%1/%2").arg(unit->currentHp).arg(unit->card->stats->hp));
    }
    EXPECT_EQ(story.layer(BodyLayer::setupBanner), nullptr);
    sweepAfterStory(story, "set-up");
}

// ---- story 4: a summon ----

// CAST puts the card on show as a summon first (it has no square yet, so
// no row and column); once that resolves, the board asks where it stands.
UnitPtr Journey::castAndPlace(QAbstractButton* cast, const QString& name, std::string_view storyName) {
    // The expectations in here are non-fatal and failure is told by a null result, because the
    // fatal assertions of GoogleTest can only be used in functions that return void. Callers have
    // to test the result before using the unit.
    story.tap(cast);
    auto shown = story.match.playUntil(
        [this] { return story.layer<CardActivationAnnouncement>(BodyLayer::activationOverlay) != nullptr; }, 2s,
        storyName);
    EXPECT_TRUE(shown) << shown.report;
    // A missing announcement has already been recorded as a failure above; this only keeps the
    // null pointer from being followed.
    if (auto* activation = story.layer<CardActivationAnnouncement>(BodyLayer::activationOverlay)) {
        EXPECT_EQ(activation->typeLook().label, "SUMMONING");
        EXPECT_EQ(QString::fromStdString(activation->displayInfo().card->name), name);
        EXPECT_FALSE(activation->targetChip().has_value());
    }
    // The longer wait covers the time the card stays on show before it resolves.
    auto asked = story.match.playUntil(
        [this] { return story.layer<CenteredPhaseBanner>(BodyLayer::pendingPlacementBanner) != nullptr; }, 10s,
        storyName);
    EXPECT_TRUE(asked) << asked.report;
    auto* placing = story.layer<CenteredPhaseBanner>(BodyLayer::pendingPlacementBanner);
    if (!placing) return nullptr;
    EXPECT_EQ(placing->look().title, "Place " + name);
    // A pending summon lights its squares with the same highlight as the set-up does, so the same
    // helper finds them.
    const std::vector<Position> squares = setupCells(story);
    EXPECT_FALSE(squares.empty());
    // `front()` needs at least one square, so an empty list ends the function after it has been
    // recorded.
    if (squares.empty()) return nullptr;
    const Position cell = squares.front();
    story.tapCell(cell);
    auto done = settle(storyName);
    EXPECT_TRUE(done) << done.report;
    EXPECT_EQ(story.layer(BodyLayer::pendingPlacementBanner), nullptr);
    // `find` is used so that an empty square gives a recorded failure; `at` would throw instead.
    auto stands = story.game().units.find(cell);
    EXPECT_TRUE(stands != story.game().units.end());
    if (stands == story.game().units.end()) return nullptr;
    EXPECT_EQ(QString::fromStdString(stands->second->card->name), name);
    EXPECT_EQ(story.board()->cellAtPosition(cell).unit, stands->second);
    // Both the hand in story 4 and the socket in story 5 come through here, so this proves the
    // same path from CAST to a standing unit for either source.
    return stands->second;
}

void journeyStory4ASummon(Journey& j) {
    StoryMatch& story = j.story;
    // Both conditions are needed, since the other side's main phase may be announced first. The
    // wait stops while the announcement is up, and the next step can then follow it until it goes.
    auto main = story.match.playUntil(
        [&] { return story.c().course().announcedPhase == GamePhase::mainPhase && story.game().currentPlayer == j.human; }, 60s,
        "summon");
    ASSERT_TRUE(main) << main.report;
    EXPECT_TRUE(announcementComesAndGoes(story, GamePhase::mainPhase, "MAIN PHASE", "summon"));

    // The test deals the hand the next stories play.
    std::vector<CardPtr> hand{journeyCard(kJourneySummoned), journeyCard(kJourneyTrap),
                              journeyCard(kJourneySocketedUnit)};
    for (const char* id : kJourneySpells) hand.push_back(journeyCard(id));
    // Replaces whatever was dealt, so from here on the hand does not depend on the deck or on the
    // mulligan.
    j.side().hand = hand;
    // The maximum is raised to at least 8 so that the flow set next does not exceed it; a higher
    // maximum is kept.
    j.side().maxFlow = std::max<std::int64_t>(j.side().maxFlow, 8);
    j.side().flow = 8;
    // The state was changed directly and not through the controller, so the listeners are told by
    // hand and a frame passes before the hand's widgets are looked up.
    story.c().notifyListeners();
    story.match.advance(TestMatch::kFrame);
    ASSERT_NE(j.hand(), nullptr);

    const CardPtr unitCard = hand.front();
    story.tap(j.handCard(0));
    EXPECT_EQ(story.match.selection().selectedHandIndex, 0);
    EXPECT_EQ(j.hand()->look().looks[0].glowColor, std::optional(palette::yellow));
    QWidget* popup = story.popup();
    ASSERT_NE(popup, nullptr);
    // The price is taken from the card, so the test still holds when the card's cost is changed.
    EXPECT_NE(ScreenFixture::findByText(popup, QStringLiteral("%1 Flow").arg(unitCard->cost)), nullptr);
    // The text may also belong to a label; the cast then gives null and the assertion stops the
    // story.
    auto* cast = qobject_cast<QAbstractButton*>(ScreenFixture::findByText(popup, "CAST"));
    ASSERT_NE(cast, nullptr);
    EXPECT_TRUE(cast->isEnabled());

    // These values are taken just before CAST so that the differences below come from this summon
    // alone.
    const QString flowBefore = j.flowReadOut();
    const std::int64_t flow = j.side().flow;
    const std::size_t log = j.logSize();
    j.summoned = j.castAndPlace(cast, QString::fromStdString(unitCard->name), "summon");
    // Fatal, because stories 6 and 8 follow this pointer.
    ASSERT_NE(j.summoned, nullptr);
    // The card is gone from the hand and nothing there is chosen.
    EXPECT_EQ(story.match.selection().selectedHandIndex, std::nullopt) << j.where();
    // The cost is paid exactly once, although the cast runs in two steps, the announcement and the
    // placement.
    EXPECT_EQ(j.side().flow, flow - unitCard->cost);
    EXPECT_NE(j.flowReadOut(), flowBefore);
    // The slash belongs to the prefix: with a cost of 3, 8 flow becomes 5 and the text must begin
    // with "5/". Without the slash a read-out of 50 would pass as well.
    EXPECT_TRUE(j.flowReadOut().startsWith(QString::number(flow - unitCard->cost) + "/")) << j.flowReadOut().toStdString();
    EXPECT_GT(j.logSize(), log);
    EXPECT_GT(story.host->actionLog()->shownCount(), 0u);
    sweepAfterStory(story, "summon");
}

// ---- story 5: sockets ----

void journeyStory5Sockets(Journey& j) {
    StoryMatch& story = j.story;
    SocketZones* zone = j.ownZone();
    ASSERT_NE(zone, nullptr);
    // Kept only for the failure message further down, where it shows what the header read before.
    const QString headerBefore = zone->layoutLook().header;

    // The trap: the card, SOCKET, a free row of the dialog.
    const std::size_t handBefore = j.side().hand.size();
    // Looked up by id, since the summon has moved the remaining cards down by one.
    story.tap(j.handCard(j.handIndexOf(kJourneyTrap)));
    ASSERT_NE(story.popup(), nullptr) << j.where();
    story.tap(ScreenFixture::findByText(story.popup(), "SOCKET"));
    QWidget* dialog = j.shownDialog("socketSlotDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(ScreenFixture::findByText(dialog, "Select Socket Slot"), nullptr);
    // Each of the five slots must have its row in the dialog, though only the first is used here.
    for (int row = 0; row < 5; ++row)
        EXPECT_NE(ScreenFixture::findByName(dialog, "socketSlot_" + QString::number(row)), nullptr) << row;
    story.tap(ScreenFixture::findByName(dialog, "socketSlot_0"));
    EXPECT_EQ(j.shownDialog("socketSlotDialog"), nullptr);
    EXPECT_EQ(j.side().hand.size(), handBefore - 1);
    EXPECT_EQ(j.handIndexOf(kJourneyTrap), -1);
    // Fatal, because the slot's content is read through below.
    ASSERT_TRUE(j.side().socketSlots[0]);
    EXPECT_NE(zone->slot(0)->state().look, detail::SocketLook::empty);
    EXPECT_EQ(zone->layoutLook().header, QStringLiteral("Veyra Sockets (1/5)")) << headerBefore.toStdString();

    // Its power toggle switches it off.
    QWidget* power = zone->slot(0)->toggle();
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(power->isVisible());
    // The look is tested before and after the tap, so the change can only be put down to the
    // toggle.
    EXPECT_NE(zone->slot(0)->state().look, detail::SocketLook::disabledTrap);
    story.tap(power);
    EXPECT_EQ(zone->slot(0)->state().look, detail::SocketLook::disabledTrap);
    EXPECT_FALSE(j.side().socketSlots[0]->isEnabled);

    // A unit card socketed, then chosen in its slot and cast from there.
    const CardPtr unitCard = j.side().hand[static_cast<std::size_t>(j.handIndexOf(kJourneySocketedUnit))];
    story.tap(j.handCard(j.handIndexOf(kJourneySocketedUnit)));
    story.tap(ScreenFixture::findByText(story.popup(), "SOCKET"));
    ASSERT_NE(j.shownDialog("socketSlotDialog"), nullptr);
    story.tap(ScreenFixture::findByName(j.shownDialog("socketSlotDialog"), "socketSlot_1"));
    ASSERT_TRUE(j.side().socketSlots[1]);
    // The header counts filled slots, not active ones: the trap in slot 0 is switched off and
    // still counts.
    EXPECT_EQ(zone->layoutLook().header, QStringLiteral("Veyra Sockets (2/5)"));

    QWidget* slot = ScreenFixture::findByName(zone, "socketZoneSlot_1");
    story.tap(slot);
    EXPECT_EQ(story.match.selection().selectedSocketSlot, 1);
    QWidget* popup = story.popup();
    ASSERT_NE(popup, nullptr);
    const QRect slotRect(slot->mapTo(story.body(), QPoint()), slot->size());
    const QRect popupRect(popup->mapTo(story.body(), QPoint()), popup->size());
    // Both rectangles are in the body's coordinates. The distance is the sideways and the vertical
    // offset of the centres added together: 300 across and 200 up make 500 and pass, while 400 and
    // 250 make 650 and fail.
    EXPECT_LT((popupRect.center() - slotRect.center()).manhattanLength(), 600) << "the popup stands by the slot";
    auto* cast = qobject_cast<QAbstractButton*>(ScreenFixture::findByText(popup, "CAST"));
    ASSERT_NE(cast, nullptr);
    // The trailing underscore keeps the returned unit apart from the button `cast`.
    const UnitPtr cast_ = j.castAndPlace(cast, QString::fromStdString(unitCard->name), "socket");
    EXPECT_NE(cast_, nullptr);
    // Casting from the socket empties the slot.
    EXPECT_FALSE(j.side().socketSlots[1]);
    sweepAfterStory(story, "socket");
}

// ---- story 6: looking at things ----

void journeyStory6Inspect(Journey& j) {
    StoryMatch& story = j.story;
    std::optional<Position> grass;
    // Searches from the last row upwards and stops at the first match, as both loops test `grass`.
    for (std::int64_t r = 14; r >= 0 && !grass; --r)
        for (std::int64_t col = 0; col < 15 && !grass; ++col) {
            const Position cell{r, col};
            const Tile* tile = story.game().getTile(cell);
            // Each condition supports a text expected below: plain grass gives the title, no
            // effects gives "Effects: None", and an empty square in sight keeps a unit's page or
            // the fog out of the panel.
            if (tile && tile->type == TileType::grass && tile->effects.empty() && !story.game().units.contains(cell) &&
                story.game().isVisibleTo(cell, j.human))
                grass = cell;
        }
    ASSERT_TRUE(grass);
    story.rightTapCell(*grass);
    QStringList texts = story.detailPanelTexts();
    EXPECT_TRUE(texts.contains("GRASS")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QString(paneltext::kPosition) + j.cellText(*grass))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Effects: None")) << texts.join(" | ").toStdString();

    // The own unit's square, then its preview: the unit's own page.
    story.rightTapCell(j.summoned->position);
    QWidget* preview = story.shown("tileUnitPreview");
    ASSERT_NE(preview, nullptr);
    // Reaching the unit's page takes two steps: the right click shows the square, and the preview
    // inside that page opens the unit.
    story.tap(preview);
    // The list is a snapshot, so it is read again after the panel has changed.
    texts = story.detailPanelTexts();
    for (const char* expected : {paneltext::kYourUnit, "HP", "SPD", "MOV", "VIS"})
        EXPECT_TRUE(texts.contains(expected)) << expected << " in " << texts.join(" | ").toStdString();

    // A double click on a hand card: the card's own dialog, closed by its X.
    story.doubleTap(j.handCard(0));
    QWidget* detail = j.shownDialog("cardDetailDialog");
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(ScreenFixture::findByText(detail, kDiscardText), nullptr);
    // The dialog has to be closed before the story ends, because the sweep treats an open one as a
    // failure.
    story.tap(ScreenFixture::findByName(detail, "cardDetailClose"));
    EXPECT_EQ(j.shownDialog("cardDetailDialog"), nullptr);
    sweepAfterStory(story, "inspect");
}

// ---- story 7: discards ----

void journeyStory7Discards(Journey& j) {
    StoryMatch& story = j.story;
    PlayerInfoCard* card = j.infoCard(j.human);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->scrapBadge(), nullptr);
    // The pile's count is read from the badge's accessible name, as a text. It must be a number,
    // because `toInt` turns anything else into 0; a badge reading "2" must read "3" after the
    // discard.
    const QString scrapBefore = card->scrapBadge()->accessibleName();
    const std::size_t handBefore = j.side().hand.size();
    // Kept so that the newest card in the graveyard can be compared with it after the hand has
    // lost it.
    const CardPtr first = j.side().hand.front();

    story.doubleTap(j.handCard(0));
    ASSERT_NE(j.shownDialog("cardDetailDialog"), nullptr);
    story.tap(ScreenFixture::findByText(j.shownDialog("cardDetailDialog"), kDiscardText));
    EXPECT_EQ(j.shownDialog("cardDetailDialog"), nullptr);
    EXPECT_EQ(j.side().hand.size(), handBefore - 1);
    EXPECT_EQ(card->scrapBadge()->accessibleName(), QString::number(scrapBefore.toInt() + 1));

    // The badge opens the scrap pile with the card and its count line.
    story.tap(card->scrapBadge());
    QWidget* pile = j.shownDialog("scrapPileDialog");
    ASSERT_NE(pile, nullptr);
    const QStringList pileTexts = story.shownTexts(pile);
    EXPECT_TRUE(pileTexts.contains(QString(kScrapPileTitle).arg(QString::fromStdString(j.side().name))))
        << pileTexts.join(" | ").toStdString();
    // Discards are appended, so the newest card is at the back.
    EXPECT_EQ(j.side().graveyard.back(), first);
    EXPECT_TRUE(pileTexts.contains(QString(kScrapPileCount).arg(j.side().graveyard.size())))
        << pileTexts.join(" | ").toStdString();
    story.tap(ScreenFixture::findByName(pile, "scrapPileClose"));
    EXPECT_EQ(j.shownDialog("scrapPileDialog"), nullptr);

    // The first click of a double click chooses the card it opens, so the
    // discard takes the chosen card and nothing stays chosen. (A discard
    // left of another chosen card cannot be reached by a double click; the
    // hand's own tests cover how the choice follows it.)
    ASSERT_GE(j.side().hand.size(), 2u);
    // The card at index 1 moves to the front when the one at index 0 is discarded, which is how
    // the test sees that the right card went.
    const CardPtr next = j.side().hand[1];
    story.doubleTap(j.handCard(0));
    ASSERT_NE(j.shownDialog("cardDetailDialog"), nullptr);
    story.tap(ScreenFixture::findByText(j.shownDialog("cardDetailDialog"), kDiscardText));
    EXPECT_EQ(story.match.selection().selectedHandIndex, std::nullopt);
    EXPECT_EQ(j.side().hand.front(), next);
    sweepAfterStory(story, "discard");
}

// ---- story 8: the battle ----

void journeyStory8TheBattle(Journey& j) {
    StoryMatch& story = j.story;
    // The test stands a slow enemy beside the summoned unit, in its reach.
    std::optional<Position> beside;
    // Tries the square in the row before, the column after, the column before and the row after,
    // in that order; the first that fits is kept. At the board's edge a step can give row -1 or
    // 15, so the tile is tested for null and the cell against the board.
    for (const Position step : {Position(-1, 0), Position(0, 1), Position(0, -1), Position(1, 0)}) {
        const Position cell(j.summoned->position.row + step.row, j.summoned->position.col + step.col);
        const Tile* tile = story.game().getTile(cell);
        const bool open = tile && (tile->type == TileType::grass || tile->type == TileType::stoneFloor ||
                                   tile->type == TileType::bridge || tile->type == TileType::bush);
        if (!beside && isOnBoard(cell.row, cell.col) && open && !story.game().units.contains(cell))
            beside = cell;
    }
    ASSERT_TRUE(beside);
    const CardPtr enemyCard = journeyCard(kJourneyEnemy);
    // The owner is set to player 2, so this story counts on the human being player 1. The id comes
    // from the match's own source of ids.
    j.enemy = std::make_shared<UnitOnBoard>(enemyCard, story.match.ids.unitId("player2"), Player::player2, *beside);
    ASSERT_TRUE(story.game().placeUnit(j.enemy, *beside));
    // The unit was put on the board outside the normal play, so what each side sees is worked out
    // again here.
    story.game().calculateVision(Player::player1);
    story.game().calculateVision(Player::player2);

    ScreenFixture::click(story.shown("endTurnButton"));
    EXPECT_TRUE(announcementComesAndGoes(story, GamePhase::battlePhase, "BATTLE PHASE", "battle"));

    // The three actions may come from different own units over several turns.
    bool attacked = false, moved = false, waited = false;
    // An own turn counts only once the popup is up, since every action below is made through its
    // buttons.
    const auto ownTurn = [&] {
        const UnitPtr& unit = story.c().currentBattleUnit();
        return unit && unit->owner == j.human && !story.c().course().announcedPhase && story.popup() != nullptr;
    };
    // Each pass waits for an own turn or the end of the battle and then does one thing. The attack
    // has priority when the summoned unit can make it, then one move, and after that waiting. If
    // the battle ends first, the loop stops and the expectations after it report what never
    // happened.
    while (!(attacked && moved && waited)) {
        auto turn = story.match.playUntil(
            [&] { return ownTurn() || story.game().phase != GamePhase::battlePhase; }, 60s, "battle");
        ASSERT_TRUE(turn) << turn.report;
        if (story.game().phase != GamePhase::battlePhase) break;
        // Held by value, because the controller's current unit changes while this turn is being
        // played.
        const UnitPtr unit = story.c().currentBattleUnit();
        SCOPED_TRACE("the turn of " + unit->card->name);

        auto* banner = story.layer<BattlePhaseBanner>(BodyLayer::battlePhaseBanner);
        ASSERT_NE(banner, nullptr);
        const GameManager& manager = story.c().gameManagerForTesting();
        // The index counts from 0 and the banner from 1, so the first of six units reads "BATTLE
        // PHASE (1/6)".
        const QString header = QStringLiteral("BATTLE PHASE (%1/%2)")
                                   .arg(manager.currentBattleIndex() + 1)
                                   .arg(manager.battleOrder().size());
        EXPECT_EQ(banner->look().header, header);
        EXPECT_EQ(banner->look().unitName, QString::fromStdString(unit->card->name));
        EXPECT_TRUE(story.board()->cellAtPosition(unit->position).activeBorder);
        QWidget* popup = story.popup();
        EXPECT_NE(ScreenFixture::findByText(popup, "MOVE"), nullptr);
        EXPECT_NE(ScreenFixture::findByText(popup, "WAIT"), nullptr);
        // Found by prefix, so a label that also names the attack type matches. It is null when the
        // popup offers no attack.
        QAbstractButton* attack = story.shownButton("ATTACK");

        if (!attacked && unit == j.summoned && attack && attack->isEnabled()) {
            const std::int64_t hp = j.enemy->currentHp;
            story.tap(attack);
            // If the popup has closed or targets are lit, nothing more has to be chosen. Otherwise
            // the popup still asks for a type, and the first button beginning with "ATTACK ("
            // picks one.
            if (!story.popup() || !litCells(story, CellHighlight::attackTarget).empty()) {
                // A single attack type lights the targets at once.
            } else if (QAbstractButton* type = story.shownButton("ATTACK (")) {
                story.tap(type);
            }
            // By now either path must have lit the targets, and the enemy's square has to be among
            // them.
            const std::vector<Position> targets = litCells(story, CellHighlight::attackTarget);
            EXPECT_NE(std::find(targets.begin(), targets.end(), j.enemy->position), targets.end());
            story.tapCell(j.enemy->position);
            auto hit = story.match.playUntil(
                [&] {
                    // Waits for the damage number over the enemy's square, the sign a person would
                    // see. The overlay can be null until then.
                    auto* numbers = story.board()->hitsplatOverlayAt(j.enemy->position);
                    return numbers && !numbers->hitsplats().empty();
                },
                3s, "battle");
            EXPECT_TRUE(hit) << hit.report;
            EXPECT_LT(j.enemy->currentHp, hp);
            attacked = true;
        } else if (!moved) {
            story.tap(ScreenFixture::findByText(popup, "MOVE"));
            EXPECT_EQ(story.popup(), nullptr);
            const std::vector<Position> green = litCells(story, CellHighlight::moveTarget);
            ASSERT_FALSE(green.empty());
            const Position to = green.front();
            // The move goes to the first lit square in row order.
            story.tapCell(to);
            // Two conditions: the unit's position in the game is the target square, and no unit is
            // still drawn on its way. Going on after only the first could catch the board in the
            // middle of the animation.
            auto arrived = story.match.playUntil(
                [&] { return unit->position == to && story.c().unitVisualPositions().empty(); }, 5s, "battle");
            ASSERT_TRUE(arrived) << arrived.report;
            EXPECT_EQ(story.board()->cellAtPosition(to).unit, unit);
            moved = true;
            // A move need not end the turn. If the unit is still the current one, its popup must
            // return, and WAIT then ends the turn. This does not set `waited`, which stands for a
            // turn spent on waiting alone.
            if (story.c().currentBattleUnit() == unit) {
                auto back = story.match.playUntil([&] { return story.popup() != nullptr; }, 2s, "battle");
                EXPECT_TRUE(back) << "the popup returns to a unit that can still act: " << back.report;
                if (back) story.tap(ScreenFixture::findByText(story.popup(), "WAIT"));
            }
        } else {
            // Remembered before the tap, as a different index is one of the two signs that the
            // turn has passed on. After the last unit there may be no next one, so the end of the
            // phase counts too.
            const int index = static_cast<int>(manager.currentBattleIndex());
            story.tap(ScreenFixture::findByText(popup, "WAIT"));
            auto onward = story.match.playUntil(
                [&] { return static_cast<int>(story.c().gameManagerForTesting().currentBattleIndex()) != index ||
                             story.game().phase != GamePhase::battlePhase; },
                10s, "battle");
            EXPECT_TRUE(onward) << onward.report;
            waited = true;
        }
        // A fatal assertion inside `tap` returns only from `tap`. Without this test the loop would
        // carry on after a missing button.
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_TRUE(attacked) << "no own unit had the enemy in reach";
    EXPECT_TRUE(moved);
    sweepAfterStory(story, "battle");
}

// ---- story 9: the enemy ----

void journeyStory9TheEnemy(Journey& j) {
    StoryMatch& story = j.story;
    // The long limit leaves room for the rest of the battle and whatever is played before the
    // human's next main phase.
    auto main = story.match.playUntil(
        [&] {
            return story.game().phase == GamePhase::mainPhase && story.game().currentPlayer == j.human &&
                   !story.c().course().announcedPhase;
        },
        120s, "enemy");
    ASSERT_TRUE(main) << main.report;
    // The enemy must have survived the attack and still be in sight, or the steps below would have
    // nothing to select.
    ASSERT_GT(j.enemy->currentHp, 0);
    ASSERT_TRUE(story.game().isVisibleTo(j.enemy->position, j.human));

    story.tapCell(j.enemy->position);
    QWidget* popup = story.popup();
    ASSERT_NE(popup, nullptr);
    // Uses the unit's present values, so the damage done in story 8 has to show in the popup.
    const QString line = QString::fromUtf8("Enemy • ATK %1 / HP %2")
                             .arg(j.enemy->atk)
                             .arg(j.enemy->currentHp);
    const QStringList popupTexts = story.shownTexts(popup);
    // The text only has to contain the line, since the popup may write more around it.
    EXPECT_TRUE(std::any_of(popupTexts.begin(), popupTexts.end(), [&](const QString& t) { return t.contains(line); }))
        << popupTexts.join(" | ").toStdString();
    EXPECT_TRUE(story.detailPanelTexts().contains(paneltext::kEnemyVisible))
        << story.detailPanelTexts().join(" | ").toStdString();
    story.tapCell(j.enemy->position);  // a second tap lets it go
    // Cleared directly as well, so the fog part begins with nothing selected however the second
    // tap was taken.
    story.match.selection().clearSelection();
    story.c().notifyListeners();

    // The test walks it into the fog: its square then selects nothing.
    std::optional<Position> fog;
    // Takes the first empty grass square in row order that the human cannot see.
    for (std::int64_t r = 0; r < 15 && !fog; ++r)
        for (std::int64_t col = 0; col < 15 && !fog; ++col) {
            const Position cell{r, col};
            const Tile* tile = story.game().getTile(cell);
            if (tile && tile->type == TileType::grass && !story.game().units.contains(cell) &&
                !story.game().isVisibleTo(cell, j.human))
                fog = cell;
        }
    ASSERT_TRUE(fog);
    // Moved straight in the game state, without a turn or an animation, so vision is worked out
    // and the listeners are told by hand afterwards.
    ASSERT_TRUE(story.game().moveUnit(j.enemy, *fog));
    story.game().calculateVision(Player::player1);
    story.game().calculateVision(Player::player2);
    story.c().notifyListeners();
    story.match.advance(TestMatch::kFrame);
    // Tested again after the new vision, because the rest means something only if the square is
    // still hidden.
    ASSERT_FALSE(story.game().isVisibleTo(*fog, j.human));
    // The game holds the enemy on this square, but the cell the board draws must not give it away.
    EXPECT_EQ(story.board()->cellAtPosition(*fog).unit, nullptr);
    story.tapCell(*fog);
    EXPECT_EQ(story.match.selection().selectedUnit(), nullptr);
    EXPECT_EQ(story.popup(), nullptr);
    sweepAfterStory(story, "enemy");
}

// One test and not nine, because each story plays on from the state the one before it left; none
// but the first can run alone, and their order is fixed.
TEST(EndToEndStories, Stories1To9OneMatchFromTheVersusScreenToTheEnemy) {
    Journey journey;
    for (const auto& story :
         {journeyStory1TheMatchOpens, journeyStory2TheMulligan, journeyStory3TheSetUp, journeyStory4ASummon,
          journeyStory5Sockets, journeyStory6Inspect, journeyStory7Discards, journeyStory8TheBattle,
          journeyStory9TheEnemy}) {
        story(journey);
        // A fatal assertion leaves only the story it stands in, so it is tested here to keep later
        // stories from running on a half-played match. Non-fatal failures are recorded and the
        // journey goes on.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace veyra::end_to_end
