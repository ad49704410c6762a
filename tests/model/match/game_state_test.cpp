/*
 * Exercises a whole match state built by newGame: tile lookup, placing, moving and removing units,
 * plain attacks, the turn cycle and deep copies. Units are created first and get their cell when
 * placeUnit succeeds; later calls keep the unit, the map keyed by position and the owner's
 * graveyard in step. Log lines appear only once a sink is set, so the tests about output set one
 * and read it through LogCapture. The clone tests change the copy and then check that the original
 * kept its values.
 */
#include <functional>

#include <gtest/gtest.h>

#include "base/log.h"
#include "model/match/game_state.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::flyingEffects;
using veyra::test_support::makeCard;
using veyra::test_support::makeUnit;
using veyra::test_support::newGame;

namespace {

// Keeps the order of the units, so a comparison with the result checks order as well as
// membership.
std::vector<std::string> ids(const std::vector<GameState::UnitPtr>& units) {
    std::vector<std::string> out;
    for (const auto& u : units) out.push_back(u->id);
    return out;
}

}  // namespace

TEST(GameStateTest, StartsWithTheWholeBoardAndEmptySets) {
    auto game = newGame();
    EXPECT_EQ(game->tiles.size(), 225u);
    EXPECT_EQ(game->currentPlayer, Player::player1);
    EXPECT_EQ(game->phase, GamePhase::mulligan);
    EXPECT_EQ(game->turnNumber, 1);
    EXPECT_EQ(game->actionLog, nullptr);
    EXPECT_TRUE(game->getVisiblePositions(Player::player1).empty());
    EXPECT_TRUE(game->exploredPositions.at(Player::player2).empty());
    // The board is 15 by 15, which makes 225 tiles with rows and columns 0 to 14. Row 15 is the
    // first one off the board, and getTile answers null for it.
    EXPECT_EQ(game->getTile(Position(15, 0)), nullptr);
    ASSERT_NE(game->getTile(Position(7, 2)), nullptr);
    EXPECT_EQ(game->getTile(Position(7, 2))->type, TileType::bridge);
    // Addresses are compared, so the call must return the live player object itself. It has to
    // follow currentPlayer, as the second check shows after the switch.
    EXPECT_EQ(&game->getCurrentPlayerState(), game->player1.get());
    game->currentPlayer = Player::player2;
    EXPECT_EQ(&game->getCurrentPlayerState(), game->player2.get());
}

TEST(GameStateTest, GetTileFindsEachCellsOwnTileHoweverTheTableIsListed) {
    struct Case {
        std::string name;
        std::function<void(TileMap&)> change;
    };
    // Each change alters the table after newGame has built it. A lookup that trusted a computed
    // index such as row * 15 + col would then pick a wrong entry: with (0, 3) taken out, the
    // entries listed after it sit one place earlier.
    const std::vector<Case> cases = {
        {"the board as built", [](TileMap&) {}},
        {"one tile taken out", [](TileMap& tiles) { tiles.erase(Position(0, 3)); }},
        {"listed backwards", [](TileMap& tiles) {
             TileMap reversed;
             for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) reversed.insert(*it);
             tiles = std::move(reversed);
         }},
        {"a few cells only", [](TileMap& tiles) {
             TileMap few;
             for (Position cell : {Position(14, 14), Position(7, 2), Position(0, 0)}) few.insert({cell, tiles.at(cell)});
             tiles = std::move(few);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = newGame();
        c.change(game->tiles);
        // Both loops run one step past each edge, to -1 and 15, so cells off the board are looked
        // up as well and must give null.
        for (std::int64_t row = -1; row <= 15; ++row) {
            for (std::int64_t col = -1; col <= 15; ++col) {
                const Position cell(row, col);
                auto it = game->tiles.find(cell);
                // The plain find is the reference answer. Pointers are compared, so getTile must
                // return the entry stored in the table; a copy with equal fields would fail.
                const Tile* expected = it == game->tiles.end() ? nullptr : &it->second;
                ASSERT_EQ(game->getTile(cell), expected) << cell.toString();
            }
        }
    }
}

TEST(GameStateTest, PlaceUnitRefusesBadCellsSilently) {
    auto game = newGame();
    game->log = printingSink();
    game->tiles.at(Position(5, 5)).type = TileType::blocked;
    LogCapture log;
    // This unit is the occupant that the "occupied" case below runs into.
    ASSERT_TRUE(game->placeUnit(makeUnit("a", Player::player1, Position(0, 0)), Position(6, 6)));
    // The successful placement printed its block through the sink. Without this clear, the final
    // check for no lines would fail even if the refusals print nothing.
    log.clear();
    struct Case { const char* what; Position cell; };
    for (const Case& c : {Case{"row 15", {15, 3}}, Case{"column -1", {3, -1}}, Case{"blocked", {5, 5}},
                          Case{"occupied", {6, 6}}}) {
        auto unit = makeUnit("b", Player::player1, Position(0, 0));
        EXPECT_FALSE(game->placeUnit(unit, c.cell)) << c.what;
        // A refused unit keeps the position it had, so the caller can still offer it another cell.
        EXPECT_EQ(unit->position, Position(0, 0)) << c.what;
    }
    EXPECT_EQ(game->units.size(), 1u);
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameStateTest, PlaceUnitPrintsTheAttackCapabilityBlock) {
    auto game = newGame();
    LogCapture log;
    ASSERT_TRUE(game->placeUnit(makeUnit("Quiet", Player::player1, Position(0, 0)), Position(9, 7)));
    EXPECT_TRUE(log.lines().empty());  // no sink, no line
    game->log = printingSink();
    auto knight = makeUnit("Knight", Player::player1, Position(0, 0),
                           {{"hp", 5}, {"slashAtk", 3}, {"fireAtk", 2}, {"basicAttackManifests", {"slash", "fire"}}});
    ASSERT_TRUE(game->placeUnit(knight, Position(9, 9)));
    EXPECT_EQ(knight->position, Position(9, 9));
    // The whole block is compared, so wording, indentation and order are all fixed. The slash line
    // comes before the fire line, as in the unit's own manifest list.
    const std::vector<std::string> expected = {
        "[GameState] === ATTACK CAPABILITY DEBUG ===",
        "[GameState] Placed unit: Knight",
        "[GameState]   attackRange: 1",
        "[GameState]   basicAttackManifests: [slash, fire]",
        "[GameState]   hasManifestStats: true",
        "[GameState]   currentManifestAtk: {slash: 3, fire: 2}",
        "[GameState]   Manifest ATK values:",
        "[GameState]     - slash: 3",
        "[GameState]     - fire: 2",
        "[GameState]   ✓ canDeclareAttacks: true",
        "[GameState] === END DEBUG ===",
    };
    EXPECT_EQ(log.lines(), expected);

    log.clear();
    ASSERT_TRUE(game->placeUnit(makeUnit("Peasant", Player::player1, Position(0, 0)), Position(9, 8)));
    // A unit without manifests gets no value section at all, but the list and map lines still
    // print, with empty brackets.
    EXPECT_FALSE(log.containsSubstring("Manifest ATK values:"));
    EXPECT_TRUE(log.contains("[GameState]   basicAttackManifests: []"));
    EXPECT_TRUE(log.contains("[GameState]   currentManifestAtk: {}"));
    EXPECT_TRUE(log.contains("[GameState]   ✓ canDeclareAttacks: false"));
}

TEST(GameStateTest, MovingReinsertsAtTheEndOfTheUnitMap) {
    auto game = newGame();
    LogCapture quiet;
    auto a = makeUnit("A", Player::player1, {});
    auto b = makeUnit("B", Player::player1, {});
    auto c = makeUnit("C", Player::player1, {});
    auto enemy = makeUnit("E", Player::player2, {});
    game->placeUnit(a, Position(9, 1));
    game->placeUnit(enemy, Position(1, 1));
    game->placeUnit(b, Position(9, 2));
    game->placeUnit(c, Position(9, 3));
    // A move takes the unit out of the map and adds it again under the new cell. Placed as A, E,
    // B, C, the units are then listed as E, B, C, A, so player1's own units read B, C, A. Code
    // that walks the units in order meets a moved unit last.
    ASSERT_TRUE(game->moveUnit(a, Position(8, 1)));
    EXPECT_EQ(ids(game->getPlayerUnits(Player::player1)), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(game->units.back().first, Position(8, 1));
    EXPECT_EQ(a->position, Position(8, 1));
    EXPECT_FALSE(game->units.contains(Position(9, 1)));
    EXPECT_TRUE(a->hasMoved);
}

TEST(GameStateTest, MoveUnitRefusals) {
    auto game = newGame();
    LogCapture quiet;
    auto mover = makeUnit("M", Player::player1, {}, {{"hp", 5}, {"move", 3}});
    auto other = makeUnit("O", Player::player1, {});
    game->placeUnit(mover, Position(9, 1));
    game->placeUnit(other, Position(9, 2));
    game->tiles.at(Position(8, 1)).type = TileType::blocked;
    EXPECT_FALSE(game->moveUnit(mover, Position(9, 2)));   // occupied
    EXPECT_FALSE(game->moveUnit(mover, Position(8, 1)));   // blocked
    EXPECT_FALSE(game->moveUnit(mover, Position(-1, 1)));  // no tile
    // A refused move must not use up the unit's move for the turn, so the flag stays false after
    // all three attempts.
    EXPECT_FALSE(mover->hasMoved);
    EXPECT_EQ(mover->position, Position(9, 1));

    // Set by hand: the unit is still on its first cell, and the flag is enough to refuse the move.
    mover->hasMoved = true;
    EXPECT_FALSE(game->moveUnit(mover, Position(10, 1)));

    // The base move stat decides, whatever bonuses give.
    auto rooted = makeUnit("R", Player::player1, {}, {{"hp", 5}, {"move", 0}});
    // Base 0 plus a bonus of 3 would allow a step if the sum were used.
    rooted->itemMoveBonus = 3;
    game->placeUnit(rooted, Position(12, 0));
    EXPECT_FALSE(game->moveUnit(rooted, Position(12, 1)));
}

TEST(GameStateTest, MovingOntoWaterSetsWaterloggedOnceAndDryLandClearsIt) {
    auto game = newGame();
    LogCapture quiet;
    auto walker = makeUnit("W", Player::player1, {}, {{"hp", 5}, {"move", 2}});
    // The status is there before the unit reaches the coast, so the check after the move shows
    // that it is neither added a second time nor moved within the list.
    walker->statuses = {"waterlogged", "berserk"};
    game->placeUnit(walker, Position(5, 12));
    ASSERT_TRUE(game->moveUnit(walker, Position(5, 13)));  // coast
    EXPECT_EQ(walker->statuses, (std::vector<std::string>{"waterlogged", "berserk"}));
    // The first move set the flag, and the second would be refused with it still on.
    walker->hasMoved = false;
    ASSERT_TRUE(game->moveUnit(walker, Position(5, 12)));  // grass
    // Only waterlogged goes when the unit reaches dry land; unrelated statuses stay.
    EXPECT_EQ(walker->statuses, (std::vector<std::string>{"berserk"}));

    // A flying unit may end its move on a river cell without picking up the status.
    auto flier = makeUnit("F", Player::player1, {}, {{"hp", 5}, {"move", 2}}, {{"effects", flyingEffects()}});
    game->placeUnit(flier, Position(6, 0));
    ASSERT_TRUE(game->moveUnit(flier, Position(7, 0)));  // river
    EXPECT_TRUE(flier->statuses.empty());
}

TEST(GameStateTest, RemovingSendsOnlyNonBuildingCardsToTheScrapPile) {
    auto game = newGame();
    game->placeStartingWalls();
    // Holding the pointer here keeps the wall alive after removeUnit has erased its map entry.
    auto wall = game->units.at(Position(12, 4));
    game->removeUnit(wall);
    EXPECT_FALSE(game->units.contains(Position(12, 4)));
    EXPECT_TRUE(game->player1->graveyard.empty());
    EXPECT_TRUE(game->player2->graveyard.empty());

    LogCapture quiet;
    auto champion = makeUnit("Hero", Player::player2, {});
    // The category decides what happens on removal: a champion is not a building, so its card goes
    // to its owner's graveyard, here player2's.
    champion->category = UnitCategory::champion;
    game->placeUnit(champion, Position(1, 7));
    game->removeUnit(champion);
    ASSERT_EQ(game->player2->graveyard.size(), 1u);
    EXPECT_EQ(game->player2->graveyard[0], champion->card);
    EXPECT_TRUE(game->player1->graveyard.empty());
}

TEST(GameStateTest, RemovingScrapsTheEquippedItemsButAFallenFighterKeepsThem) {
    auto game = newGame();
    LogCapture quiet;
    const auto flask = makeCard("flask", {{"type", "item"}, {"item_config", Json::object()}});
    const auto charm = makeCard("charm", {{"type", "item"}, {"item_config", Json::object()}});
    auto holder = makeUnit("Holder", Player::player2, {}, {{"hp", 3}, {"atk", 1}, {"item_slots", 2}});
    ASSERT_TRUE(holder->equipItem(flask, 0));
    ASSERT_TRUE(holder->equipItem(charm, 1));
    game->placeUnit(holder, Position(3, 3));
    game->removeUnit(holder);
    // The unit's own card goes in first, then the items in slot order. The items must also leave
    // the unit, otherwise the same card would be in two places at once.
    EXPECT_EQ(game->player2->graveyard, (std::vector<PlayerState::CardPtr>{holder->card, flask, charm}));
    EXPECT_TRUE(holder->equippedItems.empty());
    EXPECT_TRUE(game->player1->graveyard.empty());

    // The plain attack leaves a fallen unit's items on it: the combat step's
    // death handling runs their hooks and scraps them.
    auto attacker = makeUnit("A", Player::player1, {}, {{"hp", 9}, {"atk", 5}});
    auto defender = makeUnit("D", Player::player2, {}, {{"hp", 3}, {"atk", 0}, {"item_slots", 1}});
    ASSERT_TRUE(defender->equipItem(flask, 0));
    game->placeUnit(attacker, Position(8, 8));
    game->placeUnit(defender, Position(8, 9));
    // The holder's three cards are still in this pile from the first half, and the check below
    // expects the defender's card alone.
    game->player2->graveyard.clear();
    // An attack of 5 against 3 hp fells the defender, which leaves the board with its flask still
    // equipped.
    ASSERT_TRUE(game->attack(attacker, defender));
    EXPECT_FALSE(game->units.contains(Position(8, 9)));
    EXPECT_EQ(game->player2->graveyard, std::vector<PlayerState::CardPtr>{defender->card});
    EXPECT_EQ(defender->equippedItems.size(), 1u);
}

TEST(GameStateTest, SunAndMoonCyclesUseANonNegativeModulo) {
    auto game = newGame();
    struct Case { std::int64_t turn; bool sun; };
    // The cycle is six turns long, with the sun phase while (turn - 1) mod 6 is below 3. Turn 0
    // gives -1, which must wrap to 5 and so be moon; the C++ remainder would leave it at -1 and
    // count it as sun. Turn -3 gives -4, which wraps to 2 and is sun.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false},
                          Case{6, false}, Case{7, true}, Case{0, false}, Case{-2, false}, Case{-3, true}}) {
        game->turnNumber = c.turn;
        EXPECT_EQ(game->isSunPhase(), c.sun) << "turn " << c.turn;
        EXPECT_EQ(game->isMoonPhase(), !c.sun) << "turn " << c.turn;
    }
}

TEST(GameStateTest, AttackWithFirstStrikeThatKillsTakesNoCounter) {
    auto game = newGame();
    LogCapture quiet;
    auto attacker = makeUnit("A", Player::player1, {}, {{"hp", 5}, {"atk", 4}});
    attacker->statuses.push_back("first_strike");
    attacker->addShield(ShieldInstance::createPermanentShield(5, 1));
    auto defender = makeUnit("D", Player::player2, {}, {{"hp", 3}, {"atk", 9}});
    game->placeUnit(attacker, Position(8, 8));
    game->placeUnit(defender, Position(8, 9));
    // The 4 damage fells a defender with 3 hp before it can answer. Its attack of 9 would have
    // used up the shield of 5 and taken the other 4 from the attacker's hp, so a counter would
    // show in both values.
    ASSERT_TRUE(game->attack(attacker, defender));
    EXPECT_EQ(attacker->currentHp, 5);
    EXPECT_EQ(attacker->shields.at(0).currentValue, 5);  // no counter soaked up either
    EXPECT_TRUE(attacker->hasAttacked);
    EXPECT_FALSE(game->units.contains(Position(8, 9)));
    EXPECT_EQ(game->player2->graveyard, std::vector<PlayerState::CardPtr>{defender->card});
}

TEST(GameStateTest, AttackWithoutFirstStrikeTradesBlowsAndRemovesDefenderFirst) {
    auto game = newGame();
    LogCapture quiet;
    auto attacker = makeUnit("A", Player::player1, {}, {{"hp", 3}, {"atk", 4}});
    // Both units belong to player1, so both cards land in one graveyard and the order of removal
    // can be seen there. The hit does 4 - 1 = 3, exactly the defender's hp. Its counter of 5 still
    // lands although it is down to 0, and the attacker's hp stops at 0 instead of -2.
    auto defender = makeUnit("D", Player::player1, {}, {{"hp", 3}, {"atk", 5}, {"def", 1}});
    game->placeUnit(attacker, Position(8, 8));
    game->placeUnit(defender, Position(8, 9));
    ASSERT_TRUE(game->attack(attacker, defender));
    EXPECT_EQ(defender->currentHp, 0);
    EXPECT_EQ(attacker->currentHp, 0);
    EXPECT_TRUE(game->units.empty());
    EXPECT_EQ(game->player1->graveyard, (std::vector<PlayerState::CardPtr>{defender->card, attacker->card}));

    // A refused attack changes nothing.
    auto tired = makeUnit("T", Player::player1, {}, {{"hp", 3}, {"atk", 4}});
    auto target = makeUnit("X", Player::player2, {}, {{"hp", 3}, {"atk", 4}});
    game->placeUnit(tired, Position(5, 5));
    game->placeUnit(target, Position(5, 6));
    // The flag alone makes attack return false, and it does so before either side takes damage.
    tired->hasAttacked = true;
    EXPECT_FALSE(game->attack(tired, target));
    EXPECT_EQ(target->currentHp, 3);
    EXPECT_EQ(tired->currentHp, 3);
}

TEST(GameStateTest, AttackDamageGoesThroughShieldsFirst) {
    auto game = newGame();
    LogCapture quiet;
    auto attacker = makeUnit("A", Player::player1, {}, {{"hp", 9}, {"atk", 6}});
    auto defender = makeUnit("D", Player::player2, {}, {{"hp", 9}, {"atk", 0}});
    defender->addShield(ShieldInstance::createPermanentShield(4, 1));
    game->placeUnit(attacker, Position(8, 8));
    game->placeUnit(defender, Position(8, 9));
    ASSERT_TRUE(game->attack(attacker, defender));
    EXPECT_EQ(defender->currentHp, 7);  // 6 damage, 4 absorbed
    EXPECT_EQ(attacker->currentHp, 9);  // no ATK, no counter
}

// Checked at compile time. These types hold units through shared pointers, so a member-wise copy
// would leave two matches changing the same units. Copies have to go through clone, or through
// copyForFog for a unit as last seen.
static_assert(!std::is_copy_constructible_v<GameState> && !std::is_copy_assignable_v<GameState>);
static_assert(!std::is_copy_constructible_v<PlayerState> && !std::is_copy_assignable_v<PlayerState>);
static_assert(!std::is_copy_constructible_v<UnitOnBoard>);

TEST(GameStateTest, CloneIsIndependentOfTheLiveMatch) {
    auto game = newGame();
    auto champion = makeUnit("champ1", Player::player1, Position(0, 0), {{"hp", 9}});
    auto foe = makeUnit("foe", Player::player2, Position(0, 0), {{"hp", 5}});
    ASSERT_TRUE(game->placeUnit(champion, Position(9, 9)));
    ASSERT_TRUE(game->placeUnit(foe, Position(9, 10)));
    game->player1->championUnit = champion;
    game->player1->flow = 4;
    const auto trap = makeCard("trap");
    game->player1->hand.push_back(trap);
    ASSERT_TRUE(game->player1->socketCard(trap, 0, 1));
    // The champion is now held in three places: units, championUnit and lastKnownBuildings. The
    // clone has to point all three at one new object, or a change made through one of them would
    // not show through the others.
    game->lastKnownBuildings[Position(9, 9)] = champion;
    // The remembered state is an object of its own, apart from the foe on the board, so the clone
    // must copy it separately.
    game->lastKnownUnitStates["foe"] = foe->copyForFog();
    // A sink is set only so that the check below can show that clone leaves it behind. Moves tried
    // out in a copy then don't write to the live match's log.
    game->log = [](const std::string&) {};

    const auto copy = game->clone();
    // One unit is one copy wherever the copy holds it.
    const auto copiedChampion = copy->units.at(Position(9, 9));
    EXPECT_NE(copiedChampion, champion);
    EXPECT_EQ(copy->player1->championUnit, copiedChampion);
    EXPECT_EQ(copy->lastKnownBuildings.at(Position(9, 9)), copiedChampion);
    EXPECT_NE(copy->lastKnownUnitStates.at("foe"), game->lastKnownUnitStates.at("foe"));
    EXPECT_EQ(copiedChampion->card, champion->card);  // definitions are shared
    EXPECT_FALSE(copy->log);

    // Playing on in the copy leaves the live match as it was.
    copiedChampion->currentHp = 1;
    copy->units.at(Position(9, 10))->addBuff(BuffDebuffInstance{.id = "b", .name = "Might"});
    copy->moveUnit(copiedChampion, Position(8, 9));
    copy->player1->flow = 0;
    copy->player1->hand.push_back(makeCard("spark"));
    // Socket slots hold pointers as well. If the clone copied just the pointer, this flip would
    // reveal the trap in the live match too.
    copy->player1->socketSlots[0]->isFaceUp = true;
    copy->lastKnownUnitStates.at("foe")->currentHp = 2;
    copy->turnNumber = 9;

    EXPECT_EQ(champion->currentHp, 9);
    EXPECT_EQ(champion->position, Position(9, 9));
    EXPECT_EQ(game->units.at(Position(9, 9)), champion);
    EXPECT_TRUE(foe->buffs.empty());
    EXPECT_EQ(game->player1->flow, 4);
    // The trap left the hand when it was socketed, before the clone was made, so the live hand is
    // empty. The spark added to the copy must not turn up here.
    EXPECT_TRUE(game->player1->hand.empty());
    EXPECT_FALSE(game->player1->socketSlots[0]->isFaceUp);
    EXPECT_EQ(game->lastKnownUnitStates.at("foe")->currentHp, 5);
    EXPECT_EQ(game->turnNumber, 1);
}

// A player can also be cloned without the match around it. The champion and the socketed card then
// become new objects, though neither is reached through a board here.
TEST(PlayerStateCloneTest, CopiesUnitsAndSockets) {
    auto game = newGame();
    auto champion = makeUnit("champ1", Player::player1, Position(1, 1), {{"hp", 9}});
    game->player1->championUnit = champion;
    const auto trap = makeCard("trap");
    game->player1->hand.push_back(trap);
    ASSERT_TRUE(game->player1->socketCard(trap, 2, 1));
    const auto copy = game->player1->clone();
    copy->championUnit->currentHp = 3;
    copy->socketSlots[2]->isInCooldown = false;
    EXPECT_EQ(champion->currentHp, 9);
    EXPECT_TRUE(game->player1->socketSlots[2]->isInCooldown);
    // Only the socketed instance is new; both instances point to the same card definition.
    EXPECT_EQ(copy->socketSlots[2]->card, game->player1->socketSlots[2]->card);
}
