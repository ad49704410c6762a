#include "app/heap_warmup.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace veyra {
namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

// Brings in the pages of [begin, begin + bytes) without changing what they
// hold: the system maps them writable in one call, and a read of each page
// makes the mapping take effect for this process (on a virtual machine the
// call alone leaves a cost on each page's first access). Where the call is
// not known, each page is written once.
void bringIn(unsigned char* begin, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0 || bytes < page) return;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    if (end <= first) return;
    auto* from = reinterpret_cast<unsigned char*>(first);
    const std::size_t span = end - first;
    if (::madvise(from, span, MADV_POPULATE_WRITE) == 0) {
        for (std::size_t at = 0; at < span; at += page) {
            const unsigned char seen = static_cast<volatile unsigned char*>(from)[at];
            static_cast<void>(seen);
        }
        return;
    }
    for (std::size_t at = 0; at < span; at += page) static_cast<volatile unsigned char*>(from)[at] = 0;
}

}  // namespace

HeapWarmup::HeapWarmup(std::size_t bytes) : bytes_(bytes) {
#if defined(__GLIBC__)
    if (bytes == 0) return;
    // A block this large is mapped apart from the heap, and freeing it makes
    // the allocator keep blocks up to its size in the heap from then on
    // (glibc's sliding threshold): the second request is carved from the
    // heap, and once freed its pages serve the requests that follow.
    // Through a volatile pointer: a request freed at once may be left out.
    void* volatile first = std::malloc(bytes);
    std::free(first);
    block_ = std::malloc(bytes);
    if (!block_) return;
    try {
        worker_ = std::thread([block = static_cast<unsigned char*>(block_), bytes] { bringIn(block, bytes); });
    } catch (...) {
        // No thread: the program starts as it would without the warm-up.
    }
#endif
}

HeapWarmup::~HeapWarmup() { release(); }

void HeapWarmup::release() {
    if (worker_.joinable()) worker_.join();
    std::free(block_);
    block_ = nullptr;
}

}  // namespace veyra
