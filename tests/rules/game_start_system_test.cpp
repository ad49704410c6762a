/*
 * Checks what a castle gives its owner: more maximum flow and cards when the game starts, cards on
 * certain turns, and bonus HP for a unit summoned beside it. The methods are called on the class
 * itself and hand back amounts, messages and notices, which the tests compare with tables. The
 * rows hold raw JSON because much of what is checked is how missing, text, real or negative values
 * are read. Those rules differ between methods, so a form that works in one table may give another
 * amount elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board/board_layout.h"
#include "rules/game_start_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::makeUnit;

// A bare member without enclosing braces, to be spliced into an effect object. Of its two fields,
// the expected notices contain the id but not the duration.
constexpr const char* kVfx = R"("vfx": {"vfx_id": "card_draw_glow", "duration_ms": 600})";

// Takes one or more JSON objects separated by commas and adds the array brackets itself. The
// subtype in the card is what marks the unit as a castle for the summon bonus tested further down.
std::shared_ptr<UnitOnBoard> castle(const std::string& effects, Player owner = Player::player1,
                                    Position at = {13, 7}) {
    return makeUnit({.name = "Keep", .effects = "[" + effects + "]", .owner = owner, .at = at,
                     .card = R"({"subtype": "castle"})"});
}

TEST(GameStartSystemTest, GameStartEffects) {
    struct Case {
        std::string effects;
        std::int64_t maxFlow, extraCards;
        std::vector<std::string> messages;
        std::vector<DrawVfxInfo> notices;
    };
    // int_value wins over value, so the first row gives 2 and not 5. The text "3" is read as 3,
    // but 2.5 falls back to the default of 1 instead of being cut to 2. A notice appears only for
    // a draw that carries a vfx, with that draw's card count. In the last row the two draws add up
    // to 1 + 3 = 4, while the unknown effect and the turn-start trigger add nothing.
    const std::vector<Case> cases = {
        {R"({"trigger": "on_game_start", "effect": "increase_max_flow", "int_value": 2, "value": 5})", 2, 0,
         {"Keep: Alice starts with +2 Max Flow"}, {}},
        {R"({"trigger": "on_game_start", "effect": "increase_max_flow", "value": "3"})", 3, 0,
         {"Keep: Alice starts with +3 Max Flow"}, {}},
        {R"({"trigger": "on_game_start", "effect": "increase_max_flow", "value": 2.5})", 1, 0,
         {"Keep: Alice starts with +1 Max Flow"}, {}},
        {R"({"trigger": "on_game_start", "effect": "draw_cards", "value": 1})", 0, 1,
         {"Keep: Alice draws 1 extra card"}, {}},
        {R"({"trigger": "on_game_start", "effect": "draw_cards", "value": 2, )" + std::string(kVfx) + "}", 0, 2,
         {"Keep: Alice draws 2 extra cards"}, {{"card_draw_glow", 2, "Keep"}}},
        {R"({"trigger": "on_game_start", "effect": "draw_cards"},
            {"trigger": "on_game_start", "effect": "increase_max_flow"},
            {"trigger": "on_game_start", "effect": "summon_token", "value": 1},
            {"trigger": "on_turn_start", "effect": "draw_cards", "value": 4},
            {"trigger": "on_game_start", "effect": "draw_cards", "value": 3})",
         1, 4, {"Keep: Alice draws 1 extra card", "Keep: Alice starts with +1 Max Flow", "Keep: Alice draws 3 extra cards"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        auto result = GameStartSystem::processGameStartEffects(*castle(c.effects), "Alice");
        EXPECT_EQ(result.maxFlowBonus, c.maxFlow);
        EXPECT_EQ(result.extraCards, c.extraCards);
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_EQ(result.drawNotices, c.notices);
    }
}

TEST(GameStartSystemTest, DefaultCastleDrawsOneExtraCard) {
    // Built straight from the default card rather than through makeUnit, so the effects and the
    // name in the message come from that card.
    UnitOnBoard keep(createDefaultCastleCard(Player::player1), "castle1", Player::player1, {13, 7});
    auto result = GameStartSystem::processGameStartEffects(keep, "Alice");
    EXPECT_EQ(result.extraCards, 1);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Merchant's Stronghold: Alice draws 1 extra card"});
}

// Both arguments are JSON source text, inserted without quoting. An empty condition leaves the key
// out, since a key with nothing after it would not parse.
std::string turnDraw(const std::string& condition, const std::string& value = "1") {
    std::string out = R"({"trigger": "on_turn_start", "effect": "draw_cards", "value": )" + value;
    if (!condition.empty()) out += R"(, "effect_condition": )" + condition;
    return out + "}";
}

TEST(GameStartSystemTest, TurnStartDrawsOnTheTurnsItsConditionNames) {
    struct Case {
        std::string condition;
        std::vector<std::int64_t> drawTurns;  // among turns 1 to 9
    };
    // With an interval, cards come on min_turn and then at every further multiple: 3 from turn 2
    // gives 2, 5 and 8. The sign of the interval makes no difference. An unknown condition type,
    // or turn_interval without params, does not hold the draw back, so it happens on all nine
    // turns.
    const std::vector<Case> cases = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {R"({"type": "every_other_moon"})", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {R"({"type": "turn_interval"})", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {R"({"type": "turn_interval", "params": {"interval": 2, "min_turn": 1}})", {1, 3, 5, 7, 9}},
        {R"({"type": "turn_interval", "params": {"interval": 1, "min_turn": 3}})", {3, 4, 5, 6, 7, 8, 9}},
        {R"({"type": "turn_interval", "params": {"interval": 3, "min_turn": 2}})", {2, 5, 8}},
        {R"({"type": "turn_interval", "params": {"interval": -3, "min_turn": 2}})", {2, 5, 8}},
        // An interval of 0 names no turn.
        {R"({"type": "turn_interval", "params": {"interval": 0}})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // One castle serves all nine turns, so the turn number passed in is the only thing that
        // changes between the calls.
        auto keep = castle(turnDraw(c.condition));
        std::vector<std::int64_t> drew;
        for (std::int64_t turn = 1; turn <= 9; ++turn) {
            auto result = GameStartSystem::processTurnStartEffects(*keep, turn, "Alice");
            if (result.cardsToDraw > 0) drew.push_back(turn);
        }
        EXPECT_EQ(drew, c.drawTurns);
    }
}

TEST(GameStartSystemTest, TurnStartResults) {
    struct Case {
        std::string effects;
        std::int64_t cards;
        std::vector<std::string> messages;
        std::vector<DrawVfxInfo> notices;
    };
    // A draw without a value counts as 1, in the notice too. Raising maximum flow has no effect
    // under the turn-start trigger, and game-start effects are skipped here.
    const std::vector<Case> cases = {
        {turnDraw(""), 1, {"Keep: Alice draws 1 card (Turn 4)"}, {}},
        {turnDraw("", "2"), 2, {"Keep: Alice draws 2 cards (Turn 4)"}, {}},
        {R"({"trigger": "on_turn_start", "effect": "draw_cards", )" + std::string(kVfx) + "}", 1,
         {"Keep: Alice draws 1 card (Turn 4)"}, {{"card_draw_glow", 1, "Keep"}}},
        {R"({"trigger": "on_turn_start", "effect": "increase_max_flow", "value": 2})", 0, {}, {}},
        {R"({"trigger": "on_game_start", "effect": "draw_cards"})", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        auto result = GameStartSystem::processTurnStartEffects(*castle(c.effects), 4, "Alice");
        EXPECT_EQ(result.cardsToDraw, c.cards);
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_EQ(result.drawNotices, c.notices);
    }
}

TEST(GameStartSystemTest, SummonBonusHpBesideOwnCastles) {
    // value is raw JSON, so a text amount brings its own quotes. The subtype has a default, and
    // the "not a castle" row overrides it.
    struct Keep {
        std::string name;
        Position at;
        Player owner;
        std::string value;
        std::string subtype = "castle";
    };
    struct Case {
        std::string what;
        std::vector<Keep> keeps;
        std::int64_t bonus;
        // Name and message are both absent when no castle contributes, which includes a castle
        // whose amount is negative.
        std::optional<std::string> castleName;
        std::optional<std::string> message;
    };
    const Position summoned{12, 6};
    // Unlike the game-start amounts, a real number is cut here: 2.9 grants 2. In the last row
    // North Keep at {11, 6} is the cell above and East Keep at {12, 7} the one to the right. East
    // Keep is therefore visited later and named for the whole 1 + 3 = 4, though its own share is
    // 1.
    const std::vector<Case> cases = {
        {"diagonal own castle", {{"Keep", {13, 7}, Player::player1, "2"}}, 2, "Keep",
         "Keep grants +2 HP to summoned unit"},
        {"enemy castle", {{"Keep", {13, 7}, Player::player2, "2"}}, 0, std::nullopt, std::nullopt},
        {"text amount", {{"Keep", {12, 7}, Player::player1, R"("2")"}}, 2, "Keep",
         "Keep grants +2 HP to summoned unit"},
        {"real amount cut", {{"Keep", {12, 7}, Player::player1, "2.9"}}, 2, "Keep",
         "Keep grants +2 HP to summoned unit"},
        {"negative amount", {{"Keep", {12, 7}, Player::player1, "-1"}}, 0, std::nullopt, std::nullopt},
        {"two cells away", {{"Keep", {14, 7}, Player::player1, "2"}}, 0, std::nullopt, std::nullopt},
        {"not a castle", {{"Tower", {12, 7}, Player::player1, "2", "structure"}}, 0, std::nullopt, std::nullopt},
        // Neighbour order: up, down, left, right, ...; the last contributor names the bonus.
        {"two castles add up",
         {{"East Keep", {12, 7}, Player::player1, "1"}, {"North Keep", {11, 6}, Player::player1, "3"}}, 4,
         "East Keep", "East Keep grants +4 HP to summoned unit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitMap units;
        for (const auto& k : c.keeps) {
            // The map key and the unit's own cell come from the same value, so they agree
            // whichever of the two the lookup uses.
            units[k.at] = makeUnit({.name = k.name,
                                    .effects = R"([{"trigger": "passive", "effect": "summon_bonus_hp", "value": )" +
                                               k.value + "}]",
                                    .owner = k.owner,
                                    .at = k.at,
                                    .card = R"({"subtype": ")" + k.subtype + R"("})"});
        }
        // The summoned unit is not on the board for this call; its cell and its owner are passed
        // instead.
        auto result = GameStartSystem::getSummonBonusHp(units, summoned, Player::player1);
        EXPECT_EQ(result.bonusHp, c.bonus);
        EXPECT_EQ(result.castleName, c.castleName);
        EXPECT_EQ(result.message, c.message);
    }
}

}  // namespace
}  // namespace veyra
