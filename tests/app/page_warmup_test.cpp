#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "app/page_warmup.h"

namespace veyra {
namespace {

std::size_t pageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// How many of the pages of [begin, begin + bytes) (page-aligned) are in.
std::size_t residentPages(const void* begin, std::size_t bytes) {
    std::vector<unsigned char> in(bytes / pageBytes());
    if (::mincore(const_cast<void*>(begin), bytes, in.data()) != 0) return 0;
    std::size_t count = 0;
    for (const unsigned char page : in) count += page & 1;
    return count;
}

// A fresh private mapping: none of its pages is in before it is used.
struct WarmupMapping {
    explicit WarmupMapping(std::size_t pages) : bytes(pages * pageBytes()) {
        memory = static_cast<unsigned char*>(
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    }
    ~WarmupMapping() {
        if (memory != MAP_FAILED) ::munmap(memory, bytes);
    }
    std::size_t bytes;
    unsigned char* memory;
};

// Whether this system brings pages in ahead on request (Linux 5.14 on).
bool systemBringsPagesIn() {
    WarmupMapping probe(4);
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
    return probe.memory != MAP_FAILED && ::madvise(probe.memory, probe.bytes, kPopulateWrite) == 0;
}

TEST(PageWarmupTest, BringsInEveryWholePageOfTheSpanAndKeepsWhatItHolds) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    constexpr std::size_t kPages = 64;
    WarmupMapping fresh(kPages);
    ASSERT_NE(fresh.memory, MAP_FAILED);
    ASSERT_EQ(residentPages(fresh.memory, fresh.bytes), 0u);
    PageWarmup warmup;
    warmup.start(fresh.memory, fresh.bytes);
    warmup.finish();
    EXPECT_EQ(residentPages(fresh.memory, fresh.bytes), kPages);
    for (std::size_t at = 0; at < fresh.bytes; ++at) ASSERT_EQ(fresh.memory[at], 0) << at;

    // Written pages keep what they hold; of a span that starts and ends
    // inside pages, only the whole pages are brought in.
    WarmupMapping held(kPages);
    ASSERT_NE(held.memory, MAP_FAILED);
    const std::size_t page = pageBytes();
    for (std::size_t p = 0; p < kPages; p += 2) held.memory[p * page + 7] = static_cast<unsigned char>(p + 1);
    ASSERT_EQ(residentPages(held.memory, held.bytes), kPages / 2);
    warmup.start(held.memory + page / 2, held.bytes - page);
    warmup.finish();
    warmup.finish();  // a second wait does nothing
    EXPECT_EQ(residentPages(held.memory, held.bytes), kPages - 1);  // all but the last, cut in half
    for (std::size_t p = 0; p < kPages; ++p) {
        SCOPED_TRACE(p);
        for (std::size_t at = 0; at < page; ++at) {
            const unsigned char expected = (p % 2 == 0 && at == 7) ? static_cast<unsigned char>(p + 1) : 0;
            ASSERT_EQ(held.memory[p * page + at], expected) << at;
        }
    }
}

// Whether the system makes large pages for ordinary memory that asks for
// them ("always" or "madvise" chosen).
bool systemMakesLargePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// What /proc/self/smaps says of the mapping that holds `address`: its large
// pages in kilobytes, and whether large pages were asked for over it (the
// "hg" flag). Asking is what the warm-up does; whether the system finds a
// free large page at that moment depends on how fragmented its memory is.
struct LargePagesAround {
    long kilobytes = -1;
    bool asked = false;
};

LargePagesAround largePagesAround(const void* address) {
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    LargePagesAround found;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            if (inside) break;
            inside = from <= at && at < to;
        } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
            found.kilobytes = std::stol(line.substr(14));
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.asked = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return found;
}

TEST(PageWarmupTest, TheSpansWholeLargePagesComeInAsLargePagesAndKeepWhatTheyHold) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    if (!systemMakesLargePagesOnRequest()) GTEST_SKIP() << "the system makes no large pages on request";
    constexpr std::size_t kLarge = std::size_t{2} << 20;
    // Six large pages' room holds four whole ones wherever it starts; the
    // span starts and ends inside small pages.
    WarmupMapping fresh(6 * kLarge / pageBytes());
    ASSERT_NE(fresh.memory, MAP_FAILED);
    const std::size_t page = pageBytes();
    unsigned char* const spanBegin = fresh.memory + page / 2;
    // The first large page wholly inside the span's whole pages.
    const auto firstWhole = reinterpret_cast<std::uintptr_t>(fresh.memory + page);
    const std::uintptr_t aligned = (firstWhole + kLarge - 1) / kLarge * kLarge;
    const std::size_t spanBytes = fresh.bytes - page;
    // A page written before, ahead of the first whole large page.
    fresh.memory[page + 3] = 42;
    PageWarmup warmup;
    warmup.start(spanBegin, spanBytes);
    warmup.finish();
    const LargePagesAround around = largePagesAround(reinterpret_cast<void*>(aligned));
    EXPECT_TRUE(around.asked);
    // With memory free the system gives them; a machine whose memory is too
    // fragmented at that moment gives small pages, which the checks below
    // still hold to.
    if (around.kilobytes == 0) {
        std::cerr << "no large page was free to give; the pages came in small\n";
    } else {
        EXPECT_GE(around.kilobytes, 2048);
    }
    EXPECT_EQ(residentPages(fresh.memory + page, fresh.bytes - 2 * page), fresh.bytes / page - 2);
    for (std::size_t at = 0; at < fresh.bytes; ++at) ASSERT_EQ(fresh.memory[at], at == page + 3 ? 42 : 0) << at;
}

TEST(PageWarmupTest, StoppedAtOnceItLeavesWhatThePagesHoldAndCanStartAgain) {
    constexpr std::size_t kPages = 1024;
    WarmupMapping fresh(kPages);
    ASSERT_NE(fresh.memory, MAP_FAILED);
    const std::size_t page = pageBytes();
    for (std::size_t p = 0; p < kPages; p += 3) fresh.memory[p * page] = static_cast<unsigned char>(p % 251 + 1);
    PageWarmup warmup;
    warmup.start(fresh.memory, fresh.bytes);
    warmup.stopAndWait();
    for (std::size_t p = 0; p < kPages; ++p) {
        const unsigned char expected = p % 3 == 0 ? static_cast<unsigned char>(p % 251 + 1) : 0;
        ASSERT_EQ(fresh.memory[p * page], expected) << p;
    }
    // A stopped warm-up starts again and goes to the end when waited for.
    warmup.start(fresh.memory, fresh.bytes);
    warmup.finish();
    if (systemBringsPagesIn()) {
        EXPECT_EQ(residentPages(fresh.memory, fresh.bytes), kPages);
    }
}

TEST(PageWarmupTest, StoppedToBeUsedItBringsTheRestInOnTheCallingThreadAndKeepsWhatThePagesHold) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    constexpr std::size_t kPages = 2048;
    const std::size_t page = pageBytes();
    struct Case {
        const char* name;
        bool started;
        std::size_t expectedIn;
    };
    for (const Case& c : {Case{"started, then stopped at once", true, kPages - 1},
                          Case{"never started: nothing to bring in", false, kPages / 4}}) {
        SCOPED_TRACE(c.name);
        WarmupMapping mapping(kPages);
        ASSERT_NE(mapping.memory, MAP_FAILED);
        for (std::size_t p = 0; p < kPages; p += 4) mapping.memory[p * page + 5] = static_cast<unsigned char>(p % 239 + 1);
        PageWarmup warmup;
        // The span leaves out the last page.
        if (c.started) warmup.start(mapping.memory, mapping.bytes - page);
        warmup.stopAndBringInTheRest();
        EXPECT_EQ(residentPages(mapping.memory, mapping.bytes), c.expectedIn);
        for (std::size_t p = 0; p < kPages; ++p) {
            const unsigned char expected = p % 4 == 0 ? static_cast<unsigned char>(p % 239 + 1) : 0;
            ASSERT_EQ(mapping.memory[p * page + 5], expected) << p;
        }
        warmup.stopAndBringInTheRest();  // a second time does nothing
    }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(PageWarmupTest, TheHeapsNextRequestsAreMadeFromPagesAlreadyIn) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    constexpr std::size_t kBlock = 8u << 20;
    HeapWarmup warmup(kBlock);
    warmup.finish();
    warmup.release();
    warmup.release();  // the second time does nothing
    // A request of half the block, served from the block given back: its
    // pages are in before anything writes them.
    const std::size_t page = pageBytes();
    void* volatile request = std::malloc(kBlock / 2);
    ASSERT_NE(request, nullptr);
    const auto begin = (reinterpret_cast<std::uintptr_t>(request) + page - 1) / page * page;
    const std::size_t inside = (kBlock / 2 - page) / page * page;
    const std::size_t in = residentPages(reinterpret_cast<void*>(begin), inside);
    std::free(request);
    EXPECT_EQ(in, inside / page);
}
#endif

}  // namespace
}  // namespace veyra
