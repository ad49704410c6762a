/*
 * Turns a card's effect entries into effects that can be put on a chain. Type and speed are worked
 * out separately from the trigger keyword, the speed also from the card type, and passive entries
 * are dropped before an effect is built. Units take the same path with their own card and owner.
 * In both keyword functions the first matching test wins, so the order of the tests is part of the
 * rules.
 */
#include "chain/effect_parser.h"

#include <array>
#include <cctype>

namespace veyra {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& words) {
    for (auto word : words)
        if (text == word) return true;
    return false;
}

constexpr std::array<std::string_view, 11> kMandatoryTriggers = {
    "on_summon", "on_death", "on_attack", "on_hit", "on_kill", "on_equip",
    "on_unequip", "on_play", "end_of_turn", "start_of_turn", "end_of_battle_phase",
};

}  // namespace

// Exact names and narrow patterns come before the broad prefixes. For example, on_summon is in the
// mandatory list and gives triggerMandatory, while on_damage is not and reaches the on_ prefix
// test, which gives triggerOptional. Unknown keywords also end as triggerOptional.
EffectType EffectParser::parseEffectType(std::string_view trigger) {
    if (trigger == "passive") return EffectType::passive;
    // Continuous entries are not activatable either; the parser never answers
    // `continuous`.
    if (trigger == "continuous") return EffectType::passive;
    if (contains(trigger, "negate")) return EffectType::counter;
    if (trigger == "counter") return EffectType::counter;
    if (contains(trigger, "quick")) return EffectType::quick;
    if (trigger == "during_either_turn" || trigger == "in_response") return EffectType::quick;
    if (isOneOf(trigger, kMandatoryTriggers)) return EffectType::triggerMandatory;
    // The optional test is needed here because this line runs before the general one:
    // when_optional_draw must fall through to triggerOptional.
    if (trigger.starts_with("when_") && !contains(trigger, "optional")) return EffectType::triggerMandatory;
    if (contains(trigger, "optional")) return EffectType::triggerOptional;
    if (trigger.starts_with("if_") || trigger.starts_with("on_")) return EffectType::triggerOptional;
    if (trigger == "activated_ability" || trigger == "main_phase" || trigger == "once_per_turn")
        return EffectType::ignition;
    return EffectType::triggerOptional;
}

// Counter keywords are tested before the card type, so a trap with a counter trigger gets speed3
// and other traps get speed2.
SpellSpeed EffectParser::parseSpellSpeed(std::string_view trigger, std::string_view cardType) {
    if (contains(trigger, "counter") || contains(trigger, "negate_activation")) return SpellSpeed::speed3;
    if (cardType == "trap") return SpellSpeed::speed2;
    if (contains(trigger, "quick")) return SpellSpeed::speed2;
    if (trigger == "during_either_turn" || trigger == "in_response" || trigger == "when_opponent_attacks")
        return SpellSpeed::speed2;
    return SpellSpeed::speed1;
}

// Splits at underscores and capitalises each part, so deal_damage becomes "Deal Damage". Empty
// parts still add their space: a__b becomes A and B with two spaces between them.
std::string EffectParser::formatEffectName(std::string_view keyword) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = keyword.find('_', start);
        std::string_view part = keyword.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (start > 0) out += ' ';
        if (!part.empty()) {
            // toupper is undefined for negative values other than EOF, and a plain char may be
            // negative, hence the cast to unsigned char.
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(part.front())));
            out.append(part.substr(1));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Returns null for entries that cannot be activated. The card must not be null, since its type is
// read at once; getCardEffects checks this before calling.
EffectPtr EffectParser::parseCardEffect(const CardEffect& entry, Player owner, const CardPtr& card,
                                        const UnitPtr& sourceUnit) {
    EffectType type = parseEffectType(entry.trigger);
    SpellSpeed speed = parseSpellSpeed(entry.trigger, card->type);
    if (type == EffectType::passive || type == EffectType::continuous) return nullptr;
    return build(entry, type, speed, owner, card, sourceUnit);
}

EffectPtr EffectParser::build(const CardEffect& entry, EffectType type, SpellSpeed speed, Player owner,
                              const CardPtr& card, const UnitPtr& sourceUnit) {
    // A new object on every call. Parsing the same card twice gives effects with equal ids that
    // ChainManager still treats as different, because it compares pointers; activate the object
    // that was offered to the window.
    auto effect = std::make_shared<ActivatableEffect>();
    // Not unique within a card: two entries with the same trigger and effect get the same id.
    effect->id = card->id + "_" + entry.trigger + "_" + entry.effect;
    effect->name = card->name + " - " + formatEffectName(entry.effect);
    effect->speed = speed;
    effect->type = type;
    effect->sourceCard = card;
    effect->sourceUnit = sourceUnit;
    effect->owner = owner;
    effect->trigger = entry.trigger;
    effect->target = entry.target;
    effect->action = entry.effect;
    effect->value = entry.value;
    return effect;
}

std::vector<EffectPtr> EffectParser::getCardEffects(const CardPtr& card, Player owner, const UnitPtr& sourceUnit) {
    std::vector<EffectPtr> effects;
    if (!card) return effects;
    for (const auto& entry : card->effects)
        if (auto effect = parseCardEffect(entry, owner, card, sourceUnit)) effects.push_back(std::move(effect));
    return effects;
}

std::vector<EffectPtr> EffectParser::getUnitEffects(const UnitPtr& unit) {
    if (!unit) return {};
    return getCardEffects(unit->card, unit->owner, unit);
}

std::vector<EffectPtr> EffectParser::getFastEffects(const UnitPtr& unit) {
    // Filters on the parsed speed, not the type, so a mandatory trigger such as
    // when_opponent_attacks counts as fast too.
    return getUnitEffectsWhere(unit, [](const CardEffect&, EffectType, SpellSpeed speed) {
        return speed == SpellSpeed::speed2 || speed == SpellSpeed::speed3;
    });
}

}  // namespace veyra
