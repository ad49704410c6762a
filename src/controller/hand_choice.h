#pragma once

#include <vector>

#include "model/card/card_model.h"

namespace veyra {

class MatchSelection;

// A hand card that is played (cast, resolved or equipped) leaves the human's
// hand while the selection state keeps naming indexes into it. Without care
// the choice would pass to the card that moves into the played card's place:
// that card would glow as chosen and fill the detail panel, and a tap on it
// would let it go instead of choosing it.
//
// When one card of `before` has left the human's hand (cards drawn meanwhile
// join at its end), the state's hand indexes follow that card's removal and
// the choice of it ends; any other change leaves them alone.
void followPlayedHandCard(MatchSelection& state, const std::vector<CardPtr>& before);

}  // namespace veyra
