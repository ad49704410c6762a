/*
 * Checks how a reader over one JSON value turns loosely typed card data into C++ values, and when
 * it logs an entry it had to ignore. One table drives the readings by key: each row has a key, a
 * lambda that reads it and renders the answer as text, the text expected, and whether a log line
 * is due. Rendering to text lets optionals, lists, tables and flags share that table. A second
 * test covers values that are not maps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chain/effect_value_reader.h"

namespace veyra {
namespace {

// One reading of one key, shown as text so that the table can compare them.
struct ValueReadingCase {
    const char* key;
    // Takes the key as an argument so that the row's one key serves the read, the trace and the
    // expected log line.
    std::function<std::string(const EffectValueReader&, const char*)> read;
    std::string expected;
    bool noted;  // the wrong kind is noted on the log
};

// Ends each item with a semicolon, so item boundaries show and an empty list, [], stays distinct
// from a missing one, none.
std::string valueReadingText(const std::optional<std::vector<std::string>>& list) {
    if (!list) return "none";
    std::string out = "[";
    for (const auto& item : *list) out += item + ";";
    return out + "]";
}

template <class T>
std::string valueReadingText(const std::optional<T>& value) {
    if (!value) return "none";
    // The choice must be made at compile time: std::to_string has no overload for std::string, so
    // a plain if would not compile.
    if constexpr (std::is_same_v<T, std::string>) return *value;
    else return std::to_string(*value);
}

TEST(EffectValueReaderTest, EachReadingTakesItsKindsAndNotesOrPassesOverTheOthers) {
    using R = const EffectValueReader&;
    using WrongKind = EffectValueReader::WrongKind;
    const Json value = Json::parse(R"({"n": 2.9, "w": 3, "t": "x", "b": true, "nul": null,
        "list": ["a", 1, "b"], "texts": ["a", "b"], "map": {"atk": 1.5, "x": "y"}, "bad": [true]})");
    // Absent and null entries are silent. number drops the fraction, 2.9 to 2, while wholeNumber
    // refuses 2.9 and notes it. textList leaves out the 1 in list without a line, but onlyTextList
    // rejects the whole list for it. numberTable likewise keeps atk and silently drops the text
    // under x. WrongKind::quiet gives the same answer without the line, and itemsAsText returns an
    // empty list for a non-list, also without a line.
    const std::vector<ValueReadingCase> cases = {
        {"n", [](R r, const char* k) { return valueReadingText(r.number(k)); }, "2", false},
        {"t", [](R r, const char* k) { return valueReadingText(r.number(k)); }, "none", true},
        {"nul", [](R r, const char* k) { return valueReadingText(r.number(k)); }, "none", false},
        {"absent", [](R r, const char* k) { return valueReadingText(r.number(k)); }, "none", false},
        {"w", [](R r, const char* k) { return valueReadingText(r.wholeNumber(k)); }, "3", false},
        {"n", [](R r, const char* k) { return valueReadingText(r.wholeNumber(k)); }, "none", true},
        {"t", [](R r, const char* k) { return valueReadingText(r.text(k)); }, "x", false},
        {"w", [](R r, const char* k) { return valueReadingText(r.text(k)); }, "none", true},
        {"w", [](R r, const char* k) { return valueReadingText(r.text(k, WrongKind::quiet)); }, "none", false},
        {"b", [](R r, const char* k) { return std::string(r.flag(k) ? "on" : "off"); }, "on", false},
        {"w", [](R r, const char* k) { return std::string(r.flag(k) ? "on" : "off"); }, "off", true},
        {"list", [](R r, const char* k) { return valueReadingText(r.textList(k)); }, "[a;b;]", false},
        {"t", [](R r, const char* k) { return valueReadingText(r.textList(k)); }, "none", true},
        {"texts", [](R r, const char* k) { return valueReadingText(r.onlyTextList(k)); }, "[a;b;]", false},
        {"list", [](R r, const char* k) { return valueReadingText(r.onlyTextList(k)); }, "none", true},
        {"t", [](R r, const char* k) { return valueReadingText(r.onlyTextList(k)); }, "none", true},
        {"map", [](R r, const char* k) { return mapToJson(r.numberTable(k)).dump(); }, R"({"atk":1})", false},
        {"t", [](R r, const char* k) { return mapToJson(r.numberTable(k)).dump(); }, "{}", true},
        {"t", [](R r, const char* k) { return mapToJson(r.numberTable(k, WrongKind::quiet)).dump(); }, "{}", false},
        {"t", [](R r, const char* k) { return valueReadingText(r.anyAsText(k)); }, "x", false},
        {"map", [](R r, const char* k) { return valueReadingText(r.anyAsText(k)); }, R"({"atk":1.5,"x":"y"})", false},
        {"list", [](R r, const char* k) { return valueReadingText(std::optional(r.itemsAsText(k))); }, "[a;1;b;]", false},
        {"t", [](R r, const char* k) { return valueReadingText(std::optional(r.itemsAsText(k))); }, "[]", false},
        {"map", [](R r, const char* k) { return std::string(r.object(k) ? "map" : "none"); }, "map", false},
        {"bad", [](R r, const char* k) { return std::string(r.object(k) ? "map" : "none"); }, "none", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + std::string(" -> ") + c.expected);
        std::vector<std::string> lines;
        const LogSink sink = [&](const std::string& line) { lines.push_back(line); };
        const EffectValueReader reader(&value, "Tag", "card_1", sink);
        EXPECT_EQ(c.read(reader, c.key), c.expected);
        // Comparing the whole vector proves both halves: a noted row gives exactly one line, and
        // any other row gives none.
        const auto expectedLines = c.noted ? std::vector<std::string>{"[Tag] card_1: ignored " + std::string(c.key) +
                                                                      " of the wrong kind"}
                                           : std::vector<std::string>{};
        EXPECT_EQ(lines, expectedLines);
    }
}

TEST(EffectValueReaderTest, AValueThatIsNoMapHasNoEntriesAndMayBeAWholeNumber) {
    const LogSink none;
    const Json whole = 4, real = 4.0;
    EXPECT_EQ(EffectValueReader(&whole, "Tag", "c", none).asWholeNumber(), 4);
    // 4.0 is held as a floating number, so it is not whole here. A null pointer is accepted and
    // reads as no value.
    EXPECT_EQ(EffectValueReader(&real, "Tag", "c", none).asWholeNumber(), std::nullopt);
    EXPECT_EQ(EffectValueReader(nullptr, "Tag", "c", none).asWholeNumber(), std::nullopt);
    EXPECT_FALSE(EffectValueReader(&whole, "Tag", "c", none).isMap());
    EXPECT_FALSE(EffectValueReader(&whole, "Tag", "c", none).has("x"));
}

}  // namespace
}  // namespace veyra
