/*
 * Checks the conversions between an instant in microseconds, a broken-down LocalDateTime and the
 * written local ISO text. One test reads a table of texts and writes back those that parse; the
 * other sends instants through the text and back to numbers. Both run in the time zone of the
 * machine, so instants are compared after a round trip, not with fixed text.
 */
#include <gtest/gtest.h>

#include "services/local_timestamp.h"

namespace veyra {
namespace {

TEST(LocalTimestampTest, ReadsWhatItWritesAndTheSameWithoutAFraction) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> expected;
        const char* writtenBack;  // nullptr: not readable
    };
    // The fraction has three or six digits or is absent; one of two or four digits is refused, and
    // so are a zone suffix and dates or times off the calendar. Three digits count as
    // milliseconds, so .123 is held as 123000 microseconds.
    const std::vector<Case> cases = {
        {"2026-12-14T15:04:05.123", LocalDateTime{2026, 12, 14, 15, 4, 5, 123000}, "2026-12-14T15:04:05.123"},
        {"2026-12-14T15:04:05.123456", LocalDateTime{2026, 12, 14, 15, 4, 5, 123456}, "2026-12-14T15:04:05.123456"},
        {"2026-12-14T15:04:05.000", LocalDateTime{2026, 12, 14, 15, 4, 5, 0}, "2026-12-14T15:04:05.000"},
        {"2026-12-14T15:04:05", LocalDateTime{2026, 12, 14, 15, 4, 5, 0}, "2026-12-14T15:04:05.000"},
        {"2024-02-29T23:59:59.999", LocalDateTime{2024, 2, 29, 23, 59, 59, 999000}, "2024-02-29T23:59:59.999"},
        {"2026-12-14 15:04:05.123", std::nullopt, nullptr},
        {"2026-12-14T15:04:05.12", std::nullopt, nullptr},
        {"2026-12-14T15:04:05.1234", std::nullopt, nullptr},
        {"2026-12-14T15:04:05.123Z", std::nullopt, nullptr},
        {"2026-12-14T15:04:05.12a", std::nullopt, nullptr},
        {"2026-02-30T15:04:05.123", std::nullopt, nullptr},
        {"2026-12-14T24:00:00.000", std::nullopt, nullptr},
        {"2026-12-14T15:60:00.000", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseLocalIsoTimestamp(c.text);
        EXPECT_EQ(parsed, c.expected);
        if (parsed) { EXPECT_EQ(parsed->toString(), c.writtenBack); }
    }
    for (const std::int64_t micros : {1'700'000'000'123'456LL, 1'700'000'000'123'000LL}) {
        const std::string written = localIsoTimestamp(micros);
        EXPECT_EQ(parseLocalIsoTimestamp(written)->toString(), written);
    }
}

TEST(LocalTimestampTest, ToMicrosUndoesFromMicrosThroughTheWrittenText) {
    // Whole seconds, milliseconds, microseconds, and a time before the epoch.
    for (const std::int64_t micros :
         {1'700'000'000'000'000LL, 1'700'000'000'123'000LL, 1'765'432'109'876'543LL, -86'400'000'001LL}) {
        SCOPED_TRACE(micros);
        const auto parsed = parseLocalIsoTimestamp(localIsoTimestamp(micros));
        ASSERT_TRUE(parsed);
        // The negative instant lies a day and one microsecond before the epoch, so its fraction is
        // borrowed from the second below and reads .999999.
        EXPECT_EQ(parsed->toMicros(), micros);
        EXPECT_EQ(LocalDateTime::fromMicros(micros).toMicros(), micros);
    }
}

}  // namespace
}  // namespace veyra
