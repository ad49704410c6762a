/*
 * Drives a real gameplay screen with clicks and a hand-advanced clock over decks stored in a
 * fixture database, then checks the resulting pages, game state, stored data and painted pixels.
 * Most tests go through one rig that loads the cards when built; a test saves a deck, opens the
 * screen, and then taps cells, hand tiles and named buttons. Decks have to be saved before the
 * screen opens, since the newest one is dealt to both sides at the start. Main phase steps follow
 * directly from clicks, while the battle moves on only as the test advances the fixture's clock.
 * Assertions read both the widgets and the GameManager behind them, so a page that lags behind the
 * game is caught.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "match/game_manager.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/card_loader_service.h"
#include "ui/screens/hosts/gameplay_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/standalone_match_views.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/navigator.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

constexpr const char* kStandaloneKing = "fixture_sun_regent";
constexpr const char* kStandaloneSwordsman = "fixture_swordsman";
constexpr const char* kStandaloneSmite = "fixture_smite";
constexpr const char* kStandaloneCastle = "fixture_old_keep";
// A unit that reaches across the board, so a battle can strike at once.
constexpr const char* kStandaloneArcher = "standalone_archer";

using StandaloneCounts = std::vector<std::pair<std::string, std::int64_t>>;

// A standalone screen over the fixture's world: the bundle's cards (and a
// long-range archer; up to 100 copies of it and of the Swordsman make a deck
// of the deck rules) stored in the database as the deck builder leaves them,
// the decks a test saves, and the screen at a window's size.
struct StandaloneRig {
    // Members are destroyed in reverse order, so the fixture, whose services the screen is built
    // from, has to stay declared before the screen.
    HostFixture f;
    // Collects the log while the rig lives; the lifetime test at the end searches it for failed
    // tasks.
    LogCapture quiet;
    std::unique_ptr<GameplayScreen> screen;

    StandaloneRig() {
        CardModel archer;
        archer.id = kStandaloneArcher;
        archer.name = "Long Archer";
        archer.type = kCardTypeUnit;
        archer.karma = "black";
        archer.cost = 2;
        archer.rarity = "common";
        archer.deckLimit = 100;
        CardStats stats;
        stats.hp = 8;
        stats.atk = 3;
        stats.def = 1;
        stats.speed = 6;
        stats.move = 2;
        // From (12, 6) to the enemy champion on (1, 7) is 11 rows and 1 column, 12 steps in all,
        // so this range just covers the shot the whole-cycle test takes. A shorter range could
        // leave that test without a target.
        stats.attackRange = 12;
        stats.visionRange = 3;
        stats.basicAttackManifests = {"slash"};
        archer.stats = stats;
        // The archer's file and the raised Swordsman limit have to be in place before the load
        // below, which puts the catalogue into the database. The decks saved later are checked
        // against that catalogue.
        f.writeAsset(std::string("assets/cards/major_arcana/") + kStandaloneArcher + ".json", archer.toJson().dump(2));
        f.allowManySwordsmen();
        CardLoaderService(*f.database, f.cardVersions.get()).loadAllCards(false);
    }
    ~StandaloneRig() {
        // The screen goes first, and settling then lets whatever its closing left pending run
        // while the fixture and the log capture still exist.
        screen.reset();
        HostFixture::settle();
    }

    // Later saves are newer; every deck has the fixture's castle.
    void saveDeck(const std::string& name, const StandaloneCounts& counts, const std::string& king = kStandaloneKing) {
        // An id listed twice in the counts keeps only its last number, because the assignment
        // overwrites and does not add.
        OrderedMap<std::string, std::int64_t> cards;
        for (const auto& [id, copies] : counts) cards[id] = copies;
        f.database->saveDeck(cards, std::string(kStandaloneCastle), name, king, {});
        // Without this step two saves would carry the same time, and the tests that depend on
        // which deck is newest would have no clear winner.
        f.clock.advanceMillis(1000);
    }
    // A deck of the deck rules: 60 cards.
    void saveDefaultDeck() {
        // 40 + 4 + 16 makes exactly the 60 cards that the deck rules ask for as a minimum, and
        // four is also the copy limit of Smite.
        saveDeck("Default", {{kStandaloneSwordsman, 40}, {kStandaloneSmite, 4}, {kStandaloneArcher, 16}});
    }

    // The screen class is a parameter so that a test can put in a subclass with a different
    // lead-in. On return the loading page has already given way to the match page or the error
    // page; a test that wants to see the loading page has to build the screen itself.
    template <class Screen = GameplayScreen>
    void open(QSize size = {1280, 720}) {
        screen = std::make_unique<Screen>(f.services);
        screen->resize(size);
        screen->show();
        HostFixture::settle();
    }

    // This accessor and the two below dereference the screen and its game state unchecked, so they
    // are for use only once a match has started.
    GameManager& gm() { return screen->match().gameManager(); }
    GameState& game() { return *gm().gameState(); }
    PlayerState& side(Player player) { return game().playerState(player); }
    // Searches the current page alone, because names such as "pageTitle" occur on the loading,
    // error and match pages alike.
    QWidget* named(const char* name) const { return ScreenFixture::findByName(screen->currentPage(), name); }
    // Reads the "text" property, so labels and buttons work the same way. A missing widget yields
    // "(none)", which makes a comparison fail with a readable value and does not crash the test.
    QString text(const char* name) const {
        QWidget* found = named(name);
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    void click(const char* name) {
        QWidget* found = named(name);
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // next line after the failure is recorded.
        ASSERT_NE(found, nullptr) << name;
        ScreenFixture::click(found);
        ScreenFixture::processEvents();
    }
    void tapCell(const Position& cell) {
        StandaloneBoardView* board = screen->boardView();
        // The click lands on the cell's centre in the board's own coordinates, so the helper holds
        // at whatever size the screen was opened.
        ScreenFixture::click(board, board->cellRect(cell).center());
        ScreenFixture::processEvents();
    }
    void tapHand(int index) {
        // There is no tile past the end of the hand: with three cards the indices are 0 to 2, and
        // 3 gives null.
        StandaloneHandTile* tile = screen->handTile(index);
        ASSERT_NE(tile, nullptr) << index;
        ScreenFixture::click(tile);
        ScreenFixture::processEvents();
    }
    // A corner of the cell, clear of what a unit draws.
    QRgb cellPixel(const Position& cell) const {
        StandaloneBoardView* board = screen->boardView();
        // Every call paints the board anew, so the colour is that of the present selection and
        // mode, not of an earlier picture.
        const QImage picture = board->grab().toImage();
        const QRect box = board->cellRect(cell);
        return picture.pixel(box.left() + 3, box.top() + 3);
    }
    TransientNotice* notice() const { return screen->findChild<TransientNotice*>("transientNotice"); }
    // An empty result stands both for no notice at all and for one that has been hidden again, so
    // comparing with "" means that nothing is showing.
    QString shownNotice() const {
        TransientNotice* shown = notice();
        return shown && shown->isVisible() ? shown->text() : QString();
    }
    CardPtr card(const char* id) { return CardLoaderService(*f.database, f.cardVersions.get()).getCardById(id); }
    // The current player's hand as the test needs it.
    void setHand(std::vector<CardPtr> cards) {
        // Writes straight into the game state, bypassing the deck and the draw. The screen cannot
        // know of that change, so it has to be refreshed before a tile is looked up or tapped.
        game().getCurrentPlayerState().hand = std::move(cards);
        screen->refresh();
    }
    // The units are keyed by their cell. An empty cell gives null, where indexing the map with []
    // would insert an entry and change the game under test.
    UnitPtr unitAt(const Position& cell) {
        const auto found = game().units.find(cell);
        return found == game().units.end() ? nullptr : found->second;
    }
};

// Occupies player 1's champion square before the lead-in, as a stray unit
// would: the placement is refused by the real set-up.
class StandaloneBlockedScreen : public GameplayScreen {
public:
    using GameplayScreen::GameplayScreen;

protected:
    std::optional<std::string> leadIn(StandaloneMatch& match) override {
        GameState& state = *match.gameState();
        const PlayerState& side = state.playerState(Player::player1);
        // The stray borrows the champion's card but is a unit of its own, so the champion itself
        // has not been placed yet when the regular lead-in runs.
        state.placeUnit(std::make_shared<UnitOnBoard>(side.championCard, "stray", Player::player1, Position(13, 7)),
                        Position(13, 7));
        // Has to come after the stray is placed: the regular lead-in then finds (13, 7) taken, and
        // its refusal ends the start with "Invalid position for Champion".
        return GameplayScreen::leadIn(match);
    }
};

TEST(StandaloneGameplayTest, StartFailuresShowTheErrorPageWithTheReason) {
    struct Case {
        const char* name;
        // Fills the database of a fresh rig before the screen is opened; `blocked` then chooses
        // the screen whose lead-in cannot succeed, and `error` is the whole text expected on the
        // page, prefix included.
        std::function<void(StandaloneRig&)> arrange;
        bool blocked;
        const char* error;
    };
    // A deck can break several rules at once, and the reasons are then joined by "; ". With 2^62
    // copies of Smite both the cap of 100 cards and the limit of 4 copies are named, and the count
    // is printed in full, so it must not be narrowed or overflow on the way.
    const Case cases[] = {
        {"no saved deck", [](StandaloneRig&) {}, false,
         "Failed to initialize game: Exception: No decks available. Please create a deck first."},
        {"an unknown king", [](StandaloneRig& t) { t.saveDeck("Kingless", {{kStandaloneSwordsman, 10}}, "no_such_king"); },
         false, "Failed to initialize game: Exception: King card not found"},
        {"the newest deck has the unknown king",
         [](StandaloneRig& t) {
             // A playable deck is saved first, which shows that the start does not fall back to an
             // older deck when the newest one fails.
             t.saveDefaultDeck();
             // Ten cards would break the 60-card minimum too, yet the expected text names only the
             // king, so a missing king takes precedence over the deck rules.
             t.saveDeck("Kingless", {{kStandaloneSwordsman, 10}}, "no_such_king");
         },
         false, "Failed to initialize game: Exception: King card not found"},
        {"a placement refused in the lead-in", [](StandaloneRig& t) { t.saveDefaultDeck(); }, true,
         "Failed to initialize game: Exception: Invalid position for Champion"},
        // A deck the deck rules refuse is not dealt: its reasons in the rules' words.
        {"the newest deck names a card the catalogue does not know",
         [](StandaloneRig& t) {
             // 56 + 3 + 4 gives 63 cards within the size and copy limits, which leaves the unknown
             // id as the only thing to complain about.
             t.saveDefaultDeck();
             t.saveDeck("Strays", {{kStandaloneSwordsman, 56}, {"no_such_card", 3}, {kStandaloneSmite, 4}});
         },
         false, "Failed to initialize game: Exception: Unknown card: no_such_card"},
        {"a deck too small", [](StandaloneRig& t) { t.saveDeck("Small", {{kStandaloneSwordsman, 10}}); }, false,
         "Failed to initialize game: Exception: Deck needs at least 60 cards (currently 10)"},
        {"2^62 copies of a card",
         [](StandaloneRig& t) { t.saveDeck("Endless", {{kStandaloneSmite, std::int64_t{1} << 62}}); }, false,
         "Failed to initialize game: Exception: Deck cannot exceed 100 cards (currently 4611686018427387904); "
         "Smite exceeds copy limit (4 max)"},
        {"stored contents that are no JSON",
         [](StandaloneRig& t) {
             t.saveDefaultDeck();
             // The SQL goes round saveDeck, which takes a map of counts and not raw text. Without
             // a WHERE clause it hits every stored deck, and the missing closing brace makes the
             // contents unparsable.
             t.f.database->database().exec("UPDATE local_decks SET deck_contents = '{\"card_id\": 3'");
         },
         false, "Failed to initialize game: Exception: Deck could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandaloneRig t;
        c.arrange(t);
        // Taken after the arrangement and before the screen opens, so the comparison at the end
        // covers exactly what the failed start did to the decks.
        const std::vector<SqlRow> stored = t.f.database->getAllDecks();
        if (c.blocked) {
            t.open<StandaloneBlockedScreen>();
        } else {
            t.open();
        }
        EXPECT_EQ(t.screen->currentPage()->objectName(), "errorPage");
        EXPECT_EQ(t.text("pageTitle"), "Error");
        EXPECT_EQ(t.text("errorText"), c.error);
        EXPECT_EQ(t.text("backButton"), "Back to Menu");
        // The message can repeat ids and names from stored data, which have to appear as written
        // and not be interpreted as markup.
        EXPECT_EQ(qobject_cast<QLabel*>(t.named("errorText"))->textFormat(), Qt::PlainText);
        // Nothing stored is lost or changed.
        EXPECT_EQ(t.f.database->getAllDecks(), stored);
    }
}

// The next start over a save cut short, a deck saved in it: the error page
// says in the game's words that the saved data could not be read and where
// the file is, SQLite's words go to the log, and the file is left as it is.
TEST(StandaloneGameplayTest, ACutShortSaveSaysTheSavedDataCouldNotBeRead) {
    // Uses the bare fixture, because the rig's constructor would load cards into a database that
    // this test needs damaged.
    HostFixture f;
    const std::string path = f.makeDamagedSave();
    const std::string bytes = test_support::fileBytes(path);
    LogCapture log;
    {
        // The inner block destroys the screen before the file is compared, so the bytes are
        // checked after opening and closing alike.
        GameplayScreen screen(f.services);
        screen.resize(1280, 720);
        screen.show();
        HostFixture::settle();
        EXPECT_EQ(screen.currentPage()->objectName(), "errorPage");
        QWidget* text = ScreenFixture::findByName(screen.currentPage(), "errorText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString().toStdString(),
                  "Failed to initialize game: The saved data could not be read (saved decks, story progress and "
                  "achievements, the card catalogue). The file is left as it is: " + path);
    }
    HostFixture::settle();
    EXPECT_TRUE(log.contains("[Gameplay] Saved data could not be read: Cannot open database " + path +
                             ": database disk image is malformed"));
    EXPECT_EQ(test_support::fileBytes(path), bytes);
}

TEST(StandaloneGameplayTest, LoadingPageFirstThenTheNewestDeckForBothSides) {
    StandaloneRig t;
    t.saveDeck("Older", {{kStandaloneSwordsman, 60}});
    // 50 + 4 + 8 makes 62 cards against the 60 of the older deck, so the total alone tells which
    // of the two was dealt.
    t.saveDeck("Newest", {{kStandaloneSwordsman, 50}, {kStandaloneSmite, 4}, {kStandaloneArcher, 8}});
    // Built by hand because open() settles at once, and by then the loading page would be gone.
    t.screen = std::make_unique<GameplayScreen>(t.f.services);
    t.screen->resize(1280, 720);
    t.screen->show();
    EXPECT_EQ(t.screen->currentPage()->objectName(), "loadingPage");
    EXPECT_EQ(t.text("pageTitle"), "Loading Game...");
    HostFixture::settle();
    ASSERT_EQ(t.screen->currentPage()->objectName(), "matchPage");
    for (Player player : {Player::player1, Player::player2}) {
        SCOPED_TRACE(toString(player));
        const PlayerState& side = t.side(player);
        // Drawing only moves cards from deck to hand, so the sum stays at 62 however many each
        // side has drawn. The champion is not counted in it.
        EXPECT_EQ(side.deck.size() + side.hand.size(), 62u);
        EXPECT_EQ(side.championCard->id, kStandaloneKing);
        // Each saved deck names a castle, but no castle card is set on the player; the castle is
        // found on the board as castleUnit, as the next test checks.
        EXPECT_EQ(side.castleCard, nullptr);
    }
    EXPECT_EQ(t.side(Player::player1).name, "Player");
    EXPECT_EQ(t.side(Player::player2).name, "Opponent");
}

TEST(StandaloneGameplayTest, LeadInReachesPlayerOnesFirstMainPhaseWithEveryPieceOnItsSquare) {
    StandaloneRig t;
    t.saveDefaultDeck();
    t.open();
    ASSERT_EQ(t.screen->currentPage()->objectName(), "matchPage");
    GameState& game = t.game();
    // Both sides stand in column 7, the middle of 0 to 14, with the castle on the outermost row
    // and the champion one row in front of it. The check compares the unit objects themselves, not
    // just their cards.
    const struct {
        Player owner;
        Position cell;
        bool champion;
    } pieces[] = {{Player::player2, {1, 7}, true},
                  {Player::player2, {0, 7}, false},
                  {Player::player1, {13, 7}, true},
                  {Player::player1, {14, 7}, false}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.cell.toString());
        const PlayerState& side = game.playerState(piece.owner);
        EXPECT_EQ(t.unitAt(piece.cell), piece.champion ? side.championUnit : side.castleUnit);
    }
    EXPECT_EQ(game.currentPlayer, Player::player1);
    EXPECT_EQ(game.phase, GamePhase::mainPhase);
    // No computer player is attached, which is why the tests click "End Turn" for both sides.
    EXPECT_EQ(t.gm().aiController(), nullptr);
    EXPECT_TRUE(t.gm().turnManager().waitingForMainPhaseEnd());

    // What the page shows of it.
    const PlayerState& me = t.side(Player::player1);
    const PlayerState& other = t.side(Player::player2);
    EXPECT_EQ(t.text("pageTitle"), "Veyra Quellum - Turn 1");
    EXPECT_EQ(t.text("flowChip"), QString("Flow: %1/%2").arg(me.flow).arg(me.maxFlow));
    EXPECT_EQ(t.text("phaseName"), "Main Phase");
    const struct {
        const char* bar;
        const PlayerState& side;
    } bars[] = {{"player1InfoBar", me}, {"player2InfoBar", other}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.bar);
        QWidget* root = t.named(bar.bar);
        // The lookup starts from the given bar, since both bars use the same child names and a
        // search of the whole page could not tell them apart.
        const auto textOf = [root](const char* name) { return ScreenFixture::findByName(root, name)->property("text"); };
        EXPECT_EQ(textOf("playerName").toString(), QString::fromStdString(bar.side.name));
        EXPECT_EQ(textOf("championHpChip").toString(), "30/30");
        EXPECT_EQ(textOf("deckChip").toString(), QString::number(bar.side.deck.size()));
        EXPECT_EQ(textOf("handChip").toString(), QString::number(bar.side.hand.size()));
        EXPECT_EQ(qobject_cast<QLabel*>(ScreenFixture::findByName(root, "playerName"))->textFormat(), Qt::PlainText);
    }
    // Nothing selected: only "End Turn" stands in the action bar.
    EXPECT_FALSE(t.named("moveButton")->isVisible());
    EXPECT_FALSE(t.named("attackButton")->isVisible());
    EXPECT_TRUE(t.named("endTurnButton")->isEnabled());
}

TEST(StandaloneGameplayTest, TheWholeBoardInItsBandsAndTheSelectedUnitInYellow) {
    StandaloneRig t;
    t.saveDefaultDeck();
    t.open();
    // Each band is sampled at its first row's left end and its last row's right end, which pins
    // the borders: rows 0 to 2, 3 to 11 and 12 to 14. Columns 0 and 14 are free of pieces at the
    // start.
    const struct {
        Position cell;
        QRgb fill;
    } bands[] = {{{0, 0}, StandaloneBoardView::kTopBandFill},    {{2, 14}, StandaloneBoardView::kTopBandFill},
                 {{3, 0}, StandaloneBoardView::kMiddleBandFill}, {{11, 14}, StandaloneBoardView::kMiddleBandFill},
                 {{12, 0}, StandaloneBoardView::kBottomBandFill}, {{14, 14}, StandaloneBoardView::kBottomBandFill}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.cell.toString());
        EXPECT_EQ(t.cellPixel(band.cell), band.fill);
    }
    // Fifteen square cells across the board's width, none cut off.
    StandaloneBoardView* board = t.screen->boardView();
    const QRect first = board->cellRect({0, 0});
    const QRect last = board->cellRect({14, 14});
    EXPECT_EQ(first.width(), first.height());
    EXPECT_TRUE(board->rect().contains(first) && board->rect().contains(last));

    t.tapCell({13, 7});
    EXPECT_EQ(t.screen->selectedUnit(), t.side(Player::player1).championUnit);
    EXPECT_EQ(t.cellPixel({13, 7}), StandaloneBoardView::kSelectedFill);
    // Both buttons are offered for a selected unit already in the main phase; it is the move
    // itself that is refused until the battle phase.
    EXPECT_TRUE(t.named("moveButton")->isVisible());
    EXPECT_TRUE(t.named("attackButton")->isEnabled());
    // An enemy unit is not the current player's to select.
    t.tapCell({1, 7});
    EXPECT_EQ(t.screen->selectedUnit(), t.side(Player::player1).championUnit);
}

TEST(StandaloneGameplayTest, HandTilesShowTheCardAndASecondClickDeselects) {
    StandaloneRig t;
    t.saveDefaultDeck();
    t.open();
    // Copies of a card share one object, as a dealt deck's do.
    const CardPtr sword = t.card(kStandaloneSwordsman);
    // With one object in the hand twice, comparing cards could not tell tile 0 from tile 1. The
    // check that only tile 1 turns yellow therefore requires the selection to go by the place in
    // the hand.
    t.setHand({sword, sword, t.card(kStandaloneSmite)});
    StandaloneHandTile* first = t.screen->handTile(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "handTile_0");
    EXPECT_EQ(first->height(), 104);
    EXPECT_EQ(first->width(), 80);
    EXPECT_EQ(StandaloneHandTile::statsLine(*first->card()), "3/1/10");
    EXPECT_EQ(StandaloneHandTile::statsLine(*t.screen->handTile(2)->card()), "");
    EXPECT_EQ(first->karmaColor(), 0xFFFFC107u);  // "white": amber
    EXPECT_EQ(t.screen->handTile(3), nullptr);

    t.tapCell({13, 7});  // a unit selected first
    t.tapHand(1);
    EXPECT_EQ(t.screen->selectedCard(), sword);
    // Choosing a card drops the unit selected before it, so a following tap on the board is not
    // taken for that unit's move.
    EXPECT_EQ(t.screen->selectedUnit(), nullptr);
    // Only the tapped copy is yellow.
    EXPECT_TRUE(t.screen->handTile(1)->isSelected());
    EXPECT_FALSE(t.screen->handTile(0)->isSelected());
    const QImage picture = t.screen->handTile(1)->grab().toImage();
    // (40, 60) lies on the vertical centre line of the 80 by 104 tile, at a spot where the bare
    // fill shows.
    EXPECT_EQ(picture.pixel(40, 60), StandaloneHandTile::kSelectedFill);

    t.tapHand(1);
    EXPECT_EQ(t.screen->selectedCard(), nullptr);
    EXPECT_FALSE(t.screen->handTile(1)->isSelected());

    t.setHand({});
    EXPECT_EQ(t.text("emptyHandText"), "No cards in hand");
    EXPECT_TRUE(t.named("emptyHandText")->isVisible());
    EXPECT_EQ(t.named("handArea")->height(), 100);
}

TEST(StandaloneGameplayTest, PlacingAUnitCardSpendsFlowAndASpellOnAnEmptyCellDoesNothing) {
    StandaloneRig t;
    t.saveDefaultDeck();
    t.open();
    PlayerState& me = t.side(Player::player1);
    t.setHand({t.card(kStandaloneSmite), t.card(kStandaloneSwordsman)});
    const std::int64_t flow = me.flow;

    t.tapHand(0);  // the spell
    t.tapCell({7, 7});
    EXPECT_EQ(me.hand.size(), 2u);
    EXPECT_EQ(me.flow, flow);
    EXPECT_EQ(t.unitAt({7, 7}), nullptr);
    EXPECT_EQ(t.shownNotice(), "");

    t.tapHand(1);  // the unit card
    // Row 12 belongs to player 1's deployment zone. The index 1 used above is still right because
    // the ignored spell never left the hand.
    t.tapCell({12, 6});
    const UnitPtr placed = t.unitAt({12, 6});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->card->id, kStandaloneSwordsman);
    EXPECT_EQ(me.flow, flow - 1);
    EXPECT_EQ(t.text("flowChip"), QString("Flow: %1/%2").arg(flow - 1).arg(me.maxFlow));
    EXPECT_EQ(t.screen->selectedCard(), nullptr);
    // The hand closes up after the placement: the spell is at index 0 and there is no second tile
    // any more.
    EXPECT_NE(t.screen->handTile(0), nullptr);
    EXPECT_EQ(t.screen->handTile(1), nullptr);
    EXPECT_EQ(ScreenFixture::findByName(t.named("player1InfoBar"), "handChip")->property("text").toString(), "1");
}

TEST(StandaloneGameplayTest, RefusalsShowInTheGameManagersWordsForTwoSeconds) {
    StandaloneRig t;
    t.saveDefaultDeck();
    t.open();
    t.setHand({t.card(kStandaloneSwordsman)});

    t.tapHand(0);
    t.tapCell({7, 7});  // outside the deployment zone
    TransientNotice* notice = t.notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(t.shownNotice(), "Can only place units in your deployment zone");
    EXPECT_EQ(notice->fill(), 0xFFF44336u);
    EXPECT_EQ(t.screen->selectedCard(), t.game().getCurrentPlayerState().hand[0]);  // still chosen
    // The two steps bracket the two seconds: at 1900 ms the notice still stands, at 2100 ms it is
    // gone.
    t.f.advance(1900ms);
    EXPECT_TRUE(notice->isVisible());
    t.f.advance(200ms);
    EXPECT_FALSE(notice->isVisible());

    // A refused move onto an own unit: the refusal, then that unit selected.
    t.tapHand(0);  // deselect the card
    t.tapCell({13, 7});
    // Move mode can be entered in the main phase; the refusal comes only when a target cell is
    // tapped and the GameManager is asked.
    t.click("moveButton");
    EXPECT_TRUE(t.screen->moveMode());
    const UnitPtr castle = t.side(Player::player1).castleUnit;
    t.tapCell(castle->position);
    EXPECT_EQ(t.shownNotice(), "Can only move units during Battle Phase");
    EXPECT_EQ(t.screen->selectedUnit(), castle);
    EXPECT_FALSE(t.screen->moveMode());
}

TEST(StandaloneGameplayTest, EndTurnEndsWhatTheLoopWaitsFor) {
    struct Case {
        const char* name;
        // Brings the loop to the wait under test from player 1's first main phase.
        std::function<void(StandaloneRig&)> reach;
        std::function<bool(StandaloneRig&)> waiting;
        // Where "End Turn" leads from there.
        std::function<void(StandaloneRig&)> check;
    };
    // Alters a copy, so the loaded Smite keeps its own trigger. The copy needs at least one
    // effect, as the first one is changed in place.
    const auto quickSpell = [](StandaloneRig& t) {
        auto spell = std::make_shared<CardModel>(*t.card(kStandaloneSmite));
        spell->effects.front().trigger = "quick";
        return CardPtr(spell);
    };
    const auto holdsPriority = [](StandaloneRig& t, Player player) {
        const ResponseWindowPtr& window = t.gm().responseManager().chainManager.currentWindow;
        // There may be no response window open, so the pointer is tested before the priority is
        // read.
        return window && window->priorityPlayer == player;
    };
    const Case cases[] = {
        {"player 1's main phase", [](StandaloneRig&) {},
         [](StandaloneRig& t) { return t.gm().turnManager().waitingForMainPhaseEnd(); },
         [](StandaloneRig& t) {
             EXPECT_EQ(t.game().currentPlayer, Player::player2);
             EXPECT_EQ(t.game().phase, GamePhase::mainPhase);
             EXPECT_TRUE(t.gm().turnManager().waitingForMainPhaseEnd());
             EXPECT_EQ(t.text("flowChip"), QString("Flow: %1/%2")
                                               .arg(t.side(Player::player2).flow)
                                               .arg(t.side(Player::player2).maxFlow));
         }},
        {"player 2's priority at the end of player 1's main phase",
         [quickSpell](StandaloneRig& t) {
             // With a quick card in player 2's hand, ending player 1's main phase opens a response
             // window instead of going straight on to the next turn.
             t.side(Player::player2).hand.push_back(quickSpell(t));
             t.click("endTurnButton");
         },
         [holdsPriority](StandaloneRig& t) {
             return t.game().phase == GamePhase::mainPhase && holdsPriority(t, Player::player2);
         },
         [](StandaloneRig& t) {
             // On to player 2's turn, whose draw holds the next window.
             EXPECT_EQ(t.game().currentPlayer, Player::player2);
             EXPECT_EQ(t.text("phaseName"), "Draw Phase");
         }},
        {"player 2's standby wait",
         [](StandaloneRig& t) {
             // A unit whose standby effect is optional makes its owner's standby wait.
             auto card = std::make_shared<CardModel>(*t.card(kStandaloneSwordsman));
             CardEffect optional;
             optional.trigger = "standby";
             optional.description = "You may draw a card.";
             card->effects = {optional};
             t.game().placeUnit(std::make_shared<UnitOnBoard>(card, "hesitant", Player::player2, Position(2, 6)),
                                Position(2, 6));
             t.click("endTurnButton");
         },
         [](StandaloneRig& t) {
             return t.gm().turnManager().waitingForStandby() && t.text("phaseName") == "Standby Phase";
         },
         [](StandaloneRig& t) {
             EXPECT_EQ(t.game().phase, GamePhase::mainPhase);
             EXPECT_EQ(t.game().currentPlayer, Player::player2);
             EXPECT_TRUE(t.gm().turnManager().waitingForMainPhaseEnd());
         }},
        {"player 1's champion's battle turn",
         [](StandaloneRig& t) {
             // The first click ends player 1's main phase and the second player 2's; the battle
             // then needs clock time to reach its first unit.
             t.click("endTurnButton");
             t.click("endTurnButton");
             t.f.advance(1000ms);
         },
         [](StandaloneRig& t) {
             return t.gm().turnManager().waitingForBattleAction() && t.text("phaseName") == "Battle Phase" &&
                    t.gm().turnManager().currentBattleUnit() == t.side(Player::player1).championUnit;
         },
         [](StandaloneRig& t) {
             t.f.advance(1000ms);
             EXPECT_TRUE(t.gm().turnManager().waitingForBattleAction());
             // The wait is the same kind as before the click, so the unit is what shows progress:
             // the turn passed from one champion to the other, and the current player changed with
             // it.
             EXPECT_EQ(t.gm().turnManager().currentBattleUnit(), t.side(Player::player2).championUnit);
             EXPECT_EQ(t.game().currentPlayer, Player::player2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandaloneRig t;
        // Swordsmen alone keep spells out of every hand, so the quick spell added in one case is
        // the only one that can hold up the loop.
        t.saveDeck("Swords", {{kStandaloneSwordsman, 60}});
        t.open();
        c.reach(t);
        // Asserted before the click, so that a case which never reached its wait stops here and
        // cannot pass by accident.
        ASSERT_TRUE(c.waiting(t));
        // When player 1 is the current player this selects the champion, and the null check after
        // the click then shows that "End Turn" clears the selection.
        t.tapCell({13, 7});
        t.click("endTurnButton");
        EXPECT_EQ(t.screen->selectedUnit(), nullptr);
        c.check(t);
    }
}

TEST(StandaloneGameplayTest, AWholeCycleFromASavedDeckToTurnTwo) {
    StandaloneRig t;
    t.saveDeck("Archers", {{kStandaloneArcher, 60}});
    t.open(QSize(1920, 1080));
    TurnManager& turns = t.gm().turnManager();

    // Player 1 places an archer, player 2 places nothing.
    t.tapHand(0);
    t.tapCell({12, 6});
    const UnitPtr archer = t.unitAt({12, 6});
    ASSERT_NE(archer, nullptr);
    t.click("endTurnButton");
    EXPECT_EQ(t.text("pageTitle"), "Veyra Quellum - Turn 1");
    EXPECT_EQ(t.text("phaseName"), "Main Phase");
    t.click("endTurnButton");
    t.f.advance(500ms);

    // The battle: the archer is fastest and strikes across the board.
    ASSERT_EQ(turns.currentBattleUnit(), archer);
    EXPECT_EQ(t.text("phaseName"), "Battle Phase");
    t.tapCell(archer->position);
    t.click("moveButton");
    const std::vector<Position> moves = t.gm().getValidMovePositions(archer);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(t.cellPixel(moves.front()), StandaloneBoardView::kMoveFill);
    t.click("attackButton");
    EXPECT_FALSE(t.screen->moveMode());
    const UnitPtr enemy = t.side(Player::player2).championUnit;
    EXPECT_EQ(t.cellPixel(enemy->position), StandaloneBoardView::kTargetFill);
    // Leaving move mode has to give the cell its band colour back. The expected colour relies on
    // the first listed move lying in rows 12 to 14, although the archer's reach also includes rows
    // further up.
    EXPECT_EQ(t.cellPixel(moves.front()), StandaloneBoardView::kBottomBandFill);
    const std::int64_t hp = enemy->currentHp;
    t.tapCell(enemy->position);
    EXPECT_LT(enemy->currentHp, hp);
    EXPECT_TRUE(archer->hasAttacked);
    EXPECT_EQ(ScreenFixture::findByName(t.named("player2InfoBar"), "championHpChip")->property("text").toString(),
              QString("%1/30").arg(enemy->currentHp));

    // The others wait.
    t.f.advance(1000ms);
    // No "End Turn" was clicked for the archer: its attack ended its battle turn, and the clock
    // alone brought up the next unit.
    ASSERT_EQ(turns.currentBattleUnit(), t.side(Player::player1).championUnit);
    t.click("endTurnButton");
    t.f.advance(1000ms);
    ASSERT_EQ(turns.currentBattleUnit(), enemy);
    t.click("endTurnButton");
    // Covers the end of the battle and the phases that lead to player 1's next main phase, all
    // without a click.
    t.f.advance(3000ms);

    EXPECT_EQ(t.text("pageTitle"), "Veyra Quellum - Turn 2");
    EXPECT_EQ(t.game().currentPlayer, Player::player1);
    EXPECT_EQ(t.text("phaseName"), "Main Phase");
    EXPECT_TRUE(turns.waitingForMainPhaseEnd());
}

TEST(StandaloneGameplayTest, AMoveGoesOnlyToACellTheUnitCanWalkTo) {
    StandaloneRig t;
    t.saveDeck("Archers", {{kStandaloneArcher, 60}});
    t.open();
    t.tapHand(0);
    t.tapCell({12, 6});
    const UnitPtr archer = t.unitAt({12, 6});
    ASSERT_NE(archer, nullptr);
    t.click("endTurnButton");
    t.click("endTurnButton");
    t.f.advance(500ms);
    ASSERT_EQ(t.gm().turnManager().currentBattleUnit(), archer);
    t.tapCell(archer->position);
    t.click("moveButton");
    ASSERT_TRUE(t.screen->moveMode());

    // The archer walks two steps: free cells three steps off (one of them
    // only a diagonal step beyond the walk) and across the board stay out of reach.
    const Position beyond[] = {{9, 6}, {10, 5}, {12, 3}, {2, 6}, {0, 0}};
    // Steps are counted along rows plus columns. From (12, 6) to (10, 5) is 2 + 1 = 3, one too
    // many, while a measure taking the larger distance would give 2 and let the move through.
    for (const Position& cell : beyond) {
        SCOPED_TRACE(cell.toString());
        // The cell has to be free, or the refusal could come from a unit standing there and say
        // nothing about distance.
        ASSERT_EQ(t.unitAt(cell), nullptr);
        t.tapCell(cell);
        EXPECT_EQ(t.shownNotice(), "Cannot move unit there");
        EXPECT_EQ(t.unitAt({12, 6}), archer);
        EXPECT_EQ(t.unitAt(cell), nullptr);
        EXPECT_FALSE(archer->hasMoved);
        // A refusal on a free cell leaves move mode on for another try, unlike a tap on an own
        // unit, which selects that unit and ends the mode.
        EXPECT_TRUE(t.screen->moveMode());
    }

    // A cell two steps off, within the walk.
    t.tapCell({11, 7});
    // One row up and one column right is 1 + 1 = 2 steps, the archer's full walk. The unit has to
    // be filed under the new cell and gone from the old one.
    EXPECT_EQ(t.unitAt({11, 7}), archer);
    EXPECT_EQ(t.unitAt({12, 6}), nullptr);
    EXPECT_TRUE(archer->hasMoved);
    EXPECT_FALSE(t.screen->moveMode());
}

TEST(StandaloneGameplayTest, BackToMenuOnTheOnlyPageLeadsToTheMainMenu) {
    StandaloneRig t;
    // Declared after the rig, so it is destroyed first, before the services its gameplay screen
    // was built with. No deck is saved, so the start fails and leads to the error page with its
    // back button.
    Navigator navigator([&t](const std::string& name, const RouteArgument&) -> QWidget* {
        if (name == "/gameplay") return new GameplayScreen(t.f.services);
        if (name == "/main-menu") return new QWidget;
        return nullptr;
    });
    navigator.resize(1280, 720);
    navigator.show();
    ASSERT_TRUE(navigator.push("/gameplay"));
    HostFixture::settle();
    auto* screen = qobject_cast<GameplayScreen*>(navigator.currentWidget());
    ASSERT_NE(screen, nullptr);
    // The rig's own click helper goes through `t.screen`, which stays null here because the
    // navigator's factory made the screen.
    ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), "backButton"));
    HostFixture::settle();
    EXPECT_EQ(navigator.currentRoute(), "/main-menu");
}

// ---- closing the screen while its match runs ----

TEST(StandaloneGameplayLifetimeTest, ClosingMidCycleStopsTheLoop) {
    for (const char* when : {"loading", "main phase wait", "battle pause"}) {
        SCOPED_TRACE(when);
        StandaloneRig t;
        t.saveDefaultDeck();
        t.screen = std::make_unique<GameplayScreen>(t.f.services);
        t.screen->resize(1280, 720);
        t.screen->show();
        // Sharing the game state keeps it alive after the screen is gone, so a loop that went on
        // running would show up in it. In the loading case it stays null, as no match has been set
        // up yet.
        std::shared_ptr<GameState> game;
        if (std::string(when) != "loading") {
            HostFixture::settle();
            game = t.gm().gameState();
        }
        if (std::string(when) == "battle pause") {
            t.click("endTurnButton");
            t.click("endTurnButton");
            t.f.advance(500ms);
            ASSERT_TRUE(t.gm().turnManager().waitingForBattleAction());
            t.click("endTurnButton");  // the loop now pauses before the next unit
        }
        // The fallback values only fill the variables in the loading case; the comparison further
        // down is skipped when there is no game.
        const GamePhase phase = game ? game->phase : GamePhase::mulligan;
        const Player current = game ? game->currentPlayer : Player::player1;
        t.screen.reset();
        HostFixture::settle();
        // Five seconds is longer than any pause the other tests wait out, so a loop that outlived
        // its screen would have moved on by now.
        t.f.advance(5000ms);
        if (game) {
            EXPECT_EQ(game->phase, phase);
            EXPECT_EQ(game->currentPlayer, current);
        }
        // Stopping the loop must also not end in an error: a state that stands still because the
        // task failed would pass the checks above but leave its trace in the log.
        EXPECT_FALSE(t.quiet.containsSubstring("Task failed"));
    }
}

}  // namespace
}  // namespace veyra
