#pragma once

#include <thread>

namespace veyra {

// Two things the first window waits for that the platform keeps for the
// whole process, asked for ahead on a thread of its own while start-up runs:
// - the session bus: the accessibility bridge connects to it as the window
//   first shows, and the window waits for the connection (a few
//   milliseconds even where no bus can be found). The connection, made or
//   failed, is kept for every later asker, so the showing only reads it.
// - the system's font list: read the first time any text is measured, on
//   the splash in its first frame (the font configuration's files parsed and
//   every font's entry listed, some milliseconds). It is shared by every
//   thread, so the first text then only loads its own font.
// Nothing is drawn differently: the same connection and list, made earlier.
// A caller that needs either while the thread runs waits for it rather than
// doing it twice (both sit behind the platform's own locks).
//
// Made after the application object and ended before it: both belong to it.
class PlatformWarmup {
public:
    PlatformWarmup();
    ~PlatformWarmup();
    PlatformWarmup(const PlatformWarmup&) = delete;
    PlatformWarmup& operator=(const PlatformWarmup&) = delete;

    // Waits until both are done. Does nothing the second time.
    void finish();

private:
    std::thread worker_;
};

}  // namespace veyra
