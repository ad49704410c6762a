#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "model/board/board_enums.h"
#include "model/card/card_model.h"

namespace veyra {

// Kinds of action-log lines. Screens pick a look by the index, so the order is
// fixed; turn, damage, draw and info are kept for those screens but no log
// line uses them.
enum class ActionCategory {
    turn,
    summon,
    movement,
    attack,
    damage,
    death,
    spell,
    effect,
    draw,
    flow,
    socket,
    victory,
    info,
};

std::string_view valueName(ActionCategory value);
// "ActionCategory.summon".
std::string toString(ActionCategory value);

// One line of the action log.
struct GameAction {
    ActionCategory category = ActionCategory::info;
    std::string text{};
    std::optional<std::string> details{};
    // The side that acted.
    bool isPlayer1 = true;
    CardPtr card{};

    // ARGB colour of the line by its category.
    std::uint32_t color() const;
};

// The readable match history beside the board, written from the local
// player's point of view ("You" / "Enemy"; "P1" / "P2" without a local
// player). It only grows, and every line notifies the listeners once,
// synchronously, through changed().
class GameActionLog : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kYou = "You";
    static constexpr const char* kEnemy = "Enemy";
    static constexpr const char* kPlayer1 = "P1";
    static constexpr const char* kPlayer2 = "P2";
    static constexpr const char* kEnemySetFaceDown = "Enemy set a card face-down";

    explicit GameActionLog(QObject* parent = nullptr);

    // The viewer; absent until the match controller sets it.
    std::optional<Player> localPlayer{};
    // Kept equal to the match's turn number by the match controller.
    std::int64_t turnNumber = 1;

    // A copy of the lines, oldest first; later lines do not change it.
    std::vector<GameAction> actions() const { return actions_; }
    std::size_t size() const { return actions_.size(); }

    void log(ActionCategory category, std::string text, CardPtr card = nullptr,
             std::optional<std::string> details = std::nullopt, bool isPlayer1 = true);

    void logEffect(const std::string& text, bool isPlayer1, CardPtr card = nullptr);
    void logSpell(const std::string& spellName, const std::optional<std::string>& targetName, bool isPlayer1,
                  CardPtr card = nullptr);
    void logSummon(const std::string& unitName, const std::string& positionText, bool isPlayer1,
                   CardPtr card = nullptr);
    void logDeath(const std::string& unitName, bool isPlayer1, CardPtr card = nullptr);
    void logMovement(const std::string& unitName, const std::string& fromText, const std::string& toText,
                     bool isPlayer1, CardPtr card = nullptr);
    void logAttack(const std::string& attackerName, const std::string& defenderName, bool isPlayer1,
                   CardPtr card = nullptr);
    void logFlowChange(std::int64_t amount, bool isPlayer1, CardPtr card = nullptr);
    void logVictory(const std::string& winnerName, const std::string& reason);
    // A face-down set by the other side names and shows no card.
    void logSocket(const std::string& cardName, bool activated, bool isPlayer1, CardPtr card = nullptr);

Q_SIGNALS:
    void changed();

private:
    std::string actor(bool isPlayer1) const;
    bool isViewerSide(bool isPlayer1) const;

    std::vector<GameAction> actions_;
};

}  // namespace veyra
