/*
 * Adapts a running game to the narrow interface the AI plays through, and builds controllers on
 * top of it. A controller made from a game manager gets a thin port whose calls go straight to
 * that manager, its activation manager or its item executor, so the AI's plays run through the
 * manager's own entry points. The port keeps no match state of its own and looks everything up
 * again at each call.
 */
#include "ai/ai_controller_factory.h"

#include <stdexcept>

#include "ai/ai_controller.h"
#include "match/item_system_executor.h"

namespace veyra {
namespace {

class GameManagerPort final : public AIMatchPort {
public:
    explicit GameManagerPort(GameManager& gameManager) : gm_(gameManager) {}

    GameState& gameState() override {
        // The check comes before the dereference, so asking for the state before a match exists
        // raises a logic_error and not a null access.
        if (!gm_.gameState()) throw std::logic_error(GameManager::kNoMatch);
        return *gm_.gameState();
    }
    LifetimeToken lifetimeToken() override { return gm_.lifetimeToken(); }

    std::vector<UnitPtr> getValidAttackTargets(const UnitPtr& unit) override { return gm_.getValidAttackTargets(unit); }
    QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(UnitPtr attacker, UnitPtr target,
                                                                   std::optional<std::string> manifest) override {
        // Not a coroutine itself: the arguments are moved on and the manager's own task is
        // returned for the caller to await.
        return gm_.attackWithUnitAnimated(std::move(attacker), std::move(target), std::move(manifest));
    }
    std::vector<Position> getValidMovePositions(const UnitPtr& unit) override { return gm_.getValidMovePositions(unit); }
    std::optional<std::string> moveUnit(const UnitPtr& unit, const Position& to) override {
        return gm_.moveUnit(unit, to);
    }

    std::optional<std::string> startActivation(const CardPtr& card, std::optional<Position> targetPosition,
                                               const UnitPtr& targetUnit,
                                               const std::optional<std::vector<UnitPtr>>& tributes) override {
        return gm_.startCardActivation(card, false, targetPosition, targetUnit, tributes);
    }
    QCoro::Task<> waitForDisplayComplete(LifetimeToken lifetime) override {
        return gm_.activationManager().waitForDisplayComplete(std::move(lifetime));
    }
    std::optional<std::string> resolveActivation() override {
        return gm_.resolveCurrentActivation();
    }
    std::vector<UnitPtr> getValidEquipTargets(const CardPtr& item) override {
        // The executor can be null; the AI then gets an empty list, which its item phase treats as
        // having no valid equip target.
        ItemSystemExecutor* items = gm_.itemSystemExecutor();
        return items ? items->getValidEquipTargets(item) : std::vector<UnitPtr>{};
    }

private:
    // Held by reference and not owned, so the game manager must outlive the port.
    GameManager& gm_;
};

}  // namespace

std::unique_ptr<AIMatchPort> gameManagerPort(GameManager& gameManager) {
    return std::make_unique<GameManagerPort>(gameManager);
}

AIController::AIController(Player aiPlayer, AIConfig config, GameManager& gameManager, AIPersonalityPtr personality,
                           AIControllerOptions options)
    : AIController(aiPlayer, config, gameManagerPort(gameManager), std::move(personality), options) {}

AIControllerFactory aiControllerFactory() {
    return [](GameManager& gameManager, Player player, AIConfigPreset preset) {
        const AIConfig config = preset == AIConfigPreset::skip ? AIConfig::idle() : AIConfig::basic();
        // Each controller takes one draw from the shared random source, so creating one more, or
        // creating them in another order, changes the later draws.
        AIControllerOptions options{gameManager.random().nextU64(), &gameManager.pacer()};
        return std::make_shared<AIController>(player, config, gameManager, nullptr, options);
    };
}

}  // namespace veyra
