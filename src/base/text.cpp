/*
 * Small helpers for lower-casing, trimming, parsing and joining text. trimmed returns a view into
 * its argument, so the caller's text must outlive the result.
 */
#include "base/text.h"

#include <cctype>
#include <charconv>

namespace veyra {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // The cast is needed because tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A non-blank character exists here, so the second search cannot fail: "  ab " has first 2 and
    // last 3, giving length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars would take "+-5" as -5 once the plus is gone.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing characters, so "12x" is refused rather than read as
    // 12; ec covers missing digits and overflow.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace veyra
