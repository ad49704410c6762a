/*
 * Plays a complete match through the turn loop and reports what went wrong as text. ScriptedMatch
 * builds the game from scriptedCards(), hangs the agent into the slots of the TurnManager and does
 * the set-up; play() then runs the loop, which calls back into mainPhase() and battleUnit() for
 * the acting side. Deck cards are followed by pointer: the constructor fills deckCards before the
 * first check(), and the agent adds to tributes when a sacrificed unit leaves the board, otherwise
 * the counts would not add up. Broken rules gather in agent.failures and are copied into the
 * MatchResult rather than stopping the match.
 */
#pragma once

// A whole headless match played by a small scripted agent on both sides,
// shared by the match tests and the match benchmark. It uses only the entry
// points a player's actions use (card activation start and resolve, the
// game manager's move and animated attack, the socket command) and checks
// the match's invariants after every loop callback and every command.

#include <QCoroTask>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "match/board_helpers.h"
#include "match/card_activation_executor.h"
#include "match/game_manager.h"
#include "model/board/board_layout.h"
#include "model/board/board_queries.h"
#include "model/match/socketed_card.h"
#include "model/unit/equipped_item.h"

namespace veyra::scripted {

inline constexpr std::int64_t kCycleLimit = 60;
inline const Position kPlayer1CastleCell{13, 5};

// ---- the fixture cards ----

inline std::shared_ptr<CardModel> baseCard(const std::string& name, const std::string& type, std::int64_t cost) {
    auto card = std::make_shared<CardModel>();
    card->id = "scripted_" + name;
    card->name = name;
    card->type = type;
    card->cost = cost;
    card->karma = "neutral";
    card->rarity = "common";
    return card;
}

inline CardEffect scriptedEffect(const std::string& trigger, const std::string& effect,
                                 std::optional<Json> value = std::nullopt,
                                 std::optional<std::string> target = std::nullopt) {
    CardEffect entry;
    entry.trigger = trigger;
    entry.effect = effect;
    entry.value = std::move(value);
    entry.target = std::move(target);
    return entry;
}

// A unit that strikes with one damage type.
inline std::shared_ptr<CardModel> fighter(const std::string& name, std::int64_t cost, std::int64_t hp,
                                          const std::string& manifest, std::int64_t attack, std::int64_t speed,
                                          std::int64_t move, std::vector<CardEffect> effects = {}) {
    auto card = baseCard(name, "unit", cost);
    CardStats stats;
    stats.hp = hp;
    stats.speed = speed;
    stats.move = move;
    stats.itemSlots = 1;
    // Only the matching attack stat is set. A manifest other than these three would still be
    // listed for the unit, but with no attack value set for it.
    if (manifest == "slash") stats.slashAtk = attack;
    if (manifest == "stab") stats.stabAtk = attack;
    if (manifest == "crush") stats.crushAtk = attack;
    card->stats = stats;
    card->basicAttackManifests = std::vector<std::string>{manifest};
    card->effects = std::move(effects);
    return card;
}

// A kind that occurs several times in deck is one CardModel listed again, not a set of copies,
// which is why the agent compares multiplicities instead of expecting each pointer once.
struct CardSet {
    CardPtr champion1;
    CardPtr champion2;
    std::vector<CardPtr> deck;  // each side gets a copy of the list
    std::vector<CardPtr> tokens;
};

// A dozen kinds: units of several speeds and passives, a tribute unit, damage
// and heal spells, an item, a socket card and a token.
inline CardSet scriptedCards() {
    CardSet set;
    auto champion = [](const std::string& name) {
        auto card = fighter(name, 0, 25, "slash", 4, 3, 2);
        card->stats->isHeroUnit = true;
        card->stats->level = 1;
        return card;
    };
    set.champion1 = champion("Warden King");
    set.champion2 = champion("Ember Queen");

    auto footman = fighter("Footman", 1, 6, "slash", 3, 2, 2);
    auto scout = fighter("Scout", 1, 4, "stab", 2, 5, 3, {scriptedEffect("passive", "first_strike")});
    auto ogre = fighter("Ogre", 3, 12, "crush", 4, 1, 1, {scriptedEffect("passive", "lifesteal")});
    auto thorn = fighter("Thorn Knight", 2, 8, "slash", 3, 2, 2, {scriptedEffect("when_attacked", "thorns", 1)});
    auto reaver = fighter("Reaver", 2, 7, "slash", 4, 3, 2, {scriptedEffect("on_kill", "gain_flow", 1)});
    auto martyr = fighter("Martyr", 1, 3, "stab", 2, 2, 2, {scriptedEffect("on_death", "damage_killer", 2)});
    auto titan = fighter("Titan", 2, 14, "crush", 6, 1, 2);
    titan->castCost = CastCost{.type = kCastCostSacrificeUnits, .count = 1};

    auto firebolt = baseCard("Firebolt", "spell", 1);
    firebolt->effects = {scriptedEffect("on_play", "damage", 3, "target_enemy_unit")};
    auto mend = baseCard("Mend", "spell", 1);
    mend->effects = {scriptedEffect("on_play", "heal", 4, "target_ally")};
    auto sword = baseCard("Iron Sword", "item", 1);
    sword->itemConfig = ItemConfig{};
    auto snare = baseCard("Snare", "socket", 1);
    snare->socketConfig = VeyraSocketConfig{};
    snare->effects = {scriptedEffect("when_ally_attacked", "prevent_damage_to_defender")};
    auto imp = fighter("Imp", 0, 2, "stab", 1, 1, 1);
    imp->id = "scripted_token_imp";
    imp->rarity = "token";
    set.tokens = {imp};

    // The agent never casts Mend, because castDamageSpell() wants "damage" as the first effect;
    // its copies still have to turn up in the zone count.
    set.deck = {footman, footman, footman, scout, scout, ogre,  ogre, thorn,    thorn,    reaver,
                reaver,  martyr,  martyr,  titan, firebolt, firebolt, firebolt, mend, sword, snare};
    return set;
}

// ---- the agent ----

class ScriptedAgent {
public:
    explicit ScriptedAgent(GameManager& gm) : gm_(gm) {}

    // Cards of units given as tributes: they leave the board for no zone.
    std::vector<CardPtr> tributes;
    std::vector<std::string> failures;
    // The deck cards of both sides, with their multiplicity.
    std::map<const CardModel*, std::int64_t> deckCards;

    GameState& state() const { return *gm_.gameState(); }

    // The steps draw on the same Flow in this order, so a unit comes before a spell and a spell
    // before an item. me is read once, before the first wait, and keeps all four steps on one
    // side.
    QCoro::Task<> mainPhase() {
        const LifetimeToken token = gm_.lifetimeToken();
        const Player me = state().currentPlayer;
        co_await playFirstUnit(me, token);
        co_await castDamageSpell(me, token);
        co_await equipFirstItem(me, token);
        setOneSocket(me);
    }

    // Attacks if there is a target, otherwise moves towards the enemy champion and tries again. A
    // unit that has left the board before its turn does nothing.
    QCoro::Task<> battleUnit(UnitPtr unit) {
        const LifetimeToken token = gm_.lifetimeToken();
        if (!standsOnBoard(state(), unit)) co_return;
        if (co_await attackFirstTarget(unit, token)) co_return;
        const UnitPtr champion = state().playerState(opponent(unit->owner)).championUnit;
        if (!champion) co_return;
        const auto moves = gm_.getValidMovePositions(unit);
        std::optional<Position> best;
        // The strict comparison keeps the first of several equally near cells. The move below
        // needs a real gain: a unit at distance 3 whose best cell is also at 3 stays where it is.
        for (const auto& cell : moves)
            if (!best || cell.distanceTo(champion->position) < best->distanceTo(champion->position)) best = cell;
        if (best && best->distanceTo(champion->position) < unit->position.distanceTo(champion->position)) {
            gm_.moveUnit(unit, *best);
            check("move");
            co_await attackFirstTarget(unit, token);
        }
    }

    // Every unit once in the map at its own cell on an enterable tile, HP in
    // range, Flow not negative, and every deck card in exactly one zone.
    void check(const std::string& where) {
        const GameState& s = state();
        std::map<const UnitOnBoard*, int> seen;
        for (const auto& [cell, unit] : s.units) {
            if (++seen[unit.get()] > 1) fail(where, unit->id + " is in the map twice");
            if (unit->position != cell) fail(where, unit->id + " stands at " + unit->position.toString() + " but is kept at " + cell.toString());
            const Tile* tile = s.getTile(cell);
            if (!tile || tile->type == TileType::blocked) fail(where, unit->id + " stands on a cell it cannot enter");
            if (unit->currentHp < 0 || unit->currentHp > unit->maxHp())
                fail(where, unit->id + " has " + std::to_string(unit->currentHp) + " of " + std::to_string(unit->maxHp()) + " HP");
        }
        for (const auto& side : {s.player1, s.player2})
            if (side->flow < 0) fail(where, side->name + " has negative Flow");

        // Counts by pointer. Footman is listed three times and both sides use the list, so 6 are
        // expected; one put into the graveyard but left in the hand makes 7.
        std::map<const CardModel*, std::int64_t> found;
        auto count = [&](const CardPtr& card) {
            // Champions and tokens are not in deckCards and are ignored.
            if (card && deckCards.contains(card.get())) ++found[card.get()];
        };
        for (const auto& side : {s.player1, s.player2}) {
            for (const auto* zone : {&side->deck, &side->hand, &side->graveyard})
                for (const auto& card : *zone) count(card);
            for (const auto& slot : side->socketSlots)
                if (slot) count(slot->card);
        }
        for (const auto& [cell, unit] : s.units) {
            count(unit->card);
            for (const auto& [slot, item] : unit->equippedItems) count(item->card);
        }
        for (const auto& card : tributes) count(card);
        // Runs over the expected cards rather than the found ones, so a card that vanished from
        // every zone is reported too, with 0.
        for (const auto& [card, expected] : deckCards)
            if (found[card] != expected)
                fail(where, card->name + " is in " + std::to_string(found[card]) + " zones, expected " +
                                std::to_string(expected));
    }

private:
    static Player opponent(Player p) { return p == Player::player1 ? Player::player2 : Player::player1; }
    void fail(const std::string& where, const std::string& what) {
        // A lasting error is found again by later checks; the limit of 20 keeps it from filling
        // the result.
        if (failures.size() < 20) failures.push_back("after " + where + " (cycle " + std::to_string(state().turnNumber) + "): " + what);
    }

    // Starts, waits for the display and resolves one play.
    QCoro::Task<bool> play(const CardPtr& card, std::optional<Position> cell, UnitPtr target,
                           std::optional<std::vector<UnitPtr>> tributeUnits, LifetimeToken token) {
        // A value returned here is a refusal, as it is from resolveCurrentActivation() below. A
        // refused start gives false, and the caller may try another card.
        if (gm_.startCardActivation(card, false, cell, target, tributeUnits)) co_return false;
        check("start " + card->name);
        co_await gm_.activationManager().waitForDisplayComplete(token);
        token.check();
        const bool resolved = !gm_.resolveCurrentActivation();
        // Recorded before the check below, which would otherwise miss the card of each sacrificed
        // unit. Units still on the board are left out, as their cards are counted there.
        if (resolved && tributeUnits)
            for (const auto& unit : *tributeUnits)
                if (!standsOnBoard(state(), unit)) tributes.push_back(unit->card);
        check("resolve " + card->name);
        co_return resolved;
    }

    std::optional<Position> deploymentCell(Player me) const {
        // Takes the free zone cell nearest to the centre exit. Rows and then columns are scanned
        // upwards from 0, and only a strictly nearer cell replaces the best, so a tie goes to the
        // lower row, then the lower column. Without a free cell the result is empty.
        const Position exit = SetupExecutor::centreExit(me);
        std::optional<Position> best;
        for (std::int64_t r = 0; r < 15; ++r)
            for (std::int64_t c = 0; c < 15; ++c) {
                const Position cell{r, c};
                if (!isInDeploymentZone(cell, me) || !canPlaceUnitAt(state(), cell)) continue;
                if (!best || cell.distanceTo(exit) < best->distanceTo(exit)) best = cell;
            }
        return best;
    }

    QCoro::Task<> playFirstUnit(Player me, LifetimeToken token) {
        // A copy, because playing a card changes the real hand while this loop runs; play() also
        // holds card by reference across its wait.
        const std::vector<CardPtr> hand = state().playerState(me).hand;
        for (const auto& card : hand) {
            if (!card->isUnit() || card->cost > state().playerState(me).flow) continue;
            const auto cell = deploymentCell(me);
            if (!cell) co_return;
            std::optional<std::vector<UnitPtr>> tributeUnits;
            if (card->castCost && card->castCost->requiresUnitSacrifice()) {
                auto valid = gm_.cardActivationExecutor()->getValidTributeTargets(*card, me);
                // This test also guards the resize below, which would otherwise pad the list with
                // null units. With three candidates and a count of 1, the first is given.
                if (static_cast<std::int64_t>(valid.size()) < card->castCost->count) continue;
                valid.resize(static_cast<std::size_t>(card->castCost->count));
                tributeUnits = valid;
            }
            if (co_await play(card, cell, nullptr, tributeUnits, token)) co_return;
        }
    }

    QCoro::Task<> castDamageSpell(Player me, LifetimeToken token) {
        const std::vector<CardPtr> hand = state().playerState(me).hand;
        for (const auto& card : hand) {
            if (card->type != "spell" || card->cost > state().playerState(me).flow) continue;
            if (card->effects.empty() || card->effects.front().effect != "damage") continue;
            for (const auto& enemy : state().getVisibleEnemyUnits(me)) {
                if (enemy->category == UnitCategory::building) continue;
                // One attempt per main phase, whether it resolves or not. Returning at once also
                // keeps the loop from going on over a unit list that the spell may have made
                // stale.
                co_await play(card, std::nullopt, enemy, std::nullopt, token);
                co_return;
            }
        }
    }

    QCoro::Task<> equipFirstItem(Player me, LifetimeToken token) {
        const std::vector<CardPtr> hand = state().playerState(me).hand;
        for (const auto& card : hand) {
            if (!card->isItem()) continue;
            // Equipping charges both parts: a cost of 1 with an equip cost of 2 would need 3 Flow.
            const std::int64_t cost = card->cost + (card->itemConfig ? card->itemConfig->equipCost : 0);
            if (cost > state().playerState(me).flow) continue;
            for (const auto& unit : state().getPlayerUnits(me)) {
                if (!unit->canEquipItem(*card) || unit->findSlotForItem(*card) < 0) continue;
                co_await play(card, std::nullopt, unit, std::nullopt, token);
                co_return;
            }
        }
    }

    // Puts the first socket card of the hand into the first empty slot, directly and without an
    // activation or a look at Flow. If no slot is empty it gives up, since another socket card
    // would find none either.
    void setOneSocket(Player me) {
        PlayerState& side = state().playerState(me);
        const std::vector<CardPtr> hand = side.hand;
        for (const auto& card : hand) {
            if (!card->isSocket()) continue;
            for (std::int64_t slot = 0; slot < static_cast<std::int64_t>(side.socketSlots.size()); ++slot) {
                if (side.socketSlots[static_cast<std::size_t>(slot)]) continue;
                side.socketCard(card, slot, state().turnNumber);
                check("socket " + card->name);
                return;
            }
            return;
        }
    }

    // Returns true once an attack has been carried out, even if the unit did not survive it, so
    // battleUnit() ends there; false means that there was no target and nothing has changed.
    QCoro::Task<bool> attackFirstTarget(const UnitPtr& unit, LifetimeToken token) {
        const auto targets = gm_.getValidAttackTargets(unit);
        if (targets.empty()) co_return false;
        co_await gm_.attackWithUnitAnimated(unit, targets.front());
        token.check();
        check("attack by " + unit->card->name);
        co_return true;
    }

    GameManager& gm_;
};

// ---- one whole match ----

struct MatchResult {
    // Empty if the loop ended outside the gameOver phase, and also if getWinner() names nobody.
    std::optional<Player> winner;
    std::int64_t cycles = 0;
    bool loopCompleted = false;
    std::vector<std::string> messages;
    std::vector<std::string> failures;
};

// One match at instant pacing with the seed, set up and wired but not yet
// running: debug mode places player 2; player 1 places its king and its castle
// on a fixed cell. Both sides are played by the agent, which checks the
// match's invariants at every hook. A test may wrap further hooks before play().
class ScriptedMatch {
public:
    explicit ScriptedMatch(std::uint64_t seed)
        : ids_(clock_), gm(GameManager::Options{.seed = seed}, pacer_, ids_), cards(scriptedCards()), agent(gm) {
        gm.initializeGame(cards.champion1, cards.deck, "North", cards.champion2, cards.deck, "South",
                          Player::player2, true);
        gm.registerTokenCards(cards.tokens);
        // Each list entry stands for one card per side. This has to be filled before the first
        // check(), or no card would be counted.
        for (const auto& card : cards.deck) agent.deckCards[card.get()] += 2;
        wire();
        gm.endMulliganPhase();
        // A refused placement is recorded and construction goes on, so a failed set-up shows in
        // failures and not as an exception.
        if (auto refusal = gm.placeKingDuringSetup()) agent.failures.push_back("king: " + *refusal);
        if (auto refusal = gm.placeCastleDuringSetup(kPlayer1CastleCell))
            agent.failures.push_back("castle: " + *refusal);
        agent.check("set-up");
    }

    // Runs the turn loop to its end.
    MatchResult play() {
        MatchResult result;
        runTask(gm.startTurnProcessing(), kWholeMatchHangGuard);
        result.loopCompleted = true;
        const GameState& state = *gm.gameState();
        result.winner = state.phase == GamePhase::gameOver ? state.getWinner() : std::nullopt;
        result.cycles = state.turnNumber;
        result.messages = state.gameLog;
        result.failures = agent.failures;
        return result;
    }

private:
    // gm receives pacer_ and ids_, and ids_ receives clock_. Members are built in declaration
    // order and destroyed in reverse, so these three must stay above gm.
    Pacer pacer_{Pacer::Mode::instant};
    FakeClock clock_;
    IdGenerator ids_;

public:
    GameManager gm;
    const CardSet cards;
    ScriptedAgent agent;

private:
    void wire() {
        // The hooks capture this, so the object must stay where it was built. Slots that are
        // assigned outright lose what they held before.
        TurnManager& turns = gm.turnManager();
        // With both sides reported as AI, the loop turns to the two onAI slots for actions instead
        // of waiting for a player's input.
        turns.isCurrentPlayerAI = [] { return true; };
        turns.isPlayerAI = [](Player) { return true; };
        turns.onAIMainPhase = [this] { return agent.mainPhase(); };
        turns.onAIBattleUnit = [this](UnitPtr unit) { return agent.battleUnit(std::move(unit)); };
        turns.onEndPhase = [this](Player player) -> QCoro::Task<> {
            gm.chainController().onEndOfTurn(player);
            agent.check("end-of-turn hook");
            co_return;
        };
        turns.onPhaseChanged = [this, &turns](GamePhase phase) {
            if (gm.responseManager().hasActiveWindow())
                agent.failures.push_back("a response window is open as " + std::string(valueName(phase)) +
                                         " begins");
            agent.check(std::string("phase ") + std::string(valueName(phase)));
            // Cuts off a match at its first phase change in cycle 61 or later. The gameOver phase
            // is exempt, so that a match which has just ended keeps its result.
            if (agent.state().turnNumber > kCycleLimit && phase != GamePhase::gameOver) turns.reset();
        };
        turns.onTurnStart = [this](Player) { agent.check("turn start"); };
        turns.onBattlePhaseUnitTurn = [this](const UnitPtr&) { agent.check("battle unit turn"); };
        turns.onSyncOverlays = [this] { agent.check("overlay sync"); };
        // The game manager's own slots, each followed by the check.
        turns.onPlayerTurnStart = [this, next = turns.onPlayerTurnStart](Player player) {
            // next was copied in the capture before the slot was overwritten, so this calls the
            // earlier handler and not this lambda again.
            next(player);
            agent.check("player turn start");
        };
        turns.onRecalculateAuras = [this, next = turns.onRecalculateAuras] {
            next();
            agent.check("aura recalculation");
        };
        // A coroutine lambda reaches its captures through the lambda object, so this slot must not
        // be reassigned while a call is suspended.
        turns.onBerserkAction = [this, next = turns.onBerserkAction](UnitPtr unit) -> QCoro::Task<> {
            co_await next(std::move(unit));
            agent.check("berserk action");
        };
        turns.onEndOfBattlePhase = [this]() -> QCoro::Task<> {
            co_await gm.processEndOfBattlePhaseEffects();
            agent.check("end of the battle phase");
        };
        turns.waitForAnimations = [this]() -> QCoro::Task<> {
            co_await gm.animationHelper().waitForAllAnimations();
            agent.check("animations");
        };
    }
};

// The temporary match lives until play() has returned, and the result holds its own copies of the
// log and the failures.
inline MatchResult playScriptedMatch(std::uint64_t seed) { return ScriptedMatch(seed).play(); }

}  // namespace veyra::scripted
