#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include "ai/ai_personality_manager.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/json.h"
#include "base/log.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "services/damaged_save.h"
#include "services/database_fixture.h"

namespace veyra::test_support {

// The management lines forwarded while it lives.
struct ForwardedLines {
    std::vector<std::pair<LogLevel, std::string>> lines;
    ForwardedLines() {
        Log::setForwarder([this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
    }
    ~ForwardedLines() { Log::clearForwarder(); }
    ForwardedLines(const ForwardedLines&) = delete;
    ForwardedLines& operator=(const ForwardedLines&) = delete;
    std::vector<std::string> starting(const std::string& prefix, LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [at, text] : lines) {
            if (at == level && text.rfind(prefix, 0) == 0) out.push_back(text);
        }
        return out;
    }
};

// The world of a match host under test, all temporary and on virtual time:
// a bundle folder with the twelve screen fixture cards (two champions, a
// castle) and three personalities, a database over it, a card-version store,
// a personality catalogue over the bundle, a manual pacer bound to a fake
// clock, temporary UI settings, and the screen and host services of all of
// these. The host services are installed as the override while the fixture
// lives, so screens that the route table builds take them too.
//
// Personalities: "arcana_01_the_magician" and "arcana_02_the_high_priestess"
// are enabled, "arcana_03_the_empress" is not (unless told otherwise).
class HostFixture {
public:
    static constexpr const char* kFirstPersonality = "arcana_01_the_magician";
    static constexpr const char* kSecondPersonality = "arcana_02_the_high_priestess";
    static constexpr const char* kDisabledPersonality = "arcana_03_the_empress";

    struct Options {
        bool withChampions = true;
        // How many of the three personalities are enabled, in the order above.
        int enabledPersonalities = 2;
        std::uint64_t seed = 11;
    };

    HostFixture() : HostFixture(Options{}) {}
    explicit HostFixture(Options options) : options_(options) {
        pacer.bindClock(&clock);
        root_ = dir_.filePath("bundle").toStdString();
        const std::filesystem::path migrations = std::filesystem::path(root_) / "lib/data/migrations";
        std::filesystem::create_directories(migrations);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(VEYRA_SOURCE_DIR) / "data/migrations")) {
            std::filesystem::copy_file(entry.path(), migrations / entry.path().filename());
        }
        writeAsset("assets/cards/.card_version", "1.0.0\n");
        const CardCatalogue cards = fixturecards::fixtureCatalogue();
        for (const CardPtr& card : cards.all()) {
            if (card->stats && card->stats->isHeroUnit && !options.withChampions) continue;
            writeCard(*card);
        }
        const char* ids[] = {kFirstPersonality, kSecondPersonality, kDisabledPersonality};
        for (int i = 0; i < 3; ++i) writePersonality(ids[i], i < options.enabledPersonalities);

        bundle.mount("assets/", root_ + "/assets");
        bundle.mount("lib/data/migrations/", migrations.string());
        database = std::make_unique<DatabaseHelper>(dir_.filePath("databases").toStdString(), bundle, clock);
        cardVersions = std::make_unique<PreferencesStore>(dir_.filePath("cards.ini"));
        personalities = std::make_unique<AIPersonalityManager>(bundle);

        const QString settingsPath = dir_.filePath("settings.ini");
        settings.setStoreOpener([settingsPath] { return std::make_unique<PreferencesStore>(settingsPath); });
        settings.setPacer(pacer);

        hostServices.database = database.get();
        hostServices.cardVersionStore = cardVersions.get();
        hostServices.controller.seed = options.seed;
        hostServices.controller.pacer = &pacer;
        hostServices.controller.ids = &ids_;
        hostServices.controller.clock = &clock;
        hostServices.controller.personalities = personalities.get();
        override_ = std::make_unique<MatchHostServices::ScopedOverride>(hostServices);
    }

    // Screens made in the test are gone by now; what they released later
    // goes before the services it used.
    ~HostFixture() {
        settle();
        override_.reset();
        pacer.bindClock(nullptr);
    }

    HostFixture(const HostFixture&) = delete;
    HostFixture& operator=(const HostFixture&) = delete;

    // Writes the champions (left out by Options::withChampions) into the bundle.
    void addChampions() {
        const CardCatalogue cards = fixturecards::fixtureCatalogue();
        for (const CardPtr& card : cards.all()) {
            if (card->stats && card->stats->isHeroUnit) writeCard(*card);
        }
    }
    // Copies shipped card files (by card id) into the bundle, for matches
    // that name them, such as the test scenarios.
    void addShippedCards(const std::vector<std::string>& ids) {
        const std::filesystem::path shipped = std::filesystem::path(VEYRA_SOURCE_DIR) / "assets/cards";
        for (const std::string& id : ids) {
            bool found = false;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
                if (entry.path().filename() != id + ".json") continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                writeAsset("assets/cards/" + std::filesystem::relative(entry.path(), shipped).generic_string(),
                           text.str());
                found = true;
                break;
            }
            if (!found) throw std::invalid_argument("no shipped card file for " + id);
        }
    }
    // Lets a deck hold up to 100 Swordsmen, so that a deck of the fixture's
    // cards can keep the deck rules. Before the cards are loaded.
    void allowManySwordsmen() {
        const CardCatalogue cards = fixturecards::fixtureCatalogue();
        for (const CardPtr& card : cards.all()) {
            if (card->name != fixturecards::kSwordsman) continue;
            CardModel many = *card;
            many.isMajorArcana = false;
            many.deckLimit = 100;
            writeCard(many);
        }
    }
    // The person's saved data cut short (services/damaged_save.h) where the
    // fixture's database is, before that has opened; answers the file's path.
    std::string makeDamagedSave() {
        return test_support::makeDamagedSave(dir_.filePath("databases").toStdString(), bundle,
                                             dir_.filePath("damaged_cards.ini").toStdString());
    }
    // Copies the bundle's cards into the database, as the game's start does.
    void loadCards() { CardLoaderService(*database, cardVersions.get()).loadAllCards(); }
    // Saves a deck of `swordsmen` Swordsmen from the Old Keep under `name`, led
    // by the champion of that name (none: no champion).
    void saveSwordsmanDeck(const std::string& name, std::int64_t swordsmen,
                           const std::optional<std::string>& championName = std::string(fixturecards::kChampion)) {
        const CardCatalogue cards = fixturecards::fixtureCatalogue();
        const auto idOf = [&cards](const std::string& cardName) {
            for (const CardPtr& card : cards.all())
                if (card->name == cardName) return card->id;
            throw std::invalid_argument("no fixture card " + cardName);
        };
        OrderedMap<std::string, std::int64_t> counts;
        counts.insert_or_assign(idOf(fixturecards::kSwordsman), swordsmen);
        database->saveDeck(counts, idOf(fixturecards::kCastle), name, championName ? idOf(*championName) : "", {});
    }
    void writeAsset(const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(root_) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Writes the shipped personality file `id` into the bundle, enabled or not.
    void writePersonality(const std::string& id, bool enabled) {
        std::ifstream in(std::filesystem::path(VEYRA_SOURCE_DIR) / AIPersonalityManager::assetPathFor(id));
        Json json = Json::parse(in);
        json["enabled"] = enabled;
        writeAsset(AIPersonalityManager::assetPathFor(id), json.dump(2));
    }

    // The shared settle() (screen_fixture/settle.h).
    static void settle() { veyra::settle(); }

    // Virtual time in frames, with the event loop run after each.
    void advance(std::chrono::milliseconds span) {
        const std::chrono::milliseconds frame{16};
        for (std::chrono::milliseconds done{0}; done < span; done += frame) {
            pacer.advance(std::min(frame, span - done));
            ScreenFixture::processEvents();
        }
    }

    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    TestBundle bundle;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<PreferencesStore> cardVersions;
    std::unique_ptr<AIPersonalityManager> personalities;
    UISettings settings;
    ScreenServices services{settings, pacer, clock, GameModeDialog::opener(settings)};
    MatchHostServices hostServices;

private:
    void writeCard(const CardModel& card) {
        writeAsset("assets/cards/major_arcana/" + card.id + ".json", card.toJson().dump(2));
    }

    Options options_;
    QTemporaryDir dir_;
    std::string root_;
    IdGenerator ids_{clock};
    std::unique_ptr<MatchHostServices::ScopedOverride> override_;
};

}  // namespace veyra::test_support
