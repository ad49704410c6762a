#include "ui/kit/text/shown_text.h"

#include <cstddef>

namespace veyra {

namespace {

// The byte length of the first `maxChars` code points; a continuation byte
// (10xxxxxx) never starts one, so a character is never split.
std::size_t leadingBytes(std::string_view text, int maxChars) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && chars++ == maxChars) return i;
    }
    return text.size();
}

}  // namespace

QString leadingText(std::string_view text, int maxChars) {
    const std::size_t bytes = leadingBytes(text, maxChars);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
}

QString shownText(std::string_view text, int maxChars) {
    const std::size_t bytes = leadingBytes(text, maxChars);
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes));
    if (bytes < text.size()) shown += QChar(0x2026);
    return shown;
}

}  // namespace veyra
