#pragma once

namespace veyra {

// Rounds of the event loop settle() runs unless told: enough for the longest
// chain of waits the screens start, each resuming on the next turn of the loop.
inline constexpr int kDefaultSettleRounds = 60;

// Lets what the event loop has queued run, as the running game would between
// a person's actions: the deletions already asked for first, then `rounds`
// turns of the loop, each followed by the deletions asked for during it (a
// test's processEvents outside a running loop leaves deleteLater() alone).
// settle(0) delivers the pending deletions only.
void settle(int rounds = kDefaultSettleRounds);

}  // namespace veyra
