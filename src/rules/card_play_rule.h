#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

// The one answer to "can this card be played now, for what, and on what".
// The activation's checks (what a play request is refused for) and the
// answer a screen or the AI asks before choosing (whether any request can
// pass, its full cost, the units it may aim at) are built from the same
// pieces here, so a card is offered exactly when its play is accepted.
namespace veyra {

inline constexpr const char* kCardNotInHand = "Card not in hand";
inline constexpr const char* kNoCardInSocket = "No card in that socket";
inline constexpr const char* kMainPhaseOnly = "Can only play cards during Main Phase";
inline constexpr const char* kNotYourTurn = "Not your turn";
inline constexpr const char* kUnknownCardType = "Unknown card type";
inline constexpr const char* kCannotEquipTarget = "Target unit cannot equip this item";
inline constexpr const char* kInvalidPosition = "Invalid position";
inline constexpr const char* kPositionOccupied = "Position occupied";
inline constexpr const char* kDeploymentZoneOnly = "Can only place units in your deployment zone";
inline constexpr const char* kNoVisibleEnemies = "No visible enemy units to target";
inline constexpr const char* kNoDamagedAllies = "No damaged allies to heal";
inline constexpr const char* kAlreadyEquipped = "Already equipped to a unit";
inline constexpr const char* kNoValidTargetsFor = "No valid targets for ";
inline constexpr const char* kNotAValidTargetFor = "Not a valid target for ";

// Where a card is played from: the hand, or a socket slot it already left.
enum class CardSource { hand, socket };

// Why a card cannot be played now; `none` when it can.
enum class PlayBlock {
    none,
    notYourTurn,
    notInHand,
    notEnoughFlow,
    notMainPhase,
    heroInPlay,
    notEnoughTributes,
    castCost,
    unknownType,
    alreadyEquipped,
    noTargets,
};

// One request to play a card, as the activation receives it.
struct CardPlayRequest {
    CardSource source = CardSource::hand;
    std::optional<Position> targetPosition{};
    UnitPtr targetUnit{};
    std::optional<std::vector<UnitPtr>> tributeUnits{};
};

// The answer for one card of a side at the current moment of the match.
struct CardPlay {
    bool playable = false;
    PlayBlock block = PlayBlock::none;
    // The text shown for the block; empty when playable.
    std::string reason{};
    // The Flow the play takes: the card's cost, and for an item the equip
    // cost on top.
    std::int64_t cost = 0;
    bool canAfford = false;
    // A possessed item whose copy is equipped on one of the side's units (at
    // any moment, whoever's turn it is).
    bool possessedInUse = false;
    // A unit must be chosen (a spell's target, the unit that takes an item);
    // `targets` are the legal ones in board order.
    bool needsUnitTarget = false;
    std::vector<UnitPtr> targets{};
    // Units must be given up: `tributeCount` of `tributeCandidates`.
    bool needsTributes = false;
    std::int64_t tributeCount = 0;
    std::vector<UnitPtr> tributeCandidates{};
};

// The Flow a play of the card takes.
std::int64_t fullPlayCost(const CardModel& card);
// A possessed item is unique: while a copy is equipped to one of the side's
// units, another cannot be played.
bool possessedItemInUse(const GameState& state, const CardModel& card, Player side);
// Whether the play chooses a unit: every item, and a spell with an "on_play"
// effect aimed at one chosen unit.
bool needsChosenUnit(const CardModel& card);
// The kind of the card's first "on_play" effect aimed at one chosen unit, or
// none.
TargetKind chosenTargetKind(const CardModel& card);
// The units a play of the card by `side` may aim at (empty when it aims at
// none).
std::vector<UnitPtr> legalUnitTargets(const GameState& state, const CardModel& card, Player side);

std::optional<std::string> validateUnitPosition(const GameState& state, const Position& position, Player player);
std::optional<std::string> validateCastCost(const GameState& state, const CardModel& card, Player player);
std::optional<std::string> validateSpellTargets(const GameState& state, const CardModel& card, Player player);
std::vector<UnitPtr> validTributeTargets(const GameState& state, const CardModel& card, Player player);
// The tribute units given for a card whose cost asks for some.
std::optional<std::string> validateTributes(const GameState& state, const CardModel& card, Player player,
                                            const std::optional<std::vector<UnitPtr>>& tributes);

// The checks a play request of the current player passes before it is
// queued: absent when accepted, else the reason.
std::optional<std::string> checkCardPlay(const GameState& state, const CardPtr& card, const CardPlayRequest& request);

// Whether `side` can play `card` now from `source` with some choice of
// target and tributes, what it costs and what it may aim at.
CardPlay cardPlay(const GameState& state, Player side, const CardPtr& card, CardSource source);
// The same for the card in `side`'s socket slot `slot`.
CardPlay socketCardPlay(const GameState& state, Player side, std::int64_t slot);

}  // namespace veyra
