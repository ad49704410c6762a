#include "app/page_warmup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace veyra {
namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

constexpr std::size_t kPagesAtOnce = 64;

// The size of the system's large pages where it makes them for ordinary
// memory on request (2 MB on x86-64).
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// Asks for large pages over the part of [first, end) they fit in whole. A
// large page comes in with one fault where its small pages take 512 (on a
// virtual machine each small one costs tens of microseconds the first time:
// 8 MB took 13-17 ms, in large pages under 1 ms), and it holds what the
// small ones held. Where the system makes none, the pages come in as before.
void askForLargePages(std::uintptr_t first, std::uintptr_t end) {
    const std::uintptr_t from = (first + kLargePage - 1) / kLargePage * kLargePage;
    const std::uintptr_t to = end / kLargePage * kLargePage;
    if (from < to) static_cast<void>(::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE));
}

// Brings in the pages wholly inside [begin, begin + bytes), a few at a time
// until `stop` is set: the system maps them writable in one call, which keeps
// what they hold, and a read of each page makes the mapping take effect for
// this process (on a virtual machine the call alone leaves a cost on each
// page's first access). Where the call is not known, nothing is done:
// writing would change what the pages hold.
// `reached`, when given, follows where the pages are in up to.
void bringIn(const unsigned char* begin, std::size_t bytes, const std::atomic<bool>& stop,
             std::atomic<const unsigned char*>* reached = nullptr) {
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    askForLargePages(first, end);
    for (std::uintptr_t at = first; at < end && !stop.load(std::memory_order_relaxed);) {
        const std::uintptr_t next = std::min<std::uintptr_t>(end, at + kPagesAtOnce * page);
        if (::madvise(reinterpret_cast<void*>(at), next - at, MADV_POPULATE_WRITE) != 0) return;
        for (; at < next; at += page) {
            const unsigned char seen = *reinterpret_cast<const volatile unsigned char*>(at);
            static_cast<void>(seen);
        }
        if (reached) reached->store(reinterpret_cast<const unsigned char*>(at), std::memory_order_relaxed);
    }
}

}  // namespace

PageWarmup::~PageWarmup() { stopAndWait(); }

void PageWarmup::start(const void* begin, std::size_t bytes) {
    if (worker_.joinable() || !begin || bytes == 0) return;
    stop_.store(false, std::memory_order_relaxed);
    const auto* from = static_cast<const unsigned char*>(begin);
    end_ = from + bytes;
    reached_.store(from, std::memory_order_relaxed);
    try {
        worker_ = std::thread([this, from, bytes] { bringIn(from, bytes, stop_, &reached_); });
    } catch (...) {
        // No thread: the pages come in as they are first used.
    }
}

void PageWarmup::finish() {
    if (worker_.joinable()) worker_.join();
}

void PageWarmup::stopAndWait() {
    stop_.store(true, std::memory_order_relaxed);
    finish();
}

void PageWarmup::stopAndBringInTheRest() {
    const bool running = worker_.joinable();
    stopAndWait();
    if (!running) return;
    const unsigned char* from = reached_.load(std::memory_order_relaxed);
    if (from < end_) {
        const std::atomic<bool> never{false};
        bringIn(from, static_cast<std::size_t>(end_ - from), never);
    }
}

HeapWarmup::HeapWarmup(std::size_t bytes) {
#if defined(__GLIBC__)
    if (bytes == 0) return;
    // A block this large is mapped apart from the heap, and freeing it makes
    // the allocator keep blocks up to its size in the heap from then on
    // (glibc's sliding threshold): the second request is carved from the
    // heap, and once freed its pages serve the requests that follow. Through
    // volatile pointers: a request freed at once may be left out, and the
    // block is only read, whatever it holds.
    void* volatile first = std::malloc(bytes);
    std::free(first);
    void* volatile block = std::malloc(bytes);
    block_ = block;
    pages_.start(block_, bytes);
#else
    static_cast<void>(bytes);
#endif
}

HeapWarmup::~HeapWarmup() { release(); }

void HeapWarmup::release() {
    pages_.stopAndWait();
    std::free(block_);
    block_ = nullptr;
}

}  // namespace veyra
