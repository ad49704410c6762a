#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "model/card/ai_tags.h"
#include "model/card/card_art.h"
#include "model/card/card_effect.h"
#include "model/card/card_stats.h"
#include "model/card/cast_cost.h"
#include "model/card/item_socket_config.h"

namespace veyra {

// Card kinds: the `type` texts in use.
inline constexpr const char* kCardTypeUnit = "unit";
inline constexpr const char* kCardTypeSpell = "spell";
inline constexpr const char* kCardTypeItem = "item";
inline constexpr const char* kCardTypeEquipment = "equipment";
inline constexpr const char* kCardTypeSocket = "socket";
inline constexpr const char* kCardTypeVeyraSocket = "veyra_socket";

// Rarity of the cards that effects create; deck building leaves them out.
inline constexpr const char* kRarityToken = "token";

// One card as printed. A definition is built once and then shared unchanged by
// every deck, hand, unit, socket and view (see CardPtr); two definitions are
// "the same card" only when they are the same object, and code that matches
// cards across objects compares `id`. Fields typed Json hold the card data's
// JSON unchanged.
struct CardModel {
    std::string id{};
    std::string name{};
    std::string type{};
    std::optional<std::string> subtype{};
    std::optional<std::vector<std::string>> unitSubtypes{};
    std::string karma{};  // "white", "black", "neutral"
    std::int64_t cost = 0;
    std::string rarity{};
    std::optional<std::string> suit{};
    std::optional<CardStats> stats{};
    std::vector<CardEffect> effects{};
    std::string description{};
    std::optional<std::string> flavorText{};
    std::optional<std::string> artist{};
    std::string cardNumber{};
    std::optional<bool> isMajorArcana{};     // absent counts as false
    std::optional<Json> specialCondition{};  // a JSON object
    std::optional<std::string> lore{};
    std::optional<std::vector<std::string>> strategyNotes{};
    std::optional<std::int64_t> deckLimit{};
    std::optional<bool> isStartingUnit{};
    std::optional<AITags> aiTags{};
    std::optional<Json> vfxConfig{};  // a JSON object
    std::optional<CardArt> art{};
    std::optional<VeyraSocketConfig> socketConfig{};
    std::optional<ItemConfig> itemConfig{};
    std::optional<CastCost> castCost{};
    std::optional<std::vector<std::string>> basicAttackManifests{};

    bool isUnit() const;
    bool isItem() const;
    bool isEquipment() const;
    bool isSocket() const;
    bool isToken() const;
    bool hasCastCost() const;
    bool requiresTribute() const;
    // The stored unit subtypes, or an empty list.
    const std::vector<std::string>& effectiveUnitSubtypes() const;
    bool hasUnitSubtypes() const;
    bool hasSuit() const;
    // "♦", "♣", "♠", "♥" for the card's (else the stats') suit; "?" otherwise.
    std::string suitSymbol() const;
    // The stats' list when not empty, else the card's own list, else empty.
    const std::vector<std::string>& effectiveBasicAttackManifests() const;
    bool requiresUnitTarget() const;
    // The target of the first effect.
    std::optional<std::string> targetingRequirement() const;
    std::optional<std::string> equipVfxId() const;
    std::optional<std::string> impactVfxId() const;
    std::optional<std::string> unequipVfxId() const;

    // Reads a whole card; JsonFormatError names the offending key path.
    static CardModel fromJson(const Json& json);
    static CardModel fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Card definitions are immutable and shared; identity is the pointer.
using CardPtr = std::shared_ptr<const CardModel>;

}  // namespace veyra
