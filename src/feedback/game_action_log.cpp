/*
 * Writes the match history as ready-made lines, each with a category, a text, optional details,
 * the acting side and an optional card. The methods for single events only choose the wording and
 * hand it to log(), which appends the line and then notifies the listeners. Who acted is put into
 * words when the line is written, from localPlayer at that moment, so setting localPlayer later
 * does not reword older lines. Names and colours of categories come from plain switches with a
 * neutral fallback.
 */
#include "feedback/game_action_log.h"

#include <utility>

namespace veyra {

std::string_view valueName(ActionCategory value) {
    switch (value) {
        case ActionCategory::turn: return "turn";
        case ActionCategory::summon: return "summon";
        case ActionCategory::movement: return "movement";
        case ActionCategory::attack: return "attack";
        case ActionCategory::damage: return "damage";
        case ActionCategory::death: return "death";
        case ActionCategory::spell: return "spell";
        case ActionCategory::effect: return "effect";
        case ActionCategory::draw: return "draw";
        case ActionCategory::flow: return "flow";
        case ActionCategory::socket: return "socket";
        case ActionCategory::victory: return "victory";
        case ActionCategory::info: return "info";
    }
    // Only a value outside the enumerators, such as a cast integer, gets here. The switch has no
    // default, so a compiler that warns about switches can report a new enumerator without a name.
    return "info";
}

std::string toString(ActionCategory value) { return "ActionCategory." + std::string(valueName(value)); }

std::uint32_t GameAction::color() const {
    switch (category) {
        case ActionCategory::summon: return 0xFF4CAF50;
        case ActionCategory::movement: return 0xFF2196F3;
        case ActionCategory::attack: return 0xFFFF9800;
        case ActionCategory::damage: return 0xFFF44336;
        case ActionCategory::death: return 0xFFB71C1C;
        case ActionCategory::spell: return 0xFF9C27B0;
        case ActionCategory::effect: return 0xFFFFC107;
        case ActionCategory::draw: return 0xFF009688;
        case ActionCategory::flow: return 0xFF00BCD4;
        case ActionCategory::socket: return 0xFF3F51B5;
        case ActionCategory::victory: return 0xFFFFEB3B;
        // These two have no colour of their own and share the grey below with values outside the
        // enumerators.
        case ActionCategory::turn:
        case ActionCategory::info: break;
    }
    return 0xFF9E9E9E;
}

GameActionLog::GameActionLog(QObject* parent) : QObject(parent) {}

void GameActionLog::log(ActionCategory category, std::string text, CardPtr card, std::optional<std::string> details,
                        bool isPlayer1) {
    // The line is stored before the signal goes out, so a slot that reads actions() or size()
    // already finds it. The braces follow the field order of GameAction, which differs from the
    // parameter order of log().
    actions_.push_back(GameAction{category, std::move(text), std::move(details), isPlayer1, std::move(card)});
    Q_EMIT changed();
}

bool GameActionLog::isViewerSide(bool isPlayer1) const {
    // Without a local player, player 1 is the viewer.
    Player viewer = localPlayer.value_or(Player::player1);
    // Compares two yes/no answers: with player 2 as the viewer, isPlayer1 = false gives false ==
    // false, so the side is the viewer's.
    return isPlayer1 == (viewer == Player::player1);
}

std::string GameActionLog::actor(bool isPlayer1) const {
    // Tested before isViewerSide(), which would take player 1 for the viewer and give "You"
    // instead of "P1".
    if (!localPlayer) return isPlayer1 ? kPlayer1 : kPlayer2;
    return isViewerSide(isPlayer1) ? kYou : kEnemy;
}

void GameActionLog::logEffect(const std::string& text, bool isPlayer1, CardPtr card) {
    log(ActionCategory::effect, text, std::move(card), std::nullopt, isPlayer1);
}

void GameActionLog::logSpell(const std::string& spellName, const std::optional<std::string>& targetName,
                             bool isPlayer1, CardPtr card) {
    std::optional<std::string> details;
    // Without a target the details stay absent rather than becoming an empty text; a target named
    // "Wolf" gives "on Wolf".
    if (targetName) details = "on " + *targetName;
    log(ActionCategory::spell, actor(isPlayer1) + " cast " + spellName, std::move(card), std::move(details),
        isPlayer1);
}

void GameActionLog::logSummon(const std::string& unitName, const std::string& positionText, bool isPlayer1,
                              CardPtr card) {
    log(ActionCategory::summon, actor(isPlayer1) + " summoned " + unitName, std::move(card), "at " + positionText,
        isPlayer1);
}

void GameActionLog::logDeath(const std::string& unitName, bool isPlayer1, CardPtr card) {
    log(ActionCategory::death, unitName + " was destroyed", std::move(card), std::nullopt, isPlayer1);
}

void GameActionLog::logMovement(const std::string& unitName, const std::string& fromText, const std::string& toText,
                                bool isPlayer1, CardPtr card) {
    log(ActionCategory::movement, unitName + " moved", std::move(card), fromText + " → " + toText, isPlayer1);
}

void GameActionLog::logAttack(const std::string& attackerName, const std::string& defenderName, bool isPlayer1,
                              CardPtr card) {
    log(ActionCategory::attack, attackerName + " attacks " + defenderName, std::move(card), std::nullopt, isPlayer1);
}

void GameActionLog::logFlowChange(std::int64_t amount, bool isPlayer1, CardPtr card) {
    log(ActionCategory::flow, actor(isPlayer1) + " gained " + std::to_string(amount) + " Flow", std::move(card),
        std::nullopt, isPlayer1);
}

void GameActionLog::logVictory(const std::string& winnerName, const std::string& reason) {
    // The winner arrives as a name and not as a side, so the isPlayer1 stored here is a constant
    // and does not tell who won.
    log(ActionCategory::victory, winnerName + " wins!", nullptr, reason, true);
}

void GameActionLog::logSocket(const std::string& cardName, bool activated, bool isPlayer1, CardPtr card) {
    // Activation is tested first, so an activated card is named for both sides; only the face-down
    // wording depends on the viewer.
    if (activated) {
        log(ActionCategory::socket, actor(isPlayer1) + " activated " + cardName, std::move(card), std::nullopt,
            isPlayer1);
    } else if (isViewerSide(isPlayer1)) {
        log(ActionCategory::socket, "You set " + cardName + " face-down", std::move(card), std::nullopt, isPlayer1);
    } else {
        // The name and the card are dropped before the line is stored, so a reader of actions()
        // cannot get at them either.
        log(ActionCategory::socket, kEnemySetFaceDown, nullptr, std::nullopt, isPlayer1);
    }
}

}  // namespace veyra
