/*
 * Turns the debug gameplay state into plain values for drawing the hand, without painting or
 * changing the state. handLook() reads turn, phase and hand once, then asks handCardLook() for
 * each non-null card. That in turn asks hasValidSpellTargets() for cards that need a unit. Without
 * a match or a human player, both looks come back with their defaults. handGeometry() stands apart
 * and depends only on the room it is given.
 */
#include "ui/hand/hand_look.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/numeric.h"
#include "controller/debug_gameplay_state.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/kit/palette.h"

namespace veyra {

namespace {

constexpr std::uint32_t kEquippedBackground = palette::atPercent(0xFFB71C1C, 70);
constexpr double kSelectedGlowOpacity = 0.7;
constexpr double kGlowOpacity = 0.5;
constexpr double kOffTurnOpacity = 0.6;

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// itemConfig is tested before it is read, so an item without one counts as not possessed.
bool isPossessedItem(const CardModel& card) {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed;
}

}  // namespace

// Passing is the default: no target, no match or an unlisted target name gives true, so only a
// listed name can block a card.
bool hasValidSpellTargets(const CardModel& card, const DebugGameplayState& state) {
    const std::optional<std::string> target = card.targetingRequirement();
    if (!target) return true;
    // The gameState callback may be unset, so it is tested before the call, and its result may
    // still be null.
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!game) return true;
    const Player viewer = state.humanPlayer;
    const auto enemyInSight = [&] {
        for (const auto& unit : game->getPlayerUnits(opponentOf(viewer))) {
            if (unit && game->isVisibleTo(unit->position, viewer)) return true;
        }
        return false;
    };
    const auto hasAlly = [&] { return !game->getPlayerUnits(viewer).empty(); };
    if (isOneOf(*target, {"enemy_unit", "target_enemy", "target_enemy_unit"})) return enemyInSight();
    if (isOneOf(*target, {"ally_unit", "target_ally", "target_ally_unit"})) return hasAlly();
    // The cheap ally test comes first, so the enemy scan runs only when the human has no units.
    if (isOneOf(*target, {"any_unit", "target_unit"})) return hasAlly() || enemyInSight();
    return true;
}

QString emptyHandText(GamePhase phase) {
    return phase == GamePhase::setup ? handtext::kSetupEmpty : handtext::kEmpty;
}

HandCardLook handCardLook(const CardModel& card, std::int64_t index, const DebugGameplayState& state) {
    HandCardLook look;
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* player = state.humanPlayerState();
    if (!game || !player) return look;
    const bool isMyTurn = game->currentPlayer == state.humanPlayer;
    const bool isMainPhase = game->phase == GamePhase::mainPhase;
    // Selection goes by hand position, not card id, so two copies of one card are told apart.
    look.isSelected = state.selectedHandIndex == index;
    // Exact flow is enough: with 3 flow a cost of 3 is affordable and a cost of 4 is not.
    look.canAfford = player->flow >= card.cost;
    look.isEquippedPossessed = isPossessedItem(card) && game->isPossessedItemEquipped(card.id, state.humanPlayer);
    look.isPlayable = look.canAfford && isMainPhase && isMyTurn && !look.isEquippedPossessed &&
                      (!card.requiresUnitTarget() || hasValidSpellTargets(card, state));
    // Selection outranks playability, so a selected playable card glows yellow; a card that is
    // neither keeps no glow colour.
    if (look.isSelected) {
        look.glowColor = palette::yellow;
    } else if (look.isPlayable) {
        look.glowColor = palette::greenAccent;
    }
    look.glowOpacity = look.isSelected ? kSelectedGlowOpacity : kGlowOpacity;
    // Turn and phase do not dim a single card; handLook() fades the whole strip off turn instead.
    look.isDimmed = !look.canAfford || look.isEquippedPossessed;
    if (look.isEquippedPossessed) look.backgroundColor = kEquippedBackground;
    // An equipped possessed item meets both conditions, so the equipped test must come first or
    // the tag would never show.
    if (look.isEquippedPossessed) {
        look.mark = HandCardMark::equippedTag;
    } else if (isPossessedItem(card)) {
        look.mark = HandCardMark::possessedBadge;
    }
    return look;
}

HandLook handLook(const DebugGameplayState& state) {
    HandLook look;
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* player = state.humanPlayerState();
    if (!game || !player) return look;
    look.isMyTurn = game->currentPlayer == state.humanPlayer;
    look.isMainPhase = game->phase == GamePhase::mainPhase;
    look.phase = game->phase;
    look.opacity = look.isMyTurn ? 1.0 : kOffTurnOpacity;
    look.cards = player->hand;
    for (std::size_t i = 0; i < look.cards.size(); ++i) {
        const CardPtr& card = look.cards[i];
        // A null card still gets a default look, which keeps looks[i] matched to cards[i].
        look.looks.push_back(card ? handCardLook(*card, static_cast<std::int64_t>(i), state) : HandCardLook{});
    }
    return look;
}

// A height of 100 gives a card 85.2 wide (100 x 0.71 x 1.2) and 100 high. A height of 40 gives
// 34.08, raised to 40, and a card height of 55, more than the room itself.
HandGeometry handGeometry(double innerWidth, double innerHeight) {
    HandGeometry g;
    g.cardWidth = clampSafe(innerHeight * 0.71 * 1.2, 40.0, 120.0);
    g.cardHeight = clampSafe(innerHeight, 55.0, 170.0);
    // The limits are sharp: a width of 300 reserves 32 and insets the row by 36, while 299 gives
    // 20 and 24. A height of exactly 80 still gets the large arrows.
    g.arrowReserve = innerWidth >= 300 ? 32 : 20;
    g.rowInset = g.arrowReserve + 4;
    g.compactArrows = innerHeight < 80;
    g.arrowStripWidth = g.compactArrows ? 22 : 32;
    g.arrowButton = g.compactArrows ? QSizeF(18, 30) : QSizeF(28, 48);
    g.chevronSize = g.compactArrows ? 16 : 24;
    return g;
}

}  // namespace veyra
