/*
 * Gives deck builder tests their catalogue, services, stored decks and widget helpers. A table of
 * cards becomes JSON for the base fixture, or the shipped card files are copied into its bundle
 * and loaded; both constructors then share the same wiring of settings, pacer and clock.
 * Controllers and stored decks go through the same database helper, so what a test stores is what
 * a screen lists. The lookups accept a null root and can be nested, while click() turns a null
 * widget into a test failure and settles the event loop before returning.
 */
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "async/pacer.h"
#include "base/log.h"
#include "decks/deck_builder_controller.h"
#include "screen_fixture/settle.h"
#include "services/card_loader_service.h"
#include "services/database_fixture.h"
#include "ui/screens/decks/deck_view_fixture.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"

namespace veyra::test_support {

// One card of the deck builder's test catalogue.
struct DeckRigCard {
    const char* id;
    const char* name;
    const char* type;
    const char* karma;
    int cost;
    // Stats: absent when hp < 0.
    int hp = -1;
    // From here on, a null or empty value leaves its key out of the JSON instead of writing a
    // blank one. The fields down to castle are read for cards with stats.
    const char* suit = nullptr;
    const char* rank = nullptr;
    std::optional<int> speed = std::nullopt;
    std::optional<int> vision = std::nullopt;
    bool hero = false;
    bool castle = false;
    std::optional<int> deckLimit = std::nullopt;
};

// Heroes and castles with and without ranks, suits, speed and vision; every
// card type of the deck list, an "item" among them; costs 0 to 7; and two
// cards without a copy limit to fill a legal deck.
inline const std::vector<DeckRigCard>& deckRigCards() {
    // The rows are positional and follow the field order of DeckRigCard: a field inserted in the
    // middle would shift the values after it. That is why "storm" and "relic" spell out hp as -1
    // and the empty fields to reach their deckLimit of 100.
    static const std::vector<DeckRigCard> cards = {
        {"hero_king", "Heart King", "unit", "white", 4, 30, "hearts", "king", 4, std::nullopt, true},
        {"hero_queen", "Spade Queen", "unit", "black", 4, 25, "spades", "queen", 5, std::nullopt, true},
        {"hero_nobody", "Nameless Hero", "unit", "neutral", 4, 20, nullptr, nullptr, std::nullopt, std::nullopt, true},
        {"castle_amber", "Amber Keep", "unit", "neutral", 0, 50, "clubs", nullptr, std::nullopt, 3, false, true},
        {"castle_basalt", "Basalt Hold", "unit", "neutral", 0, 60, nullptr, nullptr, std::nullopt, std::nullopt, false,
         true},
        {"apex", "Apex", "unit", "white", 0, 2, "diamonds"},
        {"brute", "Brute", "unit", "black", 1, 3, "clubs"},
        {"colossus", "Colossus", "unit", "neutral", 5, 9},
        {"titan", "Titan", "unit", "black", 7, 12, "hearts"},
        {"swarm", "Swarm", "unit", "white", 1, 1, "spades", nullptr, std::nullopt, std::nullopt, false, false, 100},
        {"fireball", "Fireball", "spell", "black", 2},
        {"mend", "Mend", "spell", "white", 1},
        {"storm", "Storm", "spell", "black", 3, -1, nullptr, nullptr, std::nullopt, std::nullopt, false, false, 100},
        {"gate", "Veyra Gate", "veyra_socket", "neutral", 3},
        {"helm", "Iron Helm", "equipment", "neutral", 2},
        {"amulet", "Amulet", "item", "white", 2},
        {"relic", "Relic", "equipment", "neutral", 2, -1, nullptr, nullptr, std::nullopt, std::nullopt, false, false,
         100},
    };
    return cards;
}

inline Json deckRigCardJson(const DeckRigCard& c) {
    Json card = {{"id", c.id},       {"name", c.name}, {"type", c.type},       {"karma", c.karma},
                 {"cost", c.cost},   {"rarity", "common"}, {"description", ""}};
    // The limit belongs to the card itself, beside "cost", not to its stats.
    if (c.deckLimit) card["deck_limit"] = *c.deckLimit;
    // "fireball" keeps hp at -1 and gets no "stats" key; "castle_basalt" gets hp 60, atk 1, def 1
    // and is_castle, with no suit, rank, speed or vision.
    if (c.hp >= 0) {
        Json stats = {{"hp", c.hp}, {"atk", 1}, {"def", 1}};
        if (c.suit) stats["suit"] = c.suit;
        if (c.rank) stats["heroRank"] = c.rank;
        if (c.speed) stats["speed"] = *c.speed;
        if (c.vision) stats["visionRange"] = *c.vision;
        // Flags are written when true and otherwise left out, so readers meet a missing key and
        // not false.
        if (c.hero) stats["isHeroUnit"] = true;
        if (c.castle) stats["is_castle"] = true;
        card["stats"] = stats;
    }
    return card;
}

// The deck views' fixture over the deck builder's own catalogue (or the game's
// card files), with screen services on its manual pacer and the database's
// frozen clock, so stored decks and the screens read one time line.
class DeckBuilderRig : public DeckViewFixture {
protected:
    // The services are wired in the body because settings_ and services_ do not exist yet while
    // the base class is being built.
    explicit DeckBuilderRig(const std::vector<DeckRigCard>& cards = deckRigCards()) : DeckViewFixture(rigJson(cards)) {
        useRigServices();
    }

    // The game's own card files instead of the test catalogue.
    struct ShippedCatalogue {};
    explicit DeckBuilderRig(ShippedCatalogue) : DeckViewFixture({}) {
        useRigServices();
        // The files have to be in the bundle before loadAllCards() reads them. With
        // overwrite_existing, a file already there is replaced; without it the copy would throw.
        std::filesystem::copy(std::filesystem::path(VEYRA_SOURCE_DIR) / "assets/cards",
                              std::filesystem::path(bundleRoot_) / "assets/cards",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        LogCapture quiet;
        loader_->loadAllCards();
    }

    // Pass false when a screen is to start the loading itself; by default the controller comes
    // back initialised. The caller owns it, while the loader and the database stay with the
    // fixture.
    std::unique_ptr<DeckBuilderController> makeController(bool initialized = true) {
        auto made = std::make_unique<DeckBuilderController>(loader_.get(), &helper());
        if (initialized) made->initialize();
        return made;
    }

    // Stores a deck straight in the database, as an earlier session would have.
    void storeDeck(const std::string& name, const OrderedMap<std::string, std::int64_t>& counts,
                   const std::string& champion = "", const std::optional<std::string>& castle = std::nullopt) {
        // saveDeck() takes the castle before the name and the champion after it, unlike this
        // helper. Counts are passed on unchecked, so tests can store unknown ids or too many
        // copies.
        helper().saveDeck(counts, castle, name, champion, {});
    }

    // The controller's draft becomes that deck.
    void loadDraft(DeckBuilderController& controller, const OrderedMap<std::string, std::int64_t>& counts,
                   const std::string& champion = "", const std::optional<std::string>& castle = std::nullopt) {
        // Goes through the database under a temporary name, which lets a draft hold counts such as
        // 101 copies. The row is deleted afterwards so that it does not show up in getAllDecks();
        // a failed load returns before that.
        storeDeck("rig draft", counts, champion, castle);
        ASSERT_TRUE(controller.loadDeck("rig draft"));
        helper().deleteDeck("rig draft");
    }

    void execute(const std::string& sql) { helper().database().exec(sql); }

    template <class T = QWidget>
    static T* named(QWidget* root, const QString& name) {
        // findChild() looks at descendants alone, so the root is tested separately. A widget with
        // the right name but another type than T does not match.
        if (!root) return nullptr;
        if (auto* self = qobject_cast<T*>(root); self && root->objectName() == name) return self;
        return root->findChild<T*>(name);
    }

    // The first widget under `root` whose "text" property is `text`.
    static QWidget* withText(QWidget* root, const QString& text) {
        if (!root) return nullptr;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            // A widget without a "text" property gives an invalid value that converts to an empty
            // string; the isValid() test keeps it from matching an empty `text`.
            const QVariant value = widget->property("text");
            if (value.isValid() && value.toString() == text) return widget;
        }
        return nullptr;
    }

    static void click(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        // The default point (0, 0) stands for the centre, so the top left corner itself cannot be
        // asked for.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        settle();
    }

    UISettings settings_;
    Pacer& pacer_ = pacer;
    // Declared after settings_, which it is built from; members are initialised in declaration
    // order.
    ScreenServices services_{settings_, pacer, clock_, GameModeDialog::opener(settings_)};

private:
    // Static because it runs to build the base class's argument, before this object's own members
    // exist.
    static std::vector<Json> rigJson(const std::vector<DeckRigCard>& cards) {
        std::vector<Json> out;
        for (const DeckRigCard& card : cards) out.push_back(deckRigCardJson(card));
        return out;
    }

    void useRigServices() {
        const QString settingsPath = QString::fromStdString(tempPath("settings.ini"));
        // The path is captured by value: the opener can be called after this function has
        // returned.
        settings_.setStoreOpener([settingsPath] { return std::make_unique<PreferencesStore>(settingsPath); });
        settings_.setPacer(pacer);
        pacer.bindClock(&clock_);
    }
};

}  // namespace veyra::test_support
