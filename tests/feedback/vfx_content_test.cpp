/*
 * Loads the repository's own effect and sound files once through a real VfxDatabase, then checks
 * them against each other, against the built-in effects and against the ids that cards name. The
 * suite set-up leaves shared objects that the tests read without changing: the bundle, the loaded
 * database, the log lines from loading, and the ids found in a database that has no files. The
 * card test gathers pairs of place and id with two recursive walkers and looks them up, so a
 * failure tells which card and which field names a missing effect.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "feedback/vfx_database.h"
#include "model/card/card_catalogue.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

// The repository's own effect, sound and card files.
class VfxContentTest : public ::testing::Test {
protected:
    // The bundle comes first because the database is given a pointer to it and reads through it
    // during initialize().
    static void SetUpTestSuite() {
        bundle_ = new DirectoryAssetBundle(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
        database_ = new VfxDatabase(bundle_);
        // The capture has to exist before initialize() runs. Its lines are copied out because it
        // is destroyed when this function returns.
        LogCapture capture;
        runTask(database_->initialize());
        loadLines_ = new std::vector<std::string>(capture.lines());

        // A second database over a folder that does not exist finds no files, so what it holds
        // after initialize() is the built-in set. Only the id strings are kept, as this bundle and
        // database end with the function.
        DirectoryAssetBundle empty;
        empty.mount("assets/", "/nonexistent-veyra-folder");
        VfxDatabase builtIns(&empty);
        runTask(builtIns.initialize());
        builtInIds_ = new std::set<std::string>();
        for (const auto& [id, unused] : builtIns.allVfx()) builtInIds_->insert(id);
    }
    static void TearDownTestSuite() {
        // The database goes before the bundle it points to.
        delete database_;
        delete bundle_;
        delete loadLines_;
        delete builtInIds_;
    }

    static DirectoryAssetBundle* bundle_;
    static VfxDatabase* database_;
    static std::vector<std::string>* loadLines_;
    static std::set<std::string>* builtInIds_;
};

DirectoryAssetBundle* VfxContentTest::bundle_ = nullptr;
VfxDatabase* VfxContentTest::database_ = nullptr;
std::vector<std::string>* VfxContentTest::loadLines_ = nullptr;
std::set<std::string>* VfxContentTest::builtInIds_ = nullptr;

// Ids the game plays that no built-in provides.
const std::vector<std::string> kPlayedIds = {
    "summon_default", "death_fade", "level_up_white", "level_up_black", "level_up_neutral", "heal_burst",
    "burst_plague_storm", "explosion_shadow", "lightning_burst", "shield_apply", "holy_barrier", "cleanse_light",
    "dispel_dark", "divine_intervention", "buff_dark", "buff_apply", "debuff_apply", "buff_light", "blood_sacrifice",
    "sacrifice_unit", "equipment_equip", "attack_generic", "heal_pulse", "poison_tick", "curse_apply",
    "sunblade_slash"};

TEST_F(VfxContentTest, EveryFileLoadsAndNoFileEffectIsShadowedByABuiltIn) {
    // A load failure is recognised by its log text, so this check depends on the words "Could not
    // load" in the loader's message.
    for (const auto& line : *loadLines_) EXPECT_EQ(line.find("Could not load"), std::string::npos) << line;
    std::size_t fileEffects = 0;
    for (auto path : VfxDatabase::kEffectFiles) {
        const Json file = parseJson(bundle_->readText(path));
        for (const Json& entry : file.at("effects")) {
            SCOPED_TRACE(entry.value("id", std::string()));
            const VfxDefinition definition = VfxDefinition::fromJson(entry);
            EXPECT_EQ(builtInIds_->count(definition.id), 0u) << "reuses a built-in id";
            // This has to be an ASSERT, because the next line dereferences the result.
            ASSERT_NE(database_->getVfx(definition.id), nullptr);
            // The entry is parsed afresh and compared whole, so a second entry with the same id
            // but other contents shows up here.
            EXPECT_EQ(*database_->getVfx(definition.id), definition);
            ++fileEffects;
        }
    }
    // allVfx() is keyed by id, so a repeated id makes the map smaller than the count. With 10
    // built-ins and 5 file entries, two of them sharing an id, it would hold 14 instead of 15.
    EXPECT_EQ(database_->allVfx().size(), builtInIds_->size() + fileEffects);  // each file id once
}

TEST_F(VfxContentTest, EveryPlayedIdResolvesWithAFittingPlayingTime) {
    for (const auto& id : kPlayedIds) EXPECT_NE(database_->getVfx(id), nullptr) << id;
    EXPECT_DOUBLE_EQ(database_->getVfx("death_fade")->calculatedDuration(), 0.5);
    EXPECT_DOUBLE_EQ(database_->getVfx("summon_default")->calculatedDuration(), 0.6);
    for (const char* travelling : {"attack_generic", "sunblade_slash"}) {
        EXPECT_TRUE(database_->getVfx(travelling)->requiresSource) << travelling;
    }
}

TEST_F(VfxContentTest, EverySoundALayerNamesIsCatalogued) {
    for (const auto& [id, definition] : database_->allVfx()) {
        for (const auto& layer : definition->layers) {
            // Layers without a sound are fine; the check is for names that lead nowhere.
            if (!layer.sfxId) continue;
            EXPECT_EQ(database_->allSfx().count(*layer.sfxId), 1u) << id << " names " << *layer.sfxId;
        }
    }
    for (const auto& [id, sound] : database_->allSfx()) EXPECT_EQ(sound.assetPath, "") << id;
}

// Collects the ids a card's vfx_config names (texts under keys holding
// "vfx") and the part objects that lack a text "vfx_id".
void walkVfxConfig(const Json& value, const std::string& path, std::vector<std::pair<std::string, std::string>>& ids,
                   std::vector<std::string>& partsWithoutId) {
    if (!value.is_object()) return;
    for (const auto& [key, child] : value.items()) {
        // The path grows with the depth: {"cast": {"vfx_id": "heal_burst"}} under "vfx_config"
        // yields the pair "vfx_config.cast.vfx_id" and "heal_burst".
        const std::string at = path + "." + key;
        if (child.is_string() && key.find("vfx") != std::string::npos) ids.emplace_back(at, child.get<std::string>());
        if (child.is_object()) {
            // The root object is exempt, but an object at any depth below it needs a text vfx_id.
            // contains() is asked first because operator[] on a const object requires the key to
            // exist.
            if (!child.contains("vfx_id") || !child["vfx_id"].is_string()) partsWithoutId.push_back(at);
            walkVfxConfig(child, at, ids, partsWithoutId);
        }
    }
}

// Appends the ids named by typed card effects, depth first. The path carries the index at each
// level, as in "effects[0].chained[1].vfx", so a failure can be traced to one effect.
void collectEffectIds(const std::vector<CardEffect>& effects, const std::string& path,
                      std::vector<std::pair<std::string, std::string>>& ids) {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const CardEffect& e = effects[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (e.vfx) ids.emplace_back(at + ".vfx", e.vfx->vfxId);
        if (e.projectile) {
            if (e.projectile->trailVfxId) ids.emplace_back(at + ".projectile.trail", *e.projectile->trailVfxId);
            if (e.projectile->impactVfxId) ids.emplace_back(at + ".projectile.impact", *e.projectile->impactVfxId);
        }
        if (e.abilityVfxConfig) {
            if (e.abilityVfxConfig->castEffectId) ids.emplace_back(at + ".cast", *e.abilityVfxConfig->castEffectId);
            if (e.abilityVfxConfig->targetEffectId) ids.emplace_back(at + ".target", *e.abilityVfxConfig->targetEffectId);
        }
        // The loop variable points at an optional field: *map asks whether it is filled, and **map
        // is the JSON itself. An id present in both fields is listed twice, which does no harm to
        // a lookup.
        for (const auto* map : {&e.value, &e.valueMap}) {
            if (!*map || !(*map)->is_object()) continue;
            for (const char* key : {"vfx_apply", "vfx_tick"}) {
                if ((*map)->contains(key) && (**map)[key].is_string()) {
                    ids.emplace_back(at + "." + key, (**map)[key].get<std::string>());
                }
            }
        }
        if (e.chainedEffects) collectEffectIds(*e.chainedEffects, at + ".chained", ids);
    }
}

TEST_F(VfxContentTest, EveryEffectAShippedCardNamesResolves) {
    const CardCatalogue catalogue = readCardCatalogue(*bundle_);
    // With no cards the loop below would check nothing.
    ASSERT_FALSE(catalogue.all().empty());
    std::size_t named = 0;
    for (const CardPtr& card : catalogue.all()) {
        std::vector<std::pair<std::string, std::string>> ids;
        std::vector<std::string> partsWithoutId;
        if (card->vfxConfig) walkVfxConfig(*card->vfxConfig, "vfx_config", ids, partsWithoutId);
        collectEffectIds(card->effects, "effects", ids);
        // A card with stats contributes its attack effect through the accessor, so the id checked
        // is the effective one and not just a stored field.
        if (card->stats) ids.emplace_back("attack", card->stats->effectiveAttackVfxId());
        for (const auto& where : partsWithoutId) ADD_FAILURE() << card->id << " " << where << " has no text vfx_id";
        for (const auto& [where, id] : ids) {
            // EXPECT lets the loop go on, so one run lists all the unresolved ids.
            EXPECT_NE(database_->getVfx(id), nullptr) << card->id << " " << where << " names " << id;
            ++named;
        }
    }
    EXPECT_GT(named, 100u);  // the walk really found the cards' ids
}

}  // namespace
}  // namespace veyra
