#pragma once

#include <QString>
#include <string_view>

namespace veyra {

// Text from stored data can be of any length. It is cut before it reaches a
// widget: laying out megabytes of text blocks the screen for seconds, and no
// place shows more than a line or two of it anyway.

// Long enough to fill any place a name is drawn, which elides it further.
inline constexpr int kShownNameChars = 80;
// A name inside a sentence, which breaks only between words: short enough
// for one line of a dialog or a notice.
inline constexpr int kShownNameInTextChars = 24;

// The first `maxChars` characters (code points) of the UTF-8 `text`.
QString leadingText(std::string_view text, int maxChars);

// As leadingText, with "…" after a text that was cut.
QString shownText(std::string_view text, int maxChars = kShownNameChars);

}  // namespace veyra
