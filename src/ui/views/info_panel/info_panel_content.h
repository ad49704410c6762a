#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"
#include "ui/views/info_panel/info_panel_model.h"

// What the detail panel shows, chosen from the selection state, and the
// panels that turn that choice into the content model.
namespace veyra {

class MatchSelection;
class MatchView;
class GameState;

namespace paneltext {
inline constexpr const char* kPlaceYourChampion = "Place Your Champion";
inline constexpr const char* kPlaceYourCastle = "Place Your Castle";
inline constexpr const char* kSelectPrompt = "Select a unit or card";
inline constexpr const char* kRightClickHint = "Right-click tile for info";
inline constexpr const char* kYourUnit = "Your Unit";
inline constexpr const char* kEnemyUnit = "Enemy Unit";
// A spectator's names of the two sides' units.
inline constexpr const char* kPlayer1Unit = "Player 1 Unit";
inline constexpr const char* kPlayer2Unit = "Player 2 Unit";
inline constexpr const char* kEnemyVisible = "Enemy Unit (Visible)";
inline constexpr const char* kEnemyLastKnown = "Enemy Unit (Last Known)";
inline constexpr const char* kEnemyUnknown = "Enemy Unit (Unknown)";
inline constexpr const char* kUnknownTile = "UNKNOWN";
inline constexpr const char* kPosition = "Position: ";
inline constexpr const char* kEffectsPrefix = "Effects: ";
inline constexpr const char* kNoEffects = "None";
inline constexpr const char* kUnitOnTile = "Unit on Tile:";
inline constexpr const char* kLastKnownNote = "(Last Known)";
inline constexpr const char* kCardPreview = "Card Preview";
inline constexpr const char* kOwnersCard = "'s Card";
inline constexpr const char* kCastCost = "CAST COST";
inline constexpr const char* kFlowToPlay = " Flow to play";
inline constexpr const char* kToEquip = " to equip";
inline constexpr const char* kTrigger = "TRIGGER";
inline constexpr const char* kTriggerSubtitle = "One-shot activation";
inline constexpr const char* kContinuous = "CONTINUOUS";
inline constexpr const char* kContinuousSubtitle = "Passive effect while socketed";
inline constexpr const char* kPossessed = "POSSESSED";
inline constexpr const char* kUniqueEquipped = "Unique equipped item";
inline constexpr const char* kPossessedHp = "HP: ";
inline constexpr const char* kUniqueSuffix = " - Unique";
}  // namespace paneltext

struct InfoPanelContent {
    enum class Kind { placeholder, ownUnit, enemyUnit, handCard, viewingCard, tile };

    Kind kind = Kind::placeholder;
    UnitPtr unit;
    CardPtr card;
    // The viewed card's owner label.
    std::optional<std::string> label;
    std::optional<Position> position;
    // The Flow a play of the card takes, when the controller answers more
    // than the printed cost.
    std::optional<std::int64_t> fullCost;
    bool operator==(const InfoPanelContent&) const = default;
};

// The first rule that applies: the set-up previews, the selected unit (the
// enemy flag alone picks the enemy panel), the selected hand card, the viewed
// card, the selected tile, else the placeholder. Reads only.
InfoPanelContent chooseInfoPanelContent(const MatchSelection& state, const MatchView& view);

// What the panels read of the match. `game` may be null before a match
// exists; every query then reads as empty.
struct InfoPanelContext {
    const GameState* game = nullptr;
    Player human = Player::player1;
    // The match is watched, not played: units are named by their side, and
    // the tile panel sees as the board does (`viewer`; none sees everything).
    bool spectator = false;
    std::optional<Player> viewer{};
};

// Whether a tap on the tile panel's preview of `unit` opens it in the enemy
// panel: a unit of the other side, unless a spectator looks.
bool tilePreviewOpensAsEnemy(const UnitOnBoard& unit, const InfoPanelContext& context);

struct OwnUnitPanel {
    static InfoPanelModel build(const UnitOnBoard& unit, const InfoPanelContext& context);
};
struct EnemyUnitPanel {
    static InfoPanelModel build(const UnitOnBoard& unit, const InfoPanelContext& context);
};
struct TilePanel {
    static InfoPanelModel build(const Position& position, const InfoPanelContext& context);
};
// `fullCost`: the Flow a play of the card takes, shown when it is more than
// the printed cost.
struct HandCardPanel {
    static InfoPanelModel build(const CardModel& card, std::optional<std::int64_t> fullCost = std::nullopt);
};
struct ViewingCardPanel {
    static InfoPanelModel build(const CardModel& card, const std::optional<std::string>& ownerName,
                                const InfoPanelContext& context, std::optional<std::int64_t> fullCost = std::nullopt);
};

// The card's portrait icon: star or person for a unit, wand for a spell, bolt
// in a circle for a socket, storage box for an item, else the question mark.
IconId cardIcon(const CardModel& card);
// The whole content model of a choice.
InfoPanelModel buildInfoPanelModel(const InfoPanelContent& content, const InfoPanelContext& context);

}  // namespace veyra
