/*
 * Carries match events to a story controller and story actions back into the match. Attaching puts
 * wrappers into the callback slots of the turn manager and the chain controller; they hand each
 * event to Impl, which turns it into a StoryGameEvent and sends it at once. The beats it starts
 * may therefore call the action methods here before the match's callback has returned. Actions
 * reach the match through Impl::state(), which is null once the match's lifetime token has ended.
 * Public methods that change the match or send events first copy impl_, so they can finish even if
 * the bridge is destroyed midway.
 */
#include "story/story_game_bridge.h"

#include <QPointer>
#include <array>
#include <climits>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "model/board/board_layout.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "story/story_controller.h"

namespace veyra {

namespace {

void say(const std::string& text) { Log::write(StoryGameBridge::kTag, text); }

// Scripts may carry any 64-bit amount: sums stop at the limits instead of
// wrapping round (undefined behaviour, and a huge heal turning into a kill).
std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can only overflow when both numbers have the same sign, so the sign of b tells which
    // limit was passed: INT64_MAX - 5 plus 10 gives INT64_MAX, and INT64_MIN + 5 plus -10 gives
    // INT64_MIN.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// The HP cap of story changes: the card's printed HP, 1 for a card without stats.
std::int64_t cardHp(const CardModel& card) { return card.stats ? card.stats->hp : 1; }

// Looked up, never indexed: a script may name any cell.
UnitPtr unitAt(const GameState& state, const Position& position) {
    const auto found = state.units.find(position);
    return found == state.units.end() ? nullptr : found->second;
}

StoryGameBridge::CardLookup databaseLookup() {
    // Made on first use, so that a bridge that never looks a card up never
    // opens the process database.
    auto loader = std::make_shared<std::unique_ptr<CardLoaderService>>();
    // std::function needs a copyable callable and a captured unique_ptr is not one, hence the
    // shared_ptr around it. It also makes all copies of the lookup share one loader, whichever
    // copy creates it.
    return [loader](const std::string& cardId) -> CardPtr {
        if (!*loader) *loader = std::make_unique<CardLoaderService>(DatabaseHelper::instance());
        return (*loader)->getCardById(cardId);
    };
}

}  // namespace

// Kept apart from the bridge object so that the wrappers can watch it weakly and a running call
// can keep it alive. Its two raw pointers may be followed only after match.isAlive() or a non-null
// state() has been seen.
struct StoryGameBridge::Impl {
    GameManager* gameManager;
    TurnManager* turnManager;
    // The match generation the bridge belongs to; once it ends, the two
    // references above may dangle and are never touched again.
    LifetimeToken match;
    // Becomes null by itself when the controller is destroyed, which can happen between two events
    // of one call; send() therefore reads it afresh each time.
    QPointer<StoryController> controller;
    // The controller whose game hooks were set to this bridge (kept after
    // detach, which leaves the hooks in place).
    QPointer<StoryController> hooked;
    // Set by the first attach and never cleared, not even by detach: a second set of wrappers
    // would wrap the first and send every event twice.
    bool wrapped = false;
    CardLookup lookup;
    std::unordered_map<std::string, CardPtr> cardCache;
    OrderedSet<Position> highlightedTiles;
    OrderedMap<Player, OrderedSet<std::int64_t>> highlightedCards;
    OrderedSet<Position> highlightedUnits;
    // Empty until winBattle or loseBattle. Forcing the gameOver phase ends the match without
    // setting it, and a later forced result replaces an earlier one.
    std::optional<bool> forcedOutcome;

    Impl(GameManager& gm, TurnManager& turns, CardLookup cardLookup)
        : gameManager(&gm),
          turnManager(&turns),
          match(gm.lifetimeToken()),
          lookup(cardLookup ? std::move(cardLookup) : databaseLookup()) {
        // Indexing creates the empty sets, so readers find both players before anything has been
        // highlighted.
        highlightedCards[Player::player1];
        highlightedCards[Player::player2];
    }

    // Null once the match is gone (or before it was initialised).
    std::shared_ptr<GameState> state() const {
        if (!match.isAlive()) return nullptr;
        return gameManager->gameState();
    }

    // Events leave for the controller only through here; without a live match or a controller they
    // are dropped, not queued. onGameEvent runs before this returns and may change the board, so a
    // caller must not rely on what it read before the call.
    void send(const StoryGameEvent& event) const {
        if (!match.isAlive()) return;
        if (StoryController* story = controller.data()) story->onGameEvent(event);
    }

    CardPtr findCard(const std::string& cardId) {
        if (const auto cached = cardCache.find(cardId); cached != cardCache.end()) return cached->second;
        CardPtr card = lookup(cardId);
        // Only found cards are cached. An unknown id goes to the lookup again each time, while a
        // found one gives the same CardPtr from then on.
        if (card) cardCache.emplace(cardId, card);
        return card;
    }

    // As findCard, with the line of a script that names an unknown card.
    CardPtr findCardOrSay(const std::string& cardId) {
        CardPtr card = findCard(cardId);
        if (!card) say("ERROR: Card not found: " + cardId);
        return card;
    }

    // ---- attachment ----

    void wrapMatchCallbacks(const std::shared_ptr<Impl>& self) {
        // Handlers that the match needs must sit in these slots before the first attach. One
        // assigned later replaces the wrapper, and the story stops hearing that kind of event.
        if (wrapped) return;
        wrapped = true;
        // A strong pointer in the wrappers would keep this object alive for as long as the match
        // holds its callbacks; the weak one lets it end with the bridge.
        const std::weak_ptr<Impl> weak = self;
        TurnManager& turns = *turnManager;
        // The capture copies the old handler before the assignment replaces it, so the wrapper
        // calls that handler and not itself. The lock comes after the old handler has run, because
        // that handler may already have destroyed the bridge.
        turns.onTurnStart = [weak, kept = turns.onTurnStart](Player player) {
            if (kept) kept(player);
            if (const auto bridge = weak.lock()) bridge->turnStarted(player);
        };
        turns.onPhaseChanged = [weak, kept = turns.onPhaseChanged](GamePhase phase) {
            if (kept) kept(phase);
            if (const auto bridge = weak.lock()) bridge->phaseChanged(phase);
        };

        ChainController& chain = gameManager->chainController();
        // The card is passed on to the kept handler only; the story event takes its ids from the
        // unit.
        chain.onSummonCallback = [weak, kept = chain.onSummonCallback](const UnitPtr& unit, const CardPtr& card) {
            if (kept) kept(unit, card);
            if (const auto bridge = weak.lock()) bridge->unitSummoned(unit);
        };
        chain.onDeathCallback = [weak, kept = chain.onDeathCallback](const UnitPtr& dead, const UnitPtr& killer) {
            if (kept) kept(dead, killer);
            if (const auto bridge = weak.lock()) bridge->unitDied(dead, killer);
        };
        chain.onAttackCallback = [weak, kept = chain.onAttackCallback](const UnitPtr& attacker,
                                                                        const UnitPtr& defender) {
            if (kept) kept(attacker, defender);
            if (const auto bridge = weak.lock()) bridge->attackDeclared(attacker, defender);
        };
        chain.onSpellCallback = [weak, kept = chain.onSpellCallback](const CardPtr& spell, Player caster) {
            if (kept) kept(spell, caster);
            if (const auto bridge = weak.lock()) bridge->spellCast(spell, caster);
        };
    }

    // ---- events ----

    void turnStarted(Player player) const {
        if (const auto s = state()) send(StoryGameEvent::turnStart(player, s->turnNumber));
    }

    void phaseChanged(GamePhase phase) const {
        // The callback names no player, so the event carries the one whose turn it is when the
        // kept handler has finished.
        if (const auto s = state()) send(StoryGameEvent::phaseChange(phase, s->currentPlayer));
    }

    void unitSummoned(const UnitPtr& unit) const {
        if (!unit) return;
        // The card's id fills both the card and the unit field, so a trigger cannot tell two units
        // of the same card and owner apart.
        send(StoryGameEvent::unitSummoned(unit->card->id, unit->owner, unit->card->id));
    }

    void spellCast(const CardPtr& spell, Player caster) const {
        if (spell) send(StoryGameEvent::spellCast(spell->id, caster));
    }

    void attackDeclared(const UnitPtr& attacker, const UnitPtr& defender) const {
        if (!attacker || !defender) return;
        send(StoryGameEvent::attackDeclared(attacker->owner, attacker->card->id, defender->owner, defender->card->id));
    }

    void unitDied(const UnitPtr& dead, const UnitPtr& killer) const {
        // Without a controller the HP scan below is skipped as well, not just the death event.
        if (!dead || !controller) return;
        send(StoryGameEvent::unitDeath(killer ? std::optional(killer->owner) : std::nullopt,
                                       killer ? std::optional(killer->card->id) : std::nullopt, dead->owner,
                                       dead->card->id));
        // Comes after the death event and reads the board anew, so it sees what the beats of that
        // event have changed. This is the only place that starts the scan: HP lowered by a story
        // action is not reported until the next death.
        checkHpThresholds();
    }

    // Every unit that is low on HP sends one event per threshold it is at or
    // under, all carrying its HP, so a trigger that matches one matches all.
    void checkHpThresholds() const {
        const auto s = state();
        if (!s) return;
        // Taken first: beats that the events start may change the board.
        std::vector<UnitPtr> units = s->getPlayerUnits(Player::player1);
        for (const auto& unit : s->getPlayerUnits(Player::player2)) units.push_back(unit);
        for (const auto& unit : units) {
            // Read once per unit, so all its events carry the same HP even if a beat changes it
            // between them. A unit taken off the board in the meantime is still held by the list
            // and still reported.
            const std::int64_t hp = unit->currentHp;
            // The last threshold is half the printed HP, rounded down. A unit with 3 HP left of a
            // printed 12 is checked against 1, 2, 3, 5, 10 and 6 and sends four equal events, for
            // 3, 5, 10 and 6. At 0 HP or less it sends none.
            const std::array<std::int64_t, 6> thresholds{1, 2, 3, 5, 10, cardHp(*unit->card) / 2};
            for (const std::int64_t threshold : thresholds)
                if (hp > 0 && hp <= threshold)
                    send(StoryGameEvent{.type = TriggerType::unitHpBelow,
                                        .player = unit->owner,
                                        .unitId = unit->card->id,
                                        .value = hp});
        }
    }

    // The comparison is strict, unlike the one for HP: a flow of 2 sends two events, for 3 and 5,
    // a flow of 0 sends four, and from 5 upwards there are none.
    void checkFlowThresholds(Player player, std::int64_t flow) const {
        for (const std::int64_t threshold : {1, 2, 3, 5})
            if (flow < threshold)
                send(StoryGameEvent{.type = TriggerType::playerFlowBelow, .player = player, .value = flow});
    }

    // ---- story actions ----

    bool spawnUnit(const std::string& cardId, const Position& position, Player player) {
        const auto s = state();
        if (!s) return false;
        // A standard exception from the lookup, the placement or the summon event ends as a line
        // and false, so it does not break out into the match. If the event threw, the unit is
        // already on the board although the answer is false.
        try {
            const CardPtr card = findCardOrSay(cardId);
            if (!card) return false;
            if (!card->isUnit()) {
                say("ERROR: Card is not a unit: " + cardId);
                return false;
            }
            // The cell is checked before a unit or an id is made, so a refused spawn up to this
            // point leaves the match and its id sequence as they were.
            if (!isOnBoard(position)) {
                say("ERROR: Invalid position: " + position.toString());
                return false;
            }
            if (unitAt(*s, position)) {
                say("ERROR: Position already occupied: " + position.toString());
                return false;
            }
            // Through the match's ids: a seeded match gives the same ids, and
            // two spawns of one card in one millisecond still differ.
            const std::string id =
                gameManager->ids().millis("story_" + std::string(valueName(player)) + "_" + cardId + "_");
            auto unit = std::make_shared<UnitOnBoard>(card, id, player, position);
            // The state may still refuse the unit; then there is no vision update, no event and no
            // line.
            if (!s->placeUnit(unit, position)) return false;
            // Both sides' vision is brought up to date before the event goes out, so that beats
            // started by the summon find the board complete.
            s->calculateVision(Player::player1);
            s->calculateVision(Player::player2);
            unitSummoned(unit);
            say("Spawned " + card->name + " at " + position.toString() + " for " + toString(player));
            return true;
        } catch (const std::exception& e) {
            say(std::string("ERROR spawning unit: ") + e.what());
            return false;
        }
    }

    bool moveUnit(const Position& from, const Position& to) const {
        const auto s = state();
        if (!s) return false;
        const UnitPtr unit = unitAt(*s, from);
        // An empty start cell or a taken goal is refused before the state is asked. Moving a unit
        // to the cell it stands on is refused too, because the unit itself occupies the goal.
        if (!unit || unitAt(*s, to)) return false;
        if (!s->moveUnit(unit, to)) return false;
        say("Moved unit from " + from.toString() + " to " + to.toString());
        return true;
    }

    bool removeUnit(const Position& position) const {
        const auto s = state();
        if (!s) return false;
        const UnitPtr unit = unitAt(*s, position);
        if (!unit || !s->removeUnit(unit)) return false;
        say("Removed unit at " + position.toString());
        return true;
    }

    bool setUnitHp(const Position& position, std::int64_t hp) const {
        const auto s = state();
        if (!s) return false;
        const UnitPtr unit = unitAt(*s, position);
        if (!unit) return false;
        // The printed HP is the ceiling, so a script can heal a unit but not raise it above its
        // card: with a printed 8, a request for 20 gives 8 and one for -3 gives 0. The line below
        // shows the amount asked for, not the clamped one.
        unit->currentHp = clampSafe(hp, 0, cardHp(*unit->card));
        say("Set unit HP at " + position.toString() + " to " + std::to_string(hp));
        return true;
    }

    bool modifyUnitStat(const Position& position, const std::string& stat, std::int64_t amount) const {
        const auto s = state();
        if (!s) return false;
        const UnitPtr unit = unitAt(*s, position);
        if (!unit) return false;
        // Only HP is held between 0 and the printed value. The other stats stop at the 64-bit
        // limits alone and may go below zero: an atk of 2 changed by -5 becomes -3. An unknown
        // word changes nothing and writes no line.
        const std::string word = lowerAscii(stat);
        if (word == "hp") unit->currentHp = clampSafe(addSaturating(unit->currentHp, amount), 0, cardHp(*unit->card));
        else if (word == "atk") unit->atk = addSaturating(unit->atk, amount);
        else if (word == "def") unit->def = addSaturating(unit->def, amount);
        else if (word == "speed") unit->speed = addSaturating(unit->speed, amount);
        else if (word == "move") unit->move = addSaturating(unit->move, amount);
        else return false;
        say("Modified unit stat at " + position.toString() + ": " + stat + " += " + std::to_string(amount));
        return true;
    }

    bool drawCard(Player player) const {
        const auto s = state();
        if (!s) return false;
        // A null card is an expected answer here: the line then says "none" and the script gets
        // false.
        const CardPtr card = s->playerState(player).drawCard();
        say("Drew card: " + (card ? card->name : std::string("none")));
        return card != nullptr;
    }

    bool addCardToHand(Player player, const std::string& cardId) {
        const auto s = state();
        if (!s) return false;
        try {
            const CardPtr card = findCardOrSay(cardId);
            if (!card) return false;
            // Added at the end, so the hand indexes a script already uses still mean the same
            // cards.
            s->playerState(player).hand.push_back(card);
            say("Added " + card->name + " to " + toString(player) + "'s hand");
            return true;
        } catch (const std::exception& e) {
            say(std::string("ERROR adding card to hand: ") + e.what());
            return false;
        }
    }

    bool removeCardFromHand(Player player, std::int64_t index) const {
        const auto s = state();
        if (!s) return false;
        PlayerState& side = s->playerState(player);
        // The size is cast to a signed type so that the comparison stays signed. With four cards
        // in hand, 0 to 3 pass; -1 and 4 are refused without a line.
        if (index < 0 || index >= static_cast<std::int64_t>(side.hand.size())) return false;
        const auto slot = side.hand.begin() + index;
        // Copied before the erase, which destroys the pointer in the slot. Later cards then move
        // down by one, so a script that removes indexes 1 and 2 of the same hand has to name 2
        // first or name 1 twice.
        const CardPtr card = *slot;
        side.hand.erase(slot);
        side.graveyard.push_back(card);
        say("Removed card from hand: " + card->name);
        return true;
    }

    void setFlow(Player player, std::int64_t amount) const {
        const auto s = state();
        if (!s) return;
        PlayerState& side = s->playerState(player);
        // Written before the events go out, so beats that read the state find the new flow. With a
        // maxFlow of 6, a request for 9 stores 6, and the events carry the stored amount.
        side.flow = clampSafe(amount, 0, side.maxFlow);
        checkFlowThresholds(player, side.flow);
        say("Set flow for " + toString(player) + " to " + std::to_string(amount));
    }

    void addFlow(Player player, std::int64_t amount) const {
        const auto s = state();
        if (!s) return;
        PlayerState& side = s->playerState(player);
        side.flow = clampSafe(addSaturating(side.flow, amount), 0, side.maxFlow);
        // The check looks at the resulting amount, not at the direction of the change: adding 1 to
        // a flow of 1 gives 2 and still sends the events for 3 and 5.
        checkFlowThresholds(player, side.flow);
        say("Added " + std::to_string(amount) + " flow to " + toString(player));
    }

    void forcePhase(GamePhase phase) const {
        const auto s = state();
        if (!s) return;
        // Writes the phase without sending a phaseChange event from here; those come from the turn
        // manager's callback.
        s->phase = phase;
        say("Forced phase to " + toString(phase));
        if (phase == GamePhase::gameOver) turnManager->notifyGameOver();
    }

    // The phase alone would leave a loop that waits for the human waiting for
    // ever; the turn manager's game-over notice releases it.
    void forceResult(bool victory) {
        const auto s = state();
        if (!s) return;
        s->phase = GamePhase::gameOver;
        // Recorded before the game-over notice, because whoever that notice releases may read the
        // outcome straight away.
        forcedOutcome = victory;
        say(victory ? "Forced player victory" : "Forced player defeat");
        turnManager->notifyGameOver();
    }
};

// ---- the bridge ----

StoryGameBridge::StoryGameBridge(GameManager& gameManager, TurnManager& turnManager, CardLookup lookup)
    : impl_(std::make_shared<Impl>(gameManager, turnManager, std::move(lookup))) {}

StoryGameBridge::~StoryGameBridge() {
    // The controller must not keep acting on a bridge that is gone.
    if (StoryController* story = impl_->hooked.data(); story && story->gameHooks() == this) story->clearGameHooks();
    if (impl_->controller) detach();
}

StoryGameBridge::CardLookup StoryGameBridge::lookupIn(CardCatalogue catalogue) {
    // The closure owns the catalogue, so the cards stay available for as long as any copy of the
    // lookup exists.
    return [catalogue = std::move(catalogue)](const std::string& cardId) { return catalogue.find(cardId); };
}

std::shared_ptr<GameState> StoryGameBridge::gameState() const { return impl_->state(); }

void StoryGameBridge::attach(StoryController& controller) {
    const auto self = impl_;
    // Must come before anything is set: wrapping the callbacks follows the turn manager pointer,
    // which may dangle once the match has ended.
    if (!self->state()) return;
    self->controller = &controller;
    self->hooked = &controller;
    controller.setGameHooks(*this);
    // Does its work only on the first attach. The wrappers read the controller at each event, so
    // attaching again after a detach needs no new ones.
    self->wrapMatchCallbacks(self);
    say("Attached to story controller");
}

void StoryGameBridge::detach() {
    impl_->controller = nullptr;
    say("Detached from story controller");
}

StoryController* StoryGameBridge::storyController() const { return impl_->controller.data(); }

// Takes the same path as the summon wrapper, so calling it for a summon that the chain controller
// has already reported sends the event twice.
void StoryGameBridge::notifyUnitSummoned(const UnitPtr& unit) {
    const auto self = impl_;
    self->unitSummoned(unit);
}

void StoryGameBridge::notifySpellCast(const CardPtr& spell, Player caster) {
    const auto self = impl_;
    self->spellCast(spell, caster);
}

void StoryGameBridge::notifyAttackDeclared(const UnitPtr& attacker, const UnitPtr& defender) {
    const auto self = impl_;
    self->attackDeclared(attacker, defender);
}

// A null killer is allowed and means that nobody is named for the death; a null dead unit sends
// nothing and skips the HP scan.
void StoryGameBridge::notifyUnitDeath(const UnitPtr& deadUnit, const UnitPtr& killer) {
    const auto self = impl_;
    self->unitDied(deadUnit, killer);
}

// Every operation holds the state for its own duration (see impl_).

bool StoryGameBridge::spawnUnit(const std::string& cardId, Position position, Player player) {
    const auto self = impl_;
    return self->spawnUnit(cardId, position, player);
}

bool StoryGameBridge::moveUnit(Position from, Position to) {
    const auto self = impl_;
    return self->moveUnit(from, to);
}

bool StoryGameBridge::removeUnit(Position position) {
    const auto self = impl_;
    return self->removeUnit(position);
}

bool StoryGameBridge::setUnitHp(Position position, std::int64_t hp) {
    const auto self = impl_;
    return self->setUnitHp(position, hp);
}

bool StoryGameBridge::modifyUnitStat(Position position, const std::string& stat, std::int64_t amount) {
    const auto self = impl_;
    return self->modifyUnitStat(position, stat, amount);
}

bool StoryGameBridge::drawCard(Player player) {
    const auto self = impl_;
    return self->drawCard(player);
}

bool StoryGameBridge::addCardToHand(Player player, const std::string& cardId) {
    const auto self = impl_;
    return self->addCardToHand(player, cardId);
}

bool StoryGameBridge::removeCardFromHand(Player player, std::int64_t handIndex) {
    const auto self = impl_;
    return self->removeCardFromHand(player, handIndex);
}

void StoryGameBridge::setFlow(Player player, std::int64_t amount) {
    const auto self = impl_;
    self->setFlow(player, amount);
}

void StoryGameBridge::addFlow(Player player, std::int64_t amount) {
    const auto self = impl_;
    self->addFlow(player, amount);
}

void StoryGameBridge::forcePhase(GamePhase phase) {
    const auto self = impl_;
    self->forcePhase(phase);
}

void StoryGameBridge::endTurn() {
    const auto self = impl_;
    // Guards the turn manager pointer in the next line, not just the state: neither may be touched
    // after the match has ended.
    if (!self->state()) return;
    self->turnManager->endMainPhase();
    say("Ended turn");
}

void StoryGameBridge::highlightTile(Position position) {
    if (!impl_->state()) return;
    // A set, so highlighting the same cell again changes nothing. The position is stored as given,
    // without a check that it is on the board.
    impl_->highlightedTiles.insert(position);
    say("Highlighted tile at " + position.toString());
}

void StoryGameBridge::highlightCard(Player player, std::int64_t handIndex) {
    if (!impl_->state()) return;
    // Stores the hand index and not the card, and does not compare it with the size of the hand.
    impl_->highlightedCards[player].insert(handIndex);
    say("Highlighted card " + std::to_string(handIndex) + " for " + toString(player));
}

void StoryGameBridge::highlightUnit(Position position) {
    if (!impl_->state()) return;
    impl_->highlightedUnits.insert(position);
    say("Highlighted unit at " + position.toString());
}

void StoryGameBridge::clearHighlights() {
    if (!impl_->state()) return;
    impl_->highlightedTiles.clear();
    // Empties the inner sets and keeps the map's entries, so both players are still present for
    // readers afterwards.
    for (auto it = impl_->highlightedCards.begin(); it != impl_->highlightedCards.end(); ++it) it.value().clear();
    impl_->highlightedUnits.clear();
    say("Cleared all highlights");
}

void StoryGameBridge::winBattle() {
    const auto self = impl_;
    self->forceResult(true);
}

void StoryGameBridge::loseBattle() {
    const auto self = impl_;
    self->forceResult(false);
}

void StoryGameBridge::setAiBehavior(const std::string& behavior) {
    if (!impl_->state()) return;
    say("Set AI behavior to " + behavior);
}

void StoryGameBridge::playEffect(const std::string& effectType, std::optional<Position> position) {
    if (!impl_->state()) return;
    static const std::array<std::string_view, 6> known{"damage", "attack", "heal", "buff", "spawn", "summon"};
    const std::string word = lowerAscii(effectType);
    // Case does not matter, so "Heal" counts as known. An unknown type gets a line of its own and
    // then the usual one as well.
    if (std::find(known.begin(), known.end(), word) == known.end()) say("Unknown effect type: " + effectType);
    say("Playing effect: " + effectType + " at " + (position ? position->toString() : std::string("null")));
}

void StoryGameBridge::playSound(const std::string& soundId) {
    if (!impl_->state()) return;
    say("Playing sound: " + soundId);
}

void StoryGameBridge::screenShake(double intensity) {
    if (!impl_->state()) return;
    say("Screen shake: intensity=" + formatReal(intensity));
}

void StoryGameBridge::pauseGame() {
    if (!impl_->state()) return;
    say("Game paused");
}

void StoryGameBridge::resumeGame() {
    if (!impl_->state()) return;
    say("Game resumed");
}

// Does not go through state(), so the result can still be read after the match has been reset or
// destroyed.
std::optional<bool> StoryGameBridge::forcedOutcome() const { return impl_->forcedOutcome; }

const OrderedSet<Position>& StoryGameBridge::highlightedTiles() const { return impl_->highlightedTiles; }

const OrderedMap<Player, OrderedSet<std::int64_t>>& StoryGameBridge::highlightedCards() const {
    return impl_->highlightedCards;
}

const OrderedSet<Position>& StoryGameBridge::highlightedUnits() const { return impl_->highlightedUnits; }

}  // namespace veyra
