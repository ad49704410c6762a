/*
 * Builds the cards, scenarios and controller that input tests act on. The card helpers feed
 * inputCatalogue, the scenario helpers name cards by the "card_" prefix plus their name, and
 * InputHarness joins the two into a running controller whose board and hands hold what the test
 * asked for. A test then selects hand cards, taps cells and calls expectZones to check that no
 * card went missing or was doubled on the way.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller_harness.h"
#include "headless_match/match_invariants.h"
#include "model/card/cast_cost.h"
#include "model/match/player_state.h"

namespace veyra::inputtest {

using namespace controllertest;

// With an attack of 0 the unit gets no basic attack manifest at all; abilityUnit relies on this to
// make units that have only their ability.
inline std::shared_ptr<CardModel> soldier(const std::string& name, std::int64_t speed, std::int64_t atk = 3,
                                          std::int64_t cost = 1) {
    auto card = makeCard(name, "unit", 10);
    card->cost = cost;
    card->stats->speed = speed;
    card->stats->move = 2;
    card->stats->atk = atk;
    card->stats->attackRange = 1;
    if (atk > 0) card->stats->basicAttackManifests = {"crush"};
    return card;
}

inline CardEffect effectOf(const std::string& trigger, const std::string& effect,
                           std::optional<std::string> target = std::nullopt, Json value = nullptr) {
    CardEffect entry;
    entry.trigger = trigger;
    entry.effect = effect;
    entry.target = std::move(target);
    // A JSON null, which is also the default argument, leaves the entry's value as it was
    // constructed rather than storing an explicit null.
    if (!value.is_null()) entry.value = std::move(value);
    return entry;
}

inline std::shared_ptr<CardModel> spellCard(const std::string& name, std::vector<CardEffect> effects,
                                            std::int64_t cost = 1) {
    auto card = makeCard(name, "spell");
    // The card comes out of makeCard first, and its stats are then dropped, so a spell carries
    // none.
    card->stats.reset();
    card->cost = cost;
    card->effects = std::move(effects);
    return card;
}

// A unit whose battle ability is `effect`, paid with `costType`.
inline std::shared_ptr<CardModel> abilityUnit(const std::string& name, const std::string& effect, Json value,
                                              const std::string& costType = "none") {
    auto card = soldier(name, 9, 0);
    CardEffect ability = effectOf("battle_ability", effect, std::nullopt, std::move(value));
    // Only the "discard_card" cost has an amount, namely 1; for any other cost type the amount is
    // 0.
    ability.costConfig = EffectCost{.type = costType, .amount = costType == "discard_card" ? 1 : 0};
    card->effects = {ability};
    return card;
}

// The dozen cards the input tests play with, beside the small pool that the
// controller deals its leaders from.
inline CardCatalogue inputCatalogue() {
    CardCatalogue catalogue = smallCatalogue();
    catalogue.add(soldier("Footman", 5));
    catalogue.add(soldier("Guard", 2));
    catalogue.add(soldier("Recruit", 1));
    auto archer = soldier("Archer", 8, 2);
    archer->stats->attackRange = 3;
    archer->stats->basicAttackManifests = {"crush", "pierce"};
    // Gives each manifest its own range: crush reaches 1 and pierce reaches 3, beside the unit's
    // general attack range of 3. Picking an attack type therefore changes which cells the Archer
    // can hit.
    OrderedMap<std::string, ManifestAttackConfig> ranges;
    ranges.insert_or_assign("crush", ManifestAttackConfig{.range = 1});
    ranges.insert_or_assign("pierce", ManifestAttackConfig{.range = 3});
    archer->stats->manifestAttackConfigs = ranges;
    catalogue.add(archer);
    // Costs 1 like the plain soldiers but also asks for two sacrificed units, which makes it the
    // card for tribute tests.
    auto ogre = soldier("Ogre", 3, 5, 1);
    ogre->castCost = CastCost{.type = kCastCostSacrificeUnits, .count = 2};
    catalogue.add(ogre);
    catalogue.add(spellCard("Firebolt", {effectOf("on_play", "damage", "target_enemy", 3)}, 2));
    catalogue.add(spellCard("Mend", {effectOf("on_play", "heal_target", "target_ally", 3)}));
    catalogue.add(spellCard("Insight", {effectOf("on_play", "draw_cards", std::nullopt, 1)}));
    catalogue.add(spellCard("Blessing", {effectOf("on_play", "apply_buff", "target_unit", Json{{"atk", 1}})}));
    catalogue.add(spellCard("Rally", {effectOf("on_play", "apply_buff", "target_ally", Json{{"atk", 1}})}));
    auto blade = makeCard("Blade", "item");
    blade->stats.reset();
    blade->cost = 1;
    blade->itemConfig = ItemConfig{};
    catalogue.add(blade);
    auto carrier = soldier("Porter", 2);
    carrier->stats->itemSlots = 1;
    catalogue.add(carrier);
    catalogue.add(abilityUnit("Cleric", "heal_target", Json{{"heal_amount", 3}, {"range", 2}}));
    catalogue.add(abilityUnit("Monk", "heal_target", Json{{"heal_amount", 2}, {"range", 2}}, "discard_card"));
    catalogue.add(abilityUnit("Caller", "summon_token", Json{{"token_id", "card_wisp"}, {"range", 1}}));
    auto trap = makeCard("Trap", "socket");
    trap->stats.reset();
    trap->socketConfig = VeyraSocketConfig{};
    catalogue.add(trap);
    catalogue.add(abilityUnit("Hermit", "meditate", Json::object()));
    return catalogue;
}

// A scenario-mode controller: the human on player 1, the AI off, the manual
// pacer. The decks are emptied so that every card of the test is one it put
// there, and the zone checker counts the hands as dealt.
struct InputHarness {
    std::shared_ptr<ScenarioDefinition> definition;
    std::unique_ptr<ControllerHarness> h;
    headless::MatchInvariants invariants;

    // The order of steps counts. The controller is initialised first, since that puts the walls on
    // the board; vision is recalculated after the walls are gone, so that it does not rest on
    // them; and the cards are recorded last, once the decks are empty, or the checker would expect
    // cards that no longer exist.
    explicit InputHarness(std::shared_ptr<ScenarioDefinition> scenario) : definition(std::move(scenario)) {
        h = std::make_unique<ControllerHarness>(GameModeConfig::scenario(definition), 5, inputCatalogue());
        h->initialize();
        // The starting walls would crowd every list of own units.
        for (auto it = game().units.begin(); it != game().units.end();) {
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns and steps forward itself only when the unit stays.
            it = it->second->id.find("_wall_") != std::string::npos ? game().units.erase(it) : std::next(it);
        }
        game().calculateVision(Player::player1);
        game().calculateVision(Player::player2);
        game().player1->deck.clear();
        game().player2->deck.clear();
        invariants.recordDealt(game());
    }

    UnifiedGameController& c() { return h->c(); }
    GameState& game() { return h->game(); }
    PlayerState& human() { return *game().player1; }
    std::vector<std::string>& errors() { return h->errors; }
    // Takes the short name, "Footman" for "card_Footman", and returns the catalogue's own entry.
    CardPtr card(const std::string& name) const { return h->catalogue.find("card_" + name); }
    // Returns null for an empty cell, which tap passes on as a tap on bare ground.
    UnitPtr unitAt(Position cell) {
        const auto found = game().units.find(cell);
        return found == game().units.end() ? nullptr : found->second;
    }
    // Finds the first copy when the hand holds several, and gives -1 when it holds none.
    std::int64_t handIndexOf(const std::string& name) {
        for (std::size_t i = 0; i < human().hand.size(); ++i)
            if (human().hand[i]->name == name) return static_cast<std::int64_t>(i);
        return -1;
    }
    // The index is looked up at the time of the call, so this stays right after other cards have
    // left the hand. A name that is not in the hand selects -1, which reads back as no card.
    void selectHand(const std::string& name) { c().selectionForTesting().selectCard(handIndexOf(name)); }
    // Taps and lets everything the tap started run on the event loop.
    void tap(Position cell) {
        h->start(c().onCellTap(cell, unitAt(cell)));
        h->settle();
    }
    // No card lost or doubled; a card waiting for its cell counts as placed.
    void expectZones() {
        // Works on a copy, so the pending cards count for this one check only; recorded in the
        // member, they would still be counted after they had reached the board.
        headless::MatchInvariants withPending = invariants;
        for (const auto& pending : c().pendingPlacements()) withPending.recordTributed(pending.card);
        const auto broken = withPending.check(game(), c().gameManagerForTesting().activationManager());
        // The message dereferences the optional, which is fine because the streamed part is
        // evaluated only when the check fails, and then a text is present.
        EXPECT_EQ(broken, std::nullopt) << *broken;
    }
};

// Only player 1 gets a hand and flow here; units for either side come through the list, usually
// built with mine and theirs.
inline std::shared_ptr<ScenarioDefinition> mainPhaseScenario(std::vector<std::string> hand,
                                                             std::vector<ScenarioUnit> units,
                                                             std::int64_t flow = 10) {
    auto scenario = std::make_shared<ScenarioDefinition>();
    scenario->startPhase = GamePhase::mainPhase;
    scenario->turnNumber = 3;
    scenario->player1Flow = flow;
    for (const auto& name : hand) scenario->player1Hand.push_back("card_" + name);
    scenario->units = std::move(units);
    return scenario;
}

// Reuses the main phase scenario with a flow of 10, then overrides the phase and moves the turn
// number from 3 to 4.
inline std::shared_ptr<ScenarioDefinition> battleScenario(std::vector<ScenarioUnit> units,
                                                          std::vector<std::string> hand = {}) {
    auto scenario = mainPhaseScenario(std::move(hand), std::move(units), 10);
    scenario->startPhase = GamePhase::battlePhase;
    scenario->turnNumber = 4;
    return scenario;
}

inline ScenarioUnit mine(Position cell, const std::string& name) { return {cell, "card_" + name, Player::player1}; }
inline ScenarioUnit theirs(Position cell, const std::string& name) {
    return {cell, "card_" + name, Player::player2};
}

}  // namespace veyra::inputtest
