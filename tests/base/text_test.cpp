/*
 * Checks that a text is read as a whole number only if all of it, apart from surrounding white
 * space, is one signed decimal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/text.h"

TEST(TextTest, WholeNumberTextReadsSignedDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // One past INT64_MAX gives no value instead of wrapping or stopping at the limit.
    const std::vector<Case> cases = {
        {"3", 3},
        {" -12 ", -12},
        {"+5", 5},
        {"\t7\n", 7},
        {"+-5", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"2.5", std::nullopt},
        {"3 apples", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(veyra::parseWholeNumber(c.text), c.expected);
    }
}
