#pragma once

#include <QString>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/board/board_enums.h"
#include "model/card/card_model.h"

// The hand strip's decisions as plain values: what each card looks like,
// how large the cards and arrows are, and which cards may be played now.
namespace veyra {

class DebugGameplayState;

namespace handtext {
inline constexpr const char* kComponent = "HandArea";
inline constexpr const char* kSetupEmpty = "Place your King and Castle to begin";
inline constexpr const char* kEmpty = "No cards in hand";
inline constexpr const char* kEquipped = "EQUIPPED";
inline constexpr const char* kPossessedTooltip = "Possessed Item - Returns to hand when unequipped";
}  // namespace handtext

// Whether a card that aims at a unit has something to aim at now. Only the
// first effect's target is read, with the human side as viewer: an enemy
// target needs an opponent unit on a square the human sees, an ally target
// one of the human's units, any unit either; every other target (none, "unit",
// "equipped_unit", ...) passes. The hand and the card popup share it.
bool hasValidSpellTargets(const CardModel& card, const DebugGameplayState& state);

// The text an empty hand shows in this phase.
QString emptyHandText(GamePhase phase);

// What a card of the strip carries over its face.
enum class HandCardMark { none, equippedTag, possessedBadge };

struct HandCardLook {
    bool isSelected = false;
    bool canAfford = false;
    bool isEquippedPossessed = false;
    bool isPlayable = false;
    std::optional<std::uint32_t> glowColor;
    double glowOpacity = 0.5;
    bool isDimmed = false;
    std::optional<std::uint32_t> backgroundColor;
    HandCardMark mark = HandCardMark::none;

    bool operator==(const HandCardLook&) const = default;
};

// The card at hand index `index` of the human's hand, as the state stands.
HandCardLook handCardLook(const CardModel& card, std::int64_t index, const DebugGameplayState& state);

// The whole strip: whose turn it is, the phase, and one look per card.
struct HandLook {
    bool isMyTurn = false;
    bool isMainPhase = false;
    GamePhase phase = GamePhase::mulligan;
    std::vector<CardPtr> cards;
    std::vector<HandCardLook> looks;
    // Everything inside the strip: 1 on the human's turn, else 0.6.
    double opacity = 1;

    bool operator==(const HandLook&) const = default;
};

// Empty (no cards) when the state reads no match.
HandLook handLook(const DebugGameplayState& state);

// Sizes of the strip for the room inside its 8 px padding.
struct HandGeometry {
    double cardWidth = 0;
    double cardHeight = 0;
    // Kept free at each end of the row for an arrow; the row starts 4 px
    // further in.
    double arrowReserve = 0;
    double rowInset = 0;
    // Compact arrows when the room is lower than 80 px.
    bool compactArrows = false;
    double arrowStripWidth = 0;
    QSizeF arrowButton;
    double chevronSize = 0;

    bool operator==(const HandGeometry&) const = default;
};

HandGeometry handGeometry(double innerWidth, double innerHeight);

}  // namespace veyra
