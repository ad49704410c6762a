#pragma once

#include <QCoroTask>
#include <string>
#include <string_view>

#include "base/ordered.h"
#include "feedback/vfx_definition.h"

namespace veyra {

class AssetBundle;

// The catalogue of visual effects and sounds: the effect and sound files of
// the asset bundle, then the built-in effects. Filled once by initialize and
// never emptied; lookups are by effect id. Built-ins replace file entries of
// their id, except the three fallback effects, which only fill a gap.
class VfxDatabase {
public:
    static constexpr const char* kComponent = "VfxDatabase";
    static constexpr std::string_view kEffectFiles[] = {
        "assets/vfx/effects/projectiles.json", "assets/vfx/effects/impacts.json", "assets/vfx/effects/auras.json",
        "assets/vfx/effects/misc.json", "assets/vfx/effects/attacks.json"};
    static constexpr std::string_view kSoundFiles[] = {
        "assets/vfx/sounds/spells.json", "assets/vfx/sounds/combat.json", "assets/vfx/sounds/ui.json"};

    // Reads from `bundle`, which must outlive the database; nullptr reads the
    // game's bundle at the time of loading.
    explicit VfxDatabase(const AssetBundle* bundle);
    VfxDatabase(const VfxDatabase&) = delete;
    VfxDatabase& operator=(const VfxDatabase&) = delete;

    // The game's database, over AssetBundle::game(); never released.
    static VfxDatabase& instance();

    // Loads the files, then registers the built-ins; a call after a completed
    // one does nothing. Never fails: errors are logged and the database is
    // marked initialised with what it holds. The bundle answers at once, so
    // the whole load runs inside the first call and no second call overlaps it.
    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }

    // nullptr when there is no such effect.
    VfxDefinitionPtr getVfx(std::string_view id) const;
    // Every effect in insertion order (a replaced id keeps its place).
    const OrderedMap<std::string, VfxDefinitionPtr>& allVfx() const { return vfxDefinitions_; }
    const OrderedMap<std::string, SfxDefinition>& allSfx() const { return sfxDefinitions_; }

    // "summon_" + karma, else "summon_neutral".
    VfxDefinitionPtr getSummonEffect(std::string_view karma) const;
    // "ability_heal_" + size, else "ability_heal_small".
    VfxDefinitionPtr getHealEffect(std::string_view size) const;
    // "ability_cast_" + karma, else "ability_cast_neutral" (only that one for
    // an empty karma).
    VfxDefinitionPtr getAbilityCastEffect(std::string_view karma) const;
    // "ability_damage_small".
    VfxDefinitionPtr getDamageEffect() const;

private:
    void loadVfxDefinitions();
    void loadSfxDefinitions();
    void registerBuiltInEffects();
    void log(std::string_view text) const;

    void store(VfxDefinition definition);
    void storeIfAbsent(VfxDefinition definition);

    // The built-in groups, in registration order.
    void registerDefaultEffects();
    void registerDarkBoltEffect();
    void registerHolyLightEffect();
    void registerShadowNovaEffect();
    void registerAttackEffects();
    void registerSummonEffects();
    void registerSocketTriggerEffects();
    void registerCombatFeedbackEffects();
    void registerBattleAbilityEffects();

    const AssetBundle* bundle_;
    OrderedMap<std::string, VfxDefinitionPtr> vfxDefinitions_;
    OrderedMap<std::string, SfxDefinition> sfxDefinitions_;
    bool initialized_ = false;
};

}  // namespace veyra
