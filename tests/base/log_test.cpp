/*
 * Checks the logger through LogCapture objects, which collect lines while they are alive and can
 * nest: a line printed inside an inner capture also reaches the outer one. Lines enter through
 * write, print, printJoined or report, and report additionally hands its message to a forwarder if
 * one is set. The forwarder belongs to Log and not to a capture, so a test that sets one must
 * clear it before its local variables go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/log.h"

using veyra::Log;
using veyra::LogCapture;
using veyra::LogLevel;

TEST(LogTest, CapturesLinesInTheBracketedShape) {
    LogCapture outer;
    Log::write("GameClient", "Starting");
    {
        LogCapture inner;
        Log::write("CardLoader", "Loaded 3 cards");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"[CardLoader] Loaded 3 cards"});
        EXPECT_TRUE(inner.contains("[CardLoader] Loaded 3 cards"));
        // contains compares whole lines, so a mere prefix fails here, while containsSubstring
        // below accepts any part of a line.
        EXPECT_FALSE(inner.contains("[CardLoader] Loaded 3"));
        EXPECT_TRUE(inner.containsSubstring("3 cards"));
    }
    Log::print("plain line");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[GameClient] Starting", "[CardLoader] Loaded 3 cards",
                                                       "plain line"}));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(LogTest, ReportPrintsAndForwardsOnlyTheMessage) {
    LogCapture capture;
    std::vector<std::pair<LogLevel, std::string>> forwarded;
    Log::write("Early", "not forwarded");
    Log::setForwarder([&](LogLevel level, const std::string& m) { forwarded.emplace_back(level, m); });
    EXPECT_TRUE(Log::hasForwarder());
    Log::write("GameClient", "only printed");
    Log::report(LogLevel::error, "GameClient", "ERROR: boom");
    Log::report(LogLevel::info, "GameClient", "ready");
    Log::clearForwarder();
    Log::report(LogLevel::error, "GameClient", "after clear");
    EXPECT_FALSE(Log::hasForwarder());

    // Two of the five messages arrive: write never forwards, and the last report comes after the
    // forwarder was cleared. The forwarded text has no "[GameClient]" tag, which is added for the
    // printed line alone.
    EXPECT_EQ(forwarded, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::error, "ERROR: boom"},
                                                                         {LogLevel::info, "ready"}}));
    EXPECT_EQ(capture.lines().size(), 5u);
    // Index 2 is the first report, after the two plain writes "Early" and "only printed".
    EXPECT_EQ(capture.lines()[2], "[GameClient] ERROR: boom");
}

TEST(LogTest, LoudCaptureStillPrints) {
    testing::internal::CaptureStdout();
    {
        // Passing false keeps the echo to standard output, while the default capture below
        // swallows its line. That is why the redirected output holds "[X] shown" and nothing of
        // "hidden".
        LogCapture loud(false);
        Log::write("X", "shown");
        EXPECT_EQ(loud.lines(), std::vector<std::string>{"[X] shown"});
    }
    {
        LogCapture quiet;
        Log::write("X", "hidden");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[X] shown\n");
}

TEST(LogTest, OnlyWarningsAndErrorsAreFlushedAtOnce) {
    // The marker is recognised behind the bracketed tag, and in both the "ERROR:" and "Error:"
    // spelling.
    for (const char* line : {"[DB] ERROR: Migration 3 failed", "[Cards] WARNING: Card validation found 2 issues",
                             "[Loader] Error: bad file"}) {
        EXPECT_TRUE(veyra::Log::isWarningOrError(line)) << line;
    }
    for (const char* line : {"[GameState] Placed unit: Knight", "[Cards] Loaded 120 cards"}) {
        EXPECT_FALSE(veyra::Log::isWarningOrError(line)) << line;
    }
}

TEST(LogTest, CaptureKeepsEachLineWholeAcrossReadsAndClears) {
    LogCapture capture;
    Log::print("first");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"first"});
    // Empty lines, lines with a line break inside and joined parts stay one
    // line each, and lines printed after a read join the earlier ones.
    Log::print("");
    Log::print("two\nrows");
    // 9000000000 does not fit in 32 bits, so this also shows that NumberText keeps the full 64-bit
    // value.
    Log::printJoined({"[", "Part", "] ", veyra::NumberText(-42), " of ", veyra::NumberText(9000000000LL)});
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first", "", "two\nrows", "[Part] -42 of 9000000000"}));
    EXPECT_TRUE(capture.contains(""));
    EXPECT_TRUE(capture.containsSubstring("o\nr"));
    capture.clear();
    // Lines past any block size, and many small ones, come back whole.
    const std::string longLine(200000, 'x');
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back(i % 1000 == 0 ? longLine : "line " + std::to_string(i));
        Log::print(expected.back());
    }
    EXPECT_EQ(capture.lines(), expected);
    capture.clear();
    Log::print("after");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"after"});
    EXPECT_FALSE(capture.contains("first"));
}
