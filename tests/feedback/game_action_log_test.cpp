/*
 * Checks what GameActionLog stores when match events are reported to it: category, wording,
 * details, side and card. The tests call the log methods, take the entries through actions() and
 * compare them in the order they were logged. The wording depends on localPlayer, so that field is
 * set before the first call, and a card set face-down by the other side must stay out of its
 * entry. Further tests cover the change signal, the category numbers and colours, and logging
 * through the pointer in GameState.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/game_action_log.h"
#include "model/match/game_state.h"

namespace veyra::action_log_test {
namespace {

CardPtr namedCard(const std::string& name) {
    auto card = std::make_shared<CardModel>();
    card->id = name;
    card->name = name;
    return card;
}

// Expected content of one entry. The details are optional so that an entry without details differs
// from one with an empty string.
struct Line {
    ActionCategory category;
    std::string text;
    std::optional<std::string> details;
    bool isPlayer1;
    CardPtr card;
};

void expectLine(const GameAction& got, const Line& want) {
    EXPECT_EQ(got.category, want.category);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.details, want.details);
    EXPECT_EQ(got.isPlayer1, want.isPlayer1);
    // Shared pointers compare by address, so the entry must hold the very card object that was
    // passed in; another card with the same id and name would not match.
    EXPECT_EQ(got.card, want.card);
}

TEST(GameActionLogTest, ActorWordFollowsTheLocalPlayer) {
    struct Case {
        std::optional<Player> local;
        bool isPlayer1;
        std::string word;
    };
    // Without a local player the sides are named P1 and P2. With one, the matching side is You and
    // the other is Enemy: local player2 and isPlayer1 false gives "You summoned Knight".
    const std::vector<Case> cases = {
        {std::nullopt, true, "P1"},          {std::nullopt, false, "P2"},
        {Player::player1, true, "You"},      {Player::player1, false, "Enemy"},
        {Player::player2, true, "Enemy"},    {Player::player2, false, "You"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + (c.isPlayer1 ? " p1" : " p2"));
        GameActionLog log;
        log.localPlayer = c.local;
        log.logSummon("Knight", "Position(3, 4)", c.isPlayer1);
        log.logFlowChange(2, c.isPlayer1);
        auto lines = log.actions();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.word + " summoned Knight");
        EXPECT_EQ(lines[0].details, "at Position(3, 4)");
        EXPECT_EQ(lines[1].text, c.word + " gained 2 Flow");
    }
}

TEST(GameActionLogTest, EachMethodWritesItsLine) {
    GameActionLog log;
    log.localPlayer = Player::player1;
    auto card = namedCard("Fireball");
    log.logEffect("Shield raised", false, card);
    log.logSpell("Fireball", std::string("Goblin"), true, card);
    log.logSpell("Fireball", std::nullopt, false, card);
    log.logSummon("Knight", "Position(1, 2)", true, card);
    log.logDeath("Goblin", false, card);
    log.logMovement("Knight", "Position(1, 2)", "Position(2, 2)", true, card);
    log.logAttack("Knight", "Goblin", true, card);
    log.logFlowChange(-1, false, card);
    log.logVictory("Alice", "Castle destroyed");
    log.logSocket("Trap", true, false, card);

    using C = ActionCategory;
    // Rows and calls are paired by index, so a new call above needs its row at the same place. The
    // victory row expects player 1 and no card, because logVictory is given neither.
    const std::vector<Line> want = {
        {C::effect, "Shield raised", std::nullopt, false, card},
        {C::spell, "You cast Fireball", "on Goblin", true, card},
        {C::spell, "Enemy cast Fireball", std::nullopt, false, card},
        {C::summon, "You summoned Knight", "at Position(1, 2)", true, card},
        {C::death, "Goblin was destroyed", std::nullopt, false, card},
        {C::movement, "Knight moved", "Position(1, 2) → Position(2, 2)", true, card},
        {C::attack, "Knight attacks Goblin", std::nullopt, true, card},
        {C::flow, "Enemy gained -1 Flow", std::nullopt, false, card},
        {C::victory, "Alice wins!", "Castle destroyed", true, nullptr},
        {C::socket, "Enemy activated Trap", std::nullopt, false, card},
    };
    auto lines = log.actions();
    // A wrong count has to stop the test here, since the loop indexes lines by the length of want.
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        expectLine(lines[i], want[i]);
    }
}

TEST(GameActionLogTest, FaceDownSetByTheOtherSideHidesTheCard) {
    auto card = namedCard("Mirror Trap");
    struct Case {
        std::optional<Player> local;
        bool isPlayer1;
        bool hidden;
    };
    // Without a local player, player 1 counts as the viewer's side here, so the line starts with
    // You and not with P1 as a summon line would.
    const std::vector<Case> cases = {
        {std::nullopt, true, false},   {std::nullopt, false, true},
        {Player::player2, false, false}, {Player::player2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local ? valueName(*c.local) : "none") + (c.isPlayer1 ? " p1" : " p2"));
        GameActionLog log;
        log.localPlayer = c.local;
        log.logSocket("Mirror Trap", false, c.isPlayer1, card);
        auto line = log.actions().at(0);
        if (c.hidden) {
            // The entry has to lose the card pointer as well as the name, since either one would
            // reveal what was set.
            expectLine(line, {ActionCategory::socket, "Enemy set a card face-down", std::nullopt, c.isPlayer1, nullptr});
        } else {
            expectLine(line, {ActionCategory::socket, "You set Mirror Trap face-down", std::nullopt, c.isPlayer1, card});
        }
    }
}

TEST(GameActionLogTest, CopiesStayAsTakenAndEveryLineNotifiesOnce) {
    GameActionLog log;
    int notified = 0;
    // A connection to a bare lambda is direct, so the counter is raised during the signal itself
    // and no event loop has to run.
    QObject::connect(&log, &GameActionLog::changed, [&] { ++notified; });
    log.log(ActionCategory::info, "first");
    // Taken after one entry, this list must still hold one when the log has grown to three.
    auto before = log.actions();
    log.logDeath("Goblin", true);
    log.logSocket("Trap", false, false);
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(log.actions().size(), 3u);
    EXPECT_EQ(notified, 3);
    // A new log starts at turn 1 without a local player, and logging entries changes neither.
    EXPECT_EQ(log.turnNumber, 1);
    EXPECT_FALSE(log.localPlayer.has_value());
}

TEST(GameActionLogTest, CategoryIndicesAndColours) {
    struct Case {
        ActionCategory category;
        int index;
        std::uint32_t color;
        std::string text;
    };
    using C = ActionCategory;
    // The index is the enumerator's position, so a category inserted in the middle would shift the
    // later numbers. Colours are not unique: turn and info share one, so a category cannot be
    // derived from its colour.
    const std::vector<Case> cases = {
        {C::turn, 0, 0xFF9E9E9E, "ActionCategory.turn"},
        {C::summon, 1, 0xFF4CAF50, "ActionCategory.summon"},
        {C::movement, 2, 0xFF2196F3, "ActionCategory.movement"},
        {C::attack, 3, 0xFFFF9800, "ActionCategory.attack"},
        {C::damage, 4, 0xFFF44336, "ActionCategory.damage"},
        {C::death, 5, 0xFFB71C1C, "ActionCategory.death"},
        {C::spell, 6, 0xFF9C27B0, "ActionCategory.spell"},
        {C::effect, 7, 0xFFFFC107, "ActionCategory.effect"},
        {C::draw, 8, 0xFF009688, "ActionCategory.draw"},
        {C::flow, 9, 0xFF00BCD4, "ActionCategory.flow"},
        {C::socket, 10, 0xFF3F51B5, "ActionCategory.socket"},
        {C::victory, 11, 0xFFFFEB3B, "ActionCategory.victory"},
        {C::info, 12, 0xFF9E9E9E, "ActionCategory.info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<int>(c.category), c.index);
        EXPECT_EQ(GameAction{c.category}.color(), c.color);
        EXPECT_EQ(toString(c.category), c.text);
    }
}

TEST(GameActionLogTest, IsTheLogTheMatchStatePointsTo) {
    GameState state(std::make_shared<PlayerState>(Player::player1, "A", namedCard("c1"), nullptr, std::vector<CardPtr>{}),
                    std::make_shared<PlayerState>(Player::player2, "B", namedCard("c2"), nullptr, std::vector<CardPtr>{}));
    GameActionLog log;
    // The state is given only the address, so an entry written through it must appear in the local
    // log object.
    state.actionLog = &log;
    state.actionLog->logDeath("Goblin", true);
    EXPECT_EQ(log.actions().size(), 1u);
}

}  // namespace
}  // namespace veyra::action_log_test
