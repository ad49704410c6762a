#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "ui/kit/paint/icons.h"

// The one table of how each story character looks: colours, icon and the
// way its name is written.
namespace veyra {

struct CharacterLook {
    // The dialogue box's name tab and border (a dark shade).
    std::uint32_t tabColor = 0;
    std::uint32_t portraitColor = 0;
    std::uint32_t spriteColor = 0;
    IconId icon = IconId::person;
    bool operator==(const CharacterLook&) const = default;
};

// The row of `name`, compared after lower-casing; any other name gets grey
// and a person.
CharacterLook characterLook(std::string_view name);

// Underscores become spaces and each space-separated piece starts with an
// upper-case character; pieces are joined by single spaces (an empty piece
// stays empty). `lowerRest` lower-cases the rest of each piece (the name tab
// and the portraits), otherwise it stays as written (the sprite).
QString formatCharacterName(std::string_view name, bool lowerRest);
inline QString tabName(std::string_view name) { return formatCharacterName(name, true); }
inline QString spriteName(std::string_view name) { return formatCharacterName(name, false); }

}  // namespace veyra
