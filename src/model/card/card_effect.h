#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "model/card/effect_records.h"
#include "model/card/effect_visuals.h"
#include "model/card/target_kind.h"

namespace veyra {

// One effect entry of a card. An effect is data: the rule systems each react
// to the trigger, effect and target texts they know. Fields typed Json hold
// any JSON value of the card data unchanged.
struct CardEffect {
    std::string trigger{};  // e.g. "passive", "on_attack"
    std::string effect{};   // e.g. "draw_cards"
    std::string description{};
    std::optional<std::string> target{};
    // `target` read as a kind when the card is read; an effect built in code
    // leaves it unread and its kind is read from `target` when asked.
    TargetKind targetKind = TargetKind::unread;
    std::optional<Json> radius{};  // an integer or a text holding one
    std::optional<Json> value{};   // an integer, a text or a map
    std::optional<std::int64_t> intValue{};
    std::optional<Json> valueMap{};  // a JSON object
    std::optional<StatModTemplate> statMods{};
    std::optional<std::vector<ConditionalValue>> conditionalValues{};
    std::optional<Json> condition{};
    std::optional<EffectCondition> effectCondition{};
    std::optional<std::string> phaseCondition{};  // "sun" or "moon"
    std::optional<std::string> duration{};
    std::optional<std::string> frequency{};
    std::optional<std::int64_t> maxStacks{};
    std::optional<Json> cost{};  // a text, or a map with "type" and "count"
    std::optional<EffectCost> costConfig{};
    std::optional<EffectVFXConfig> vfx{};
    std::optional<EffectSFXConfig> sfx{};
    std::optional<ProjectileConfig> projectile{};
    std::optional<AbilityVFXConfig> abilityVfxConfig{};
    std::optional<std::vector<CardEffect>> chainedEffects{};  // at most kMaxChainDepth levels
    std::optional<std::string> chainCondition{};
    std::optional<std::vector<std::string>> tags{};
    std::optional<std::string> iconId{};
    std::optional<std::string> devNotes{};
    std::optional<std::vector<std::string>> abilities{};
    std::optional<std::string> stat{};

    // `intValue`, else an integer `value` (jsonStrictInteger), else a `value`
    // text that parses as a whole number (parseWholeNumber); absent otherwise
    // (reals and maps included).
    std::optional<std::int64_t> effectiveIntValue() const;

    // What the effect aims at.
    TargetKind kind() const { return targetKind == TargetKind::unread ? parseTargetKind(target) : targetKind; }

    // How a spell deals the effect's damage: one of the damage effects
    // ("damage", "damage_all_enemies", "damage_all_visible_enemies"); played
    // on a chosen unit it hits that unit, else a blast hits every enemy
    // (structures spared), or only those in the caster's sight. Read by the
    // match that deals it and by the AI that foresees it.
    bool dealsSpellDamage() const;
    bool blastsEveryEnemy() const;
    bool blastsEnemiesInSight() const;

    // How many levels of "chained_effects" a card may nest below an effect.
    // Reading recurses once a level, so a deeper card is refused (naming the
    // first effect beyond the limit) rather than let it run off the stack.
    static constexpr std::size_t kMaxChainDepth = 16;

    static CardEffect fromJson(const Json& json);
    static CardEffect fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
