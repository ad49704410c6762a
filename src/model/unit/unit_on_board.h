#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"
#include "model/board/board_enums.h"
#include "model/unit/buff_debuff.h"
#include "model/card/card_model.h"
#include "model/unit/combat_condition.h"
#include "model/unit/equipped_item.h"
#include "model/board/position.h"
#include "model/unit/shield.h"
#include "model/unit/stat_maps.h"

namespace veyra {

inline constexpr const char* kStatusWaterlogged = "waterlogged";
inline constexpr const char* kStatusBerserk = "berserk";
inline constexpr const char* kAbilityFlying = "flying";
inline constexpr const char* kAbilityDamageImmune = "damage_immune";
inline constexpr const char* kTriggerPassive = "passive";
// Damage of a unit that does not fight by damage type, as handed to shields.
inline constexpr const char* kPhysicalDamage = "physical";
// Source ids of the instances the aura system puts on units start with this.
inline constexpr const char* kAuraSourcePrefix = "aura:";
// The names of the buffs the healing and protection auras give.
inline constexpr const char* kHealingAuraBuffName = "Healing Aura";
inline constexpr const char* kProtectionAuraBuffName = "Protection Aura";
// The wildcard item slot type.
inline constexpr const char* kSlotTypeAny = "any";

inline constexpr std::int64_t kMaxUnitLevel = 5;

// The optional construction arguments of a unit.
struct UnitOptions {
    UnitCategory category = UnitCategory::unit;
    std::int64_t zIndex = 10;
    bool blocksMovement = false;
    bool blocksVision = false;
    // Absent: taken from the card's stats.
    std::optional<std::int64_t> visionRange{};
};

// One damage-over-time hit that a debuff deals now.
struct DotDamage {
    std::int64_t damage = 0;
    std::string debuffId;
    std::optional<std::string> manifest;
};

// The live state of one piece on the board (unit, token, champion, castle or
// wall). Plain public fields that callers read and write; every effective
// value is computed from the base fields and the six bonus layers on each read,
// so nothing can go stale. Shared by the board, the player state and results
// through std::shared_ptr; fog-of-war memory holds deep copies (copyForFog).
class UnitOnBoard {
public:
    // `card` must not be null.
    UnitOnBoard(CardPtr card, std::string id, Player owner, Position position, UnitOptions options = {});
    // Units are shared by pointer; copies are made on purpose only, by
    // clone() and copyForFog(), both built on the member-wise copy below.
    UnitOnBoard& operator=(const UnitOnBoard&) = delete;

    // ---- identity and base values ----
    std::string id;
    CardPtr card;
    Player owner;
    Position position;
    UnitCategory category;
    std::int64_t zIndex;
    std::int64_t currentHp = 1;
    std::int64_t speed = 0;
    std::int64_t move = 2;
    std::int64_t attackRange = 1;
    std::int64_t visionRange = 3;
    std::int64_t atk = 0;
    std::int64_t def = 0;
    ManifestMap manifestAtk;
    ManifestMap manifestDef;
    ManifestMap effectiveness;
    std::vector<std::string> basicAttackManifests;
    std::optional<std::string> suit;
    std::optional<std::string> zodiacSign;
    std::int64_t level = 1;
    std::int64_t exp = 0;
    bool hasMoved = false;
    bool hasAttacked = false;
    bool isTapped = false;
    // Terrain statuses and passive keywords, each at most once.
    std::vector<std::string> statuses;

    // ---- socket layer (written by the continuous socket system) ----
    std::int64_t socketAtkBonus = 0;
    std::int64_t socketDefBonus = 0;
    std::int64_t socketVisionBonus = 0;
    std::int64_t socketMoveBonus = 0;
    std::int64_t socketSpeedBonus = 0;
    std::vector<std::string> socketGrantedAbilities;
    ManifestMap socketManifestAtkBonus;
    ManifestMap socketManifestDefBonus;

    // Slot index -> item, in the order the slots were filled.
    OrderedMap<std::int64_t, std::shared_ptr<EquippedItem>> equippedItems;

    // ---- item layer (recalculateItemBonuses) ----
    std::int64_t itemAtkBonus = 0;
    std::int64_t itemDefBonus = 0;
    std::int64_t itemSpeedBonus = 0;
    std::int64_t itemMoveBonus = 0;
    std::int64_t itemVisionBonus = 0;
    ManifestMap itemManifestAtkBonus;
    ManifestMap itemManifestDefBonus;
    ManifestMap itemEffectivenessBonus;
    std::vector<std::string> itemGrantedAbilities;

    // ---- shield layer (recalculateShieldBonuses) ----
    std::int64_t shieldAtkBonus = 0;
    std::int64_t shieldDefBonus = 0;
    std::int64_t shieldSpeedBonus = 0;
    std::int64_t shieldMoveBonus = 0;
    std::int64_t shieldVisionBonus = 0;
    ManifestMap shieldManifestAtkBonus;
    ManifestMap shieldManifestDefBonus;
    std::vector<std::string> shieldGrantedAbilities;

    // In the order they were added.
    std::vector<BuffDebuffInstance> buffs;
    std::vector<BuffDebuffInstance> debuffs;

    // ---- buff layer (recalculateBuffDebuffBonuses) ----
    std::int64_t buffAtkBonus = 0;
    std::int64_t buffDefBonus = 0;
    std::int64_t buffSpeedBonus = 0;
    std::int64_t buffMoveBonus = 0;
    std::int64_t buffVisionBonus = 0;
    ManifestMap buffManifestAtkBonus;
    ManifestMap buffManifestDefBonus;
    std::vector<std::string> buffGrantedAbilities;
    std::vector<std::string> buffRemovedAbilities;

    // ---- aura layer (the aura system; clearAuraBonuses) ----
    std::int64_t auraHealPerTurn = 0;
    std::int64_t auraDamageReduction = 0;

    // ---- permanent layer (only ever added to) ----
    std::int64_t permanentAtkBonus = 0;
    std::int64_t permanentDefBonus = 0;
    std::int64_t permanentHpBonus = 0;
    std::int64_t permanentSpeedBonus = 0;
    std::int64_t permanentMoveBonus = 0;
    ManifestMap permanentManifestAtkBonus;
    ManifestMap permanentManifestDefBonus;

    // Extra attacks granted by on-kill effects this turn.
    std::int64_t extraAttacks = 0;
    bool blocksMovement;
    bool blocksVision;
    // Newest first.
    std::vector<ShieldInstance> shields;

    // ---- effective values (never clamped, except movement by water) ----
    std::int64_t effectiveAtkWithItems() const;
    std::int64_t effectiveDefWithItems() const;
    std::int64_t effectiveSpeedWithItems() const;
    std::int64_t effectiveMove() const;
    std::int64_t effectiveMoveWithItems() const;
    std::int64_t effectiveVisionWithItems() const;

    std::int64_t getManifestAtk(std::string_view manifest) const;
    std::int64_t getManifestDef(std::string_view manifest) const;
    // A value of 0 removes the entry, so the base maps never hold 0.
    void setManifestAtk(std::string_view manifest, std::int64_t value);
    void setManifestDef(std::string_view manifest, std::int64_t value);
    // The unit fights by damage type.
    bool hasManifestStats() const;
    std::int64_t getEffectiveManifestAtk(std::string_view manifest) const;
    std::int64_t getEffectiveManifestDef(std::string_view manifest) const;
    // Every damage type with an entry anywhere: base keys first, then the
    // layers' new keys in the order they bring them.
    ManifestMap effectiveManifestAtk() const;
    ManifestMap effectiveManifestDef() const;
    std::int64_t getEffectiveness(std::string_view kind) const;
    std::int64_t getEffectiveEffectiveness(std::string_view kind) const;
    ManifestMap effectiveEffectiveness() const;
    // Extra ATK of the buffs whose combat condition the target meets (on top
    // of the buff layer, which already counts every buff once).
    std::int64_t getCombatConditionalManifestAtk(std::string_view manifest, const UnitOnBoard& target) const;
    std::int64_t getEffectiveManifestAtkAgainst(std::string_view manifest, const UnitOnBoard& target) const;
    // What a combat condition looks at on this unit as a target.
    CombatTargetInfo combatTargetInfo() const;

    // ---- abilities and tests ----
    // A removed ability hides every grant, the statuses included.
    bool hasAnyAbility(std::string_view name) const;
    bool isDamageImmune() const;
    bool isBerserked() const;
    bool isNonStructure() const;
    bool canMove() const;
    bool canDeclareAttacks() const;
    std::int64_t getAttackRangeForManifest(std::string_view manifest) const;
    std::vector<std::string> getManifestsInRange(const Position& target) const;
    std::optional<std::string> selectBestManifestForTarget(const Position& target) const;
    // Adds the card's passive keywords to `statuses` (each once).
    void applyCardPassives();
    // An independent deep copy (items copied too); only the card is shared.
    // Every field is kept, so a field added later is copied without a word.
    std::shared_ptr<UnitOnBoard> clone() const;
    // A deep copy for fog-of-war memory: clone() with the fog's resets (the
    // card's attack types, suit and sign; buffs and shields as fog copies,
    // the buff layer rebuilt from them).
    std::shared_ptr<UnitOnBoard> copyForFog() const;

    // The whole state at one moment, kept to tell later, without a deep copy,
    // whether anything in the unit changed since: a member-wise copy (sharing
    // the item objects, which also pins them, so a new item can never take an
    // old one's address) and the items' own values beside it.
    struct StateRecord {
        std::shared_ptr<const UnitOnBoard> fields;
        std::vector<EquippedItem> items;
    };
    StateRecord recordState() const;
    // Every field equal to the record's and the same item objects holding the
    // same values. An empty record never matches.
    bool unchangedSince(const StateRecord& record) const;

    // ---- hit points and shields ----
    std::int64_t maxHp() const;
    // Clamped to 0 ... maxHp; a negative amount lowers the HP. A unit at 0 HP
    // is dead and only waits for its removal (death triggers resolve first),
    // so healing leaves it dead.
    void heal(std::int64_t amount);
    // Damage less the base DEF (layers do not count), at least 1; returns it.
    std::int64_t takeDamage(std::int64_t amount);
    // Raw damage; returns the amount (0 when immune).
    std::int64_t applyDamage(std::int64_t amount);
    std::int64_t takeRawDamage(std::int64_t amount);
    void addShield(ShieldInstance shield);
    void recalculateShieldBonuses();
    // Lets the shields absorb damage of that type; returns what is left.
    std::int64_t processShieldedDamage(std::int64_t amount, std::string_view manifest);
    ShieldAbsorption previewShieldedDamage(std::int64_t amount, std::string_view manifest) const;
    // Returns the ids of the shields that ran out (and were removed).
    std::vector<std::string> tickShieldsBattlePhase();
    // One object per shield: "id", "type", "value", "maxValue", "isUniversal",
    // "manifestFilter", "duration", "displayName".
    std::vector<Json> getShieldBreakdown() const;

    // ---- experience and levels ----
    std::vector<std::int64_t> expThresholds() const;
    std::int64_t expForNextLevel() const;
    bool canLevelUp() const;
    // True when at least one level was gained.
    bool gainExp(std::int64_t amount);
    void levelUp();
    std::int64_t expValueOnKill() const;

    // ---- item slots ----
    std::int64_t itemSlotCount() const;
    std::vector<std::string> itemSlotTypes() const;
    std::string getSlotType(std::int64_t index) const;
    bool canSlotAcceptItem(std::int64_t index, const CardModel& card) const;
    bool hasItemInSlotType(std::string_view slotType) const;
    // The slot an item would go into, or -1.
    std::int64_t findSlotForItem(const CardModel& card) const;
    bool canEquipItem(const CardModel& card) const;
    // The item layer is rebuilt with the given side of the cycle; callers in a
    // match pass the current one (true = sun).
    bool equipItem(const CardPtr& card, std::int64_t index, bool isSunPhase = true);
    std::shared_ptr<EquippedItem> unequipItem(std::int64_t index, bool isSunPhase = true);
    // Null when the slot is empty.
    std::shared_ptr<EquippedItem> getEquippedItem(std::int64_t index) const;
    std::vector<std::shared_ptr<EquippedItem>> getAllEquippedItems() const;
    std::int64_t emptySlotCount() const;
    bool hasEmptySlot() const;
    bool hasActivatableItems() const;
    void recalculateItemBonuses(bool isSunPhase = true);

    // ---- buffs and debuffs ----
    // Merges into the first stackable instance of the same name, else appends;
    // returns the instance now on the unit (valid until the list changes).
    BuffDebuffInstance& addBuff(BuffDebuffInstance instance);
    BuffDebuffInstance& addDebuff(BuffDebuffInstance instance);
    std::optional<BuffDebuffInstance> removeBuff(std::string_view id);
    std::optional<BuffDebuffInstance> removeDebuff(std::string_view id);
    std::vector<std::string> dispelBuffs(BuffDebuffCategory category);
    std::vector<std::string> cleanseDebuffs(BuffDebuffCategory category);
    void recalculateBuffDebuffBonuses();
    // Takes the aura-made instances off (each list's in their order) and
    // zeroes the aura layer, and leaves the buff layer to the caller: the aura
    // system rebuilds it once per unit, when every aura is back in place.
    struct AuraInstances {
        std::vector<BuffDebuffInstance> buffs;
        std::vector<BuffDebuffInstance> debuffs;
    };
    AuraInstances takeAuraInstances();
    // takeAuraInstances() with the instances dropped, then the buff layer
    // rebuilt.
    void clearAuraBonuses();
    bool debugVerifyBuffState() const;
    // Ids of the expired instances: buffs first, then debuffs.
    std::vector<std::string> tickBuffsDebuffsTurn();
    std::vector<std::string> tickBuffsDebuffsBattlePhase();
    std::vector<DotDamage> calculateDoT() const;

private:
    // Member-wise; shares the items, so only clone() and recordState() use it.
    UnitOnBoard(const UnitOnBoard&) = default;
    // Member-wise, the items by identity: only unchangedSince() uses it, beside
    // a comparison of the items' values.
    bool operator==(const UnitOnBoard&) const = default;

    void applyBuffDebuffModifiers(const BuffDebuffInstance& instance);
    void applyItemEffectValue(const Json& value);
};

using UnitPtr = std::shared_ptr<UnitOnBoard>;

}  // namespace veyra
