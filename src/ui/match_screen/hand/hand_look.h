#pragma once

#include <QString>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/board/board_enums.h"
#include "model/card/card_model.h"
#include "ui/kit/paint/palette.h"

// The hand strip's decisions as plain values: what each card looks like,
// how large the cards and arrows are, and which cards may be played now (as
// the controller answers it).
namespace veyra {

class MatchSelection;

namespace handtext {
inline constexpr const char* kComponent = "HandArea";
inline constexpr const char* kSetupEmpty = "Place your King and Castle to begin";
inline constexpr const char* kEmpty = "No cards in hand";
inline constexpr const char* kEquipped = "EQUIPPED";
inline constexpr const char* kPossessedTooltip = "Possessed Item - Returns to hand when unequipped";
inline constexpr const char* kFlowSuffix = " Flow";
}  // namespace handtext

// The tag under a face's cost badge that gives the full cost ("3 Flow"), in
// the popup's Flow blue; from the face's top-left corner.
inline constexpr std::uint32_t kFullCostTagFill = palette::blueDeep;
QString fullCostTagText(std::int64_t fullCost);
QFont fullCostTagFont();
QRectF fullCostTagRect(const CardModel& card, QSizeF face, std::int64_t fullCost);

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
    // The Flow a play takes when it is more than the cost printed on the face
    // (an item's equip cost comes on top): without it a card dimmed at its
    // printed cost's worth of Flow looks like a fault.
    std::optional<std::int64_t> fullCost;

    bool operator==(const HandCardLook&) const = default;
};

// The card at hand index `index` of the human's hand, as the state stands.
// Whether it can be played, and whether its full cost is within the Flow, are
// the controller's answer for the card.
HandCardLook handCardLook(const CardPtr& card, std::int64_t index, const MatchSelection& state);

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
HandLook handLook(const MatchSelection& state);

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
