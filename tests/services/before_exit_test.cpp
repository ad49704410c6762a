/*
 * Checks that exit actions run in the order they were added, that one which throws is logged
 * without stopping the rest, and that adding a known name replaces its action in place.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "services/before_exit.h"

namespace veyra {
namespace {

TEST(BeforeExitTest, RunsEveryActionInOrderDespiteFailures) {
    std::vector<std::string> ran;
    BeforeExit::add("story", [&] { ran.push_back("story"); });
    BeforeExit::add("broken", [] { throw std::runtime_error("disk full"); });
    BeforeExit::add("database", [&] { ran.push_back("database"); });
    BeforeExit::add("story", [&] { ran.push_back("story v2"); });  // replaces, keeps its place
    LogCapture capture;
    BeforeExit::runAll();
    // The actions refer to the local `ran`, so they must not outlive this test.
    BeforeExit::clear();
    EXPECT_EQ(ran, (std::vector<std::string>{"story v2", "database"}));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[BeforeExit] broken failed: disk full"});
}

}  // namespace
}  // namespace veyra
