// The chain controller's one call into the visual-effect controller, kept
// apart so the rest of the controller needs only its declaration.
#include "chain/chain_controller.h"
#include "feedback/vfx_controller.h"

namespace veyra {

void ChainController::playVfx(const std::string& effectId, const Position& position) {
    if (vfxController) vfxController->play(effectId, position);
}

}  // namespace veyra
