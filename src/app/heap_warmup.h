#pragma once

#include <cstddef>
#include <thread>

namespace veyra {

// Memory the program writes for the first time costs a fault per page, and
// on some systems (virtual machines that map a page for the guest on its
// first use) each costs tens of microseconds: the first frame, which makes
// its pictures and sprites in fresh memory, spent more time in faults than
// in drawing. A warm-up takes a block of the main thread's heap at start and
// has a thread of its own bring its pages in while the main thread sets up;
// once released, the main thread's next allocations are carved from pages
// already in place.
//
// Only the worker touches the block, and only until release(), which joins
// it before the block is freed: nothing else can be handed that memory
// while the worker is at it.
class HeapWarmup {
public:
    explicit HeapWarmup(std::size_t bytes);
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // Waits for the worker and gives the block back to the heap. Does
    // nothing the second time.
    void release();

private:
    void* block_ = nullptr;
    std::size_t bytes_ = 0;
    std::thread worker_;
};

}  // namespace veyra
