/*
 * Checks how a character's id turns into two display names and a look of colours and an icon. One
 * table runs each id through the three functions, so a row shows where they differ.
 */
#include <gtest/gtest.h>

#include "ui/kit/paint/palette.h"
#include "ui/screens/story/character_look.h"

namespace veyra {
namespace {

TEST(CharacterLookTest, NamesAndLooks) {
    struct Case {
        const char* name;
        const char* tab;
        const char* sprite;
        CharacterLook look;
    };
    const CharacterLook empress{palette::purpleDark, palette::purple, palette::purple, IconId::flower};
    const CharacterLook eris{palette::blueDark, palette::blue, palette::pink, IconId::sparkles};
    const CharacterLook fool{palette::amberDark, palette::amber, palette::amber, IconId::grinningFace};
    const CharacterLook magician{palette::redDark, palette::red, palette::blue, IconId::wand};
    const CharacterLook other{palette::greyDark, palette::grey, palette::grey, IconId::person};
    // Underscores become spaces one for one, so a__b keeps two. The tab name lowers the rest of
    // each word, while the sprite name only raises the first letter: MaGician gives Magician and
    // MaGician. The look ignores case but needs the underscore, so "the fool" falls to the grey
    // look, as does an empty id.
    const Case cases[] = {
        {"empress", "Empress", "Empress", empress},
        {"the_empress", "The Empress", "The Empress", empress},
        {"THE_EMPRESS", "The Empress", "THE EMPRESS", empress},
        {"eris", "Eris", "Eris", eris},
        {"Eris", "Eris", "Eris", eris},
        {"the_fool", "The Fool", "The Fool", fool},
        {"fool", "Fool", "Fool", fool},
        {"the_magician", "The Magician", "The Magician", magician},
        {"MaGician", "Magician", "MaGician", magician},
        {"headmistress mcGrath", "Headmistress Mcgrath", "Headmistress McGrath", other},
        {"a__b", "A  B", "A  B", other},
        {"", "", "", other},
        {"the fool", "The Fool", "The Fool", other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tabName(c.name), QString(c.tab));
        EXPECT_EQ(spriteName(c.name), QString(c.sprite));
        EXPECT_EQ(characterLook(c.name), c.look);
    }
}

}  // namespace
}  // namespace veyra
