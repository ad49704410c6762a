/*
 * Checks how ContinuousSocketSystem turns the effects of socketed cards into changes on units and
 * players. SocketBoard ties the system to a Board's state and collects its log lines. Passive
 * effects are tested through applyPassiveModifiers, which rebuilds the socket bonuses, granted
 * abilities and aura buffs on each pass, and start-of-turn effects through
 * processStartOfTurnEffects. Tests place units and sockets first and then call the system, since
 * its results depend on what is on the board at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/continuous_socket_system.h"
#include "chain_fixture.h"

namespace veyra {
namespace {

using chaintest::Board;
using chaintest::makeCard;

CardEffect passive(const std::string& keyword, Json value, std::optional<std::string> target = std::nullopt,
                   std::optional<std::string> stat = std::nullopt, std::string description = "") {
    return CardEffect{.trigger = "passive", .effect = keyword, .description = std::move(description),
                      .target = std::move(target), .value = std::move(value), .stat = std::move(stat)};
}

// The hp of -1 makes a card without stats. Its name becomes "Socket " plus the id, which the aura
// and log checks rely on.
CardPtr socketCardWith(const std::string& id, std::vector<CardEffect> effects) {
    auto card = std::make_shared<CardModel>(*makeCard(id, "Socket " + id, -1));
    card->type = "veyra_socket";
    card->socketConfig = VeyraSocketConfig{.oneShot = false};
    card->effects = std::move(effects);
    return card;
}

// The Board base is constructed first, so state already exists when the constructor hands it to
// the system.
struct SocketBoard : Board {
    ContinuousSocketSystem system;
    std::vector<std::string> lines;

    SocketBoard() {
        system.gameState = state;
        system.onLog = [this](const std::string& line) { lines.push_back(line); };
    }
    // The slot serves as index and as id: slot 3 gives the socket id s3, which returns in aura ids
    // and log lines. Filling a slot again replaces its socket.
    std::shared_ptr<SocketedCard> socket(Player owner, const CardPtr& card, std::int64_t slot) {
        auto socketed = std::make_shared<SocketedCard>("s" + std::to_string(slot), card, owner, slot, 1, true);
        side(owner).socketSlots[static_cast<std::size_t>(slot)] = socketed;
        return socketed;
    }
};

TEST(ContinuousSocketSystemTest, TwoSocketsAddUpWithOneAuraBuffEach) {
    SocketBoard b;
    auto unit = b.add("Knight", Player::player1, Position(5, 5));
    auto enemy = b.add("Orc", Player::player2, Position(1, 1));
    b.socket(Player::player1, socketCardWith("a", {passive("modify_stat", 2, std::nullopt, "atk")}), 0);
    // Despite its name, all_units reaches only the socket owner's side here: the Knight gets 2 + 2
    // = 4 and the Orc stays at 0. The socket in slot 0 has no target and also reaches the owner's
    // unit.
    b.socket(Player::player1, socketCardWith("b", {passive("modify_stat", 2, "all_units", "atk")}), 3);
    b.state->turnNumber = 4;

    b.system.applyPassiveModifiers();
    // If a pass did not clear the socket layer first, the bonus would now be 8 and the unit would
    // carry four auras instead of two.
    b.system.applyPassiveModifiers();  // a second pass rebuilds, never adds up

    EXPECT_EQ(unit->socketAtkBonus, 4);
    EXPECT_EQ(enemy->socketAtkBonus, 0);
    ASSERT_EQ(unit->buffs.size(), 2u);
    const auto& aura = unit->buffs[0];
    EXPECT_EQ(aura.id, "aura_s0_" + unit->id);
    EXPECT_EQ(aura.name, "Socket a");
    EXPECT_EQ(aura.sourceName, "Socket a");
    EXPECT_EQ(aura.sourceCardId, "a");
    EXPECT_EQ(aura.description, "+2 atk");
    EXPECT_EQ(aura.iconId, "buff_aura");
    EXPECT_EQ(aura.category, BuffDebuffCategory::magical);
    EXPECT_FALSE(aura.canBeDispelled);
    // The aura is there for display. The amount lives in socketAtkBonus alone, so the buff carries
    // no modifiers and buffAtkBonus stays 0; filling both would count the bonus twice.
    EXPECT_TRUE(aura.statModifiers.empty());
    EXPECT_EQ(aura.appliedTurn, 4);
    EXPECT_EQ(unit->buffAtkBonus, 0);
    EXPECT_EQ(b.lines[0], "[ContinuousSocketSystem] Applied atk +2 to Knight from socket s0");
}

// Each case puts one passive effect in a socket and checks which bonus field it lands in and what
// the aura says. The five numbers are the expected atk, def, vision, move and speed.
TEST(ContinuousSocketSystemTest, RoutesStatNames) {
    struct Case {
        std::string label;
        CardEffect effect;
        std::int64_t atk, def, vision, move, speed;
        ManifestMap manifestAtk, manifestDef;
        std::string description;
    };
    // In the manifest map, slashAtk and fireDef lose their suffix to become the keys slash and
    // fire, while x and y leave no trace. A bare Atk or Def is the plain stat, not a manifest with
    // an empty name. Without a stat name, the description decides regardless of case, but the sign
    // comes from the value: "Reduces Vision" with -1 gives -1. An unknown name such as luck
    // changes no bonus yet still gets an aura. The real 2.0 is not taken as an amount, so it has
    // no effect at all.
    const std::vector<Case> cases = {
        {"manifest map", passive("modify_manifest_stats", parseJson(R"({"slashAtk": 1, "fireDef": 2, "x": 0, "y": 1.5})")),
         0, 0, 0, 0, 0, {{"slash", 1}}, {{"fire", 2}}, "+1 slashAtk, +2 fireDef"},
        {"bare Atk", passive("modify_stat", 3, std::nullopt, "Atk"), 3, 0, 0, 0, 0, {}, {}, "+3 Atk"},
        {"bare Def", passive("modify_stat", 1, std::nullopt, "Def"), 0, 1, 0, 0, 0, {}, {}, "+1 Def"},
        {"stat in the value map is no amount", passive("modify_stat", parseJson(R"({"stat": "atk"})")),
         0, 0, 0, 0, 0, {}, {}, ""},
        {"description vision", passive("modify_stat", -1, std::nullopt, std::nullopt, "Reduces Vision"),
         0, 0, -1, 0, 0, {}, {}, "-1 visionRange"},
        {"description movement", passive("modify_stat", 2, std::nullopt, std::nullopt, "More MOVE"),
         0, 0, 0, 2, 0, {}, {}, "+2 move"},
        {"speed", passive("modify_stat", 1, std::nullopt, "speed"), 0, 0, 0, 0, 1, {}, {}, "+1 speed"},
        {"unknown name", passive("modify_stat", 1, std::nullopt, "luck"), 0, 0, 0, 0, 0, {}, {}, "+1 luck"},
        {"real amount", passive("modify_stat", 2.0, std::nullopt, "atk"), 0, 0, 0, 0, 0, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SocketBoard b;
        auto unit = b.add("Knight", Player::player1, Position(5, 5));
        b.socket(Player::player1, socketCardWith("a", {c.effect}), 1);
        b.system.applyPassiveModifiers();
        EXPECT_EQ(unit->socketAtkBonus, c.atk);
        EXPECT_EQ(unit->socketDefBonus, c.def);
        EXPECT_EQ(unit->socketVisionBonus, c.vision);
        EXPECT_EQ(unit->socketMoveBonus, c.move);
        EXPECT_EQ(unit->socketSpeedBonus, c.speed);
        EXPECT_EQ(unit->socketManifestAtkBonus, c.manifestAtk);
        EXPECT_EQ(unit->socketManifestDefBonus, c.manifestDef);
        // An empty text stands for an effect that yields no amount, and then no aura may be
        // created either.
        if (c.description.empty()) {
            EXPECT_TRUE(unit->buffs.empty());
        } else {
            ASSERT_EQ(unit->buffs.size(), 1u);
            EXPECT_EQ(unit->buffs[0].description, c.description);
        }
    }
}

TEST(ContinuousSocketSystemTest, NonStructureTargetsSkipStructures) {
    SocketBoard b;
    auto unit = b.add("Knight", Player::player1, Position(5, 5));
    // The tower stands on the owner's side, so only its being a structure can keep it out. It is
    // marked as one both by category and in its card stats.
    auto tower = b.add("Tower", Player::player1, Position(6, 5), 10, UnitCategory::building,
                       makeCard("tower", "Tower", 10, 0, 0, true));
    b.socket(Player::player1, socketCardWith("a", {passive("modify_stat", 1, "all_friendly_non_structures", "def")}), 0);
    b.system.applyPassiveModifiers();
    EXPECT_EQ(unit->socketDefBonus, 1);
    EXPECT_EQ(tower->socketDefBonus, 0);
    EXPECT_TRUE(tower->buffs.empty());
}

TEST(ContinuousSocketSystemTest, ALeavingSocketTakesItsLayerAndAuraButSparesAuraSystemBuffs) {
    SocketBoard b;
    auto unit = b.add("Knight", Player::player1, Position(5, 5));
    // One socket with two effects, a stat and an ability, still leaves a single aura on the unit.
    // The ability has no value and is read from the description, then stored in lower case.
    b.socket(Player::player1,
             socketCardWith("lamp", {passive("modify_stat", 2, std::nullopt, "atk"),
                                     passive("grant_ability", Json(), std::nullopt, std::nullopt, "Grants Concealed")}),
             2);
    // Three buffs from before the pass. The first has an aura_ id but a source starting with
    // aura:, and stays. The second has an aura_ id and a plain source, and is swept out as a
    // leftover. The third has another kind of id and stays.
    unit->buffs.push_back(BuffDebuffInstance{.id = "aura_rule_1", .name = "Rule aura", .sourceCardId = "aura:banner"});
    unit->buffs.push_back(BuffDebuffInstance{.id = "aura_old_x", .name = "Stale", .sourceCardId = "old"});
    unit->buffs.push_back(BuffDebuffInstance{.id = "bd_1", .name = "Blessing"});

    b.system.applyPassiveModifiers();
    EXPECT_EQ(unit->socketAtkBonus, 2);
    EXPECT_EQ(unit->socketGrantedAbilities, std::vector<std::string>{"concealed"});
    EXPECT_TRUE(unit->hasAnyAbility("concealed"));
    EXPECT_NE(std::find(b.lines.begin(), b.lines.end(),
                        "[ContinuousSocketSystem] Granted concealed to Knight from socket s2"),
              b.lines.end());
    std::vector<std::string> ids;
    for (const auto& buff : unit->buffs) ids.push_back(buff.id);
    // Surviving buffs keep their order and the rebuilt aura is appended after them.
    EXPECT_EQ(ids, (std::vector<std::string>{"aura_rule_1", "bd_1", "aura_s2_" + unit->id}));

    // Emptying the slot does not touch the unit, whose bonus is stored in its own fields; the next
    // pass is what removes it.
    b.side(Player::player1).socketSlots[2] = nullptr;
    b.system.applyPassiveModifiers();
    EXPECT_EQ(unit->socketAtkBonus, 0);
    EXPECT_TRUE(unit->socketGrantedAbilities.empty());
    ids.clear();
    for (const auto& buff : unit->buffs) ids.push_back(buff.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"aura_rule_1", "bd_1"}));
}

// Four grants go in and two come out. The first names its ability as a plain string, the second
// under the ability key of a map. The third's description says ranged too, yet ranged is returned
// once, and the fourth names no ability.
TEST(ContinuousSocketSystemTest, FindsAbilityGrantsByValueMapOrDescription) {
    SocketBoard b;
    b.socket(Player::player2,
             socketCardWith("g", {passive("grant_ability", "flying", "all_friendly_units"),
                                  passive("grant_ability", parseJson(R"({"ability": "ranged"})")),
                                  passive("grant_ability", parseJson(R"({"other": 1})"), std::nullopt, std::nullopt, "ranged"),
                                  passive("grant_ability", Json(), std::nullopt, std::nullopt, "Nothing here")}),
             0);
    // Reads the sockets directly: there are no units on this board and no pass has run. Only the
    // asked player's sockets count, so player 1 gets none.
    auto grants = b.system.getActiveAbilityGrants(Player::player2);
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(grants[0].ability, "flying");
    EXPECT_EQ(grants[0].target, "all_friendly_units");
    EXPECT_EQ(grants[1].ability, "ranged");
    EXPECT_TRUE(b.system.getActiveAbilityGrants(Player::player1).empty());
}

// Each case starts with 9 of 10 flow, a unit at 5 of 10 hp, one card in the deck and an empty
// hand; flow, hp and hand are the values expected afterwards.
TEST(ContinuousSocketSystemTest, StartOfTurnEffects) {
    struct Case {
        std::string keyword;
        Json value;
        std::int64_t flow, hp, hand;
        std::string line;
    };
    // Gains stop at the maximum while the log names the full amount: 9 + 3 ends at 10 but reads
    // "Gained 3". The string "3" is no number and falls back to 1, which also ends at 10, so only
    // the log line tells those two cases apart. Healing falls back to 1 as well, 5 to 6, and 50
    // stops at 10. An unknown keyword changes nothing but is logged.
    const std::vector<Case> cases = {
        {"gain_flow", 3, 10, 5, 0, "[ContinuousSocketSystem] Socket spring: Gained 3 Flow (now 10)"},
        {"gain_flow", "3", 10, 5, 0, "[ContinuousSocketSystem] Socket spring: Gained 1 Flow (now 10)"},
        {"heal_all", Json(), 9, 6, 0, "[ContinuousSocketSystem] Socket spring: Healed all units for 1"},
        {"heal_all", 50, 9, 10, 0, "[ContinuousSocketSystem] Socket spring: Healed all units for 50"},
        {"draw_card", Json(), 9, 5, 1, "[ContinuousSocketSystem] Socket spring: Drew a card"},
        {"summon_rain", 1, 9, 5, 0, "[ContinuousSocketSystem] Unknown start_of_turn effect: summon_rain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword + " " + c.value.dump());
        SocketBoard b;
        auto unit = b.add("Knight", Player::player1, Position(5, 5));
        unit->currentHp = 5;
        auto& me = b.side(Player::player1);
        me.flow = 9;
        me.maxFlow = 10;
        me.deck = {makeCard("d1", "Drawn")};
        auto card = socketCardWith("spring", {CardEffect{.trigger = "start_of_turn", .effect = c.keyword, .value = c.value}});
        auto socket = b.socket(Player::player1, card, 0);
        // Starts above zero to show that the turn start resets the trigger count, even when the
        // keyword is unknown.
        socket->triggersThisTurn = 2;
        b.system.processStartOfTurnEffects(Player::player1);
        EXPECT_EQ(socket->triggersThisTurn, 0);
        EXPECT_EQ(me.flow, c.flow);
        EXPECT_EQ(unit->currentHp, c.hp);
        EXPECT_EQ(static_cast<std::int64_t>(me.hand.size()), c.hand);
        // Compares the whole log, so an extra line fails the case too.
        EXPECT_EQ(b.lines, std::vector<std::string>{c.line});
    }
    // With nothing to draw, the effect stays silent instead of logging a draw that did not happen.
    SocketBoard empty;
    empty.side(Player::player1).deck.clear();
    empty.socket(Player::player1, socketCardWith("d", {CardEffect{.trigger = "start_of_turn", .effect = "draw_card"}}), 0);
    empty.system.processStartOfTurnEffects(Player::player1);
    EXPECT_TRUE(empty.lines.empty());
}

// Neither gameState nor onLog is set here, so each call has to return before it touches a match,
// and the two queries answer with empty lists.
TEST(ContinuousSocketSystemTest, WithoutAStateEveryOperationDoesNothing) {
    ContinuousSocketSystem system;
    system.applyPassiveModifiers();
    system.processStartOfTurnEffects(Player::player1);
    EXPECT_TRUE(system.getActiveStatModifiers(Player::player1).empty());
    EXPECT_TRUE(system.getActiveAbilityGrants(Player::player2).empty());
}

}  // namespace
}  // namespace veyra
