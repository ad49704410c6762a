// The one answer to "can this card be played now, for what, on what", held
// against the activation and the equip command that carry a play out.
#include <gtest/gtest.h>

#include "activation_fixture.h"
#include "match/card_activation_executor.h"
#include "match/item_system_executor.h"
#include "rules/card_play_rule.h"

namespace veyra {
namespace {

using namespace acttest;

// Player 1's main phase on an all-grass board: an ally of player 1 at (12, 7)
// beside an enemy it sees at (11, 7), and an enemy out of sight at (1, 1).
struct PlayBoard {
    Pacer pacer{Pacer::Mode::manual};
    Match match;
    CardActivationManager manager{pacer};
    ItemSystemExecutor items{match.state, nullptr, nullptr, nullptr, {}, nullptr, nullptr};
    CardActivationExecutor executor{match.state, manager, nullptr, nullptr, nullptr, nullptr, &items, {}, {}};
    UnitPtr ally;
    UnitPtr enemy;
    UnitPtr hidden;

    PlayBoard() {
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 15; ++c) match.state->tiles.insert_or_assign(Position{r, c}, Tile{.position = {r, c}});
        match.state->phase = GamePhase::mainPhase;
        side().flow = 2;
        side().maxFlow = 10;
        ally = match.addWithCard(makeCarrier("Ally", 10, 1), Player::player1, {12, 7});
        enemy = match.addWithCard(makeCarrier("Enemy", 10, 1), Player::player2, {11, 7});
        hidden = match.add("Hidden", Player::player2, {1, 1});
        match.state->calculateVision(Player::player1);
        match.state->calculateVision(Player::player2);
    }
    GameState& state() const { return *match.state; }
    PlayerState& side() const { return *match.state->player1; }
    CardPtr inHand(CardPtr card) {
        side().hand.push_back(card);
        return card;
    }
    CardPlay answer(const CardPtr& card) const { return cardPlay(state(), Player::player1, card, CardSource::hand); }
    std::optional<std::string> start(const CardPtr& card, const UnitPtr& target) {
        auto refusal = executor.startActivation(card, false, std::nullopt, target);
        manager.reset();
        return refusal;
    }
};

TEST(CardPlayRuleTest, TargetWordsReadAsOneKindWhenTheCardIsRead) {
    struct Case {
        std::optional<std::string> word;
        TargetKind kind;
    };
    for (const Case& c : {Case{"enemy_unit", TargetKind::enemyUnit}, Case{"target_enemy", TargetKind::enemyUnit},
                          Case{"target_enemy_unit", TargetKind::enemyUnit}, Case{"ally_unit", TargetKind::allyUnit},
                          Case{"target_ally", TargetKind::allyUnit}, Case{"target_ally_unit", TargetKind::allyUnit},
                          Case{"any_unit", TargetKind::anyUnit}, Case{"target_unit", TargetKind::anyUnit},
                          Case{"unit", TargetKind::anyUnit}, Case{"equipped_unit", TargetKind::equippedUnit},
                          Case{"lowest_ally", TargetKind::lowestAlly}, Case{"all_enemies", TargetKind::allEnemies},
                          Case{"adjacent_allies", TargetKind::other}, Case{std::nullopt, TargetKind::none}}) {
        SCOPED_TRACE(c.word.value_or("(none)"));
        Json json = {{"trigger", "on_play"}, {"effect", "damage"}};
        if (c.word) json["target"] = *c.word;
        const CardEffect read = CardEffect::fromJson(json);
        EXPECT_EQ(read.targetKind, c.kind);
        EXPECT_EQ(read.kind(), c.kind);
        // An effect built in code is read when asked.
        EXPECT_EQ(CardEffect{.target = c.word}.kind(), c.kind);
    }
}

// Each case: what the answer says, and for every unit on the board whether the
// activation takes the card aimed at it; the two agree unit by unit.
TEST(CardPlayRuleTest, TheAnswerOffersExactlyTheTargetsTheActivationTakes) {
    struct Case {
        const char* name;
        std::function<CardPtr()> card;
        std::int64_t flow;
        bool damageAlly;
        bool playable;
        std::int64_t cost;
        std::vector<std::string> targets;
    };
    const std::vector<Case> cases = {
        {"enemy spell", [] { return makeSpell("Bolt", {spellEffect("damage", "target_enemy_unit")}, 2); }, 2, false,
         true, 2, {"Enemy"}},
        {"enemy spell at 1 Flow", [] { return makeSpell("Bolt", {spellEffect("damage", "target_enemy")}, 2); }, 1,
         false, false, 2, {"Enemy"}},
        {"any-unit spell", [] { return makeSpell("Doom", {spellEffect("destroy", "target_unit")}, 1); }, 2, false,
         true, 1, {"Ally", "Enemy"}},
        {"heal with every ally unhurt", [] { return makeSpell("Mend", {spellEffect("heal_target", "target_ally")}); },
         2, false, false, 1, {}},
        {"heal with a hurt ally", [] { return makeSpell("Mend", {spellEffect("heal_target", "target_ally")}); }, 2,
         true, true, 1, {"Ally"}},
        {"item at its card cost", [] { return makeItem("Blade", 2, 1); }, 2, false, false, 3, {"Ally"}},
        {"item at its full cost", [] { return makeItem("Blade", 2, 1); }, 3, false, true, 3, {"Ally"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard board;
        board.side().flow = c.flow;
        if (c.damageAlly) board.ally->currentHp -= 3;
        const CardPtr card = board.inHand(c.card());
        const CardPlay play = board.answer(card);
        EXPECT_EQ(play.playable, c.playable) << play.reason;
        EXPECT_EQ(play.cost, c.cost);
        EXPECT_TRUE(play.needsUnitTarget);
        std::vector<std::string> names;
        for (const UnitPtr& unit : play.targets) names.push_back(unit->card->name);
        EXPECT_EQ(names, c.targets);
        for (const UnitPtr& unit : {board.ally, board.enemy, board.hidden}) {
            SCOPED_TRACE(unit->card->name);
            const bool offered = play.playable && std::find(play.targets.begin(), play.targets.end(), unit) !=
                                                      play.targets.end();
            const auto refusal = board.start(card, unit);
            EXPECT_EQ(!refusal, offered) << refusal.value_or("accepted");
            if (card->isItem()) {
                // The hand's items equip through the equip command, on a copy.
                auto copy = board.state().clone();
                ItemSystemExecutor items(copy, nullptr, nullptr, nullptr, {}, nullptr, nullptr);
                const auto equip = items.equipItemToUnit(card, copy->units.at(unit->position));
                EXPECT_EQ(!equip, offered) << equip.value_or("accepted");
            }
        }
        // A spell aimed at a unit is never cast at none.
        if (!card->isItem() && c.playable) {
            EXPECT_EQ(board.start(card, nullptr), std::optional<std::string>("No valid targets for " + card->name));
        }
    }
}

TEST(CardPlayRuleTest, RefusalsNameTheReasonTheActivationGives) {
    PlayBoard board;
    board.side().flow = 5;
    // A unit whose battle ability aims at an enemy is summoned without one.
    auto weaver = makeUnitCard("Weaver");
    weaver->effects = {spellEffect("apply_debuff", "target_enemy_unit", nullptr, "battle_ability")};
    board.inHand(weaver);
    EXPECT_TRUE(board.answer(weaver).playable);
    EXPECT_FALSE(board.answer(weaver).needsUnitTarget);
    EXPECT_EQ(board.start(weaver, nullptr), std::nullopt);

    // A possessed item already worn by a unit of the side.
    auto ring = makeItem("Ring", 1, 0, true);
    board.inHand(ring);
    ASSERT_TRUE(board.ally->equipItem(makeItem("Ring", 1, 0, true), 0, true));
    const CardPlay worn = board.answer(ring);
    EXPECT_TRUE(worn.possessedInUse);
    EXPECT_EQ(worn.block, PlayBlock::alreadyEquipped);
    EXPECT_EQ(board.start(ring, board.ally), std::optional<std::string>(kAlreadyEquipped));
    EXPECT_EQ(board.items.equipItemToUnit(ring, board.ally), std::optional<std::string>(kAlreadyEquipped));

    // Nothing on the other side's turn, whatever the Flow.
    board.state().currentPlayer = Player::player2;
    const CardPlay offTurn = board.answer(weaver);
    EXPECT_FALSE(offTurn.playable);
    EXPECT_EQ(offTurn.block, PlayBlock::notYourTurn);
    EXPECT_TRUE(offTurn.canAfford);
}

}  // namespace
}  // namespace veyra
