/*
 * Reads and writes a whole card definition and answers what kind of card it is. The classification
 * methods compare the type and rarity texts and look at which optional records are present, so
 * they hold no state and follow any change to the fields. The accessors for subtypes, attack
 * manifests and suit merge an absent value, and for the last two a second source in the stats,
 * into one answer. Reading checks the visual ids that the later lookups rely on.
 */
#include "model/card/card_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/card/record_json.h"

namespace veyra {

namespace {

// Effect targets that need a unit chosen on the board.
constexpr const char* kSuitDiamonds = "\u2666";
constexpr const char* kSuitClubs = "\u2663";
constexpr const char* kSuitSpades = "\u2660";
constexpr const char* kSuitHearts = "\u2665";
constexpr const char* kSuitUnknown = "?";

// Shared by the check in fromJson and the lookups below, so a key changed here changes in both.
constexpr const char* kEquipVfxKey = "equip_vfx_id";
constexpr const char* kImpactVfxKey = "impact_vfx_id";
constexpr const char* kUnequipVfxKey = "unequip_vfx_id";

// The accessors return references, so their fallback must outlive the call; a local empty vector
// would leave the caller with a dangling one.
const std::vector<std::string>& emptyList() {
    static const std::vector<std::string> empty;
    return empty;
}

// Answers absent for a missing config, one that is not an object, a missing key or a value that is
// not text. A card built in code has not passed the check in fromJson, so the types are tested
// here too.
std::optional<std::string> vfxText(const std::optional<Json>& config, const char* key) {
    if (!config || !config->is_object()) return std::nullopt;
    auto it = config->find(key);
    if (it == config->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// The arcana flag alone is not enough: such a card counts as a unit only when it has stats. An
// absent flag reads as false.
bool CardModel::isUnit() const { return type == kCardTypeUnit || (isMajorArcana.value_or(false) && stats); }

bool CardModel::isItem() const { return type == kCardTypeItem || type == kCardTypeEquipment; }

// An item without an `itemConfig` is not equipment here, even when its type is the equipment type.
bool CardModel::isEquipment() const { return isItem() && itemConfig && !itemConfig->possessed; }

bool CardModel::isSocket() const { return type == kCardTypeSocket || type == kCardTypeVeyraSocket; }

bool CardModel::isToken() const { return rarity == kRarityToken; }

// A cost record that is present but free counts as no cost.
bool CardModel::hasCastCost() const { return castCost && !castCost->isFreeCost(); }

bool CardModel::requiresTribute() const { return castCost && castCost->requiresUnitSacrifice(); }

// The reference points into this card when the list is present, so it must not be kept longer than
// the card.
const std::vector<std::string>& CardModel::effectiveUnitSubtypes() const {
    return unitSubtypes ? *unitSubtypes : emptyList();
}

bool CardModel::hasUnitSubtypes() const { return unitSubtypes && !unitSubtypes->empty(); }

bool CardModel::hasSuit() const { return suit || (stats && stats->suit); }

std::string CardModel::suitSymbol() const {
    std::optional<std::string> s = suit;
    // The card's own suit wins whenever it is present, even if unknown: "stars" on the card with
    // "hearts" in the stats gives "?", not the heart.
    if (!s && stats) s = stats->suit;
    if (!s) return kSuitUnknown;
    if (*s == "diamonds") return kSuitDiamonds;
    if (*s == "clubs") return kSuitClubs;
    if (*s == "spades") return kSuitSpades;
    if (*s == "hearts") return kSuitHearts;
    return kSuitUnknown;
}

const std::vector<std::string>& CardModel::effectiveBasicAttackManifests() const {
    // An empty list in the stats does not hide the card's own list; only a filled one takes
    // precedence.
    if (stats && !stats->basicAttackManifests.empty()) return stats->basicAttackManifests;
    if (basicAttackManifests) return *basicAttackManifests;
    return emptyList();
}

bool CardModel::requiresUnitTarget() const {
    return std::any_of(effects.begin(), effects.end(), [](const CardEffect& e) {
        const TargetKind kind = e.kind();
        return isChosenUnit(kind) || kind == TargetKind::equippedUnit;
    });
}

// Looks at the first effect only, while requiresUnitTarget searches them all, so the two can
// disagree on a card whose second effect needs a unit.
std::optional<std::string> CardModel::targetingRequirement() const {
    if (effects.empty()) return std::nullopt;
    return effects.front().target;
}

std::optional<std::string> CardModel::equipVfxId() const { return vfxText(vfxConfig, kEquipVfxKey); }
std::optional<std::string> CardModel::impactVfxId() const { return vfxText(vfxConfig, kImpactVfxKey); }
std::optional<std::string> CardModel::unequipVfxId() const { return vfxText(vfxConfig, kUnequipVfxKey); }

CardModel CardModel::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CardModel CardModel::fromJson(const JsonReader& r) {
    CardModel c;
    c.id = r.requireString("id");
    c.name = r.requireString("name");
    c.type = r.requireString("type");
    c.subtype = r.optString("subtype");
    c.unitSubtypes = r.optStringList("unit_subtypes");
    c.karma = r.requireString("karma");
    c.cost = r.requireInt("cost");
    c.rarity = r.requireString("rarity");
    c.suit = r.optString("suit");
    c.stats = optRecord<CardStats>(r, "stats");
    c.effects = r.requireObjectList("effects", [](const JsonReader& e) { return CardEffect::fromJson(e); });
    c.description = r.requireString("description");
    c.flavorText = r.optString("flavor_text");
    c.artist = r.optString("artist");
    c.cardNumber = r.requireString("card_number");
    c.isMajorArcana = r.optBool("is_major_arcana");
    c.specialCondition = r.optObject("special_condition");
    c.lore = r.optString("lore");
    c.strategyNotes = r.optStringList("strategy_notes");
    c.deckLimit = r.optInt("deck_limit");
    c.isStartingUnit = r.optBool("is_starting_unit");
    c.aiTags = optRecord<AITags>(r, "ai_tags");
    if (auto vfx = r.child("vfx_config")) {
        // The definition reads its three visual ids as texts; a card holding
        // anything else there is refused now rather than failing mid-match.
        for (const char* key : {kEquipVfxKey, kImpactVfxKey, kUnequipVfxKey}) vfx->optString(key);
        // The object is kept whole, so keys beyond the three checked ones reach toJson as well.
        c.vfxConfig = vfx->json();
    }
    c.art = optRecord<CardArt>(r, "art");
    c.socketConfig = optRecord<VeyraSocketConfig>(r, "socket_config");
    c.itemConfig = optRecord<ItemConfig>(r, "item_config");
    c.castCost = optRecord<CastCost>(r, "cast_cost");
    c.basicAttackManifests = r.optStringList("basicAttackManifests");
    return c;
}

Json CardModel::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    out["type"] = type;
    putOptional(out, "subtype", subtype);
    putOptional(out, "unit_subtypes", unitSubtypes);
    out["karma"] = karma;
    out["cost"] = cost;
    out["rarity"] = rarity;
    putOptional(out, "suit", suit);
    putRecord(out, "stats", stats);
    // Written even when the list is empty, because fromJson requires "effects".
    out["effects"] = recordListToJson(effects);
    out["description"] = description;
    putOptional(out, "flavor_text", flavorText);
    putOptional(out, "artist", artist);
    out["card_number"] = cardNumber;
    putOptional(out, "is_major_arcana", isMajorArcana);
    putOptional(out, "special_condition", specialCondition);
    putOptional(out, "lore", lore);
    putOptional(out, "strategy_notes", strategyNotes);
    putOptional(out, "deck_limit", deckLimit);
    putOptional(out, "is_starting_unit", isStartingUnit);
    putRecord(out, "ai_tags", aiTags);
    putOptional(out, "vfx_config", vfxConfig);
    putRecord(out, "art", art);
    putRecord(out, "socket_config", socketConfig);
    putRecord(out, "item_config", itemConfig);
    putRecord(out, "cast_cost", castCost);
    putOptional(out, "basicAttackManifests", basicAttackManifests);
    return out;
}

}  // namespace veyra
