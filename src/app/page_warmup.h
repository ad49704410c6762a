#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace veyra {

// Memory a process uses for the first time costs a fault per page, and on
// some systems (virtual machines that map a page for the guest on its first
// use) each costs tens of microseconds: the splash's first frame, which is
// drawn into a fresh window picture with pictures and sprites made in fresh
// memory, spent more time in faults than in drawing. A warm-up brings the
// pages of a span in on a thread of its own, without changing what they
// hold, while the main thread goes on with start-up. Where the system makes
// large pages on request, the span's whole large pages come in as such.
//
// The caller keeps the span allocated, and writes none of it, until
// finish() or stopAndWait() returns: the thread only reads it.
class PageWarmup {
public:
    PageWarmup() = default;
    ~PageWarmup();
    PageWarmup(const PageWarmup&) = delete;
    PageWarmup& operator=(const PageWarmup&) = delete;

    // Starts bringing in the pages of [begin, begin + bytes). Does nothing
    // while a warm-up runs, or when no thread can be started.
    void start(const void* begin, std::size_t bytes);
    // Waits until the pages are in. Does nothing when none is running.
    void finish();
    // Has the thread stop after the few pages it is at, and waits for it:
    // where it has not come to, the pages come in as they are first used,
    // as they would without it (a busy machine left it no core).
    void stopAndWait();
    // Has the thread stop after the few pages it is at, and brings in the
    // pages it had not come to on the calling thread, which then uses them:
    // brought in ahead they cost about a quarter of what they cost when first
    // written (a window's 4 MB picture: 9-15 ms against 33-52 ms on a virtual
    // machine). Does nothing when no warm-up was started since the last stop.
    void stopAndBringInTheRest();

private:
    std::atomic<bool> stop_{false};
    std::atomic<const unsigned char*> reached_{nullptr};
    const unsigned char* end_ = nullptr;
    std::thread worker_;
};

// A block of the main thread's heap brought in at start: once released, the
// main thread's next allocations (the first frame's pictures, sprites and
// canvases) are carved from pages already in place.
class HeapWarmup {
public:
    explicit HeapWarmup(std::size_t bytes);
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // Waits until the block's pages are in.
    void finish() { pages_.finish(); }
    // Stops the warm-up where it is and gives the block back to the heap.
    // Does nothing the second time.
    void release();

private:
    void* block_ = nullptr;
    PageWarmup pages_;
};

}  // namespace veyra
