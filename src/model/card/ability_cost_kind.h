#pragma once

namespace veyra {

// What an ability costs, in the kinds both battle and activated abilities know.
enum class AbilityCostKind { discardCard, payFlow, sacrificeHp, tap, none };

}  // namespace veyra
