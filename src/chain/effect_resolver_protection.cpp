// Handlers that shield units, prevent damage or strip records.
#include "base/text.h"
#include "chain/effect_resolver.h"

namespace veyra {

namespace {

const std::string& nameOf(const UnitOnBoard& unit) { return unit.card->name; }
std::string count(std::int64_t n) { return std::to_string(n); }

// Stands in when an effect names no usable category, so leaving "categories" out means every
// category listed here. A category missing from this list could only be removed by effects that
// name it.
constexpr BuffDebuffCategory kAllCategories[] = {
    BuffDebuffCategory::physical, BuffDebuffCategory::spiritual, BuffDebuffCategory::magical,
    BuffDebuffCategory::poison,   BuffDebuffCategory::disease,   BuffDebuffCategory::curse,
};

}  // namespace

// Reads the shield from the effect's value map, builds it through one of three factories and adds
// it to the target. The checks that can fizzle come before addShield, so a fizzled link leaves the
// unit untouched.
EffectResolutionResult EffectResolver::resolveApplyShield(const ChainLink& link, GameState& state) {
    // The link was made earlier in the chain, so its unit is looked up again in the present state,
    // and a missing one fizzles the link.
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);
    if (!value.isMap()) return EffectResolutionResult::fizzled("Invalid shield effect value");

    // number() cuts toward zero before the test: 2.7 gives a shield of 2, while 0.9 becomes 0 and
    // fizzles like a missing amount.
    const std::int64_t amount = value.number("amount").value_or(0);
    if (amount < 1) return EffectResolutionResult::fizzled("Shield amount must be positive");
    const std::string kind = value.text("shield_type").value_or("permanent");
    const auto duration = value.number("duration");
    // An absent manifest_filter stays empty as an optional, while absent abilities become an empty
    // list. The display name falls back to the source card's name, then to empty text when the
    // effect has no source card.
    ShieldOptions options{
        .displayName = value.text("display_name").value_or(effect.sourceCard ? effect.sourceCard->name : std::string()),
        .sourceCardId = effect.sourceCard ? std::optional<std::string>(effect.sourceCard->id) : std::nullopt,
        .manifestFilter = value.textList("manifest_filter"),
        .grantedStats = value.numberTable("granted_stats"),
        .grantedManifestAtk = value.numberTable("granted_manifest_atk"),
        .grantedManifestDef = value.numberTable("granted_manifest_def"),
        .grantedAbilities = value.textList("granted_abilities").value_or(std::vector<std::string>{}),
    };
    const std::int64_t phase = state.turnNumber;
    // Only timed shields need a duration, and this check is what lets the timed message below
    // dereference it. For other kinds a given duration is ignored.
    if (kind == "timed" && (!duration || *duration < 1))
        return EffectResolutionResult::fizzled("Timed shield requires positive duration");
    // Any kind other than "decaying" or "timed", a misspelt one included, gives a permanent
    // shield.
    const ShieldInstance shield =
        kind == "decaying" ? ShieldInstance::createDecayingShield(amount, phase, options, *ids_)
        : kind == "timed"  ? ShieldInstance::createTimedShield(amount, phase, duration, options, *ids_)
                           : ShieldInstance::createPermanentShield(amount, phase, options, *ids_);
    // The local shield is const, so the log, message and result data below describe it as it was
    // created, whatever the unit does with it on adding.
    target->addShield(shield);

    updateShieldOverlay(shield, *target);
    // The controller is optional: without it the shield still applies and only the effect
    // animation is left out.
    if (vfxController) playVfx(vfxConfigId(effect.sourceCard, "apply").value_or("shield_apply"), target->position);
    const std::string kindName(valueName(shield.type));
    log("Applied " + kindName + " shield (" + count(shield.currentValue) + ") to " + nameOf(*target));

    std::string message;
    switch (shield.type) {
        case ShieldType::permanent:
            message = "Applied permanent shield (" + count(amount) + ") to " + nameOf(*target);
            break;
        case ShieldType::timed:
            message = "Applied timed shield (" + count(amount) + " for " + count(*duration) + " phases) to " + nameOf(*target);
            break;
        case ShieldType::decaying:
            message = "Applied decaying shield (" + count(amount) + ", -1/phase) to " + nameOf(*target);
            break;
    }
    // An absent filter and an empty one read the same in the message, but the result data tells
    // them apart as null and an empty list.
    if (shield.manifestFilter && !shield.manifestFilter->empty())
        message += " [blocks: " + joined(*shield.manifestFilter, ", ") + "]";
    // Stats and abilities are joined as separate parts: atk 2, def 1 and one ability "x" give "
    // (+2 atk, +1 def; grants: x)". The second check on parts avoids empty brackets when neither
    // of the two is present.
    if (shield.hasBonuses()) {
        std::vector<std::string> parts;
        if (!shield.grantedStats.empty()) {
            std::vector<std::string> stats;
            for (const auto& [key, bonus] : shield.grantedStats) stats.push_back("+" + count(bonus) + " " + key);
            parts.push_back(joined(stats, ", "));
        }
        if (!shield.grantedAbilities.empty()) parts.push_back("grants: " + joined(shield.grantedAbilities, ", "));
        if (!parts.empty()) message += " (" + joined(parts, "; ") + ")";
    }
    return EffectResolutionResult::succeeded(
        message, Json{{"shieldId", shield.id},
                      {"shieldValue", shield.currentValue},
                      {"shieldType", kindName},
                      {"manifestFilter", shield.manifestFilter ? Json(*shield.manifestFilter) : Json()},
                      {"hasBonuses", shield.hasBonuses()}});
}

// Looks up no target and changes no state, so it cannot fizzle. The prevention exists only as
// preventDamage in the result data, which the caller has to act on.
EffectResolutionResult EffectResolver::resolveReduceDamage(const ChainLink& link, GameState&) {
    // The amount is informational: the chain treats the link as a full prevention.
    const std::int64_t amount = readAmount(*link.effect).value_or(999);
    return EffectResolutionResult::succeeded("Damage reduced to 0",
                                             Json{{"reduceDamage", amount}, {"preventDamage", true}});
}

// Immunity is given as a buff record that carries the kAbilityDamageImmune ability, not as a flag
// on the unit, so it lasts as long as that record does.
EffectResolutionResult EffectResolver::resolveGrantDamageImmunity(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    // canBeDispelled is false, so removeRecords passes over this record even when a dispel covers
    // the spiritual category. The id reported below is taken from the record addBuff returns, not
    // from the one built here.
    const BuffDebuffInstance kept = target->addBuff(BuffDebuffInstance{
        .id = ids_->buffId(),
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::spiritual,
        .name = "Divine Protection",
        .description = "Cannot take damage until end of cycle",
        .sourceCardId = effect.sourceCard ? std::optional<std::string>(effect.sourceCard->id) : std::nullopt,
        .sourceName = effect.sourceCard ? effect.sourceCard->name : std::string(),
        .iconId = "divine_protection",
        .durationMode = DurationMode::battleBased,
        .remainingDuration = 1,
        .maxDuration = 1,
        .stacks = 1,
        .canBeDispelled = false,
        .grantedAbilities = {kAbilityDamageImmune},
        .visibleToEnemy = true,
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
        .applyVfxId = "divine_intervention",
    });
    if (vfxController) {
        std::string vfxId =
            effect.sourceCard ? effect.sourceCard->impactVfxId().value_or("divine_intervention") : "divine_intervention";
        playVfx(vfxId, target->position);
    }
    log("Granted damage immunity to " + nameOf(*target) + " until end of cycle");
    return EffectResolutionResult::succeeded(
        "Granted Divine Protection to " + nameOf(*target) + " (immune to damage until end of cycle)",
        Json{{"buffId", kept.id}, {"immunity", true}});
}

// Finds the defender in two steps, first from the event context and then from the link's own
// target, and fizzles only when both fail. The unit itself is not changed: the result carries
// preventDamage and the id of the protected unit.
EffectResolutionResult EffectResolver::resolvePreventDamageToDefender(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    auto contextText = [](const std::optional<EventContext>& context) {
        return context ? context->toString() : std::string("null");
    };
    log("=== _resolvePreventDamageToDefender CALLED ===");
    // These texts are passed as lambdas, so the context is not turned into text before the call,
    // unlike the plain log calls nearby.
    logLazy(onLog, [&] { return "[EffectResolver]   link.contextData: " + contextText(link.contextData); });
    logLazy(onLog, [&] { return "[EffectResolver]   link.effect.contextData: " + contextText(effect.contextData); });
    logLazy(onLog, [&] {
        return "[EffectResolver]   link.targetUnit: " + (link.targetUnit ? nameOf(*link.targetUnit) : std::string("null"));
    });
    const EventContext* context = contextOf(link);
    logLazy(onLog, [&] { return "[EffectResolver]   Merged contextData: " + (context ? context->toString() : std::string("null")); });

    UnitPtr defender;
    UnitPtr named = context ? context->unit("defender") : nullptr;
    // The context may be missing altogether, or hold no unit under "defender"; both arrive here as
    // null.
    if (!named) {
        log("  No defender in context data");
    } else {
        log("  Found defender in context: " + nameOf(*named));
        // The context keeps units by shared pointer, so the named unit may have left the board
        // since the event. Only its current counterpart counts as a defender.
        defender = getCurrentUnit(named, state);
        log("  Current defender on board: " + (defender ? nameOf(*defender) : std::string("null (not found)")));
    }
    // Covers both a context without a defender and a named defender that is no longer found on the
    // board.
    if (!defender) {
        log("  Trying fallback to link.targetUnit");
        defender = getCurrentUnit(link.targetUnit, state);
        log("  Fallback defender: " + (defender ? nameOf(*defender) : std::string("null")));
    }
    if (!defender) {
        log("  ERROR: No defender found - effect fizzles");
        return EffectResolutionResult::fizzled("Defender no longer exists");
    }
    if (vfxController) {
        const std::string vfxId = vfxConfigId(effect.sourceCard, "trigger").value_or("holy_barrier");
        log("  Playing VFX: " + vfxId + " at " + defender->position.toString());
        playVfx(vfxId, defender->position);
    }
    log("  SUCCESS: Holy Barrier activated - preventing damage to " + nameOf(*defender));
    log("  Returning with preventDamage=true");
    return EffectResolutionResult::succeeded("Holy Barrier protected " + nameOf(*defender) + " from damage",
                                             Json{{"preventDamage", true}, {"protectedUnitId", defender->id}});
}

EffectResolutionResult EffectResolver::resolveCleanseDebuffs(const ChainLink& link, GameState& state) {
    return removeRecords(link, state, BuffDebuffType::debuff);
}

EffectResolutionResult EffectResolver::resolveDispelBuffs(const ChainLink& link, GameState& state) {
    return removeRecords(link, state, BuffDebuffType::buff);
}

// Shared by cleanse and dispel. The type decides which list is searched, which category replaces
// an unknown name, and the default animation and wording. A value that is not a map is accepted:
// each reading is then absent and the defaults apply.
EffectResolutionResult EffectResolver::removeRecords(const ChainLink& link, GameState& state, BuffDebuffType type) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const bool cleanse = type == BuffDebuffType::debuff;
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);

    std::vector<BuffDebuffCategory> categories;
    // An unknown name is replaced, not dropped: a cleanse given "poison" and "xyz" looks for
    // poison and curse, a dispel for poison and magical. Dropping it could empty the list and
    // widen the effect to all categories.
    for (const auto& name : value.textList("categories").value_or(std::vector<std::string>{}))
        categories.push_back(parseBuffDebuffCategory(name).value_or(cleanse ? BuffDebuffCategory::curse
                                                                            : BuffDebuffCategory::magical));
    if (categories.empty()) categories.assign(std::begin(kAllCategories), std::end(kAllCategories));
    const std::int64_t limit = value.number("max_removed").value_or(999);

    // Ids are gathered first and removed afterwards, because removing a record inside the loop
    // would change the list being walked.
    std::vector<std::string> selected;
    for (const auto& record : cleanse ? target->debuffs : target->buffs) {
        // Testing the limit before each pick makes a limit of 0 or less select nothing. Records
        // are taken in list order, so with a limit of 2 and three matches the third stays.
        if (static_cast<std::int64_t>(selected.size()) >= limit) break;
        if (!record.canBeDispelled) continue;
        if (std::find(categories.begin(), categories.end(), record.category) == categories.end()) continue;
        selected.push_back(record.id);
    }
    for (const auto& id : selected) {
        if (cleanse) target->removeDebuff(id);
        else target->removeBuff(id);
    }

    const auto removed = static_cast<std::int64_t>(selected.size());
    if (removed > 0 && vfxController)
        playVfx(vfxConfigId(effect.sourceCard, "impact").value_or(cleanse ? "cleanse_light" : "dispel_dark"), target->position);
    // Finding nothing to remove is still a success, without data and without an animation; only a
    // missing target fizzles.
    if (removed == 0)
        return EffectResolutionResult::succeeded((cleanse ? "No debuffs to cleanse from " : "No buffs to dispel from ") +
                                                 nameOf(*target));
    return EffectResolutionResult::succeeded(
        (cleanse ? "Cleansed " : "Dispelled ") + count(removed) + (cleanse ? " debuff(s) from " : " buff(s) from ") +
            nameOf(*target),
        Json{{"removed", removed}});
}

}  // namespace veyra
