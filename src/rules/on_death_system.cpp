/*
 * Tallies what a dead unit's on_death card effects ask for, given how it died. The unit and the
 * context are only read. Each effect passes a trigger check, then its optional condition, then a
 * keyword branch that adds to one shared result, so amounts from repeated keywords sum up while
 * messages and token ids follow card order. Diagnostic lines are passed as lambdas, so their text
 * is built only when a sink is set.
 */
#include "rules/on_death_system.h"

#include "model/card/effect_values.h"

namespace veyra {

namespace {

constexpr std::string_view kDeathReturnToHand = "return_to_hand";
constexpr std::string_view kDeathDamageAllEnemies = "damage_all_enemies";
constexpr std::string_view kDamageKiller = "damage_killer";
constexpr std::string_view kDeathDrawCard = "draw_card";
constexpr std::string_view kDeathDrawCards = "draw_cards";
constexpr std::string_view kDeathSummonToken = "summon_token";
constexpr std::string_view kExplode = "explode";

constexpr std::string_view kByDamage = "by_damage";
constexpr std::string_view kByCombat = "by_combat";
constexpr std::string_view kBySpell = "by_spell";
constexpr std::string_view kByDestroy = "by_destroy";
constexpr std::string_view kHasKiller = "has_killer";

}  // namespace

// Sets both byDamage and byCombat because conditions test one flag at a time, so a combat death
// satisfies "by_damage" as well as "by_combat". The context shares ownership of the killer and
// keeps it alive; with a null killer only "has_killer" fails.
DeathContext DeathContext::combat(std::shared_ptr<UnitOnBoard> killer) {
    return DeathContext{
        .byDamage = true,
        .byCombat = true,
        .bySpell = false,
        .byDestroy = false,
        .killer = std::move(killer),
    };
}

// Accepts a condition written as a plain string or as an object with a "type", so "by_spell" and
// {"type": "by_spell"} mean the same. Whatever it cannot interpret counts as met: an object
// without a type, another JSON kind, or an unknown name, which is also logged.
bool OnDeathSystem::checkCondition(const Json& condition, const DeathContext& context) {
    std::string type;
    if (condition.is_string()) {
        type = condition.get<std::string>();
    } else if (condition.is_object()) {
        auto it = condition.find("type");
        if (it == condition.end()) return true;
        type = jsonTextForm(*it);
    } else {
        return true;
    }
    if (type == kByDamage) return context.byDamage;
    if (type == kByCombat) return context.byCombat;
    if (type == kBySpell) return context.bySpell;
    if (type == kByDestroy) return context.byDestroy;
    if (type == kHasKiller) return context.killer != nullptr;
    log([&] { return std::string("Unknown condition: " + type); });
    return true;
}

// The unit's card must be set, since it is dereferenced at once.
OnDeathResult OnDeathSystem::processOnDeathEffects(const UnitOnBoard& deadUnit, const DeathContext& context) {
    OnDeathResult result;
    const std::string& name = deadUnit.card->name;
    log([&] { return std::string("Processing on-death effects for " + name); });
    log([&] { return std::string(std::string("  Context: byDamage=") + boolText(context.byDamage) + ", byCombat=" + boolText(context.byCombat) +
        ", bySpell=" + boolText(context.bySpell) + ", byDestroy=" + boolText(context.byDestroy)); });

    for (const CardEffect& effect : deadUnit.card->effects) {
        if (effect.trigger != kTriggerOnDeath) continue;
        const std::string& keyword = effect.effect;
        log([&] { return std::string("  Processing effect: " + keyword); });

        // An unmet condition drops this effect alone; later ones are still evaluated. An effect
        // without a condition runs for every kind of death.
        if (effect.condition && !checkCondition(*effect.condition, context)) {
            log([&] { return std::string("    -> Condition \"" + jsonTextForm(*effect.condition) + "\" not met, skipping"); });
            continue;
        }

        if (keyword == kDeathReturnToHand) {
            result.returnToHand = true;
            result.messages.push_back(name + " returns to hand instead of being destroyed");
            log([&] { return std::string("    -> Return to hand"); });
        } else if (keyword == kDeathDamageAllEnemies) {
            const auto n = amountOr(effect.value, 1);
            result.damageToAllEnemies += n;
            result.messages.push_back(name + " deals " + std::to_string(n) + " damage to all enemies on death");
            log([&] { return std::string("    -> Damage all enemies: " + std::to_string(n)); });
        } else if (keyword == kDamageKiller) {
            const auto n = amountOr(effect.value, 0);
            // Zero or negative amounts leave neither a message nor a change to the sum, so they
            // cannot reduce damage added by an earlier effect.
            if (n <= 0) continue;
            result.damageToKiller += n;
            // The killer is null unless the context sets it, so its card is read only after this
            // check.
            const std::string killerName = context.killer ? context.killer->card->name : std::string();
            result.messages.push_back(name + " deals " + std::to_string(n) + " damage to " + killerName);
            log([&] { return std::string("    -> Damage killer: " + std::to_string(n)); });
        } else if (keyword == kDeathDrawCard || keyword == kDeathDrawCards) {
            const auto n = amountOr(effect.value, 1);
            result.cardsToDraw += n;
            result.messages.push_back("Owner draws " + std::to_string(n) + " card(s) from " + name + "'s death");
            log([&] { return std::string("    -> Draw " + std::to_string(n) + " card(s)"); });
        } else if (keyword == kDeathSummonToken) {
            // A token has no default id, so an absent or null value skips the effect. The presence
            // test must come first because is_null() dereferences the optional.
            if (!effect.value || effect.value->is_null()) continue;
            const std::string tokenId = jsonTextForm(*effect.value);
            result.tokenIds.push_back(tokenId);
            result.messages.push_back(name + " summons a token on death");
            log([&] { return std::string("    -> Summon token: " + tokenId); });
        } else if (keyword == kExplode) {
            const auto n = amountOr(effect.value, 1);
            const auto radius = amountOr(effect.radius, 1);
            result.explosionDamage += n;
            result.messages.push_back(name + " explodes for " + std::to_string(n) + " damage");
            log([&] { return std::string("    -> Explode: " + std::to_string(n) + " damage, radius " + std::to_string(radius)); });
        } else {
            log([&] { return std::string("    -> Unknown on_death effect: " + keyword); });
        }
    }
    return result;
}

}  // namespace veyra
