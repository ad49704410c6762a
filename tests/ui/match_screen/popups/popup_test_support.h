#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <memory>
#include <string>

#include "async/detach.h"
#include "match/turn_manager.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/popups/popup_look.h"
#include "ui/match_screen/popups/selection_action_popup.h"

// A real match under a body-sized parent with the selection popup host on
// it: the tests select, anchor and click as a player does.
namespace veyra::popupstest {

using UnitPtr = std::shared_ptr<UnitOnBoard>;
namespace cards = fixturecards;

class PopupRig {
public:
    explicit PopupRig(QSize size = {1280, 720}) {
        window.resize(size);
        host = std::make_unique<SelectionPopupHost>(f.c(), f.settings, &window);
        // As the body does on every notification, at once.
        QObject::connect(&f.c(), &UnifiedGameController::changed, &window, [this] { host->refresh(); });
        window.show();
        f.setCurrentPlayer(Player::player1);
        f.setPhase(GamePhase::mainPhase);
    }
    ~PopupRig() { host.reset(); }

    ScreenFixture f;
    QWidget window;
    std::unique_ptr<SelectionPopupHost> host;

    MatchSelection& state() { return f.selection(); }
    QWidget* popup() const { return host->popup(); }

    // The board cell's rectangle as the body lays it out.
    QRectF cellRect(Position cell) const { return popupBoardCell(host->placementInput({}), cell); }

    // Anchors the popup at the unit's cell and selects it, as a tap does.
    void select(const UnitPtr& unit, bool isEnemy = false) {
        f.c().onSelectedElementPositionChanged(cellRect(unit->position));
        state().selectUnit(unit, isEnemy);
    }

    // Runs the battle phase until `unit` is the unit to act: the turn
    // manager, the controller and the selection all name it.
    void startBattleTurnOf(const UnitPtr& unit) {
        TurnManager& turns = f.c().gameManagerForTesting().turnManager();
        turns.initializeBattlePhase();
        detach(turns.processBattlePhaseOnly(), "popup test");
        for (int i = 0; i < 40 && turns.currentBattleUnit() != unit; ++i) {
            if (f.c().phaseAnnouncementCompleter()) f.c().onAnnouncementComplete();
            f.advance(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(turns.currentBattleUnit(), unit);
        ASSERT_EQ(state().currentBattleUnit, unit);
        f.setPhase(GamePhase::battlePhase);
    }

    // A card like the fixture card `name`, changed by `change`.
    template <class Change>
    CardPtr cardLike(const char* name, Change change) const {
        auto made = std::make_shared<CardModel>(*f.card(name));
        change(*made);
        return made;
    }

    template <class T = QWidget>
    T* find(const QString& objectName) const {
        return popup() ? ScreenFixture::findByName<T>(popup(), objectName) : nullptr;
    }
    QWidget* findText(const QString& text) const {
        return popup() ? ScreenFixture::findByText(popup(), text) : nullptr;
    }
};

// The tooltip a hover over the widget shows, or empty when none shows.
inline QString hoverToolTip(QWidget* widget) {
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(widget, &hover);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

}  // namespace veyra::popupstest

namespace veyra::popupstest {

inline CardEffect popupEffect(const std::string& trigger, const std::string& effect, std::optional<Json> cost = {},
                              const std::string& description = {}) {
    CardEffect made;
    made.trigger = trigger;
    made.effect = effect;
    made.cost = std::move(cost);
    made.description = description;
    return made;
}

// An item card with an activate cost (none: it cannot be activated).
inline CardPtr popupItem(const std::string& name, std::optional<std::int64_t> activateCost,
                         std::optional<std::string> subtype = {}, bool possessed = false) {
    auto made = std::make_shared<CardModel>();
    made->id = "popup_item_" + name;
    made->name = name;
    made->type = kCardTypeItem;
    made->subtype = std::move(subtype);
    made->description = "Strikes true";
    ItemConfig config;
    config.activateCost = activateCost;
    config.possessed = possessed;
    made->itemConfig = config;
    return made;
}

inline std::shared_ptr<EquippedItem> equip(const UnitPtr& unit, std::int64_t slot, const CardPtr& item) {
    auto equipped = std::make_shared<EquippedItem>(item);
    unit->equippedItems.insert_or_assign(slot, equipped);
    return equipped;
}

}  // namespace veyra::popupstest
