/*
 * Checks how stored UTF-8 text is cut to a number of characters: one function gives the leading
 * part, the other adds an ellipsis if anything was left out.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "ui/kit/text/shown_text.h"

namespace veyra {
namespace {

TEST(ShownTextTest, StoredTextIsCutToItsFirstCharactersWithoutSplittingOne) {
    struct Case {
        const char* name;
        std::string text;
        int maxChars;
        QString leading;
        QString shown;
    };
    // The limit counts whole characters, not bytes or QChars: the crown case cut to 2 keeps five
    // bytes, which make three QChars. A limit of 0 still shows the mark, while empty text shows
    // nothing.
    const Case cases[] = {
        {"shorter", "Keep", 5, "Keep", "Keep"},
        {"exactly as long", "Keeps", 5, "Keeps", "Keeps"},
        {"longer", "Keepsake", 5, "Keeps", "Keeps\u2026"},
        {"two-byte letters count once", "\u00e9\u00e9\u00e9\u00e9", 3, "\u00e9\u00e9\u00e9",
         "\u00e9\u00e9\u00e9\u2026"},
        {"a four-byte letter is never split", "a\U0001F451b", 2, "a\U0001F451", "a\U0001F451\u2026"},
        {"nothing allowed", "Keep", 0, "", "\u2026"},
        {"empty", "", 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leadingText(c.text, c.maxChars), c.leading);
        EXPECT_EQ(shownText(c.text, c.maxChars), c.shown);
    }
    // Ten megabytes of a name come out as the shown length and its mark.
    const std::string huge(10 * 1024 * 1024, 'N');
    EXPECT_EQ(shownText(huge), QString(kShownNameChars, 'N') + QChar(0x2026));
}

}  // namespace
}  // namespace veyra
