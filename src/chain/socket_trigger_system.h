#pragma once

namespace veyra {

// Kept by the match beside the chain controller, which does all the socket
// trigger work itself (collection, matching, bookkeeping after resolution).
class SocketTriggerSystem {};

}  // namespace veyra
