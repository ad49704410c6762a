/*
 * Answers how a socketed card behaves and tracks its trigger state. What kind of card it is comes
 * from the CardModel's socketConfig; whether it may trigger now also depends on the mutable flags
 * and triggersThisTurn. Ask canTriggerOnTurn before calling flipFaceUp, which does no checking
 * itself. The card pointer must not be null, since the queries and both output forms read through
 * it.
 */
#include "model/match/socketed_card.h"
#include "base/text.h"

#include <utility>

namespace veyra {

namespace {
constexpr const char* kLabelNonSocket = "Non-Socket Card";
constexpr const char* kLabelContinuous = "Continuous";
constexpr const char* kLabelUnknown = "Unknown";
constexpr const char* kLabelTrigger = "Trigger (One-Shot)";

}  // namespace

SocketedCard::SocketedCard(std::string instanceId, std::shared_ptr<const CardModel> card, Player owner,
                           std::int64_t slotIndex, std::int64_t socketedOnTurn, bool isFaceUp)
    : instanceId(std::move(instanceId)),
      card(std::move(card)),
      owner(owner),
      slotIndex(slotIndex),
      socketedOnTurn(socketedOnTurn),
      isFaceUp(isFaceUp) {}

bool SocketedCard::isVeyraSocket() const { return card->isSocket(); }

bool SocketedCard::isTrigger() const { return card->socketConfig && card->socketConfig->oneShot; }

bool SocketedCard::isOneShot() const { return !card->socketConfig || card->socketConfig->oneShot; }

bool SocketedCard::isContinuous() const { return card->socketConfig && !card->socketConfig->oneShot; }

std::string SocketedCard::socketTypeDisplay() const {
    if (!isVeyraSocket()) return kLabelNonSocket;
    if (isContinuous()) return kLabelContinuous;
    // A socket card without a socketConfig ends here, so the label below is left for one-shot
    // cards only.
    if (!card->socketConfig) return kLabelUnknown;
    return kLabelTrigger;
}

bool SocketedCard::canTriggerOnTurn() const {
    if (!isTrigger() || !isEnabled || isFaceUp || isInCooldown) return false;
    const auto& limit = card->socketConfig->triggersPerTurn;
    // No limit means any count passes; with a limit of 1, one earlier trigger makes 1 < 1 false.
    return !limit || triggersThisTurn < *limit;
}

void SocketedCard::flipFaceUp() {
    isFaceUp = true;
    ++triggersThisTurn;
}

bool SocketedCard::toggleEnabled() {
    // Only a one-shot card still face down can be switched; false means isEnabled is untouched.
    if (!card->socketConfig || !card->socketConfig->oneShot || isFaceUp) return false;
    isEnabled = !isEnabled;
    return true;
}

Json SocketedCard::toJson() const {
    Json out = Json::object();
    out["instanceId"] = instanceId;
    // Only the card's id is written, so a reader has to look the model up again.
    out["cardId"] = card->id;
    out["owner"] = std::string(valueName(owner));
    out["slotIndex"] = slotIndex;
    out["socketedOnTurn"] = socketedOnTurn;
    out["isFaceUp"] = isFaceUp;
    out["isEnabled"] = isEnabled;
    out["triggersThisTurn"] = triggersThisTurn;
    out["hasUsedIgnitionThisTurn"] = hasUsedIgnitionThisTurn;
    out["isInCooldown"] = isInCooldown;
    return out;
}

std::string SocketedCard::toString() const {
    return "SocketedCard(" + card->name + ", slot:" + std::to_string(slotIndex) + ", type:" + socketTypeDisplay() +
           ", enabled:" + boolText(isEnabled) + ", faceUp:" + boolText(isFaceUp) + ")";
}

}  // namespace veyra
