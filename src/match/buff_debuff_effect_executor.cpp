/*
 * Applies buffs and debuffs to units, removes them by category and grants damage immunity, all
 * driven by a card effect's loosely typed JSON value. Buff and debuff share one path, as do
 * cleanse and dispel, with a flag choosing the differences. Each path first rejects a missing or
 * wrong target with a "fizzled" line, then changes the unit, refreshes its overlays, plays an
 * effect on its cell and appends a line to the game messages. The overlay refresh reads the unit's
 * current lists, so it has to come after the change. The effect and overlay controllers may be
 * null, in which case only the visuals are left out.
 */
#include "match/buff_debuff_effect_executor.h"

#include <algorithm>

#include "base/text.h"
#include "chain/effect_value_reader.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "match/stat_names.h"
#include "model/unit/shield.h"

namespace veyra {
namespace {

// Used when an effect gives no max_removed; large enough that the loop in executeRemoval normally
// runs through all its categories.
constexpr std::int64_t kNoRemovalLimit = 999;

// "+2 atk", "-1 def"; zero entries are left out.
std::vector<std::string> statParts(const StatModifierMap& stats) {
    std::vector<std::string> parts;
    for (const auto& [key, value] : stats) {
        if (value == 0) continue;
        // Only the plus sign is added by hand, since to_string already writes the minus of a
        // negative value.
        parts.push_back((value > 0 ? "+" : "") + std::to_string(value) + " " + formatStatName(key));
    }
    return parts;
}

// A duration of 2 with mode "turn_based" gives " for 2 turn based"; without a duration the text is
// empty. The mode is taken by value so its underscores can be replaced in place.
std::string durationPart(const std::optional<std::int64_t>& duration, std::string modeText) {
    if (!duration) return "";
    std::replace(modeText.begin(), modeText.end(), '_', ' ');
    return " for " + std::to_string(*duration) + " " + modeText;
}

// Unknown or absent modes count as turn based.
DurationMode durationModeOf(const std::string& text) {
    return parseDurationMode(text).value_or(DurationMode::turnBased);
}

// The pointer refers to the effect's own value and must not outlive the effect.
const Json* valueOf(const CardEffect& effect) { return effect.value ? &*effect.value : nullptr; }

}  // namespace

BuffDebuffEffectExecutor::BuffDebuffEffectExecutor(std::shared_ptr<GameState> gameState, VfxController* vfxController,
                                                   UnitOverlayController* unitOverlayController, LogSink onLog,
                                                   IdGenerator& ids)
    : gameState_(std::move(gameState)),
      vfxController_(vfxController),
      unitOverlayController_(unitOverlayController),
      onLog_(std::move(onLog)),
      ids_(ids) {}

void BuffDebuffEffectExecutor::log(const std::string& text) const {
    if (onLog_) onLog_(text);
}

void BuffDebuffEffectExecutor::play(const std::string& effectId, const Position& cell) {
    if (vfxController_) vfxController_->play(effectId, cell);
}

// Names other than physical and magical, including debuff ones such as poison, end up as
// spiritual. Dispel uses the same mapping, so an unknown category there removes spiritual buffs.
BuffDebuffCategory BuffDebuffEffectExecutor::parseBuffCategory(const std::string& name) {
    if (name == "physical") return BuffDebuffCategory::physical;
    if (name == "magical") return BuffDebuffCategory::magical;
    return BuffDebuffCategory::spiritual;
}

// Unknown names become curse, which for a cleanse means that curses are removed.
BuffDebuffCategory BuffDebuffEffectExecutor::parseDebuffCategory(const std::string& name) {
    if (name == "physical") return BuffDebuffCategory::physical;
    if (name == "spiritual") return BuffDebuffCategory::spiritual;
    if (name == "magical") return BuffDebuffCategory::magical;
    if (name == "poison") return BuffDebuffCategory::poison;
    if (name == "disease") return BuffDebuffCategory::disease;
    return BuffDebuffCategory::curse;
}

void BuffDebuffEffectExecutor::executeBuff(const CardEffect& effect, const UnitPtr& target, const CardModel& card) {
    applyRecord(effect, target, card, BuffDebuffType::buff);
}

void BuffDebuffEffectExecutor::executeDebuff(const CardEffect& effect, const UnitPtr& target, const CardModel& card) {
    applyRecord(effect, target, card, BuffDebuffType::debuff);
}

// Builds one record from the effect's value and hands it to the target. Buffs and debuffs differ
// in the ability list they fill, in the damage per tick that only debuffs carry, and in the shield
// that only buffs may bring.
void BuffDebuffEffectExecutor::applyRecord(const CardEffect& effect, const UnitPtr& target, const CardModel& card,
                                           BuffDebuffType type) {
    const bool debuff = type == BuffDebuffType::debuff;
    const std::string noun = debuff ? "Debuff" : "Buff";
    if (!target) {
        append(std::string(kDetail) + noun + " fizzled: no valid target");
        return;
    }
    const Json* value = valueOf(effect);
    // A value that is missing or not an object leaves the unit unchanged; only the message is
    // written.
    if (!value || !value->is_object()) {
        append(std::string(kDetail) + noun + " applied (legacy - effect not fully configured)");
        return;
    }
    // Only the numbers and the lists of categories note a wrong kind; the
    // other entries fall back to their defaults unremarked.
    constexpr auto kQuiet = EffectValueReader::WrongKind::quiet;
    EffectValueReader read(value, kTag, card.id, onLog_);
    // The name falls back to "Buff" or "Debuff", so the record and the message have text to show.
    const std::string name = read.anyAsText("name").value_or(noun);
    const auto duration = read.number("duration");
    const std::string modeText = read.text("duration_mode", kQuiet).value_or("turn_based");
    const StatModifierMap stats = read.numberTable("stats", kQuiet);
    // A buff grants its abilities, a debuff blocks them.
    const std::vector<std::string> abilities = read.itemsAsText(debuff ? "removed_abilities" : "abilities");
    const auto dotDamage = debuff ? read.number("dot_damage") : std::nullopt;
    const auto dotManifest = debuff ? read.text("dot_manifest", kQuiet) : std::nullopt;
    const auto vfxApply = read.text("vfx_apply", kQuiet);
    // The defaults match the fallbacks of the two category parsers: curse for a debuff, spiritual
    // for a buff.
    const std::string category = read.text("category", kQuiet).value_or(debuff ? "curse" : "spiritual");

    // Remaining and maximum duration start out equal, and both stay empty when the effect gives
    // none. Both applied-at fields are filled from the turn number.
    BuffDebuffInstance record{
        .id = generateBuffDebuffId(ids_),
        .type = type,
        .category = debuff ? parseDebuffCategory(category) : parseBuffCategory(category),
        .name = name,
        .sourceCardId = card.id,
        .sourceName = card.name,
        .iconId = read.text("icon_id", kQuiet),
        .durationMode = durationModeOf(modeText),
        .remainingDuration = duration,
        .maxDuration = duration,
        .maxStacks = read.number("max_stacks"),
        .statModifiers = stats,
        .manifestAtkModifiers = read.numberTable("manifest_atk", kQuiet),
        .manifestDefModifiers = read.numberTable("manifest_def", kQuiet),
        .dotDamage = dotDamage,
        .dotManifest = dotManifest,
        .appliedTurn = gameState_->turnNumber,
        .appliedBattlePhase = gameState_->turnNumber,
        .applyVfxId = vfxApply,
        .tickVfxId = debuff ? read.text("vfx_tick", kQuiet) : std::nullopt,
    };
    (debuff ? record.removedAbilities : record.grantedAbilities) = abilities;
    // The record is moved away here, so the code below works from the local copies of name, stats,
    // abilities and duration.
    if (debuff) target->addDebuff(std::move(record));
    else target->addBuff(std::move(record));
    syncBuffDebuffOverlays(*target);
    play(vfxApply.value_or(debuff ? "debuff_apply" : "buff_apply"), target->position);

    // Collects the details for the brackets. A debuff with dot_damage 2 and no dot_manifest adds
    // "2 true damage/tick", and a blocked ability is listed after "blocks:".
    auto parts = statParts(stats);
    if (dotDamage && *dotDamage > 0)
        parts.push_back(std::to_string(*dotDamage) + " " + dotManifest.value_or("true") + " damage/tick");
    if (debuff && !abilities.empty()) parts.push_back("blocks: " + joined(abilities, ", "));
    std::string text = std::string(kDetail) + "Applied " + name + " to " + target->card->name;
    if (!parts.empty()) text += " (" + joined(parts, ", ") + ")";
    // Granted abilities go in square brackets after the round ones, while blocked abilities are
    // already among the parts.
    if (!debuff && !abilities.empty()) text += " [" + joined(abilities, ", ") + "]";
    // Prints the mode as written in the effect, even when an unknown one was stored as turn based.
    text += durationPart(duration, modeText);
    append(text);

    // The shield comes after the main message because its own line begins with "Also applied". For
    // a debuff the entry is not even read.
    if (const Json* shield = debuff ? nullptr : read.any("shield"); shield && shield->is_object())
        applyBuffShield(*shield, *target, card);
}

// Adds a full shield beside the buff: an amount of 5 starts at 5 of 5. A missing, zero or negative
// amount adds none and writes no message.
void BuffDebuffEffectExecutor::applyBuffShield(const Json& shieldMap, UnitOnBoard& target, const CardModel& card) {
    EffectValueReader read(&shieldMap, kTag, card.id, onLog_);
    const std::int64_t amount = read.number("amount").value_or(0);
    if (amount <= 0) return;
    const auto typeName = read.text("shield_type", EffectValueReader::WrongKind::quiet).value_or("permanent");
    // Type names other than decaying and timed count as permanent.
    const ShieldType type = typeName == "decaying" ? ShieldType::decaying
                            : typeName == "timed"  ? ShieldType::timed
                                                   : ShieldType::permanent;
    // Read for each type but stored only for a timed shield; the other types get no remaining
    // duration.
    const auto duration = read.number("duration");
    target.addShield(ShieldInstance{
        .id = generateShieldId(ids_),
        .type = type,
        .currentValue = amount,
        .maxValue = amount,
        .remainingDuration = type == ShieldType::timed ? duration : std::nullopt,
        .manifestFilter = read.onlyTextList("manifest_filter"),
        .appliedBattlePhase = gameState_->turnNumber,
        .sourceCardId = card.id,
        .displayName = card.name,
    });
    append(std::string(kDetail) + "Also applied " + std::to_string(amount) + " shield");
}

void BuffDebuffEffectExecutor::executeCleanse(const CardEffect& effect, Player caster, const UnitPtr& target,
                                              const CardModel& card) {
    executeRemoval(effect, caster, target, card, true);
}

void BuffDebuffEffectExecutor::executeDispel(const CardEffect& effect, Player caster, const UnitPtr& target,
                                             const CardModel& card) {
    executeRemoval(effect, caster, target, card, false);
}

// Cleanse takes debuffs off the caster's own units, dispel takes buffs off the opponent's. A
// target on the wrong side ends the call before anything is removed or played.
void BuffDebuffEffectExecutor::executeRemoval(const CardEffect& effect, Player caster, const UnitPtr& target,
                                              const CardModel& card, bool cleanse) {
    const std::string verb = cleanse ? "Cleanse" : "Dispel";
    if (!target) {
        append(std::string(kDetail) + verb + " fizzled: no valid target");
        return;
    }
    if (cleanse && target->owner != caster) {
        append(std::string(kDetail) + "Cleanse fizzled: can only cleanse allies");
        return;
    }
    if (!cleanse && target->owner == caster) {
        append(std::string(kDetail) + "Dispel fizzled: can only dispel enemies");
        return;
    }
    EffectValueReader read(valueOf(effect), kTag, card.id, onLog_);
    // These defaults are replaced as a whole, not extended, when the effect lists its own
    // categories. The order matters, because the limit can stop the loop before the later ones.
    std::vector<std::string> names = cleanse ? std::vector<std::string>{"poison", "disease", "curse"}
                                             : std::vector<std::string>{"physical", "spiritual", "magical"};
    if (auto given = read.onlyTextList("categories")) names = *given;
    const std::int64_t limit = read.number("max_removed").value_or(kNoRemovalLimit);

    // With a limit of 2, one poison and three diseases, the count is 1 after poison, so disease is
    // still handled and brings it to 4; curse is then skipped. A limit of 0 stops before the first
    // category.
    std::int64_t count = 0;
    for (const auto& name : names) {
        // The limit is looked at between categories only: one category's
        // instances always go together.
        if (count >= limit) break;
        const auto removed =
            cleanse ? target->cleanseDebuffs(parseDebuffCategory(name)) : target->dispelBuffs(parseBuffCategory(name));
        count += static_cast<std::int64_t>(removed.size());
    }
    if (count > 0) syncBuffDebuffOverlays(*target);
    // Plays even when nothing was removed, using the card's own impact effect if it has one.
    play(card.impactVfxId().value_or(cleanse ? "cleanse_light" : "dispel_dark"), target->position);
    const std::string& name = target->card->name;
    if (count < 1) {
        append(std::string(kDetail) + name + (cleanse ? " had no debuffs to cleanse" : " had no buffs to dispel"));
    } else {
        append(std::string(kDetail) + (cleanse ? "Cleansed " : "Dispelled ") + std::to_string(count) +
               (cleanse ? " debuff(s) from " : " buff(s) from ") + name);
    }
}

// Gives an ally a buff that carries the damage-immune ability. The effect's duration text decides
// the mode: "permanent" has no count, a missing text or "end_of_cycle" lasts one battle-based
// step, and other texts are read as a number of turns.
void BuffDebuffEffectExecutor::executeGrantImmunity(const CardEffect& effect, Player caster, const UnitPtr& target,
                                                    const CardModel& card) {
    if (!target) {
        append(std::string(kDetail) + "Divine Intervention fizzled: no valid target");
        return;
    }
    if (target->owner != caster) {
        append(std::string(kDetail) + "Divine Intervention fizzled: can only target allies");
        return;
    }
    DurationMode mode = DurationMode::turnBased;
    std::optional<std::int64_t> duration;
    if (effect.duration == "permanent") {
        mode = DurationMode::permanent;
    } else if (!effect.duration || *effect.duration == "end_of_cycle") {
        mode = DurationMode::battleBased;
        duration = 1;
    } else {
        // One turn stands unless the text below parses completely.
        duration = 1;
        try {
            std::size_t used = 0;
            const std::int64_t parsed = std::stoll(*effect.duration, &used);
            // stoll stops at the first character it can't use, so the used length must cover the
            // whole text: "3" gives 3, while "3x" uses one character of two and stays at 1. Text
            // without a leading number, or one too large, throws and also stays at 1.
            if (used == effect.duration->size()) duration = parsed;
        } catch (const std::exception&) {
            // Not a number: one turn.
        }
    }
    // As a dispellable spiritual buff it falls under the default categories of executeDispel, so
    // an opponent's dispel can reach it.
    target->addBuff(BuffDebuffInstance{
        .id = generateBuffDebuffId(ids_),
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::spiritual,
        .name = "Divine Protection",
        .description = "This unit cannot take damage",
        .sourceCardId = card.id,
        .sourceName = card.name,
        .iconId = "buff_divine_protection",
        .durationMode = mode,
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .grantedAbilities = {kAbilityDamageImmune},
        .visibleToEnemy = true,
        .appliedTurn = gameState_->turnNumber,
        .appliedBattlePhase = gameState_->turnNumber,
        .applyVfxId = "divine_intervention",
    });
    syncBuffDebuffOverlays(*target);
    play(card.impactVfxId().value_or("divine_intervention"), target->position);
    std::string suffix;
    if (mode == DurationMode::battleBased) suffix = " until end of cycle";
    // The duration can be dereferenced because the branch that keeps the turn-based mode gives it
    // a value. A permanent grant matches neither line, so its suffix stays empty.
    if (mode == DurationMode::turnBased) suffix = " for " + std::to_string(*duration) + " turns";
    const std::string& name = target->card->name;
    append(std::string(kDetail) + name + " gained Divine Protection (damage immunity" + suffix + ")");
    log("[DivineIntervention] Applied damage immunity to " + name + suffix);
}

// Sends every buff and debuff the unit now holds to the overlay controller, not just the newest
// one. Without a controller it only logs that it was skipped.
void BuffDebuffEffectExecutor::syncBuffDebuffOverlays(const UnitOnBoard& unit) {
    // The text is built inside a lambda handed to logLazy, here and below, rather than put
    // together before the call.
    logLazy(onLog_, [&] {
        return "[BuffDebuff] _syncBuffDebuffOverlays: unit=" + unit.card->name +
               ", controller=" + (unitOverlayController_ ? "present" : "NULL");
    });
    if (!unitOverlayController_) {
        log("[BuffDebuff]   -> Skipped: unitOverlayController is NULL");
        return;
    }
    logLazy(onLog_, [&] {
        return "[BuffDebuff]   -> Syncing " + std::to_string(unit.buffs.size()) + " buffs, " +
               std::to_string(unit.debuffs.size()) + " debuffs";
    });
    for (const auto& buff : unit.buffs) {
        logLazy(onLog_, [&] { return "[BuffDebuff]   -> Creating buff overlay: " + buff.id + " (" + buff.name + ")"; });
        // Without a stack maximum the current count is passed for both numbers, so 2 stacks are
        // sent as 2 of 2.
        unitOverlayController_->updateBuffOverlay(buff.id, valueName(buff.category),
                                                  buff.maxStacks.value_or(buff.stacks), buff.stacks, unit.id);
    }
    for (const auto& debuff : unit.debuffs) {
        logLazy(onLog_,
                [&] { return "[BuffDebuff]   -> Creating debuff overlay: " + debuff.id + " (" + debuff.name + ")"; });
        // The first two arguments are swapped compared with updateBuffOverlay: here the category
        // comes before the id. Keep this in mind when copying one call to the other.
        unitOverlayController_->updateDebuffOverlay(valueName(debuff.category), debuff.id,
                                                    debuff.maxStacks.value_or(debuff.stacks), debuff.stacks, unit.id);
    }
    logLazy(onLog_, [&] {
        return "[BuffDebuff]   -> Overlay sync complete. Total overlays: " +
               std::to_string(unitOverlayController_->overlayCount());
    });
}

}  // namespace veyra
