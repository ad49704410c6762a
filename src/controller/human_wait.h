#pragma once

namespace veyra {

// What the turn loop waits on from the person at the machine, if anything.
// Each wait has one way forward: END TURN ends the main phase, the unit's
// action (or WAIT) its battle turn, and a pass the standby wait and a
// response window in which the person holds priority.
enum class HumanWait { none, mainPhase, battleTurn, standby, responseWindow };

}  // namespace veyra
