/*
 * Turns a list of card definitions into a running deck builder controller for view tests. The
 * fixture's constructor writes each card as a file of its own through the database fixture it
 * derives from, lets a card loader read those files, and then builds the controller on that loader
 * and the same database. The steps depend on that order, since the loader can find only what has
 * been written and the controller is handed a loader that has finished. Tests then fetch cards by
 * id through the controller and move time by hand, because the pacer is manual and bound to a fake
 * clock.
 */
#pragma once

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "decks/deck_builder_controller.h"
#include "services/card_loader_service.h"
#include "services/database_fixture.h"
#include "services/preferences_store.h"

namespace veyra::test_support {

// A dozen cards for the deck builder's views, written as card files: each
// kind of card the preview tells apart (units with and without art, a hero
// with a known and one with an unknown zodiac sign, spells with and without a
// cast cost, sockets with and without settings, an item with a slot type) and
// a major arcana card for the copy limit.
inline std::vector<Json> deckViewCards() {
    // The ids must differ from one another, since the fixture uses each as a file name and a
    // repeated id would overwrite the earlier card's file. Some values sit on an edge: archer has
    // a fireAtk of 0 beside attacks above zero, offering has a cast cost whose count is 0, and
    // magician and sketch share one picture, which only sketch marks as temporary.
    return {
        Json{{"id", "magician"}, {"name", "The Magician"}, {"type", "unit"}, {"karma", "white"}, {"cost", 3},
             {"rarity", "epic"}, {"is_major_arcana", true}, {"description", "Bends the board."},
             {"stats", {{"hp", 5}, {"speed", 3}, {"move", 2}, {"magicAtk", 3}, {"basicAttackManifests", {"magic"}}}},
             {"art", {{"imagePath", "assets/card_art/major_arcana/arcana_01_the_magician.jpg"}}}},
        Json{{"id", "squire"}, {"name", "Squire"}, {"type", "unit"}, {"subtype", "soldier"}, {"karma", "neutral"},
             {"cost", 1}, {"rarity", "common"}, {"description", "A loyal squire."},
             {"flavor_text", "Polishes the armour twice."},
             {"stats", {{"hp", 3}, {"suit", "hearts"}, {"slashDef", 2}, {"level", 2}}}},
        Json{{"id", "archer"}, {"name", "Archer"}, {"type", "unit"}, {"karma", "black"}, {"cost", 2},
             {"rarity", "common"}, {"description", "Shoots from afar."},
             {"stats", {{"hp", 2}, {"stabAtk", 2}, {"slashAtk", 1}, {"fireAtk", 0}, {"attackRange", 3},
                        {"basicAttackManifests", {"stab"}}}}},
        Json{{"id", "queen"}, {"name", "Queen of Cups"}, {"type", "unit"}, {"karma", "white"}, {"cost", 5},
             {"rarity", "legendary"}, {"deck_limit", 1}, {"description", "Leads with grace."},
             {"unit_subtypes", {"hero", "queen"}},
             {"stats", {{"hp", 9}, {"level", 1}, {"isHeroUnit", true}, {"heroRank", "queen"}, {"zodiac_sign", "LEO"},
                        {"item_slots", 3}, {"item_slot_types", {"weapon"}}}}},
        Json{{"id", "wanderer"}, {"name", "Wanderer"}, {"type", "unit"}, {"karma", "neutral"}, {"cost", 4},
             {"rarity", "rare"}, {"description", "Walks alone."},
             {"stats", {{"hp", 6}, {"isHeroUnit", true}, {"zodiac_sign", "ophiuchus"}}}},
        Json{{"id", "fireball"}, {"name", "Fireball"}, {"type", "spell"}, {"karma", "black"}, {"cost", 2},
             {"rarity", "rare"}, {"description", "Burns a target."},
             {"cast_cost", {{"type", "discard_cards"}, {"count", 1}}},
             {"effects", {{{"trigger", "on_cast"}, {"effect", "damage"}, {"description", "Deals 3 damage."},
                           {"cost", "1 Flow"}}}}},
        Json{{"id", "offering"}, {"name", "Offering"}, {"type", "spell"}, {"karma", "white"}, {"cost", 0},
             {"rarity", "common"}, {"description", "Free to cast."},
             {"cast_cost", {{"type", "sacrifice_units"}, {"count", 0}}}},
        Json{{"id", "sketch"}, {"name", "Sketch"}, {"type", "spell"}, {"karma", "neutral"}, {"cost", 1},
             {"rarity", "uncommon"}, {"description", "Not yet painted."},
             {"art", {{"imagePath", "assets/card_art/major_arcana/arcana_01_the_magician.jpg"}, {"isTemp", true},
                      {"artist", "A. Painter"}}}},
        Json{{"id", "ghost"}, {"name", "Ghost"}, {"type", "unit"}, {"karma", "black"}, {"cost", 1},
             {"rarity", "common"}, {"description", "Its picture is lost."}, {"stats", {{"hp", 1}}},
             {"art", {{"imagePath", "assets/card_art/nowhere/ghost.jpg"}}}},
        Json{{"id", "trap"}, {"name", "Trap Seal"}, {"type", "veyra_socket"}, {"karma", "neutral"}, {"cost", 1},
             {"rarity", "uncommon"}, {"description", "Snaps shut."}, {"socket_config", {{"one_shot", true}}}},
        Json{{"id", "aura"}, {"name", "Aura Seal"}, {"type", "veyra_socket"}, {"karma", "white"}, {"cost", 2},
             {"rarity", "rare"}, {"description", "Hums quietly."}},
        Json{{"id", "helm"}, {"name", "Iron Helm"}, {"type", "equipment"}, {"karma", "neutral"}, {"cost", 2},
             {"rarity", "common"}, {"description", "Worn by guards."}, {"item_config", {{"slot_type", "armor"}}}},
    };
}

// Stamps the fields every card file carries.
inline Json deckViewCardFile(Json card) {
    // An empty list is added only where the card has none, so fireball keeps its own effect. The
    // card is taken by value, which leaves the caller's copy as it was. The card number comes from
    // the id: squire becomes "DV-squire".
    if (!card.contains("effects")) card["effects"] = Json::array();
    card["card_number"] = "DV-" + card["id"].get<std::string>();
    return card;
}

// A real deck builder controller over a temporary database holding `cards`,
// with the views' manual pacer and fake clock.
class DeckViewFixture : public DatabaseFixture {
protected:
    explicit DeckViewFixture(const std::vector<Json>& cards = deckViewCards())
        : preferences_(QString::fromStdString(tempPath("prefs.ini"))) {
        pacer.bindClock(&clock);
        writeAsset("assets/cards/.card_version", "1\n");
        // The major arcana card is written to the minor_arcana folder like the others, so here its
        // is_major_arcana field is what sets it apart, not its place on disk.
        for (const Json& card : cards)
            writeAsset("assets/cards/minor_arcana/" + card["id"].get<std::string>() + ".json",
                       deckViewCardFile(card).dump());
        loader_ = std::make_unique<CardLoaderService>(helper(), &preferences_);
        // The capture lives to the end of the constructor, so it spans the card load and the
        // controller's initialization alike.
        LogCapture quiet;
        loader_->loadAllCards();
        controller = std::make_unique<DeckBuilderController>(loader_.get(), &helper());
        controller->initialize();
    }
    // This body runs before any member is destroyed, so the pacer lets go of the clock while both
    // still exist.
    ~DeckViewFixture() override { pacer.bindClock(nullptr); }

    // Throws for an unknown id, so a mistyped id stops the test at the lookup instead of passing a
    // null card on to a view.
    CardPtr cardById(const std::string& id) const {
        CardPtr card = controller->allCards().find(id);
        if (!card) throw std::invalid_argument("no fixture card " + id);
        return card;
    }

    // Moves virtual time in frames, letting the event loop run after each.
    void advance(std::chrono::milliseconds span) {
        // Work already queued runs at the present time, before the first step. A span of zero or
        // less does only this.
        QApplication::processEvents();
        while (span > std::chrono::milliseconds::zero()) {
            // The last step is cut to what remains, so the total is exact: 40 ms goes as 16, 16
            // and 8.
            const auto step = std::min(span, std::chrono::milliseconds(16));
            pacer.advance(step);
            span -= step;
            QApplication::processEvents();
        }
    }

    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    // The order of these members matters. The loader is given a pointer to the preferences and the
    // controller one to the loader, and members are destroyed in reverse, so each user goes before
    // what it points to.
    PreferencesStore preferences_;
    std::unique_ptr<CardLoaderService> loader_;
    std::unique_ptr<DeckBuilderController> controller;
};

}  // namespace veyra::test_support
