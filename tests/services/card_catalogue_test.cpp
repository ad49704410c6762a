// The shipped card catalogue, loaded the way the game loads it: every file must
// read cleanly, pass validation, and give the rest of the game what it relies on
// (the cards other code names, the tokens abilities summon, the pictures, and
// enough variety to deal full random decks).

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/numeric.h"
#include "model/card/card_model.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/directory_asset_bundle.h"
#include "services/preferences_store.h"

namespace veyra {
namespace {

// Cards that scenarios, the AI, built-in defaults and tests refer to by id.
const std::vector<std::string> kNamedCardIds = {
    "hero_king_clubs", "hero_queen_hearts", "hero_jack_diamonds", "hero_king_hearts",
    "unit_white_001", "unit_white_002", "unit_white_003", "unit_white_004", "unit_white_005",
    "unit_white_010", "unit_white_014",
    "unit_black_001", "unit_black_009", "unit_black_021", "unit_black_022", "unit_black_023",
    "unit_black_024", "unit_black_025", "unit_black_026", "unit_black_027", "unit_black_028",
    "unit_black_029", "unit_black_030", "unit_black_036",
    "spell_white_041", "spell_white_043", "spell_white_044", "spell_white_045",
    "spell_black_046", "spell_black_047", "spell_black_048",
    "socket_white_051", "socket_white_063", "socket_white_067",
    "item_health_potion", "item_sword_of_dawn", "item_shadow_blade", "item_sun_knights_blade",
    "item_moonlit_ward_plate",
    "castle_queen_clubs", "castle_jack_diamonds",
    "token_sentry_ward",
};

// Every effect keyword and trigger the game acts on, each of which the catalogue
// must exercise on at least one card (chained effects included).
struct CoverageRow {
    // Used only in the failure message, to show where a missing word belongs.
    const char* area;
    std::vector<std::string> words;
};

// These words are compared with the effect names of all cards together. The grouping is not
// checked: a word counts wherever it turns up, whatever its trigger.
const std::vector<CoverageRow> kEffectCoverage = {
    {"passive keywords", {"flying", "immunity", "lifesteal", "first_strike", "double_strike", "berserk"}},
    {"combat triggers", {"push_back", "curse", "thorns", "counter_damage", "apply_debuff", "poison"}},
    {"on kill", {"rampage", "permanent_buff", "permanent_buff_atk", "permanent_buff_def", "return_to_hand",
                 "draw_card", "draw_cards", "heal_on_kill", "gain_hp_on_kill", "gain_flow"}},
    {"on death", {"damage_all_enemies", "damage_killer", "summon_token", "explode"}},
    {"end of battle", {"heal_lowest_hp_ally"}},
    {"castles", {"increase_max_flow", "summon_bonus_hp", "aura_manifest_atk", "aura_manifest_def"}},
    {"auras", {"aura_heal", "aura_damage_reduction", "aura_def", "aura_def_boost", "aura_atk", "aura_atk_boost",
               "aura_speed_boost", "aura_buff_all", "aura_buff_all_white", "aura_buff_all_black",
               "aura_manifest_all", "enemy_def_reduction", "enemy_atk_reduction"}},
    {"battle abilities", {"heal_target"}},
    {"activated abilities", {"discard_for_flow", "sacrifice_for_damage", "tap_for_buff"}},
    {"unit chain effects", {"apply_shield", "buff_adjacent", "revive_corpse", "debuff_target", "buff_stats",
                            "buff_target", "damage_all_visible_enemies", "deal_damage_area", "heal_adjacent",
                            "apply_buff", "grant_damage_immunity", "heal_lowest_ally", "sacrifice_hp_draw",
                            "destroy_target", "destroy_if_condition", "cleanse_debuffs"}},
    {"socket chain effects", {"prevent_damage_to_defender", "destroy_summoned_unit", "heal_all_allies",
                              "discard_one_card", "negate_effect", "reduce_damage"}},
    {"continuous sockets", {"modify_stat", "modify_manifest_stats", "grant_ability", "heal_all"}},
    {"spells", {"damage", "heal", "debuff_stats", "dispel_buffs", "destroy"}},
    {"items", {"heal_equipped_unit", "deal_damage_to_enemies_nearby", "spirit_light_burst"}},
};

const std::vector<CoverageRow> kTriggerCoverage = {
    {"unit rules", {"passive", "on_attack", "when_attacked", "on_hit", "on_kill", "on_death", "end_of_battle_phase",
                    "battle_ability", "activated_ability"}},
    {"castles", {"on_game_start", "on_turn_start"}},
    {"chain", {"on_summon", "when_summoned", "when_opponent_summons", "end_of_turn"}},
    {"spells", {"on_play"}},
    {"items", {"on_equip", "passive_while_equipped", "on_unequip", "on_item_destroyed", "on_item_activate",
               "on_equipped_unit_kills", "on_spirit_released"}},
    {"sockets", {"when_ally_attacked", "when_your_unit_dies", "when_opponent_plays_spell", "when_opponent_attacks",
                 "when_king_takes_damage", "when_champion_takes_damage", "start_of_turn"}},
};

// Pictures the views and the built-in default castles fall back on.
const std::vector<std::string> kFallbackPictures = {
    "assets/placeholder.png",
    "assets/card_art/minor_arcana/image(13).jpg",
    "assets/card_art/minor_arcana/image(17).jpg",
};

// How the match controller deals a random deck: the share of each kind and the
// most copies of one card it deals.
struct DeckShare {
    const char* kind;
    double share;  // of the deck size; sockets take what is left
    std::int64_t copies;
};
// The deck test pairs these rows by index with its own array of counts, so the order must match
// there. Sockets must stay last, because the last row takes the remainder and its 0.0 share is
// never read.
const std::vector<DeckShare> kDeckShares = {
    {"units", 0.6, 3}, {"spells", 0.25, 2}, {"items", 0.05, 1}, {"sockets", 0.0, 2}};

// Stats are optional, so their presence is tested before the flag is read.
bool isHero(const CardModel& card) { return card.stats && card.stats->isHeroUnit; }
bool isCastle(const CardModel& card) { return card.stats && card.stats->isCastle; }

// Walks depth first: an effect is visited before those chained to it, down to any depth. Looking
// only at the top level would miss words that appear solely in chains.
void forEachEffect(const std::vector<CardEffect>& effects, const std::function<void(const CardEffect&)>& visit) {
    for (const CardEffect& effect : effects) {
        visit(effect);
        if (effect.chainedEffects) forEachEffect(*effect.chainedEffects, visit);
    }
}

// The catalogue loaded once, through the real loader, into a fresh database
// over the repository's own asset folder.
class CardCatalogueTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The loader is a local, so whatever the tests
    // need is copied into the static members before it goes.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        bundle_ = new DirectoryAssetBundle(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
        helper_ = new DatabaseHelper(dir_->filePath("databases").toStdString(), *bundle_);
        preferences_ = new PreferencesStore(dir_->filePath("prefs.ini"));
        CardLoaderService loader(*helper_, preferences_);
        // Capture starts after the helper and the loader are built, and the lines are copied
        // before validation runs, so loadLines_ holds the load alone.
        LogCapture log;
        loaded_ = loader.loadAllCards();
        loadLines_ = log.lines();
        validation_ = loader.validateCards();
        cards_ = loader.getAllCards();
        // Counts the card files straight from the bundle, which gives the loader's own figures
        // something independent to be measured against.
        for (const std::string& path : bundle_->manifest())
            if (path.starts_with("assets/cards/") && path.ends_with(".json")) ++cardFiles_;
    }
    // Tears down in reverse order of creation: the helper was built on the bundle, and the
    // database and preferences lie in the folder that dir_ removes when deleted.
    static void TearDownTestSuite() {
        // Lets go of the cards while the suite is still standing, not during static destruction at
        // exit.
        cards_.clear();
        delete preferences_;
        delete helper_;
        delete bundle_;
        delete dir_;
    }

    // Gives null for an unknown id, which the tests rely on to check that a card is absent. The
    // first match wins, and that ids are unique is checked by a test of its own.
    static CardPtr find(const std::string& id) {
        for (const CardPtr& card : cards_)
            if (card->id == id) return card;
        return nullptr;
    }

    // Static because GoogleTest builds a new fixture object for each test, while the load is
    // shared by them all. Tests should only read these members, or they would influence one
    // another.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline DirectoryAssetBundle* bundle_ = nullptr;
    static inline DatabaseHelper* helper_ = nullptr;
    static inline PreferencesStore* preferences_ = nullptr;
    static inline std::int64_t loaded_ = 0;
    static inline std::int64_t cardFiles_ = 0;
    static inline std::vector<std::string> loadLines_;
    static inline std::vector<std::string> validation_;
    static inline std::vector<CardPtr> cards_;
};

// Three counts must agree: files in the bundle, cards newly stored and cards read back. Two files
// with one id would make the loader skip the second, so loaded_ would fall below cardFiles_ and
// the skipped line would no longer say 0.
TEST_F(CardCatalogueTest, EveryFileLoadsOnceWithoutErrorsOrValidationWarnings) {
    // Guards against a wrong or empty source folder, where 0 would equal 0 in the checks that
    // follow.
    ASSERT_GT(cardFiles_, 100);
    EXPECT_EQ(loaded_, cardFiles_);
    EXPECT_EQ(static_cast<std::int64_t>(cards_.size()), cardFiles_);
    const std::string skippedNone = "[CardLoader] Skipped: 0 cards (already exist)";
    EXPECT_TRUE(std::find(loadLines_.begin(), loadLines_.end(), skippedNone) != loadLines_.end())
        << ::testing::PrintToString(loadLines_);
    // A bad file does not stop the load but leaves an error line, so the log has to be searched as
    // well.
    for (const std::string& line : loadLines_) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(validation_, std::vector<std::string>{});

    std::set<std::string> ids;
    for (const CardPtr& card : cards_) EXPECT_TRUE(ids.insert(card->id).second) << "duplicate id " << card->id;
}

TEST_F(CardCatalogueTest, NamedCardsArePresent) {
    for (const std::string& id : kNamedCardIds) EXPECT_NE(find(id), nullptr) << id;
    // The wall is built in code; a file with its id would shadow nothing and confuse the deck builder.
    EXPECT_EQ(find("wall_structure"), nullptr);
}

TEST_F(CardCatalogueTest, SummonedTokensExistAsTokens) {
    int summons = 0;
    for (const CardPtr& card : cards_) {
        forEachEffect(card->effects, [&](const CardEffect& effect) {
            // Follows only summons made as a battle ability; a summon_token under another trigger,
            // such as on_death, is passed over here.
            if (effect.trigger != "battle_ability" || effect.effect != "summon_token") return;
            ++summons;
            // The summon's parameters may sit in value, if that is an object, or else in valueMap.
            // When both are there, value wins; null means neither was given.
            const Json* value = effect.value && effect.value->is_object() ? &*effect.value
                                : effect.valueMap                         ? &*effect.valueMap
                                                                          : nullptr;
            // Inside the lambda a failed ASSERT returns from this visit only, so the remaining
            // effects and cards are still checked.
            ASSERT_NE(value, nullptr) << card->id;
            const std::string tokenId = value->value("token_id", "");
            const CardPtr token = find(tokenId);
            ASSERT_NE(token, nullptr) << card->id << " summons unknown " << tokenId;
            EXPECT_TRUE(token->isToken()) << tokenId;
            EXPECT_TRUE(token->isUnit()) << tokenId;
        });
    }
    // Without this floor the test would pass without checking anything if no effect matched the
    // condition above.
    EXPECT_GE(summons, 3);
}

TEST_F(CardCatalogueTest, EveryPictureIsInTheBundle) {
    for (const CardPtr& card : cards_) {
        // Here a failed ASSERT ends the whole test, which keeps the next line from reading a
        // picture that isn't there.
        ASSERT_TRUE(card->art.has_value()) << card->id;
        EXPECT_TRUE(bundle_->contains(card->art->imagePath)) << card->id << ": " << card->art->imagePath;
    }
    for (const std::string& path : kFallbackPictures) EXPECT_TRUE(bundle_->contains(path)) << path;
}

// Works out how many different cards each kind needs so that a deck can be filled without going
// over the copy limit, and compares that with what the catalogue has. Adding a deck size or
// raising a share can therefore call for new cards.
TEST_F(CardCatalogueTest, HoldsEnoughDistinctCardsForRandomDecksOfEverySize) {
    std::int64_t units = 0, spells = 0, items = 0, sockets = 0, heroes = 0, castles = 0;
    for (const CardPtr& card : cards_) {
        // Tokens are not dealt from a deck, so they count toward no kind.
        if (card->isToken()) continue;
        // Heroes and castles are picked out before isUnit is asked, so neither can swell the
        // number of units available for a deck.
        if (isHero(*card)) ++heroes;
        else if (isCastle(*card)) ++castles;
        else if (card->isUnit()) ++units;
        if (card->type == kCardTypeSpell) ++spells;
        if (card->isItem()) ++items;
        if (card->isSocket()) ++sockets;
    }
    EXPECT_GE(heroes, 1);
    EXPECT_GE(castles, 2);
    // In the order of kDeckShares, since the loop below uses one index for both.
    const std::int64_t distinct[] = {units, spells, items, sockets};
    for (const std::int64_t size : {60, 100}) {
        std::int64_t assigned = 0;
        for (std::size_t i = 0; i < kDeckShares.size(); ++i) {
            const DeckShare& share = kDeckShares[i];
            // For a deck of 60 this gives 36 units, 15 spells and 3 items, and the sockets take
            // the other 60 - 54 = 6. Giving the last kind the remainder makes the parts add up to
            // the size however the others round.
            const std::int64_t target =
                i + 1 < kDeckShares.size() ? roundHalfAway(share.share * static_cast<double>(size)) : size - assigned;
            assigned += target;
            // Division rounded up. For 25 spells with two copies each, (25 + 1) / 2 = 13 different
            // cards are needed; plain division would give 12, enough for only 24.
            const std::int64_t needed = (target + share.copies - 1) / share.copies;
            EXPECT_GE(distinct[i], needed) << share.kind << " for a deck of " << size;
        }
    }
}

// The numbers that scenarios and tests build on; balance changes must keep them.
TEST_F(CardCatalogueTest, ScenarioCardsKeepTheirFixedNumbers) {
    struct Fixed {
        const char* id;
        const char* what;
        std::function<std::int64_t(const CardModel&)> read;
        std::int64_t expected;
    };
    // Turns a pointer to an optional stat into a function that reads it from a card. A stat that
    // isn't set reads as 0, so it fails any row expecting another number.
    const auto stat = [](std::optional<std::int64_t> CardStats::*field) {
        return [field](const CardModel& card) { return (*card.stats.*field).value_or(0); };
    };
    // This reader and the one above go through stats without checking them, so use them only in
    // rows for cards that have stats. The spell rows read the cost, which is on the card itself.
    const auto hp = [](const CardModel& card) { return card.stats->hp; };
    const auto cost = [](const CardModel& card) { return card.cost; };
    const std::vector<Fixed> table = {
        {"hero_king_clubs", "crushAtk", stat(&CardStats::crushAtk), 6},
        {"hero_king_clubs", "slashAtk", stat(&CardStats::slashAtk), 4},
        {"hero_king_clubs", "hp", hp, 10},
        {"hero_king_hearts", "hp", hp, 10},
        {"hero_queen_hearts", "hp", hp, 10},
        {"unit_white_001", "crushDef", stat(&CardStats::crushDef), 5},
        {"unit_white_001", "slashDef", stat(&CardStats::slashDef), 2},
        {"unit_white_001", "hp", hp, 10},
        {"unit_white_010", "magicAtk", stat(&CardStats::magicAtk), 2},
        {"unit_white_010", "attackRange", stat(&CardStats::attackRange), 2},
        {"unit_black_036", "cost", cost, 5},
        {"spell_white_041", "cost", cost, 2},
        {"spell_white_043", "cost", cost, 3},
        {"spell_white_044", "cost", cost, 4},
        {"spell_white_045", "cost", cost, 5},
        {"spell_black_046", "cost", cost, 2},
        {"spell_black_048", "cost", cost, 4},
    };
    for (const Fixed& row : table) {
        const CardPtr card = find(row.id);
        // Must stop here if the card is gone, because the reader below dereferences it.
        ASSERT_NE(card, nullptr) << row.id;
        EXPECT_EQ(row.read(*card), row.expected) << row.id << " " << row.what;
    }
    // The King of Clubs must kill the Jack of Diamonds from 3 HP with one crush.
    EXPECT_GE(*find("hero_king_clubs")->stats->crushAtk - find("hero_jack_diamonds")->stats->crushDef.value_or(0), 3);
}

// Collects all words used in the catalogue first, then looks up each listed one. The check goes
// one way only: a card using a word that is in neither list passes unnoticed.
TEST_F(CardCatalogueTest, EveryEffectKeywordAndTriggerAppearsOnSomeCard) {
    std::set<std::string> effects, triggers;
    for (const CardPtr& card : cards_) {
        forEachEffect(card->effects, [&](const CardEffect& effect) {
            effects.insert(effect.effect);
            triggers.insert(effect.trigger);
        });
    }
    for (const CoverageRow& row : kEffectCoverage)
        for (const std::string& word : row.words) EXPECT_TRUE(effects.count(word)) << row.area << ": " << word;
    for (const CoverageRow& row : kTriggerCoverage)
        for (const std::string& word : row.words) EXPECT_TRUE(triggers.count(word)) << row.area << ": " << word;
}

}  // namespace
}  // namespace veyra
