/*
 * Turns a card effect into a shield on one unit. The work has two halves: execute gathers the
 * amount, kind, duration and granted bonuses from whichever fields the effect carries, then
 * applyToUnit builds the shield instance, adds it to the unit and reports it through the overlay,
 * the visual effect and the game log. Nothing on the unit changes until the amount, target kind
 * and target have passed their tests. Callers that already know the shield's values can go
 * straight to applyToUnit, which repeats none of those tests.
 */
#include "match/shield_effect_executor.h"

#include <cctype>

#include "base/text.h"
#include "chain/effect_value_reader.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "match/stat_names.h"
#include "model/unit/shield.h"

namespace veyra {
namespace {

// The size test must come first: with a text shorter than the suffix, the unsigned subtraction
// would wrap to a huge start position and compare would throw.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Values for the same key add up, so 2 followed by -2 leaves an entry of 0 rather than removing
// it; the game message later skips such entries.
void addTo(StatModifierMap& map, const std::string& key, std::int64_t value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.insert({key, value});
    } else {
        it.value() += value;
    }
}

std::string capitalised(std::string text) {
    // The cast to unsigned char is needed because toupper has undefined behaviour for negative
    // char values other than EOF.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

// The id generator is kept by reference, so it has to outlive this executor.
ShieldEffectExecutor::ShieldEffectExecutor(std::shared_ptr<GameState> gameState, VfxController* vfxController,
                                           UnitOverlayController* unitOverlayController, LogSink onLog,
                                           IdGenerator& ids)
    : gameState_(std::move(gameState)),
      vfxController_(vfxController),
      unitOverlayController_(unitOverlayController),
      onLog_(std::move(onLog)),
      ids_(ids) {}

void ShieldEffectExecutor::execute(const CardEffect& effect, const UnitPtr& target, const CardModel& card) {
    const std::string targetText = effect.target.value_or("");
    logLazy(onLog_, [&] {
        return "[ShieldEffect] executeApplyShieldEffect: effect.target=" + (effect.target ? *effect.target : "null") +
               ", target=" + (target ? target->card->name : "null");
    });

    std::int64_t amount = 0;
    std::string kind = "permanent";
    std::optional<std::int64_t> duration;
    std::optional<std::vector<std::string>> filter;
    StatModifierMap stats;
    StatModifierMap manifestAtk;
    StatModifierMap manifestDef;
    std::vector<std::string> abilities;

    // The raw value: the first present of int_value, value_map, stat_mods, value.
    const Json* map = nullptr;
    // An int_value hides the other sources completely: int_value 5 beside a value_map with amount
    // 8 and type "timed" gives a permanent shield of 5 with no duration. A stat_mods record
    // likewise hides value, so an effect with stat_mods must carry its amount in int_value or
    // value_map.
    if (effect.intValue) {
        amount = *effect.intValue;
    } else if (effect.valueMap) {
        map = &*effect.valueMap;
    } else if (effect.statMods) {
        // A stat_mods record is no amount.
    } else if (effect.value) {
        if (effect.value->is_number_integer()) {
            amount = jsonInteger(*effect.value).value_or(0);
        } else {
            // Anything but a whole number lands here; if it is not an object either, the test
            // below skips it and the amount stays 0, which fizzles.
            map = &*effect.value;
        }
    }
    if (map && map->is_object()) {
        constexpr auto kQuiet = EffectValueReader::WrongKind::quiet;
        EffectValueReader read(map, kTag, card.id, onLog_);
        // A missing amount reads as 0 and fizzles below, while a missing shield_type falls back to
        // a permanent shield.
        amount = read.number("amount").value_or(0);
        kind = read.text("shield_type", kQuiet).value_or("permanent");
        duration = read.number("duration");
        filter = read.onlyTextList("manifest_filter");
        stats = read.numberTable("granted_stats", kQuiet);
        manifestAtk = read.numberTable("granted_manifest_atk", kQuiet);
        manifestDef = read.numberTable("granted_manifest_def", kQuiet);
        abilities = read.itemsAsText("granted_abilities");
    }

    // Runs whichever source gave the amount, and must follow the map reading, whose assignments
    // would overwrite these sums. Keys are split by their ending: "fireAtk" with 2 adds 2 to
    // "fire" in the attack table, so a granted_manifest_atk of 1 for "fire" becomes 3. The endings
    // are case-sensitive, and a key with neither goes to the plain stats.
    if (effect.statMods) {
        const auto& changes = effect.statMods->statChanges;
        logLazy(onLog_, [&] {
            return "[ShieldEffect]   -> Found stat_mods with " + std::to_string(changes.size()) + " stat changes";
        });
        for (const auto& [key, value] : changes) {
            if (value == 0) continue;
            if (endsWith(key, "Atk")) {
                addTo(manifestAtk, key.substr(0, key.size() - 3), value);
            } else if (endsWith(key, "Def")) {
                addTo(manifestDef, key.substr(0, key.size() - 3), value);
            } else {
                addTo(stats, key, value);
            }
        }
    }

    // Tested before the target, so a non-positive amount is reported even when the target kind
    // would have been turned away silently.
    if (amount <= 0) {
        log("[ShieldEffect]   -> Shield fizzled: amount <= 0");
        gameState_->gameLog.push_back(std::string(kDetail) + "Shield fizzled: invalid amount");
        return;
    }
    // Other target kinds end here without a game message; only a missing target of an accepted
    // kind is reported.
    if (const TargetKind kind = effect.kind(); kind != TargetKind::allyUnit && kind != TargetKind::anyUnit) return;
    if (!target) {
        gameState_->gameLog.push_back(std::string(kDetail) + "Shield fizzled: no valid target");
        return;
    }
    applyToUnit(*target, duration, std::move(abilities), std::move(manifestAtk), std::move(manifestDef),
                std::move(stats), std::move(filter), amount, kind, card);
}

void ShieldEffectExecutor::applyToUnit(UnitOnBoard& unit, std::optional<std::int64_t> duration,
                                       std::vector<std::string> grantedAbilities, StatModifierMap grantedManifestAtk,
                                       StatModifierMap grantedManifestDef, StatModifierMap grantedStats,
                                       std::optional<std::vector<std::string>> manifestFilter, std::int64_t amount,
                                       const std::string& kindName, const CardModel& card) {
    // An unrecognised kind name becomes a permanent shield, although the closing log line still
    // prints the name as given.
    const ShieldType type = kindName == "decaying" ? ShieldType::decaying
                            : kindName == "timed"  ? ShieldType::timed
                                                   : ShieldType::permanent;
    // The duration is kept for timed shields only: a permanent or decaying one given 3 stores
    // none. The granted tables are copied, not moved, because the message below still reads them.
    ShieldInstance shield{
        .id = generateShieldId(ids_),
        .type = type,
        .currentValue = amount,
        .maxValue = amount,
        .remainingDuration = type == ShieldType::timed ? duration : std::nullopt,
        .manifestFilter = std::move(manifestFilter),
        .appliedBattlePhase = gameState_->turnNumber,
        .sourceCardId = card.id,
        .displayName = card.name,
        .grantedStats = grantedStats,
        .grantedManifestAtk = grantedManifestAtk,
        .grantedManifestDef = grantedManifestDef,
        .grantedAbilities = grantedAbilities,
    };
    // Copied out first because the shield is moved into the unit on the next line, while the
    // overlay still needs the id.
    const std::string shieldId = shield.id;
    unit.addShield(std::move(shield));
    if (unitOverlayController_) unitOverlayController_->updateShieldOverlay(amount, shieldId, amount, unit.id);
    if (vfxController_) vfxController_->play(card.impactVfxId().value_or("shield_apply"), unit.position);

    std::vector<std::string> details;
    for (const auto& [key, value] : grantedStats)
        if (value != 0) details.push_back("+" + std::to_string(value) + " " + formatStatName(key));
    for (const auto& [key, value] : grantedManifestAtk)
        if (value != 0) details.push_back("+" + std::to_string(value) + " " + capitalised(key) + " ATK");
    for (const auto& [key, value] : grantedManifestDef)
        if (value != 0) details.push_back("+" + std::to_string(value) + " " + capitalised(key) + " DEF");
    if (!grantedAbilities.empty()) details.push_back(joined(grantedAbilities, ", "));
    std::string text = std::string(kDetail) + "Applied " + std::to_string(amount) + " shield to " + unit.card->name;
    if (!details.empty()) text += " (" + joined(details, ", ") + ")";
    gameState_->gameLog.push_back(text);
    log("[ShieldEffect]   -> Applied " + std::to_string(amount) + " " + kindName + " shield to " + unit.card->name);
}

}  // namespace veyra
