/*
 * Turns the match state into plain values for drawing the human player's hand: one look per card,
 * the strip's opacity, sizes for the room given, and the text and box of the full-cost tag.
 * handLook walks the hand and calls handCardLook for each card, which takes cost and playability
 * from the selection's handCardPlay and derives glow, dimming and mark from them. Nothing is kept
 * between calls, so a look is true only for the state it was read from.
 */
#include "ui/match_screen/hand/hand_look.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/game_card_preview.h"

namespace veyra {

namespace {

constexpr std::uint32_t kEquippedBackground = palette::atPercent(0xFFB71C1C, 70);
constexpr double kSelectedGlowOpacity = 0.7;
constexpr double kGlowOpacity = 0.5;
constexpr double kOffTurnOpacity = 0.6;

constexpr double kFullCostTagGap = 2;
constexpr double kFullCostTagSide = 4;

bool isPossessedItem(const CardModel& card) {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed;
}

}  // namespace

QString fullCostTagText(std::int64_t fullCost) { return QString::number(fullCost) + handtext::kFlowSuffix; }

QFont fullCostTagFont() { return kitFont(KitFamily::sans, 8, fontWeight::bold); }

// Measures with fullCostTagFont, so the text has to be drawn in that font to fit. Fractions round
// up: an advance of 30.2 gives 31 + 2 * 4 = 39 wide.
QRectF fullCostTagRect(const CardModel& card, QSizeF face, std::int64_t fullCost) {
    const QRectF badge = cardFaceCostBadge(card, face.width(), face.height());
    const QFontMetricsF metrics(fullCostTagFont());
    const double width = std::ceil(metrics.horizontalAdvance(fullCostTagText(fullCost))) + 2 * kFullCostTagSide;
    return {badge.left(), badge.bottom() + kFullCostTagGap, width, std::ceil(metrics.height()) + 2};
}

QString emptyHandText(GamePhase phase) {
    return phase == GamePhase::setup ? handtext::kSetupEmpty : handtext::kEmpty;
}

HandCardLook handCardLook(const CardPtr& cardPtr, std::int64_t index, const MatchSelection& state) {
    HandCardLook look;
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* player = state.humanPlayerState();
    if (!game || !player || !cardPtr) return look;
    const CardModel& card = *cardPtr;
    // The controller's answer, the one the popups, the dialog and the match
    // itself go by.
    const CardPlay play = state.handCardPlay(cardPtr);
    // Compared by position, not by card, so two copies of one card never both show as selected.
    look.isSelected = state.selectedHandIndex == index;
    look.canAfford = play.canAfford;
    look.isEquippedPossessed = play.possessedInUse;
    look.isPlayable = play.playable;
    // Set only when the play costs more than the face says: printed 2 with a play cost of 3 stores
    // 3, while equal costs leave it empty.
    if (play.cost > card.cost) look.fullCost = play.cost;
    // Selection wins over playability, so a selected card glows yellow even when it can't be
    // played; a card that is neither has no glow colour.
    if (look.isSelected) {
        look.glowColor = palette::yellow;
    } else if (look.isPlayable) {
        look.glowColor = palette::greenAccent;
    }
    look.glowOpacity = look.isSelected ? kSelectedGlowOpacity : kGlowOpacity;
    // Being unplayable for some other reason doesn't dim a card by itself.
    look.isDimmed = !look.canAfford || look.isEquippedPossessed;
    if (look.isEquippedPossessed) look.backgroundColor = kEquippedBackground;
    if (look.isEquippedPossessed) {
        look.mark = HandCardMark::equippedTag;
    } else if (isPossessedItem(card)) {
        look.mark = HandCardMark::possessedBadge;
    }
    return look;
}

HandLook handLook(const MatchSelection& state) {
    HandLook look;
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* player = state.humanPlayerState();
    if (!game || !player) return look;
    look.isMyTurn = game->currentPlayer == state.humanPlayer;
    look.isMainPhase = game->phase == GamePhase::mainPhase;
    look.phase = game->phase;
    look.opacity = look.isMyTurn ? 1.0 : kOffTurnOpacity;
    look.cards = player->hand;
    // A null card still gets a default look, which keeps looks and cards the same length and
    // matched by index.
    for (std::size_t i = 0; i < look.cards.size(); ++i) {
        const CardPtr& card = look.cards[i];
        look.looks.push_back(handCardLook(card, static_cast<std::int64_t>(i), state));
    }
    return look;
}

HandGeometry handGeometry(double innerWidth, double innerHeight) {
    HandGeometry g;
    // A height of 100 gives a width of 85.2. Width and height are clamped separately, so the
    // proportion changes near the limits: at 170 high the width stays at 120.
    g.cardWidth = clampSafe(innerHeight * 0.71 * 1.2, 40.0, 120.0);
    g.cardHeight = clampSafe(innerHeight, 55.0, 170.0);
    g.arrowReserve = innerWidth >= 300 ? 32 : 20;
    g.rowInset = g.arrowReserve + 4;
    g.compactArrows = innerHeight < 80;
    g.arrowStripWidth = g.compactArrows ? 22 : 32;
    g.arrowButton = g.compactArrows ? QSizeF(18, 30) : QSizeF(28, 48);
    g.chevronSize = g.compactArrows ? 16 : 24;
    return g;
}

}  // namespace veyra
