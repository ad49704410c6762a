/*
 * Builds spell, item and carrier cards for activation tests and runs spells through a real
 * executor. SpellHarness joins a fresh match, a manual pacer and the controllers the executor
 * needs. Its cast method wraps a card in an activation, starts the effects detached and drains
 * pending work before returning. A test then compares the match state, the game log and the
 * recorded lines.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "async/detach.h"
#include "base/json.h"
#include "match_fixture.h"
#include "model/card/card_model.h"

namespace veyra::acttest {

using matchtest::drain;
using matchtest::makeEffect;
using matchtest::makeUnitCard;
using matchtest::Match;

// The id comes from the name alone, so two spells of one name share an id but remain separate
// objects.
inline std::shared_ptr<CardModel> makeSpell(const std::string& name, std::vector<CardEffect> effects,
                                            std::int64_t cost = 1) {
    auto card = std::make_shared<CardModel>();
    card->id = "spell_" + name;
    card->name = name;
    card->type = "spell";
    card->cost = cost;
    card->effects = std::move(effects);
    return card;
}

inline CardEffect spellEffect(const std::string& effect, const std::string& target, Json value = nullptr,
                              const std::string& trigger = "on_play") {
    CardEffect entry = makeEffect(trigger, effect);
    entry.target = target;
    // A null value means "none given" and leaves whatever makeEffect set, so a JSON null can't be
    // passed on through this helper.
    if (!value.is_null()) entry.value = std::move(value);
    return entry;
}

inline std::shared_ptr<CardModel> makeItem(const std::string& name, std::int64_t cost = 1, std::int64_t equipCost = 0,
                                           bool possessed = false) {
    auto card = std::make_shared<CardModel>();
    card->id = "item_" + name;
    card->name = name;
    card->type = "item";
    card->cost = cost;
    // Only the equip cost and the possessed flag are set; the other item settings keep their
    // defaults.
    ItemConfig config;
    config.equipCost = equipCost;
    config.possessed = possessed;
    card->itemConfig = config;
    return card;
}

// A unit card with item slots.
inline std::shared_ptr<CardModel> makeCarrier(const std::string& name, std::int64_t hp = 10, std::int64_t slots = 1) {
    auto card = makeUnitCard(name, hp);
    // Item slots live in the stats, so this relies on makeUnitCard having filled them in.
    card->stats->itemSlots = slots;
    return card;
}

// Counts in how many places a card object sits: hands, decks, scrap piles,
// item slots of units on the board, and units on the board.
inline int zonesOf(const GameState& state, const CardPtr& card) {
    // Cards are compared by pointer, so a copy with the same id does not count. A card that was
    // moved correctly gives 1, a vanished one 0, and one added without being removed elsewhere 2.
    int count = 0;
    for (const auto& side : {state.player1, state.player2}) {
        for (const auto* list : {&side->hand, &side->deck, &side->graveyard})
            for (const auto& c : *list) count += c == card ? 1 : 0;
    }
    for (const auto& [cell, unit] : state.units) {
        if (unit->card == card) ++count;
        for (const auto& [slot, item] : unit->equippedItems) count += item->card == card ? 1 : 0;
    }
    return count;
}

// The whole line must match; part of a line is not enough.
inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace veyra::acttest

#include "feedback/hitsplat_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "match/spell_effect_executor.h"

namespace veyra::acttest {

// A spell executor on a manual pacer over a fresh match, recording its log
// lines and the game-over notices.
struct SpellHarness {
    // Members are built in this order and destroyed in reverse. The executor comes last because it
    // holds pointers to the controllers and must go before them.
    Pacer pacer{Pacer::Mode::manual};
    Match match;
    HitsplatController hitsplats{pacer};
    std::unique_ptr<UnitOverlayController> overlays;
    std::vector<std::string> lines;
    int gameOvers = 0;
    std::unique_ptr<SpellEffectExecutor> spells;

    explicit SpellHarness(bool withOverlays = false, int deckSize = 10) : match(deckSize) {
        // Made before the executor, which takes the raw pointer once. Without overlays that
        // pointer is null.
        if (withOverlays) overlays = std::make_unique<UnitOverlayController>();
        // The callbacks capture this, so a harness must stay at the address where it was built.
        spells = std::make_unique<SpellEffectExecutor>(
            match.state, &hitsplats, [this](const std::string& line) { lines.push_back(line); }, overlays.get(),
            nullptr, pacer);
        spells->onGameOver = [this] { ++gameOvers; };
    }
    GameState& state() const { return *match.state; }
    // This is the game log kept in the match state; the lines member holds what the executor sends
    // to its log callback.
    std::vector<std::string>& messages() const { return match.state->gameLog; }
    void cast(const CardPtr& card, const UnitPtr& target = nullptr, Player caster = Player::player1) {
        // The activation is shared because the detached task may still need it after a suspension,
        // when this call's locals would no longer do.
        auto activation = std::make_shared<const CardActivation>(
            CardActivation{.card = card, .player = caster, .type = CardActivationType::spell, .targetUnit = target});
        detach(spells->executeSpellEffects(activation), "test");
        drain();
    }
    bool logged(const std::string& line) const { return contains(lines, line); }
};

}  // namespace veyra::acttest
