#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veyra::test_support {

// JSON text `depth` lists and objects deep: level n is an object holding the
// next level under "k" or a list holding it, as `kinds` says (cycled, 'o' or
// 'a'); the innermost level holds 1.
inline std::string deepJsonText(std::size_t depth, std::string_view kinds = "oa") {
    std::string open, close;
    for (std::size_t level = 0; level < depth; ++level) {
        const bool object = kinds[level % kinds.size()] == 'o';
        open += object ? R"({"k": )" : "[";
        close.insert(close.begin(), object ? '}' : ']');
    }
    return open + "1" + close;
}

// The path, below the value's own, of its level after `levels` levels:
// ".k[0].k" for three levels of "oa".
inline std::string deepJsonPath(std::size_t levels, std::string_view kinds = "oa") {
    std::string path;
    for (std::size_t level = 0; level < levels; ++level) path += kinds[level % kinds.size()] == 'o' ? ".k" : "[0]";
    return path;
}

// Stands in a written JSON text for a value replaced by withDeepJson.
inline constexpr std::string_view kDeepJsonMark = "@deep@";

// `text` with the string value "@deep@" replaced by deepJsonText(depth).
inline std::string withDeepJson(std::string text, std::size_t depth) {
    const std::string mark = "\"" + std::string(kDeepJsonMark) + "\"";
    text.replace(text.find(mark), mark.size(), deepJsonText(depth));
    return text;
}

// What parseJson says of nesting beyond its limit.
inline constexpr std::string_view kTooDeepProblem = "nested deeper than 512 levels of lists and objects";

}  // namespace veyra::test_support
