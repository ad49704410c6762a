// Handlers that raise or lower a unit's numbers, directly or through records.
#include "base/numeric.h"
#include "base/text.h"
#include "chain/effect_resolver.h"

namespace veyra {

namespace {

// The unit must have a card. The reference points into that card, so it is good only while the
// card lives.
const std::string& nameOf(const UnitOnBoard& unit) { return unit.card->name; }
std::string count(std::int64_t n) { return std::to_string(n); }

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A damage-type key needs a name before its suffix: a bare "Atk" or "Def"
// names no damage type.
std::optional<std::string> manifestBefore(const std::string& key, std::string_view suffix) {
    // "fireAtk" with the suffix "Atk" gives "fire". The match is case-sensitive, so the plain stat
    // key "atk" is not taken for a damage type.
    if (key.size() <= suffix.size() || !key.ends_with(suffix)) return std::nullopt;
    return key.substr(0, key.size() - suffix.size());
}

// The fallback stands in only for missing text. Text that is present but matches no mode gives
// permanent, even where the fallback is "turn_based".
DurationMode durationModeFrom(const std::optional<std::string>& text, std::string_view fallback) {
    // Normalizing lets cards write either "turn_based" or "turnBased", since both become the
    // spelling that valueName is compared with.
    const std::string normalized = EffectResolver::normalizeEnumName(text.value_or(std::string(fallback)));
    for (DurationMode mode : {DurationMode::permanent, DurationMode::turnBased, DurationMode::battleBased,
                              DurationMode::endOfTurn, DurationMode::untilAction, DurationMode::stacking})
        if (valueName(mode) == normalized) return mode;
    return DurationMode::permanent;
}

}  // namespace

// Builds the record without touching a unit; the caller adds it. The kind decides which JSON keys
// are read and which defaults apply, so a key that works for one kind may be ignored for another.
BuffDebuffInstance EffectResolver::buildRecord(const ActivatableEffect& effect, const GameState& state,
                                               const EffectValueReader& value, RecordKind kind) {
    const bool debuff = kind == RecordKind::appliedDebuff;
    const auto duration = value.number("duration");
    const auto category = value.text("category");

    StatModifierMap stats, manifestAtk, manifestDef;
    if (debuff) {
        // The two keys are alternatives and are not merged: when "stats" is present,
        // "stat_modifiers" is not looked at.
        auto table = value.has("stats") ? value.numberTable("stats") : value.numberTable("stat_modifiers");
        for (const auto& [key, amount] : table) {
            // Debuffs keep their modifiers in one flat table, which is split here by suffix.
            // {"atk": -2, "fireAtk": -3} gives the stat atk -2 and the attack modifier fire -3. A
            // bare "Atk" has no type name and falls through to the plain stats.
            if (auto m = manifestBefore(key, "Atk")) manifestAtk.insert_or_assign(*m, amount);
            else if (auto d = manifestBefore(key, "Def")) manifestDef.insert_or_assign(*d, amount);
            else stats.insert_or_assign(key, amount);
        }
    } else {
        stats = value.numberTable("stats");
        if (kind == RecordKind::appliedBuff) {
            // Applied buffs accept both spellings of these tables, the underscore form winning
            // when both are there. The adjacent form below reads the underscore spelling alone.
            manifestAtk = value.has("manifest_atk") ? value.numberTable("manifest_atk") : value.numberTable("manifestAtk");
            manifestDef = value.has("manifest_def") ? value.numberTable("manifest_def") : value.numberTable("manifestDef");
        } else {
            manifestAtk = value.numberTable("manifest_atk");
            manifestDef = value.numberTable("manifest_def");
        }
    }

    std::optional<CombatCondition> condition;
    if (kind == RecordKind::appliedBuff) {
        // With neither key present this settles on the second spelling, the lookup finds no map
        // and the buff carries no condition.
        const char* key = value.has("combat_condition") ? "combat_condition" : "combatCondition";
        if (const Json* map = value.object(key)) {
            try {
                condition = CombatCondition::fromJson(*map);
            } catch (const JsonFormatError&) {
                // An unreadable condition gives none; the buff still applies.
                value.ignored(key);
            }
        }
    }

    // Used both when the category is missing and when its text cannot be parsed: curse for a
    // debuff, magical for the two buff kinds.
    const BuffDebuffCategory fallbackCategory = debuff ? BuffDebuffCategory::curse : BuffDebuffCategory::magical;
    // Building a record draws an id from the generator at once, even if the caller replaces it
    // later. Designated initializers must follow the declaration order of the struct, so a new
    // field goes in at its declared place. Duration fills both the remaining and the maximum
    // value. Stack limit, damage over time and tick effect are read for debuffs only and stay
    // empty on buffs.
    return BuffDebuffInstance{
        .id = ids_->buffId(),
        .type = debuff ? BuffDebuffType::debuff : BuffDebuffType::buff,
        .category = category ? parseBuffDebuffCategory(*category).value_or(fallbackCategory) : fallbackCategory,
        .name = value.text("name").value_or(debuff ? "Debuff" : "Buff"),
        .description = std::nullopt,
        .sourceCardId = effect.sourceCard ? std::optional<std::string>(effect.sourceCard->id) : std::nullopt,
        .sourceName = effect.sourceCard ? effect.sourceCard->name : std::string(),
        .iconId = value.text("icon_id"),
        .durationMode = durationModeFrom(value.text("duration_mode"), debuff ? "turn_based" : "permanent"),
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .maxStacks = debuff ? value.number("max_stacks") : std::nullopt,
        .canBeDispelled = true,
        .statModifiers = stats,
        .manifestAtkModifiers = manifestAtk,
        .manifestDefModifiers = manifestDef,
        .dotDamage = debuff ? value.number("dot_damage") : std::nullopt,
        .visibleToEnemy = true,
        .combatCondition = condition,
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
        .applyVfxId = value.text("vfx_apply"),
        .tickVfxId = debuff ? value.text("vfx_tick") : std::nullopt,
    };
}

// Changes the unit's own numbers and leaves no record behind, so nothing here can later expire or
// be dispelled as a buff. The text returned goes into the caller's message.
std::optional<std::string> EffectResolver::applyStatEntry(UnitOnBoard& unit, const std::string& key, std::int64_t amount) {
    const std::string plus = "+" + count(amount) + " ";
    // The suffix tests come first but cannot catch "atk" or "def", because they look for a capital
    // letter.
    if (auto m = manifestBefore(key, "Atk")) {
        unit.setManifestAtk(*m, unit.getManifestAtk(*m) + amount);
        return plus + *m + "Atk";
    }
    if (auto m = manifestBefore(key, "Def")) {
        unit.setManifestDef(*m, unit.getManifestDef(*m) + amount);
        return plus + *m + "Def";
    }
    if (key == "atk") {
        unit.atk += amount;
        return plus + "ATK";
    }
    if (key == "def") {
        unit.def += amount;
        return plus + "DEF";
    }
    if (key == "hp") {
        // A lasting change: the maximum moves with the HP, so the HP never
        // stands above the maximum. A dying unit (0 HP) stays dead.
        unit.permanentHpBonus += amount;
        // Relies on the bonus having been added just above. A unit at 10 of 10 given 3 goes to 13
        // of 13; clamping against the old maximum would hold it at 10. With -5, a unit at 4 of 10
        // is clamped to 0.
        if (unit.currentHp > 0) unit.currentHp = clampSafe(unit.currentHp + amount, 0, unit.maxHp());
        return plus + "HP";
    }
    if (key == "speed") {
        unit.speed += amount;
        return plus + "Speed";
    }
    if (key == "move") {
        unit.move += amount;
        return plus + "Move";
    }
    // An unknown key leaves the unit as it was, and callers drop it from their message.
    return std::nullopt;
}

// Accepts two forms: a whole number 2 gives +2/+2, and a map {"atk": 3} gives +3/+0. Missing or
// unreadable numbers count as 0, and the link still succeeds. The change is made on the unit
// itself, without a record or a duration.
EffectResolutionResult EffectResolver::resolveBuffStats(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    EffectValueReader value = valueReader(*link.effect);
    std::int64_t atk = 0, def = 0;
    if (value.isMap()) {
        atk = value.wholeNumber("atk").value_or(0);
        def = value.wholeNumber("def").value_or(0);
    } else if (auto n = value.asWholeNumber()) {
        atk = def = *n;
    }
    target->atk += atk;
    target->def += def;
    return EffectResolutionResult::succeeded("Buffed " + nameOf(*target) + " +" + count(atk) + "/+" + count(def));
}

// Amounts are written as positive numbers and subtracted, unlike the records of apply_debuff,
// whose modifiers are stored with the sign the card gives. Only a map is read; another kind of
// value leaves both amounts at 0.
EffectResolutionResult EffectResolver::resolveDebuffTarget(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    EffectValueReader value = valueReader(*link.effect);
    std::int64_t atk = 0, def = 0;
    if (value.isMap()) {
        atk = value.wholeNumber("atk").value_or(0);
        def = value.wholeNumber("def").value_or(0);
    }
    // ATK 3 with a debuff of 5 ends at 0, not -2. The message still reports the amount from the
    // card, not what was really lost.
    target->atk = clampSafe(target->atk - atk, 0, 999);
    target->def = clampSafe(target->def - def, 0, 999);
    return EffectResolutionResult::succeeded("Debuffed " + nameOf(*target) + " -" + count(atk) + "/-" + count(def));
}

EffectResolutionResult EffectResolver::resolveBuffTarget(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);
    // This check also guards the loop below, which dereferences the effect's value directly.
    if (!value.isMap()) return EffectResolutionResult::fizzled("Invalid buff value format");

    std::vector<std::string> parts;
    // Keys come from the raw map but amounts go through the reader, so unreadable ones count as 0
    // and are skipped. Skipping zeros also keeps entries like "+0 ATK" out of the message.
    for (const auto& [key, entry] : effect.value->items()) {
        const std::int64_t amount = value.wholeNumber(key).value_or(0);
        if (amount == 0) continue;
        if (auto part = applyStatEntry(*target, key, amount)) parts.push_back(*part);
    }
    return EffectResolutionResult::succeeded("Buffed " + nameOf(*target) + ": " +
                                             (parts.empty() ? std::string("no stats") : joined(parts, ", ")));
}

// Handles three forms of value: a map describing a timed or named record, a plain map of stats,
// and a single whole number. The last two change the allies' numbers directly; only the first adds
// a buff record.
EffectResolutionResult EffectResolver::resolveBuffAdjacent(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = *link.effect;
    log("=== _resolveBuffAdjacent CALLED ===");
    UnitPtr source = getCurrentUnit(effect.sourceUnit, state);
    if (!source) return EffectResolutionResult::fizzled("Source unit no longer exists");

    EffectValueReader value = valueReader(effect);
    logLazy(onLog, [&] { return "[EffectResolver]   Source: " + nameOf(*source) + " at " + source->position.toString(); });
    logLazy(onLog, [&] {
        return "[EffectResolver]   Effect value type: " + (effect.value ? jsonKindName(*effect.value) : std::string("null"));
    });
    logLazy(onLog, [&] { return "[EffectResolver]   Effect value: " + (effect.value ? effect.value->dump() : std::string("null")); });
    // Either key alone selects the record form. {"duration": 2, "stats": {"atk": 1}} becomes a
    // record, while {"atk": 1} is added straight to the unit.
    const bool isNewFormat = value.isMap() && (value.has("name") || value.has("duration"));
    log(std::string("  isNewFormat: ") + boolText(isNewFormat));
    log(std::string("  vfxController is null: ") + boolText(vfxController == nullptr));

    // Read once; each ally gets its own copy with a fresh id.
    std::optional<BuffDebuffInstance> adjacentBuff;
    // The id drawn here is not given to an ally, so buffing two allies takes three ids from the
    // generator. Keep this in mind where the sequence of ids matters.
    if (isNewFormat) adjacentBuff = buildRecord(effect, state, value, RecordKind::adjacentBuff);
    const auto vfxApply = adjacentBuff ? adjacentBuff->applyVfxId : std::nullopt;
    const auto wholeValue = value.asWholeNumber();
    std::int64_t allies = 0;
    std::vector<std::string> summary;
    // Cells without a unit are passed over. A link with no allies nearby still succeeds, reporting
    // 0 allies and "no stats".
    for (const Position& cell : source->position.allNeighbors()) {
        auto it = state.units.find(cell);
        if (it == state.units.end() || !it->second) continue;
        UnitOnBoard& ally = *it->second;
        if (ally.owner != source->owner || ally.id == source->id) continue;
        // Counted before the form of the value is examined, so the total covers allies standing
        // there even when the value changes nothing.
        ++allies;

        if (isNewFormat) {
            BuffDebuffInstance buff = *adjacentBuff;
            // The copies share the template's id until this line; without a new one, buffs on
            // different units could not be told apart by id.
            buff.id = ids_->buffId();
            ally.addBuff(std::move(buff));
            const std::string vfxText = vfxApply.value_or("null");
            const char* hasController = boolText(vfxController != nullptr);
            log(std::string("  VFX check: vfxController=") + hasController + ", vfxApply=" + vfxText);
            if (!vfxController || !vfxApply) {
                log(std::string("  >>> VFX SKIPPED: controller=") + hasController + ", vfxApply=" + vfxText);
            } else {
                log("  >>> PLAYING VFX: " + *vfxApply + " at " + ally.position.toString());
                playVfxRequest(*vfxApply, ally.position);
            }
            // The allies receive the same record, so the summary is written for the first and then
            // left alone. It lists damage-type modifiers and duration but not plain stats:
            // {"manifest_atk": {"fire": 2}, "duration": 3} reads "+2 fireAtk, for 3 turns".
            if (summary.empty()) {
                for (const auto& [m, amount] : value.numberTable("manifest_atk")) summary.push_back("+" + count(amount) + " " + m + "Atk");
                for (const auto& [m, amount] : value.numberTable("manifest_def")) summary.push_back("+" + count(amount) + " " + m + "Def");
                if (auto duration = value.number("duration")) summary.push_back("for " + count(*duration) + " turns");
            }
        } else if (value.isMap()) {
            for (const auto& [key, entry] : effect.value->items()) {
                const std::int64_t amount = value.wholeNumber(key).value_or(0);
                if (amount == 0) continue;
                auto part = applyStatEntry(ally, key, amount);
                // Each ally yields the same texts again, so repeats are filtered: two allies given
                // {"atk": 1} both gain 1, but "+1 ATK" appears once.
                if (part && std::find(summary.begin(), summary.end(), *part) == summary.end()) summary.push_back(*part);
            }
        } else if (wholeValue) {
            // A value of 2 gives each ally +2 ATK and +2 DEF, summed up once as "+2/+2".
            ally.atk += *wholeValue;
            ally.def += *wholeValue;
            if (summary.empty()) summary.push_back("+" + count(*wholeValue) + "/+" + count(*wholeValue));
        }
    }
    return EffectResolutionResult::succeeded("Buffed " + count(allies) + " adjacent allies: " +
                                             (summary.empty() ? std::string("no stats") : joined(summary, ", ")));
}

// Order matters: build the record, copy out what the message needs, hand the record to the unit,
// then do the feedback with what the unit kept.
EffectResolutionResult EffectResolver::resolveApplyBuff(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);
    if (!value.isMap()) return EffectResolutionResult::fizzled("Invalid buff effect value");

    BuffDebuffInstance record = buildRecord(effect, state, value, RecordKind::appliedBuff);
    // These copies are taken before the record is moved into addBuff, after which its fields may
    // no longer be read.
    const std::string name = record.name;
    const auto duration = record.maxDuration;
    const StatModifierMap stats = record.statModifiers;
    const auto vfxApply = record.applyVfxId;
    // The record kept on the unit: a merge keeps the older record and its id.
    const BuffDebuffInstance kept = target->addBuff(std::move(record));

    // The overlay gets the kept record and not the new one, so that after a merge it refers to the
    // buff the unit really holds.
    updateBuffOverlay(kept, *target);
    if (vfxController && vfxApply) playVfx(*vfxApply, target->position);
    log("Applied buff \"" + name + "\" to " + nameOf(*target));

    std::string message = "Applied " + name + " to " + nameOf(*target);
    // Only plain stats are listed. A buff named Rally with atk 3 and duration 2 reads "Applied
    // Rally to", the unit's name, then "(+3 ATK) for 2 turns".
    if (!stats.empty()) {
        std::vector<std::string> parts;
        for (const auto& [key, amount] : stats) parts.push_back("+" + count(amount) + " " + upper(key));
        message += " (" + joined(parts, ", ") + ")";
    }
    if (duration) message += " for " + count(*duration) + " turns";
    // The id comes from the kept record, while name and duration are those of the record just
    // built. A missing duration is stored as JSON null, so the key is present either way.
    return EffectResolutionResult::succeeded(
        message, Json{{"buffId", kept.id}, {"buffName", name}, {"duration", duration ? Json(*duration) : Json()}});
}

// Follows the same steps as resolveApplyBuff, with the debuff defaults and with damage over time
// added.
EffectResolutionResult EffectResolver::resolveApplyDebuff(const ChainLink& link, GameState& state) {
    UnitPtr target = getCurrentUnit(link.targetUnit, state);
    if (!target) return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = *link.effect;
    EffectValueReader value = valueReader(effect);
    if (!value.isMap()) return EffectResolutionResult::fizzled("Invalid debuff effect value");

    BuffDebuffInstance record = buildRecord(effect, state, value, RecordKind::appliedDebuff);
    const std::string name = record.name;
    const auto duration = record.maxDuration;
    const std::int64_t dot = record.dotDamage.value_or(0);
    // The parts are written now, while the record still owns its tables; it is moved away a few
    // lines below. Amounts carry their own sign, so atk -2 reads "-2 ATK" with no plus put in
    // front. Damage-type entries show the type name alone, so fireAtk -3 reads "-3 fire".
    std::vector<std::string> parts;
    for (const auto& [key, amount] : record.statModifiers) parts.push_back(count(amount) + " " + upper(key));
    for (const auto& [m, amount] : record.manifestAtkModifiers) parts.push_back(count(amount) + " " + m);
    for (const auto& [m, amount] : record.manifestDefModifiers) parts.push_back(count(amount) + " " + m);
    if (dot > 0) parts.push_back(count(dot) + " damage/turn");
    const auto vfxApply = record.applyVfxId;
    const BuffDebuffInstance kept = target->addDebuff(std::move(record));

    // The flag depends on the damage of the new record. As the amount is a whole number, this test
    // agrees with the "dot > 0" used for the message and for hasDot.
    updateDebuffOverlay(kept, *target, dot >= 1);
    if (vfxController && vfxApply) playVfx(*vfxApply, target->position);
    log("Applied debuff \"" + name + "\" to " + nameOf(*target));

    std::string message = "Applied " + name + " to " + nameOf(*target);
    if (!parts.empty()) message += " (" + joined(parts, ", ") + ")";
    if (duration) message += " for " + count(*duration) + " turns";
    return EffectResolutionResult::succeeded(message, Json{{"debuffId", kept.id},
                                                           {"debuffName", name},
                                                           {"duration", duration ? Json(*duration) : Json()},
                                                           {"hasDot", dot > 0}});
}

}  // namespace veyra
