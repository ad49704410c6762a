/*
 * Runs the exchange of activations and passes in a response window. Offered effects are sorted
 * into the window, and each accepted activation adds a link, hands priority to the other side and
 * wipes both passes. Two passes in a row therefore end the exchange: a window without links
 * closes, while one with links resolves them from last to first through the callbacks. After that
 * the window stays open only if it still holds effects.
 */
#include "chain/chain_system.h"

#include <algorithm>

namespace veyra {

std::string ActivatableEffect::toString() const {
    // The enumeration counts from 0, so speed2 has index 1 and is printed as Speed 2.
    return name + " (Speed " + std::to_string(static_cast<int>(speed) + 1) + ", " + veyra::toString(type) + ")";
}

std::string ChainLink::toString() const {
    return "Chain Link " + std::to_string(number) + ": " + (effect ? effect->name : std::string());
}

std::vector<ChainLinkPtr> Chain::resolutionOrder() const { return {links.rbegin(), links.rend()}; }

void ResponseWindow::passPriority() {
    // Only the holder of priority can pass, so the flag to set follows from priorityPlayer alone.
    if (priorityPlayer == turnPlayer) {
        turnPlayerPassed = true;
        priorityPlayer = opponentOf(turnPlayer);
    } else {
        opponentPassed = true;
        priorityPlayer = turnPlayer;
    }
}

void ResponseWindow::resetPasses() {
    turnPlayerPassed = false;
    opponentPassed = false;
}

ResponseWindowPtr ChainManager::openResponseWindow(const std::vector<EffectPtr>& opponentEffects,
                                                   ResponseTrigger trigger, TriggerData triggerData,
                                                   Player turnPlayer,
                                                   const std::vector<EffectPtr>& turnPlayerEffects) {
    auto window = std::make_shared<ResponseWindow>();
    window->trigger = trigger;
    window->triggerData = std::move(triggerData);
    window->turnPlayer = turnPlayer;
    window->priorityPlayer = turnPlayer;
    currentWindow = window;

    // Mandatory triggers of both sides share one list, the turn player's first; everything else
    // stays with its side.
    for (const auto& effect : turnPlayerEffects) {
        if (effect->type == EffectType::triggerMandatory) window->mandatoryEffects.push_back(effect);
        else window->turnPlayerEffects.push_back(effect);
    }
    for (const auto& effect : opponentEffects) {
        if (effect->type == EffectType::triggerMandatory) window->mandatoryEffects.push_back(effect);
        else window->opponentEffects.push_back(effect);
    }
    // currentWindow is already set and the lists are filled, so the callback can activate or pass
    // at once.
    if (onWindowOpened) onWindowOpened(window);
    return window;
}

void ChainManager::activateEffect(Player player, const EffectPtr& effect, const UnitPtr& targetUnit) {
    ResponseWindowPtr window = currentWindow;
    if (!window || !effect) return;
    if (!window->chain) window->chain = std::make_shared<Chain>();

    auto link = std::make_shared<ChainLink>();
    // Counted before the link is added: with two links present the new one gets number 3.
    link->number = static_cast<std::int64_t>(window->chain->links.size()) + 1;
    link->effect = effect;
    link->player = player;
    link->targetUnit = targetUnit;
    if (effect->contextData && !effect->contextData->empty()) link->contextData = effect->contextData;
    window->chain->links.push_back(std::move(link));

    window->priorityPlayer = opponentOf(player);
    window->resetPasses();
    // Compares pointers, so only this very object leaves the lists; another effect with an equal
    // id stays.
    auto drop = [&](std::vector<EffectPtr>& list) { std::erase(list, effect); };
    drop(window->turnPlayerEffects);
    drop(window->opponentEffects);
}

void ChainManager::passPriority() {
    ResponseWindowPtr window = currentWindow;
    if (!window) return;
    window->passPriority();
    if (!window->turnPlayerPassed || !window->opponentPassed) return;
    if (window->chain && !window->chain->isEmpty()) resolveChain();
    else closeResponseWindow();
}

void ChainManager::resolveChain() {
    // Held locally: a callback may close or replace the current window.
    ResponseWindowPtr window = currentWindow;
    if (!window || !window->chain || window->chain->isEmpty()) return;
    std::shared_ptr<Chain> chain = window->chain;
    // Detached and passes cleared before any callback runs, so a pass made
    // from inside a callback cannot resolve the same chain a second time.
    window->chain.reset();
    window->resetPasses();

    if (onChainResolving) onChainResolving(*chain);
    // The negated flag is read when each link's turn comes, so a link can still cancel one below
    // it. With links 1, 2 and 3, the callback for 3 may mark 2, and then only 1 follows.
    for (const auto& link : chain->resolutionOrder()) {
        if (!link->negated && onLinkResolved) onLinkResolved(link);
    }
    chainHistory.push_back(chain);

    // A window a callback already closed or replaced is left to its new owner.
    if (currentWindow != window) return;
    if (window->mandatoryEffects.empty() && window->turnPlayerEffects.empty() && window->opponentEffects.empty())
        closeResponseWindow();
}

void ChainManager::closeResponseWindow() {
    if (!currentWindow) return;
    // Cleared before the callback, which may then open a new window without having it wiped here.
    currentWindow.reset();
    if (onWindowClosed) onWindowClosed();
}

}  // namespace veyra
