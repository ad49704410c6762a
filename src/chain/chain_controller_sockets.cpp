// The socket side of the chain controller: which ready trigger sockets fire
// for an event, the effect a socket becomes, and what happens to a socket
// once its link has resolved.
#include <utility>

#include "base/log.h"
#include "base/text.h"
#include "chain/chain_controller.h"

namespace veyra {

namespace {

constexpr const char* kSocketPrefix = "[SOCKET] ";
// Marks a chain effect as coming from a socket. createSocketActivatableEffect puts it before the
// instance id and handleSocketTriggerResolution strips it again to find the slot, so both must
// keep using this one constant.
constexpr const char* kSocketIdPrefix = "socket_";

std::string_view playerTag(Player player) { return player == Player::player1 ? "P1" : "P2"; }

// The first unit among the keys, in order, that the context holds.
UnitPtr firstUnit(const EventContext* context, std::initializer_list<const char*> keys) {
    // A missing context counts as holding no unit, so callers fall back to a fixed cell for the
    // socket's owner.
    if (!context) return nullptr;
    for (const char* key : keys)
        if (UnitPtr unit = context->unit(key)) return unit;
    return nullptr;
}

}  // namespace

// The parts are only views, so whatever they point to must live until the call ends. Temporaries
// built in the argument list, such as NumberText, do.
void ChainController::logSocket(std::initializer_list<std::string_view> parts) const {
    // A handful of these lines go out for every event that could fire a
    // socket: joined in one reused buffer rather than built as strings.
    thread_local std::string line;
    // Assigning drops the previous line's text but normally keeps the buffer's capacity, which is
    // what makes the reuse worthwhile.
    line = kSocketPrefix;
    for (std::string_view part : parts) line += part;
    Log::print(line);
}

// Goes through both players' ready sockets and turns each one that matches the condition and is
// affordable into an effect. The result holds player1's effects before player2's, whoever's turn
// it is; putting the turn player first is left to the chaining step.
std::vector<EffectPtr> ChainController::collectSocketTriggers(const EventContext& context, Player eventPlayer,
                                                              std::string_view condition,
                                                              std::optional<Player> affectedPlayer) {
    std::vector<EffectPtr> found;
    if (!gameState) return found;
    logSocket({"=== COLLECTING SOCKET TRIGGERS ==="});
    logSocket({"  Condition: ", condition});
    logSocket({"  Event Player: ", playerTag(eventPlayer)});
    logSocket({"  Affected Player: ", affectedPlayer ? playerTag(*affectedPlayer) : std::string_view("N/A")});
    logSocket({"  Current Turn: ", NumberText(gameState->turnNumber)});

    for (Player player : {Player::player1, Player::player2}) {
        PlayerState& side = gameState->playerState(player);
        const auto ready = side.getReadyTriggers();
        logSocket({"  ", playerTag(player), ": ", NumberText(static_cast<long long>(side.occupiedSocketCount())),
                   " sockets, ", NumberText(static_cast<long long>(ready.size())), " ready triggers, Flow: ",
                   NumberText(side.flow)});
        // This pass only reports the slots, empty ones excluded. The decision is made in the next
        // loop, which walks the ready list fetched above.
        for (std::size_t slot = 0; slot < side.socketSlots.size(); ++slot) {
            const auto& socket = side.socketSlots[slot];
            if (!socket) continue;
            const CardModel& card = *socket->card;
            logSocket({"    Slot ", NumberText(static_cast<long long>(slot)), ": ", card.name, " | trigger=",
                       card.effects.empty() ? std::string_view("none") : std::string_view(card.effects.front().trigger),
                       " | cost=", NumberText(card.cost), " | enabled=", boolText(socket->isEnabled),
                       " | faceUp=", boolText(socket->isFaceUp), " | ready=", boolText(socket->canTriggerOnTurn()),
                       " | socketedTurn=", NumberText(socket->socketedOnTurn)});
        }
        for (const auto& socket : ready) {
            const CardModel& card = *socket->card;
            const bool matches = socketMatchesTrigger(*socket, condition, player, eventPlayer, affectedPlayer);
            logSocket({"    Checking ", card.name, ": matches=", boolText(matches)});
            if (!matches) continue;
            // Flow is not reserved: two sockets may each pass this test on the same flow.
            if (side.flow < card.cost) {
                // A cost equal to the current Flow is enough: with 3 Flow a cost of 3 passes and a
                // cost of 4 ends here. Nothing is deducted while collecting; payment happens when
                // the link resolves.
                logSocket({"    >>> TRIGGER SKIPPED: ", card.name, " - insufficient Flow (cost=", NumberText(card.cost),
                           ", have=", NumberText(side.flow), ")"});
                continue;
            }
            // Passing the context by value gives every effect its own copy, so it does not depend
            // on the caller's object still existing at resolution.
            if (EffectPtr effect = createSocketActivatableEffect(*socket, context)) {
                found.push_back(std::move(effect));
                logSocket({"    >>> TRIGGER FOUND: ", card.name, " (", condition, ") - cost=", NumberText(card.cost),
                           ", affordable"});
            }
        }
    }
    logSocket({"  Total triggers found: ", NumberText(static_cast<long long>(found.size()))});
    logSocket({"================================="});
    return found;
}

// Decides by the text of the trigger and by who owns the socket, who caused the event
// (eventPlayer) and who suffers it (affectedPlayer). Apart from log lines it changes nothing.
bool ChainController::socketMatchesTrigger(const SocketedCard& socket, std::string_view condition, Player socketOwner,
                                           Player eventPlayer, std::optional<Player> affectedPlayer) const {
    const std::string_view owner = playerTag(socketOwner);
    // Without an affected player this is false for both owners, so the dying-unit, champion-damage
    // and attacked-ally triggers below can never be accepted for such an event.
    const bool ownerIsAffected = affectedPlayer && *affectedPlayer == socketOwner;
    // The first accepted entry decides; a rejected one lets the next be tried.
    for (const auto& entry : socket.card->effects) {
        const std::string& trigger = entry.trigger;
        if (trigger != condition) {
            logSocket({"      Trigger mismatch: card has \"", trigger, "\", looking for \"", condition, "\""});
            continue;
        }
        logSocket({"      Trigger condition matched: ", trigger});
        // The prefix is tested before the exact names, so every trigger that starts this way
        // follows one rule: for an event by player1 only player2's sockets are accepted. The
        // affected player plays no part.
        if (trigger.starts_with("when_opponent_")) {
            if (socketOwner != eventPlayer) {
                logSocket({"      ACCEPTED: Opponent trigger - socket owner ", owner, ", event by ",
                           playerTag(eventPlayer)});
                return true;
            }
            logSocket({"      REJECTED: \"when_opponent_\" trigger but event caused by socket owner (", owner, " == ",
                       playerTag(eventPlayer), ")"});
        } else if (trigger == "when_your_unit_dies") {
            // Only the owner of the loss counts, not who caused it, so a unit lost through its own
            // player's action triggers this too.
            if (ownerIsAffected) {
                logSocket({"      ACCEPTED: Your unit dies trigger - socket owner ", owner});
                return true;
            }
            logSocket({"      REJECTED: \"when_your_unit_dies\" but affected player != socket owner"});
        } else if (trigger == "when_champion_takes_damage" || trigger == "when_king_takes_damage") {
            // Both spellings share this rule, but the equality test above still applies: a card
            // written with one spelling does not answer a condition that uses the other.
            if (ownerIsAffected) {
                logSocket({"      ACCEPTED: Champion damage trigger - socket owner ", owner});
                return true;
            }
            logSocket({"      REJECTED: Champion damage trigger but affected player != socket owner"});
        } else if (trigger == "when_ally_attacked") {
            // Needs both tests. When player1 attacks a unit of player2, the event player is P1 and
            // the affected player P2: P2's socket is accepted, P1's is rejected.
            if (ownerIsAffected && socketOwner != eventPlayer) {
                logSocket({"      ACCEPTED: Ally attacked trigger - socket owner ", owner, ", attacker ",
                           playerTag(eventPlayer)});
                return true;
            }
            logSocket({"      REJECTED: \"when_ally_attacked\"",
                       ownerIsAffected ? " but attacker is socket owner" : " but affected player != socket owner"});
        } else {
            // Any other trigger text fires for sockets of both players, including the one who
            // caused the event.
            logSocket({"      ACCEPTED: Generic trigger match"});
            return true;
        }
    }
    logSocket({"      NO MATCH: No effects matched the trigger condition"});
    return false;
}

EffectPtr ChainController::createSocketActivatableEffect(const SocketedCard& socket,
                                                         std::optional<EventContext> contextData) const {
    const CardPtr& card = socket.card;
    if (!card || card->effects.empty()) return nullptr;
    // The first "when_" entry, whichever entry matched the event.
    const CardEffect* entry = &card->effects.front();
    // If no entry starts with "when_", the first entry of the card stays selected.
    for (const auto& candidate : card->effects) {
        if (candidate.trigger.starts_with("when_")) {
            entry = &candidate;
            break;
        }
    }
    auto effect = std::make_shared<ActivatableEffect>();
    // An instance id of "a7" gives "socket_a7". This id is the effect's only way back to its slot,
    // since the socket itself is not stored.
    effect->id = kSocketIdPrefix + socket.instanceId;
    effect->name = card->name;
    effect->speed = SpellSpeed::speed2;
    effect->type = EffectType::triggerMandatory;
    effect->sourceCard = card;
    effect->owner = socket.owner;
    effect->trigger = entry->trigger;
    effect->target = entry->target;
    effect->action = entry->effect;
    effect->value = entry->value;
    effect->contextData = std::move(contextData);
    return effect;
}

// Settles a socket after its link: finds the slot, pays, turns the card up, shows and announces
// it, then removes a one-shot. The listener therefore sees the Flow already paid and the card
// still in its slot.
void ChainController::handleSocketTriggerResolution(const ChainLink& link) {
    const ActivatableEffect& effect = *link.effect;
    // Links whose effect did not come from a socket are ignored, so the caller need not sort them
    // out first.
    if (!effect.id.starts_with(kSocketIdPrefix) || !gameState) return;
    PlayerState& owner = gameState->playerState(effect.owner);
    const std::string instanceId = effect.id.substr(std::string_view(kSocketIdPrefix).size());
    // The link's own context wins over the one stored at collection. The pointer refers into the
    // link or its effect, so both must outlive this call.
    const EventContext* context = link.contextData ? &*link.contextData
                                  : effect.contextData ? &*effect.contextData
                                                       : nullptr;

    std::size_t slot = 0;
    while (slot < owner.socketSlots.size() &&
           !(owner.socketSlots[slot] && owner.socketSlots[slot]->instanceId == instanceId))
        ++slot;
    // The card has left its slot: nothing to pay or move.
    if (slot == owner.socketSlots.size()) return;
    // Kept alive here even if a callback below empties the slot.
    const PlayerState::SocketPtr socket = owner.socketSlots[slot];
    const CardModel& card = *socket->card;

    if (card.cost > 0) {
        owner.spendFlow(card.cost);
        log("Socket trigger " + card.name + " paid " + std::to_string(card.cost) + " Flow (remaining: " +
            std::to_string(owner.flow) + ")");
    }
    socket->flipFaceUp();
    log("Socket trigger " + card.name + " flipped face-up");
    playSocketTriggerVfx(*socket, context);
    fireSocketNotification(*socket, link);
    if (socket->isOneShot()) {
        log("One-shot socket " + card.name + " removed and sent to scrap pile");
        // Moved only from the slot it still holds, so the card is never duplicated.
        if (owner.socketSlots[slot] == socket) {
            // The local pointer still holds the socket after the slot is emptied, which keeps its
            // card readable for the next line.
            owner.socketSlots[slot].reset();
            owner.graveyard.push_back(socket->card);
        }
    }
}

void ChainController::playSocketTriggerVfx(const SocketedCard& socket, const EventContext* context) {
    if (!vfxController || !gameState) return;
    const std::string& karma = socket.card->karma;
    // Every karma other than "white" and "black", an empty one included, gets the neutral picture.
    const std::string effectId = karma == "white"   ? "socket_trigger_white"
                                 : karma == "black" ? "socket_trigger_black"
                                                    : "socket_trigger_neutral";
    // The order is a priority: if the context holds both a defender and a champion, the picture
    // appears on the defender.
    UnitPtr unit = firstUnit(context, {"defender", "deadUnit", "summonedUnit", "champion"});
    const Position position = unit                                ? unit->position
                              : socket.owner == Player::player1 ? Position(12, 7)
                                                                : Position(2, 7);
    playVfx(effectId, position);
    log("Playing socket trigger VFX: " + effectId + " at " + position.toString() + " for " + socket.card->name);
}

void ChainController::fireSocketNotification(const SocketedCard& socket, const ChainLink& link) {
    // Calling an empty std::function would throw, so having no listener ends the work here.
    if (!onSocketTriggered) return;
    const EventContext* context = link.contextData           ? &*link.contextData
                                  : link.effect->contextData ? &*link.effect->contextData
                                                             : nullptr;
    // No "champion" here: a champion-damage socket is shown at the base cell.
    UnitPtr unit = firstUnit(context, {"defender", "deadUnit", "summonedUnit"});
    // These fallback cells differ by one in the first coordinate from those of the picture: 13
    // rather than 12 for player1, 1 rather than 2 for player2.
    const Position position = unit                                ? unit->position
                              : socket.owner == Player::player1 ? Position(13, 7)
                                                                : Position(1, 7);
    const CardPtr& card = socket.card;
    std::optional<std::string> description;
    // Taken from the card's first entry, which need not be the entry the effect was built from. A
    // card without entries passes no description.
    if (!card->effects.empty()) description = card->effects.front().description;
    log("Firing socket notification: " + card->name + " at " + position.toString());
    onSocketTriggered(card->name, card->karma, position, description, card);
}

}  // namespace veyra
