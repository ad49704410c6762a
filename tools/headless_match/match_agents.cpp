/*
 * Supplies automatic players for a match and routes the turn manager's AI callbacks to them.
 * AgentSeat builds one Side per player and replaces the main-phase and battle-unit callbacks with
 * versions that pick the side, then hand the work to the earlier callback, an AIController in
 * random mode, a PlayingAgent or a no-op task. The PlayingAgent classes act through GameManager: a
 * card is requested, its display awaited and the activation resolved, while units move or attack.
 * After each such wait the lifetime token is checked before the game is touched again.
 */
#include "headless_match/match_agents.h"

#include <algorithm>
#include <iterator>

#include "ai/ai_controller.h"
#include "ai/ai_personality_manager.h"
#include "ai/ai_tactics.h"
#include "controller/unified_game_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/match/player_state.h"
#include "rules/card_play_rule.h"

namespace veyra::headless {

namespace {

// Most cards one random main phase plays.
constexpr int kMostPlays = 8;
// Most cards one main phase of the agents that play all they can plays: a
// guard against a card that comes back to the hand for nothing.
constexpr int kMostPlaysPerPhase = 30;

// Ties each kind to its text for name(), agentNames() and parseAgent(), so a new row reaches all
// three. AgentKind::personality has no row because its text is the personality's id.
struct NamedKind {
    AgentKind kind;
    const char* name;
};
constexpr NamedKind kNamedKinds[] = {
    {AgentKind::skip, "skip"},
    {AgentKind::randomMode, "random-mode"},
    {AgentKind::randomAgent, "random-agent"},
    {AgentKind::trivial, "trivial"},
    {AgentKind::rushCastle, "rush-castle"},
    {AgentKind::rushChampion, "rush-champion"},
    {AgentKind::rushCastleHome, "rush-castle-home"},
    {AgentKind::rushChampionHome, "rush-champion-home"},
};

// Tolerates an unset callback; calling an empty std::function would throw.
void notify(const std::function<void()>& afterStep) {
    if (afterStep) afterStep();
}

// The turn manager's slots must return a task even when a side does nothing.
QCoro::Task<> doNothing() { co_return; }

// Compares by identity with the leaders of the unit's own owner, so it answers for units of either
// side.
bool isLeader(const GameState& state, const UnitPtr& unit) {
    const PlayerState& owner = state.playerState(unit->owner);
    return unit == owner.championUnit || unit == owner.castleUnit;
}

// Null counts as dead, so a leader pointer can be passed without a check of its own.
bool alive(const UnitPtr& unit) { return unit && unit->currentHp > 0; }

// Asked before a unit acts and again after its move, since by then the unit may have died or the
// match ended.
bool finished(GameManager& gm, const UnitPtr& unit) { return !alive(unit) || gm.gameState()->isGameOver(); }

// The units a play gives up: the first candidates that are not leaders; none
// when too few are left.
std::optional<std::vector<UnitPtr>> chooseTributes(const GameState& state, const CardPlay& play) {
    // With tributeCount 2 and candidates champion, A, B, C this gives A, B. With only champion, A
    // it gives none. A count of 0 gives an empty list, which is still a valid answer.
    std::vector<UnitPtr> chosen;
    for (const UnitPtr& unit : play.tributeCandidates) {
        if (static_cast<std::int64_t>(chosen.size()) >= play.tributeCount) break;
        if (!isLeader(state, unit)) chosen.push_back(unit);
    }
    if (static_cast<std::int64_t>(chosen.size()) < play.tributeCount) return std::nullopt;
    return chosen;
}

// One play request: a cell for a unit, a unit for a targeted spell or item,
// tributes where the card asks for them.
struct PlayChoice {
    // Fields a card has no use for stay empty and are passed on to startCardActivation that way.
    std::optional<Position> cell{};
    UnitPtr target{};
    std::optional<std::vector<UnitPtr>> tributes{};
};

// Picks one of the cells or targets of a play the rule allows.
struct PlayChooser {
    // Not called with an empty list: choosePlay turns the card down first when no summon cell is
    // left.
    std::function<Position(const std::vector<Position>&)> cell;
    std::function<UnitPtr(const std::vector<UnitPtr>&)> target;
};

// The request for `card` if the playability rule lets the current player play
// it from the hand now; none otherwise.
std::optional<PlayChoice> choosePlay(const GameState& state, const CardPtr& card, const PlayChooser& chooser) {
    const CardPlay play = cardPlay(state, state.currentPlayer, card, CardSource::hand);
    if (!play.playable) return std::nullopt;
    PlayChoice choice;
    if (play.needsTributes) {
        choice.tributes = chooseTributes(state, play);
        // The card is passed over rather than paid for with a leader.
        if (!choice.tributes) return std::nullopt;
    }
    if (card->isUnit()) {
        const std::vector<Position> cells = AITactics::getValidSummonPositions(state, state.currentPlayer);
        if (cells.empty()) return std::nullopt;
        choice.cell = chooser.cell(cells);
    }
    if (play.needsUnitTarget) choice.target = chooser.target(play.targets);
    return choice;
}

// Plays cards as a person does (the request, the card shown, then resolved)
// until no card in the hand is both allowed and accepted: each round the
// first such card in hand order.
QCoro::Task<> playAllCards(GameManager& gm, PlayChooser chooser, const std::function<void()>& afterStep) {
    // Taken before the first suspension, so that each wait below can be followed by a check before
    // gm is used again.
    const LifetimeToken lifetime = gm.lifetimeToken();
    // Each round plays at most one card, so the bound on rounds is also the bound on plays.
    for (int plays = 0; plays < kMostPlaysPerPhase; ++plays) {
        GameState& state = *gm.gameState();
        if (state.isGameOver()) co_return;
        // A copy, because starting or resolving a card may change the real hand while this loop
        // walks it.
        const std::vector<CardPtr> hand = state.playerState(state.currentPlayer).hand;
        bool played = false;
        for (const CardPtr& card : hand) {
            const std::optional<PlayChoice> choice = choosePlay(state, card, chooser);
            // A result that tests true means the manager refused the request; the next card is
            // then tried. The playability rule alone is therefore not the last word.
            if (!choice || gm.startCardActivation(card, false, choice->cell, choice->target, choice->tributes)) continue;
            co_await gm.activationManager().waitForDisplayComplete(lifetime);
            lifetime.check();
            gm.resolveCurrentActivation();
            notify(afterStep);
            played = true;
            // Starts over with a fresh hand, since the play may have changed what is allowed. If A
            // is refused and B is played from A, B, C, the next round asks about A again.
            break;
        }
        if (!played) co_return;
    }
}

// The units are taken by value so the coroutine owns them across the wait. afterStep is only a
// reference: the caller must await this task while its own copy is alive.
QCoro::Task<> attack(GameManager& gm, UnitPtr unit, UnitPtr target, const std::function<void()>& afterStep) {
    const LifetimeToken lifetime = gm.lifetimeToken();
    co_await gm.attackWithUnitAnimated(std::move(unit), std::move(target));
    lifetime.check();
    notify(afterStep);
}

// The cell of `cells` nearest `goal` (the first of equals).
Position nearest(const std::vector<Position>& cells, const Position& goal) {
    // Needs a non-empty list, since the end iterator would be dereferenced otherwise; the callers
    // check that first.
    return *std::min_element(cells.begin(), cells.end(), [&](const Position& a, const Position& b) {
        return a.distanceTo(goal) < b.distanceTo(goal);
    });
}

// For HP 5, 2, 2 this is the second unit, as the first of equals wins. Null for an empty list,
// which RushAgent::battleUnit reads as nothing to attack.
UnitPtr weakest(const std::vector<UnitPtr>& units) {
    if (units.empty()) return nullptr;
    return *std::min_element(units.begin(), units.end(),
                             [](const UnitPtr& a, const UnitPtr& b) { return a->currentHp < b->currentHp; });
}

}  // namespace

// The table is searched first, so a personality pointer is ignored for any kind listed there.
std::string SideAgent::name() const {
    for (const NamedKind& named : kNamedKinds)
        if (named.kind == kind) return named.name;
    return personality ? personality->id : "fallback";
}

const std::vector<std::string>& agentNames() {
    // Built once on the first call; the returned reference stays valid until static objects are
    // destroyed at exit.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const NamedKind& named : kNamedKinds) out.emplace_back(named.name);
        return out;
    }();
    return names;
}

std::optional<SideAgent> parseAgent(const std::string& text, const AIPersonalityManager& personalities) {
    // The match is exact, including case. Table names come first, so a personality whose id is
    // "skip" could not be chosen by that text.
    for (const NamedKind& named : kNamedKinds)
        if (text == named.name) return SideAgent{named.kind, nullptr};
    if (auto personality = personalities.getPersonality(text)) return SideAgent{AgentKind::personality, personality};
    return std::nullopt;
}

// Only the random agent uses the seed; the trivial and rush agents make no random draws. The agent
// keeps a reference to the manager, which must outlive it.
std::unique_ptr<PlayingAgent> makePlayingAgent(AgentKind kind, GameManager& gameManager, std::uint64_t seed) {
    using Goal = RushAgent::Goal;
    switch (kind) {
        case AgentKind::randomAgent:
            return std::make_unique<RandomAgent>(gameManager, seed);
        case AgentKind::trivial:
            return std::make_unique<TrivialAgent>(gameManager);
        case AgentKind::rushCastle:
            return std::make_unique<RushAgent>(gameManager, Goal::castle, false);
        case AgentKind::rushChampion:
            return std::make_unique<RushAgent>(gameManager, Goal::champion, false);
        case AgentKind::rushCastleHome:
            return std::make_unique<RushAgent>(gameManager, Goal::castle, true);
        case AgentKind::rushChampionHome:
            return std::make_unique<RushAgent>(gameManager, Goal::champion, true);
        // These kinds give null, and AgentSeat handles them by other means. With no default label,
        // a compiler that warns about unhandled enum values will point out a newly added kind.
        case AgentKind::personality:
        case AgentKind::randomMode:
        case AgentKind::skip:
            break;
    }
    return nullptr;
}

// ---- the random agent ----

bool RandomAgent::tryPlay(const CardPtr& card) {
    // Finds a legal play by trial: requests are made until the manager accepts one. True means an
    // activation has been started, and the caller must wait for it and resolve it.
    GameState& state = *gm_.gameState();
    if (card->isUnit()) {
        std::vector<Position> cells = AITactics::getValidSummonPositions(state, state.currentPlayer);
        // With the order shuffled, the first accepted cell is a random one among those the manager
        // would accept.
        random_.shuffle(cells);
        for (const auto& cell : cells) {
            if (!gm_.startCardActivation(card, false, cell)) return true;
        }
        return false;
    }
    // Tried without a target first, for cards that need none. After a refusal every unit on the
    // board is offered, of both sides, and the manager decides which fit.
    if (!gm_.startCardActivation(card)) return true;
    std::vector<UnitPtr> units;
    for (const auto& [cell, unit] : state.units) units.push_back(unit);
    random_.shuffle(units);
    for (const auto& unit : units) {
        if (!gm_.startCardActivation(card, false, std::nullopt, unit)) return true;
    }
    return false;
}

QCoro::Task<> RandomAgent::mainPhase(std::function<void()> afterStep) {
    const LifetimeToken lifetime = gm_.lifetimeToken();
    // After each play there is a one in four chance to stop, so given enough playable cards a
    // second play follows with 75% and a third with about 56%. When nothing was played, the phase
    // ends without that draw.
    for (int plays = 0; plays < kMostPlays; ++plays) {
        GameState& state = *gm_.gameState();
        if (state.isGameOver()) co_return;
        // A copy, so the shuffle leaves the player's real hand in its order.
        std::vector<CardPtr> hand = state.playerState(state.currentPlayer).hand;
        random_.shuffle(hand);
        bool played = false;
        for (const auto& card : hand) {
            if (!tryPlay(card)) continue;
            co_await gm_.activationManager().waitForDisplayComplete(lifetime);
            lifetime.check();
            gm_.resolveCurrentActivation();
            notify(afterStep);
            played = true;
            break;
        }
        // Stops when nothing more is playable, and now and then before.
        if (!played || random_.nextDouble() < 0.25) co_return;
    }
}

QCoro::Task<> RandomAgent::battleUnit(UnitPtr unit, std::function<void()> afterStep) {
    const LifetimeToken lifetime = gm_.lifetimeToken();
    if (!unit || unit->currentHp <= 0 || gm_.gameState()->isGameOver()) co_return;
    std::vector<UnitPtr> targets = gm_.getValidAttackTargets(unit);
    const std::vector<Position> cells = gm_.getValidMovePositions(unit);
    // One roll decides the whole action. Below 0.5 the unit attacks if it has a target; from 0.9
    // it passes; otherwise it moves. A roll of 0.3 with no target therefore becomes a move, as
    // does 0.7 with targets in reach.
    const double roll = random_.nextDouble();
    if (!targets.empty() && roll < 0.5) {
        // pick needs a non-empty list, which the condition above ensures.
        co_await gm_.attackWithUnitAnimated(unit, targets[static_cast<std::size_t>(pick(targets.size()))]);
        lifetime.check();
        notify(afterStep);
        co_return;
    }
    if (cells.empty() || roll >= 0.9) co_return;  // passes
    gm_.moveUnit(unit, cells[static_cast<std::size_t>(pick(cells.size()))]);
    notify(afterStep);
    if (unit->currentHp <= 0 || gm_.gameState()->isGameOver()) co_return;
    // Read again because the list taken earlier belongs to the old cell.
    targets = gm_.getValidAttackTargets(unit);
    // The coin is tossed only when there is something to attack, so about half of such moves end
    // in an attack.
    if (targets.empty() || !random_.nextBool()) co_return;
    co_await gm_.attackWithUnitAnimated(unit, targets[static_cast<std::size_t>(pick(targets.size()))]);
    lifetime.check();
    notify(afterStep);
}

// ---- the trivial agent ----

QCoro::Task<> TrivialAgent::mainPhase(std::function<void()> afterStep) {
    const PlayChooser first{[](const std::vector<Position>& cells) { return cells.front(); },
                            [](const std::vector<UnitPtr>& targets) { return targets.front(); }};
    co_await playAllCards(gm_, first, afterStep);
}

QCoro::Task<> TrivialAgent::battleUnit(UnitPtr unit, std::function<void()> afterStep) {
    if (finished(gm_, unit)) co_return;
    std::vector<UnitPtr> targets = gm_.getValidAttackTargets(unit);
    // A unit with a target attacks from where it stands; only one without a target moves.
    if (targets.empty()) {
        const UnitPtr champion = gm_.gameState()->playerState(opponentOf(unit->owner)).championUnit;
        const std::vector<Position> moves = gm_.getValidMovePositions(unit);
        if (!alive(champion) || moves.empty()) co_return;
        // The present distance is not compared, so the unit moves whenever a cell is open.
        // RushAgent moves only when that brings it closer.
        gm_.moveUnit(unit, nearest(moves, champion->position));
        notify(afterStep);
        if (finished(gm_, unit)) co_return;
        targets = gm_.getValidAttackTargets(unit);
    }
    if (!targets.empty()) co_await attack(gm_, unit, targets.front(), afterStep);
}

// ---- the rush ----

UnitPtr RushAgent::goalOf(Player side) const {
    // Worked out anew on each call, so when the chosen leader falls in the middle of a phase the
    // next decision already turns to the other. Null once both are gone, which callers must
    // handle.
    const PlayerState& enemy = gm_.gameState()->playerState(opponentOf(side));
    const UnitPtr first = goal_ == Goal::castle ? enemy.castleUnit : enemy.championUnit;
    if (alive(first)) return first;
    const UnitPtr other = goal_ == Goal::castle ? enemy.championUnit : enemy.castleUnit;
    return alive(other) ? other : nullptr;
}

QCoro::Task<> RushAgent::mainPhase(std::function<void()> afterStep) {
    const GameState& state = *gm_.gameState();
    // Fixed for the whole phase, so both choosers below judge enemies from the same side.
    const Player side = state.currentPlayer;
    const PlayChooser towardGoal{
        [this, side](const std::vector<Position>& cells) {
            const UnitPtr goal = goalOf(side);
            return goal ? nearest(cells, goal->position) : cells.front();
        },
        [this, side, &state](const std::vector<UnitPtr>& targets) {
            // The goal, else the other enemy leader, else the weakest enemy,
            // else the first (an ally for a blessing or an item).
            const UnitPtr goal = goalOf(side);
            if (goal && std::find(targets.begin(), targets.end(), goal) != targets.end()) return goal;
            std::vector<UnitPtr> enemies;
            std::copy_if(targets.begin(), targets.end(), std::back_inserter(enemies),
                         [side](const UnitPtr& unit) { return unit->owner != side; });
            for (const UnitPtr& unit : enemies)
                if (isLeader(state, unit)) return unit;
            // The list given to weakest is not empty here, so the result is not null. With an ally
            // at 4 HP and ordinary enemies at 6 and 3, the enemy at 3 is chosen.
            return enemies.empty() ? targets.front() : weakest(enemies);
        }};
    co_await playAllCards(gm_, towardGoal, afterStep);
}

QCoro::Task<> RushAgent::battleUnit(UnitPtr unit, std::function<void()> afterStep) {
    if (finished(gm_, unit)) co_return;
    const GameState& state = *gm_.gameState();
    // Holds back the champion alone; the castle and other units still act.
    if (championHome_ && unit == state.playerState(unit->owner).championUnit) co_return;
    const UnitPtr goal = goalOf(unit->owner);
    // Prefers the goal, then any other leader among the targets; null when only ordinary units are
    // in reach.
    const auto leaderIn = [&](const std::vector<UnitPtr>& targets) -> UnitPtr {
        if (goal && std::find(targets.begin(), targets.end(), goal) != targets.end()) return goal;
        for (const UnitPtr& target : targets)
            if (isLeader(state, target)) return target;
        return nullptr;
    };
    std::vector<UnitPtr> targets = gm_.getValidAttackTargets(unit);
    // Comes before any movement, so a unit that can already strike a leader does not walk first.
    if (const UnitPtr leader = leaderIn(targets)) {
        co_await attack(gm_, unit, leader, afterStep);
        co_return;
    }
    const std::vector<Position> moves = gm_.getValidMovePositions(unit);
    if (goal && !moves.empty()) {
        const Position step = nearest(moves, goal->position);
        // Only a strictly closer cell is worth a move. From distance 3, a best cell at 2 is taken,
        // while one at 3 leaves the unit in place to hit the weakest target.
        if (step.distanceTo(goal->position) < unit->position.distanceTo(goal->position)) {
            gm_.moveUnit(unit, step);
            notify(afterStep);
            if (finished(gm_, unit)) co_return;
            // Overwrites the earlier list, so the fallback attack at the end also uses targets
            // valid from the new cell.
            targets = gm_.getValidAttackTargets(unit);
            if (const UnitPtr leader = leaderIn(targets)) {
                co_await attack(gm_, unit, leader, afterStep);
                co_return;
            }
        }
    }
    if (const UnitPtr target = weakest(targets)) co_await attack(gm_, unit, target, afterStep);
}

// ---- the seat ----

struct AgentSeat::Side {
    // At most one of the two pointers is set. Both are null for a personality, which the
    // controller plays, and for skip.
    SideAgent agent;
    std::unique_ptr<AIController> randomMode;
    std::unique_ptr<PlayingAgent> player;
};

AgentSeat::AgentSeat(UnifiedGameController& controller, SideAgent player1, SideAgent player2, std::uint64_t seed) {
    GameManager& gm = controller.gameManagerForTesting();
    // Both side seeds come from this one source, so the same match seed gives the same pair again.
    RandomSource seeds(seed ^ 0x5eed'a9e7'0000'0000ULL);
    const auto make = [&](Player player, SideAgent agent) {
        auto side = std::make_unique<Side>();
        side->agent = std::move(agent);
        // Drawn even for agents that ignore it, so player 2's seed does not depend on what plays
        // player 1.
        const std::uint64_t sideSeed = seeds.nextU64();
        if (side->agent.kind == AgentKind::randomMode) {
            AIConfig config = AIConfig::basic();
            config.mode = AIMode::random;
            config.actionDelayMs = 0;
            side->randomMode = std::make_unique<AIController>(player, config, gm, nullptr,
                                                              AIControllerOptions{sideSeed, &gm.pacer()});
        } else {
            side->player = makePlayingAgent(side->agent.kind, gm, sideSeed);
        }
        return side;
    };
    player1_ = make(Player::player1, std::move(player1));
    player2_ = make(Player::player2, std::move(player2));

    TurnManager& turns = gm.turnManager();
    // Saved before the slots are replaced, since personality sides are still played through them.
    // The controller's callbacks must therefore be in place before the seat is built.
    auto controllerMain = turns.onAIMainPhase;
    auto controllerBattle = turns.onAIBattleUnit;
    // The slots now hold this, so the seat must live as long as the turn manager may call them.
    // afterStep is read at each call and can be set after construction; only PlayingAgent sides
    // receive it.
    turns.onAIMainPhase = [this, &gm, controllerMain]() -> QCoro::Task<> {
        Side& s = side(gm.gameState()->currentPlayer);
        if (s.agent.kind == AgentKind::personality) return controllerMain();
        if (s.randomMode) return s.randomMode->processTurn();
        if (s.player) return s.player->mainPhase(afterStep);
        return doNothing();
    };
    turns.onAIBattleUnit = [this, controllerBattle](UnitPtr unit) -> QCoro::Task<> {
        // Chosen by the unit's owner, where the main phase goes by the current player.
        Side& s = side(unit->owner);
        if (s.agent.kind == AgentKind::personality) return controllerBattle(std::move(unit));
        if (s.randomMode) return s.randomMode->processBattleUnit(std::move(unit));
        if (s.player) return s.player->battleUnit(std::move(unit), afterStep);
        return doNothing();
    };
}

// Defined here because Side is incomplete in the header, and unique_ptr needs the full type to
// delete it.
AgentSeat::~AgentSeat() = default;

AgentSeat::Side& AgentSeat::side(Player player) { return player == Player::player1 ? *player1_ : *player2_; }

}  // namespace veyra::headless
