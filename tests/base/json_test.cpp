/*
 * Checks how JSON text becomes values and how typed reads of those values succeed or fail. Most
 * tests are tables of small documents, run in a loop that names the current case in a failure
 * message. Reader cases parse with the library directly, so that only the reader's rules are
 * tested, while the parser tests compare parseJson with the library's result. Errors are checked
 * by the path they carry, which starts at "$" for the whole document and grows by ".key" or
 * "[index]" for each level.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "common/deep_json.h"

using veyra::Json;
using veyra::JsonFormatError;
using veyra::JsonReader;
using veyra::test_support::deepJsonPath;
using veyra::test_support::deepJsonText;

namespace {

// One document, one read of it and the expected outcome. The read holds its own value checks, so a
// case that must not throw can still fail on a wrong result.
struct StrictCase {
    const char* name;
    const char* json;
    std::function<void(const JsonReader&)> read;
    const char* errorPath;  // nullptr: must not throw
};

}  // namespace

TEST(JsonReaderTest, FollowsTheStrictFormatRules) {
    // The lenient int read takes any JSON number and cuts it, the integer-only read takes 2.0 but
    // not 1.5, and the strict read refuses even 10.0. Absent and null count as the same: both give
    // the default, or an error where the value is required.
    const std::vector<StrictCase> cases = {
        {"int cuts toward zero", R"({"a": 2.9})", [](auto& r) { EXPECT_EQ(r.getInt("a"), 2); }, nullptr},
        {"negative int cuts toward zero", R"({"a": -2.9})", [](auto& r) { EXPECT_EQ(r.getInt("a"), -2); }, nullptr},
        {"absent gives default", R"({})", [](auto& r) { EXPECT_EQ(r.getInt("a", 7), 7); }, nullptr},
        {"null gives default", R"({"a": null})", [](auto& r) { EXPECT_EQ(r.getString("a", "x"), "x"); }, nullptr},
        {"string for int throws", R"({"a": "3"})", [](auto& r) { r.getInt("a"); }, "$.a"},
        {"bool for int throws", R"({"a": true})", [](auto& r) { r.getInt("a"); }, "$.a"},
        {"integer-only refuses fraction", R"({"a": 1.5})", [](auto& r) { r.getIntegerOnly("a"); }, "$.a"},
        {"integer-only takes 2.0", R"({"a": 2.0})", [](auto& r) { EXPECT_EQ(r.getIntegerOnly("a"), 2); }, nullptr},
        {"flag must be boolean", R"({"f": "true"})", [](auto& r) { r.getBool("f"); }, "$.f"},
        {"real takes integer", R"({"d": 3})", [](auto& r) { EXPECT_DOUBLE_EQ(r.getDouble("d"), 3.0); }, nullptr},
        {"list element kind checked", R"({"l": ["a", 1]})", [](auto& r) { r.getStringList("l"); }, "$.l[1]"},
        {"required missing throws", R"({})", [](auto& r) { r.requireString("id"); }, "$.id"},
        {"required null throws", R"({"id": null})", [](auto& r) { r.requireString("id"); }, "$.id"},
        {"nested path named", R"({"stats": {"hp": "x"}})", [](auto& r) { r.child("stats")->getInt("hp"); },
         "$.stats.hp"},
        {"list of objects path named", R"({"e": [{}, {"v": []}]})",
         [](auto& r) { r.getObjectList("e", [](const JsonReader& c) { return c.getInt("v"); }); }, "$.e[1].v"},
        {"map value kind checked", R"({"m": {"x": 1, "y": "2"}})", [](auto& r) { r.getIntMap("m"); }, "$.m.y"},
        {"strict int takes an integer", R"({"a": -4})", [](auto& r) { EXPECT_EQ(r.getStrictInt("a"), -4); }, nullptr},
        {"strict int refuses 10.0", R"({"a": 10.0})", [](auto& r) { r.getStrictInt("a"); }, "$.a"},
        {"strict int refuses a text", R"({"a": "3"})", [](auto& r) { r.optStrictInt("a"); }, "$.a"},
        {"strict int absent gives default", R"({})", [](auto& r) { EXPECT_EQ(r.getStrictInt("a", 5), 5); }, nullptr},
        {"strict int required", R"({"a": null})", [](auto& r) { r.requireStrictInt("a"); }, "$.a"},
        {"unknown keys ignored", R"({"zzz": [1,2]})", [](auto& r) { EXPECT_FALSE(r.has("a")); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = Json::parse(c.json);
        JsonReader r(j);
        if (c.errorPath) {
            try {
                c.read(r);
                // Reached only if the read did not throw. It records a failure without leaving the
                // loop, so the remaining cases still run.
                ADD_FAILURE() << "expected JsonFormatError";
            } catch (const JsonFormatError& e) {
                EXPECT_EQ(e.path(), c.errorPath);
            }
        } else {
            EXPECT_NO_THROW(c.read(r));
        }
    }
}

TEST(JsonReaderTest, AnyValuesAndMapsKeepTheirOrderAndContent) {
    Json j = Json::parse(R"({"any": {"z": 1, "a": [true, "x"]}, "m": {"b": 2, "a": 1}})");
    JsonReader r(j);
    // "z" stays ahead of "a", so an object keeps the order of the document and is not sorted by
    // key.
    EXPECT_EQ(r.getAny("any").dump(), R"({"z":1,"a":[true,"x"]})");
    auto m = r.getIntMap("m");
    ASSERT_EQ(m.size(), 2u);
    // The typed map keeps document order too; a sorted map would begin with "a".
    EXPECT_EQ(m.begin()->first, "b");
    // Reading an absent key this way gives a null value and no error.
    EXPECT_TRUE(r.getAny("missing").is_null());
}

TEST(JsonReaderTest, NonObjectRecordAndBadTextAreFormatErrors) {
    Json arr = Json::array();
    // The braces make this an expression. With parentheses the statement would declare a new
    // variable called arr.
    EXPECT_THROW(JsonReader{arr}, JsonFormatError);
    // Every failure of parsing is the one error type at "$", a number out of
    // range included (the library reports that as its own exception).
    for (const char* text : {"{ broken", R"({"id": 1e400})", "\xff"}) {
        SCOPED_TRACE(text);
        try {
            veyra::parseJson(text);
            ADD_FAILURE() << "expected JsonFormatError";
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), "$");
        }
    }
}

// An empty optional means the value is refused. The lenient reading refuses what is not a number,
// and the strict one also refuses numbers written with a fraction or an exponent.
TEST(JsonIntegerTest, LenientAndStrictReadingsOfOneValue) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> lenient;
        std::optional<std::int64_t> strict;
    };
    // Values too large for a signed 64-bit integer are held at its maximum and do not wrap.
    // 18446744073709551615 is still written as an integer, so both readings accept it, while 1e300
    // is a floating-point number and passes only the lenient one.
    const std::vector<Case> cases = {
        {"7", 7, 7},
        {"-7", -7, -7},
        {"2.9", 2, std::nullopt},
        {"-2.9", -2, std::nullopt},
        {"10.0", 10, std::nullopt},
        {"18446744073709551615", INT64_MAX, INT64_MAX},
        {"1e300", INT64_MAX, std::nullopt},
        {R"("3")", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Json value = Json::parse(c.json);
        EXPECT_EQ(veyra::jsonInteger(value), c.lenient);
        EXPECT_EQ(veyra::jsonStrictInteger(value), c.strict);
    }
}

TEST(ParseJsonTest, NestingIsRefusedBeyondTheLimitAtThePathWhereItWasPassed) {
    const std::size_t limit = veyra::kMaxJsonDepth;
    // Pins the limit, so that changing the constant fails here first and has to be a deliberate
    // step.
    ASSERT_EQ(limit, 512u);
    for (std::string_view kinds : {"a", "o", "oa"}) {
        // Depths on both sides of the limit: 1, 511 and 512 must parse, while 513, 514 and 20000
        // must be refused.
        for (std::size_t depth : {std::size_t{1}, limit - 1, limit, limit + 1, limit + 2, std::size_t{20'000}}) {
            SCOPED_TRACE(std::string(kinds) + " " + std::to_string(depth));
            const std::string text = deepJsonText(depth, kinds);
            if (depth <= limit) {
                const Json value = veyra::parseJson(text);
                EXPECT_EQ(value, Json::parse(text));
                continue;
            }
            try {
                veyra::parseJson(text);
                ADD_FAILURE() << "expected JsonFormatError";
            } catch (const JsonFormatError& e) {
                // The expected path is built from the limit and not from the depth, so a text
                // 20000 levels deep fails at the same place as one of 513.
                EXPECT_EQ(e.path(), "$" + deepJsonPath(limit, kinds));
                EXPECT_EQ(e.what(), "$" + deepJsonPath(limit, kinds) + ": " +
                                        std::string(veyra::test_support::kTooDeepProblem));
            }
        }
    }
}

TEST(ParseJsonTest, TheDeepPathNamesKeysAndIndicesOfEachLevel) {
    // Siblings before the deep branch count in the indices; a repeated key
    // names the entry it fills.
    const std::string deep = deepJsonText(veyra::kMaxJsonDepth - 2, "a");
    const std::string text = R"({"a": 1, "list": [true, {"x": 0, "x": )" + deep + "}]}";
    try {
        veyra::parseJson(text);
        ADD_FAILURE() << "expected JsonFormatError";
    } catch (const JsonFormatError& e) {
        // ".list[1].x" accounts for three steps and the helper for 509, together the 512 steps
        // that lead to the first level refused. The index is 1 because true comes first in the
        // list.
        EXPECT_EQ(e.path(), "$.list[1].x" + deepJsonPath(veyra::kMaxJsonDepth - 3, "a"));
    }
}

TEST(ParseJsonTest, BuildsTheSameValueAsTheLibrary) {
    // Key order, a repeated key (last value at the first place), every kind.
    const char* text = R"({"b": [1, -2, 3.5, 18446744073709551615, "t", null, true, {}, []],
                           "a": {"x": 1, "y": {"z": [[]]}, "x": 2}, "c": "\u00e9"})";
    const Json value = veyra::parseJson(text);
    EXPECT_EQ(value, Json::parse(text));
    // Equality alone takes 1 and 1.0 as the same number; the printed text also shows the kind of
    // number and the order of keys.
    EXPECT_EQ(value.dump(), Json::parse(text).dump());
    // The repeated "x" keeps its first place, ahead of "y", but holds the later value 2.
    EXPECT_EQ(value.at("a").begin().key(), "x");
    EXPECT_EQ(value.at("a").at("x"), 2);
}
