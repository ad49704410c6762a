/*
 * Checks that a marker counts as reached only once the event loop has come to its place in the
 * queue. Each posted call notes which of two markers it finds reached when it runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "async/wait_node.h"

TEST(PostedMarkerTest, IsReachedInItsPlaceAmongPostedCalls) {
    // What each call saw of the two markers when it ran.
    std::vector<std::string> seen;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    // The markers are captured by reference, so a call posted before they get their numbers still
    // reads the final ones.
    const auto record = [&](const char* name) {
        return [&, name] {
            seen.push_back(std::string(name) + ": " + (veyra::markerReached(first) ? "1" : "-") +
                           (veyra::markerReached(second) ? "2" : "-"));
        };
    };
    veyra::postToEventLoopAfterPending(record("before"));
    first = veyra::postMarkerAfterPending();
    veyra::postToEventLoop(record("queued call"));
    veyra::postToEventLoopAfterPending(record("between"));
    second = veyra::postMarkerAfterPending();
    veyra::postToEventLoopAfterPending(record("after"));
    EXPECT_LT(first, second);
    EXPECT_FALSE(veyra::markerReached(first));
    while (!veyra::markerReached(second)) QCoreApplication::sendPostedEvents();
    // "after" stands behind the second marker, so the loop above may end before it has run.
    QCoreApplication::sendPostedEvents();
    // The plain call was posted third but overtakes the ones posted after pending, which keep
    // their own order.
    EXPECT_EQ(seen, (std::vector<std::string>{"queued call: --", "before: --", "between: 1-", "after: 12"}));
}
