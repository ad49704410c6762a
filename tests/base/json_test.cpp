#include <gtest/gtest.h>

#include "base/json.h"

using veyra::Json;
using veyra::JsonFormatError;
using veyra::JsonReader;

namespace {

struct StrictCase {
    const char* name;
    const char* json;
    std::function<void(const JsonReader&)> read;
    const char* errorPath;  // nullptr: must not throw
};

}  // namespace

TEST(JsonReaderTest, FollowsTheStrictFormatRules) {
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
        {"unknown keys ignored", R"({"zzz": [1,2]})", [](auto& r) { EXPECT_FALSE(r.has("a")); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = Json::parse(c.json);
        JsonReader r(j);
        if (c.errorPath) {
            try {
                c.read(r);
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
    EXPECT_EQ(r.getAny("any").dump(), R"({"z":1,"a":[true,"x"]})");
    auto m = r.getIntMap("m");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.begin()->first, "b");
    EXPECT_TRUE(r.getAny("missing").is_null());
}

TEST(JsonReaderTest, NonObjectRecordAndBadTextAreFormatErrors) {
    Json arr = Json::array();
    EXPECT_THROW(JsonReader{arr}, JsonFormatError);
    EXPECT_THROW(veyra::parseJson("{ broken"), JsonFormatError);
}
