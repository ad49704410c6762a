/*
 * Writes a scenario into an existing match state: mulligan flags and hands, then flow and turn,
 * then units, and vision last. Unknown card ids, items that do not fit and refused cells are
 * collected in the report while the rest goes on. The order matters, because item bonuses depend
 * on the turn and vision is computed once the units are placed.
 */
#include "scenarios/scenario_setup.h"

#include <memory>

#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Replaces the dealt hand. An unknown id leaves no gap: ids a, x, b with x missing from the
// catalogue give a hand of a, b.
void fillHand(PlayerState& player, const std::vector<std::string>& ids, const CardCatalogue& catalogue,
              ScenarioSetupReport& report) {
    player.hand.clear();
    for (const auto& id : ids) {
        if (CardPtr card = catalogue.find(id))
            player.hand.push_back(std::move(card));
        else
            report.unknownCardIds.push_back(id);
    }
}

}  // namespace

ScenarioSetupReport applyScenarioToState(const ScenarioDefinition& scenario, const CardCatalogue& catalogue,
                                         GameState& state, IdGenerator& ids) {
    ScenarioSetupReport report;
    // Both sides are dereferenced unchecked, so the state must already hold its two players.
    state.player1->hasUsedMulligan = true;
    state.player2->hasUsedMulligan = true;
    fillHand(*state.player1, scenario.player1Hand, catalogue, report);
    fillHand(*state.player2, scenario.player2Hand, catalogue, report);
    // The caps stay: a scenario may hand out more flow than a side could hold.
    state.player1->flow = scenario.player1Flow;
    state.player2->flow = scenario.player2Flow;
    state.turnNumber = scenario.turnNumber;
    // Read after the turn is set, so item bonuses follow the scenario's turn.
    const bool sun = state.isSunPhase();

    for (const ScenarioUnit& entry : scenario.units) {
        CardPtr card = catalogue.find(entry.cardId);
        // Without a card no unit can be built; its items are not looked up and so do not reach the
        // report either.
        if (!card) {
            report.unknownCardIds.push_back(entry.cardId);
            continue;
        }
        // The generator keeps the millisecond part unique; row and column make
        // the id readable on the board.
        std::string id = ids.unitId(valueName(entry.owner)) + "_" + std::to_string(entry.position.row) + "_" +
                         std::to_string(entry.position.col);
        auto unit = std::make_shared<UnitOnBoard>(card, std::move(id), entry.owner, entry.position);
        if (entry.hpOverride) unit->currentHp = *entry.hpOverride;
        for (const auto& itemId : entry.equippedItems) {
            CardPtr item = catalogue.find(itemId);
            if (!item) {
                report.unknownCardIds.push_back(itemId);
                continue;
            }
            // findSlotForItem() is asked only if the unit can take the item, and a negative slot
            // never reaches equipItem(). A refusal at any of the three steps gives one report
            // entry.
            const std::int64_t slot = unit->canEquipItem(*item) ? unit->findSlotForItem(*item) : -1;
            if (slot < 0 || !unit->equipItem(item, slot, sun))
                report.unfittingItems.push_back({entry.cardId, entry.position, itemId});
        }
        unit->recalculateItemBonuses(sun);
        // Units are placed in list order, so of two entries naming the same cell the later one is
        // refused.
        if (!state.placeUnit(unit, entry.position)) report.refusedCells.push_back(entry.position);
    }

    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    return report;
}

}  // namespace veyra
