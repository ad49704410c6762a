/*
 * Fills two ordered maps, one of shared immutable effects and one of sounds, from the bundle's
 * JSON files and then from effects built in code. The load runs in a fixed order of effect files,
 * sound files and built-ins, and an entry stored later replaces an earlier one of the same id
 * unless it goes through storeIfAbsent. Each loader catches the errors of one file at a time, so a
 * bad file doesn't stop the next one. The getters read only the effect map, so they return nullptr
 * until the load has run.
 */
#include "feedback/vfx_database.h"

#include <exception>
#include <memory>

#include "base/log.h"
#include "services/asset_bundle.h"

namespace veyra {

namespace {

// Pieces of log lines joined without separators, so their spaces and colons matter: 12 effects and
// 3 sounds give "VFX database initialized: 12 VFX, 3 SFX".
constexpr const char* kInitializing = "Initializing VFX database...";
constexpr const char* kInitialized = "VFX database initialized: ";
constexpr const char* kVfxCount = " VFX, ";
constexpr const char* kSfxCount = " SFX";
constexpr const char* kInitError = "ERROR initializing VFX database: ";
constexpr const char* kLoadedVfx = "Loaded VFX: ";
constexpr const char* kLoadedSfx = "Loaded SFX: ";
constexpr const char* kCouldNotLoadVfx = "Could not load VFX file ";
constexpr const char* kCouldNotLoadSfx = "Could not load SFX file ";

// Reads one definition file: an object whose `key` holds an array of objects.
// Anything else at the top level adds nothing. Elements are read and stored
// one by one, so those before a bad element stay.
template <class Store>
void readDefinitionFile(const AssetBundle& bundle, std::string_view path, const char* key, Store store) {
    const Json file = parseJson(bundle.readText(path));
    if (!file.is_object()) return;
    const auto it = file.find(key);
    if (it == file.end() || !it->is_array()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The second argument is the element's place in the file, "$.effects[2]" for the third
        // effect, which fromJson extends to name the key in its errors.
        store((*it)[i], std::string("$.") + key + "[" + std::to_string(i) + "]");
    }
}

}  // namespace

VfxDatabase::VfxDatabase(const AssetBundle* bundle) : bundle_(bundle) {}

VfxDatabase& VfxDatabase::instance() {
    // The object is never deleted, so no destructor runs at exit and other static objects can
    // still use the reference while they are destroyed.
    static VfxDatabase* database = new VfxDatabase(nullptr);
    return *database;
}

QCoro::Task<> VfxDatabase::initialize() {
    if (initialized_) co_return;
    log(kInitializing);
    try {
        loadVfxDefinitions();
        loadSfxDefinitions();
        registerBuiltInEffects();
        initialized_ = true;
        log(kInitialized + std::to_string(vfxDefinitions_.size()) + kVfxCount +
            std::to_string(sfxDefinitions_.size()) + kSfxCount);
    } catch (const std::exception& e) {
        log(std::string(kInitError) + e.what());
        // A failure counts as a finished load: entries stored before the exception stay, and a
        // later call doesn't try again.
        initialized_ = true;
    }
}

void VfxDatabase::loadVfxDefinitions() {
    const AssetBundle& bundle = bundle_ ? *bundle_ : AssetBundle::game();
    for (std::string_view path : kEffectFiles) {
        // The try is inside the loop so that an exception ends only this file. If element 2 is
        // bad, elements 0 and 1 stay, the rest of the file is skipped and the next path is read.
        try {
            readDefinitionFile(bundle, path, "effects", [this](const Json& element, const std::string& at) {
                VfxDefinition definition = VfxDefinition::fromJson(element, at);
                // Copied first because the move on the next line leaves definition.id unspecified,
                // and the log line still needs it.
                const std::string id = definition.id;
                store(std::move(definition));
                log(kLoadedVfx + id);
            });
        } catch (const std::exception& e) {
            log(kCouldNotLoadVfx + std::string(path) + ": " + e.what());
        }
    }
}

void VfxDatabase::loadSfxDefinitions() {
    const AssetBundle& bundle = bundle_ ? *bundle_ : AssetBundle::game();
    for (std::string_view path : kSoundFiles) {
        try {
            readDefinitionFile(bundle, path, "sounds", [this](const Json& element, const std::string& at) {
                SfxDefinition definition = SfxDefinition::fromJson(element, at);
                const std::string id = definition.id;
                sfxDefinitions_.insert_or_assign(id, std::move(definition));
                log(kLoadedSfx + id);
            });
        } catch (const std::exception& e) {
            log(kCouldNotLoadSfx + std::string(path) + ": " + e.what());
        }
    }
}

void VfxDatabase::registerBuiltInEffects() {
    // The order counts where two groups use the same id: store keeps the last definition,
    // storeIfAbsent the first.
    registerDefaultEffects();
    registerDarkBoltEffect();
    registerHolyLightEffect();
    registerShadowNovaEffect();
    registerAttackEffects();
    registerSummonEffects();
    registerSocketTriggerEffects();
    registerCombatFeedbackEffects();
    registerBattleAbilityEffects();
}

void VfxDatabase::store(VfxDefinition definition) {
    // The id needs its own copy: the call below also moves the definition, and the order in which
    // arguments are evaluated isn't fixed.
    std::string id = definition.id;
    // Replacing an entry makes a new object, so a holder of the old pointer keeps the old
    // definition unchanged.
    vfxDefinitions_.insert_or_assign(std::move(id), std::make_shared<const VfxDefinition>(std::move(definition)));
}

void VfxDatabase::storeIfAbsent(VfxDefinition definition) {
    if (vfxDefinitions_.find(definition.id) != vfxDefinitions_.end()) return;
    store(std::move(definition));
}

void VfxDatabase::log(std::string_view text) const { Log::write(kComponent, text); }

VfxDefinitionPtr VfxDatabase::getVfx(std::string_view id) const {
    const auto it = vfxDefinitions_.find(std::string(id));
    return it == vfxDefinitions_.end() ? nullptr : it->second;
}

VfxDefinitionPtr VfxDatabase::getSummonEffect(std::string_view karma) const {
    if (auto found = getVfx("summon_" + std::string(karma))) return found;
    return getVfx("summon_neutral");
}

VfxDefinitionPtr VfxDatabase::getHealEffect(std::string_view size) const {
    if (auto found = getVfx("ability_heal_" + std::string(size))) return found;
    return getVfx("ability_heal_small");
}

VfxDefinitionPtr VfxDatabase::getAbilityCastEffect(std::string_view karma) const {
    // Without this test an empty karma would look up the bare id "ability_cast_" and return an
    // effect stored under it.
    if (karma.empty()) return getVfx("ability_cast_neutral");
    if (auto found = getVfx("ability_cast_" + std::string(karma))) return found;
    return getVfx("ability_cast_neutral");
}

VfxDefinitionPtr VfxDatabase::getDamageEffect() const { return getVfx("ability_damage_small"); }

}  // namespace veyra
