#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "controller/unified_game_controller.h"
#include "model/card/card_catalogue.h"
#include "screen_fixture/settle.h"
#include "services/ui_settings.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"

namespace veyra {

class AIPersonalityManager;
class GameBoardWidget;

// The personalities and the effects of the game's bundle (the compiled-in
// one in the test and benchmark programs), read once per process; the game
// bundle itself is left as it is, since views read their pictures from it.
AIPersonalityManager& fixturePersonalities();

// A real match for a screen under test, on virtual time: a UnifiedGameController
// whose services are a manual Pacer bound to a FakeClock, an IdGenerator on that
// clock, a seed and the personalities of the game's bundle (the compiled-in
// one in the test and benchmark programs); initialised over the twelve
// fixture cards (fixture_cards.h) with the turn loop not started, so no AI acts.
// Beside it a UISettings over a temporary preferences store, and the
// ScreenServices of all of these.
//
// The helpers change the match as a test needs it; they do not notify, so a
// test sets up what it wants and then calls notify() once, as the match would.
// (The selection state's own mutators, startTributeSelection among them,
// report their change at once, as they do in the game.)
// Helpers that name a card take a fixture card's name and throw
// std::invalid_argument for any other.
class ScreenFixture {
public:
    // The human plays player 1 unless the mode says otherwise.
    explicit ScreenFixture(GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true),
                           std::uint64_t seed = 7);
    // Disposes of the controller first and lets its pending waits unwind.
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    IdGenerator ids{clock};

    QTemporaryDir settingsDir;  // holds the preferences file
    UISettings settings;
    ScreenServices services{settings, pacer, clock, GameModeDialog::opener(settings)};
    CardCatalogue catalogue;
    std::unique_ptr<UnifiedGameController> controller;

    UnifiedGameController& c() { return *controller; }
    GameState& game();
    // The test seam: writable, for arranging a selection.
    MatchSelection& selection() { return controller->selectionForTesting(); }
    // A fixture card by name.
    CardPtr card(std::string_view name) const;

    // ---- the match ----
    // A new unit of the card on the cell; a champion or castle card becomes
    // its owner's champion or castle. Vision is recalculated. Throws
    // std::invalid_argument when the cell cannot take it.
    UnitPtr placeUnit(std::string_view cardName, Player owner, Position cell);
    void setTile(Position cell, TileType type);
    void setPhase(GamePhase phase) { game().phase = phase; }
    void setTurn(std::int64_t turnNumber) { game().turnNumber = turnNumber; }
    void setCurrentPlayer(Player player) { game().currentPlayer = player; }
    void setFlow(Player player, std::int64_t flow);
    void setHand(Player player, const std::vector<std::string>& cardNames);
    // Recomputes what each side sees (player 1 first), as the match does
    // after every move.
    void recalculateVision();
    // Replaces what `viewer` sees with exactly `cells` (the rest lies under fog).
    void setVisibleCells(Player viewer, const std::vector<Position>& cells);
    // The selection state's tribute mode for a card that asks for tributes.
    void startTributeSelection(std::string_view cardName, std::vector<UnitPtr> tributes, std::int64_t count);
    // The unit whose battle turn it is, on the controller and the selection state.
    void setCurrentBattleUnit(UnitPtr unit);
    // `loser`'s champion falls and the controller declares the winner.
    void endMatch(Player loser);
    // Tells the controller's listeners, as the match does after a change.
    void notify() { controller->notifyListeners(); }

    // ---- time and events ----
    // Moves virtual time in 16 ms steps (a frame each), letting the event loop
    // run after every step; the clock moves with the pacer.
    void advance(std::chrono::milliseconds span);
    static void processEvents();

    // ---- input, at a widget's point (its centre by default) ----
    static void click(QWidget* widget, QPoint at = {});
    static void doubleClick(QWidget* widget, QPoint at = {});
    static void rightClick(QWidget* widget, QPoint at = {});
    // The pointer enters the widget and rests at the point.
    static void hover(QWidget* widget, QPoint at = {});

    // ---- input on a board cell, at its centre ----
    static void clickCell(GameBoardWidget* board, Position cell);
    static void rightClickCell(GameBoardWidget* board, Position cell);
    static void hoverCell(GameBoardWidget* board, Position cell);

    // ---- finding widgets ----
    // Every widget under `root` (root included) whose "text" property is `text`.
    static std::vector<QWidget*> findAllByText(QWidget* root, const QString& text);
    // The first of them, or nullptr.
    static QWidget* findByText(QWidget* root, const QString& text);
    template <class T = QWidget>
    static T* findByName(QWidget* root, const QString& objectName) {
        if (!root) return nullptr;
        if (auto* self = qobject_cast<T*>(root); self && root->objectName() == objectName) return self;
        return root->findChild<T*>(objectName);
    }

private:
    std::vector<QCoro::Task<>> tasks_;
};

}  // namespace veyra
