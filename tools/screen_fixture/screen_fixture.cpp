/*
 * Runs a real match controller on virtual time and gives tests direct ways to arrange its state
 * and send it input. The constructor wires the clock, pacer, ids and personalities into the
 * controller and lets initialisation settle before any helper touches the game state. Helpers then
 * write straight into that state, while time moves when advance() steps the pacer and drains the
 * event loop after each step. Input goes to widgets through QTest, with board cells first turned
 * into widget points.
 */
#include "screen_fixture/screen_fixture.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QTest>
#include <QVariant>

#include "ai/ai_personality_manager.h"
#include "base/log.h"
#include "feedback/vfx_database.h"
#include "services/asset_bundle.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "model/board/board_layout.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"

namespace veyra {
namespace {

constexpr std::chrono::milliseconds kFrame{16};
// One pass may queue work for the next, so a fixed number of passes lets such chains settle
// without looping forever on a widget that keeps posting events.
constexpr int kSettleRounds = 30;

// A null point means the centre, and QPoint(0, 0) is null too, so the top left pixel cannot be
// aimed at. On a 100x40 widget the centre is (49, 19).
QPoint pointIn(QWidget* widget, QPoint at) { return at.isNull() ? widget->rect().center() : at; }

// The hero flag is tested first and wins over the building flags. A card without stats, or with
// none of these flags, gets the default options.
UnitOptions optionsFor(const CardModel& card) {
    if (card.stats && card.stats->isHeroUnit) return UnitOptions{.category = UnitCategory::champion};
    if (card.stats && (card.stats->isCastle || card.stats->isStructure)) {
        return UnitOptions{.category = UnitCategory::building};
    }
    return {};
}

}  // namespace

// Loaded on the first call and never deleted, so the reference stays valid until the process ends,
// whichever fixtures come and go.
AIPersonalityManager& fixturePersonalities() {
    static AIPersonalityManager* personalities = [] {
        auto* made = new AIPersonalityManager(AssetBundle::game());
        LogCapture quiet;
        // The bundle answers at once: both tasks finish inside these calls.
        auto loading = made->loadAll();
        auto effects = VfxDatabase::instance().initialize();
        return made;
    }();
    return *personalities;
}

// The pacer gets its clock before the controller is built on both. The store opener copies the
// path because the local variable is gone once the constructor returns. An initialisation error
// becomes an exception, so a test never starts on a half-made match.
ScreenFixture::ScreenFixture(GameModeConfig config, std::uint64_t seed)
    : catalogue(fixturecards::fixtureCatalogue()) {
    pacer.bindClock(&clock);
    const QString path = settingsDir.filePath("preferences.ini");
    settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
    settings.setPacer(pacer);

    ControllerServices controllerServices;
    controllerServices.seed = seed;
    controllerServices.pacer = &pacer;
    controllerServices.ids = &ids;
    controllerServices.clock = &clock;
    controllerServices.personalities = &fixturePersonalities();
    controller = std::make_unique<UnifiedGameController>(std::move(config), controllerServices);
    tasks_.push_back(controller->initialize(catalogue));
    processEvents();
    if (controller->errorMessage()) throw std::runtime_error("ScreenFixture: " + *controller->errorMessage());
}

// The events run while the pacer, clock and ids still exist, since members are destroyed after
// this body. The clock is unbound last, so waits that are unwinding still find it.
ScreenFixture::~ScreenFixture() {
    controller.reset();
    processEvents();
    pacer.bindClock(nullptr);
}

// Looked up anew on each call; it needs a live controller, so it cannot be used once the
// destructor has reset it.
GameState& ScreenFixture::game() { return *controller->gameManagerForTesting().gameState(); }

// Matches the exact display name, not the id: "Tri-Blade" is found, "fixture_tri_blade" throws.
CardPtr ScreenFixture::card(std::string_view name) const {
    for (const CardPtr& candidate : catalogue.all()) {
        if (candidate->name == name) return candidate;
    }
    throw std::invalid_argument("ScreenFixture: no fixture card named \"" + std::string(name) + "\"");
}

// Meant for cards with stats, whose flags decide the unit's category and the champion or castle
// slot. A later champion of the same owner takes over the slot. The slots are filled after the
// board has accepted the unit, so a refused cell leaves them as they were.
UnitPtr ScreenFixture::placeUnit(std::string_view cardName, Player owner, Position cell) {
    const CardPtr made = card(cardName);
    auto unit = std::make_shared<UnitOnBoard>(made, ids.unitId(valueName(owner)), owner, cell, optionsFor(*made));
    if (!game().placeUnit(unit, cell)) {
        throw std::invalid_argument("ScreenFixture: cannot place " + made->name + " on " + cell.toString());
    }
    PlayerState& side = game().playerState(owner);
    if (made->stats->isHeroUnit) side.championUnit = unit;
    if (made->stats->isCastle) side.castleUnit = unit;
    recalculateVision();
    return unit;
}

void ScreenFixture::setTile(Position cell, TileType type) {
    if (!isOnBoard(cell)) throw std::invalid_argument("ScreenFixture: no cell " + cell.toString());
    auto found = game().tiles.find(cell);
    if (found == game().tiles.end()) {
        game().tiles.insert_or_assign(cell, Tile{.position = cell, .type = type});
    } else {
        // Changes the type alone, so whatever else the tile holds is kept.
        found.value().type = type;
    }
    recalculateVision();
}

void ScreenFixture::setFlow(Player player, std::int64_t flow) { game().playerState(player).flow = flow; }

void ScreenFixture::setHand(Player player, const std::vector<std::string>& cardNames) {
    std::vector<CardPtr> hand;
    // Names are resolved before the hand is replaced, so an unknown one throws and leaves the old
    // hand in place.
    for (const std::string& name : cardNames) hand.push_back(card(name));
    game().playerState(player).hand = std::move(hand);
}

void ScreenFixture::recalculateVision() {
    game().calculateVision(Player::player1);
    game().calculateVision(Player::player2);
}

// Call this after placeUnit() and setTile(): both recalculate vision and would undo the chosen
// cells.
void ScreenFixture::setVisibleCells(Player viewer, const std::vector<Position>& cells) {
    GameState::PositionSet visible;
    for (const Position& cell : cells) visible.insert(cell);
    game().visiblePositions.insert_or_assign(viewer, std::move(visible));
}

// The count is passed on as given and not compared with the card's own cost; for the Colossus the
// matching value is 2.
void ScreenFixture::startTributeSelection(std::string_view cardName, std::vector<UnitPtr> tributes,
                                          std::int64_t count) {
    selection().startTributeSelection(card(cardName), std::move(tributes), count);
}

void ScreenFixture::setCurrentBattleUnit(UnitPtr unit) {
    // Copied here and moved on the next line; the other way round the controller would receive a
    // null unit.
    controller->currentBattleUnitForTesting() = unit;
    selection().currentBattleUnit = std::move(unit);
}

void ScreenFixture::endMatch(Player loser) {
    PlayerState& side = game().playerState(loser);
    if (!side.championUnit) {
        // handleGameOver() is to see a fallen champion even if the test placed none, so one is
        // made from the side's champion card. It is held by the player state alone and never put
        // on the board, despite its position.
        side.championUnit = std::make_shared<UnitOnBoard>(side.championCard, std::string(valueName(loser)) + "_champion",
                                                          loser, Position(0, 0), optionsFor(*side.championCard));
    }
    side.championUnit->currentHp = 0;
    game().phase = GamePhase::gameOver;
    controller->handleGameOver();
}

// Events run first so that waits already due to begin do so before time moves. A span of 40 ms
// goes as 16, 16 and 8, and a wait started by an event in between counts from that frame, not from
// the end of the span. A zero or negative span just runs events.
void ScreenFixture::advance(std::chrono::milliseconds span) {
    processEvents();
    while (span > std::chrono::milliseconds::zero()) {
        const auto step = std::min(span, kFrame);
        pacer.advance(step);
        span -= step;
        processEvents();
    }
}

void ScreenFixture::processEvents() {
    for (int i = 0; i < kSettleRounds; ++i) QApplication::processEvents();
}

// Does not call processEvents() itself, unlike hover(); follow it with processEvents() or
// advance() to see work the click has queued.
void ScreenFixture::click(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pointIn(widget, at));
}

void ScreenFixture::doubleClick(QWidget* widget, QPoint at) {
    // As Qt delivers one: press, release, then the second press as a double
    // click, and its release.
    const QPoint point = pointIn(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

void ScreenFixture::rightClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, pointIn(widget, at));
}

void ScreenFixture::hover(QWidget* widget, QPoint at) {
    // Moves the cursor itself, so Qt sends the enter, hover and move events
    // (and later the leave) as it would for a real pointer.
    QTest::mouseMove(widget, pointIn(widget, at));
    processEvents();
}

void ScreenFixture::clickCell(GameBoardWidget* board, Position cell) {
    // cellCenter() gives a fractional point in the board's coordinates, rounded here to the
    // nearest pixel.
    click(board, board->cellCenter(cell).toPoint());
}

void ScreenFixture::rightClickCell(GameBoardWidget* board, Position cell) {
    rightClick(board, board->cellCenter(cell).toPoint());
}

void ScreenFixture::hoverCell(GameBoardWidget* board, Position cell) {
    hover(board, board->cellCenter(cell).toPoint());
}

// Reading the property covers labels, buttons and line edits alike, which share no text() in a
// common base. Widgets without the property give an invalid value and are left out. The match is
// exact and ignores visibility, so hidden widgets are returned too.
std::vector<QWidget*> ScreenFixture::findAllByText(QWidget* root, const QString& text) {
    std::vector<QWidget*> found;
    if (!root) return found;
    const auto matches = [&text](QWidget* widget) {
        const QVariant value = widget->property("text");
        return value.isValid() && value.toString() == text;
    };
    if (matches(root)) found.push_back(root);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (matches(child)) found.push_back(child);
    }
    return found;
}

QWidget* ScreenFixture::findByText(QWidget* root, const QString& text) {
    const auto found = findAllByText(root, text);
    return found.empty() ? nullptr : found.front();
}

}  // namespace veyra
