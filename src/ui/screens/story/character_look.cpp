/*
 * Looks up a character's colours and icon by name and turns raw names into display text. Both work
 * on Unicode text through QString, and neither keeps state.
 */
#include "ui/screens/story/character_look.h"

#include <QStringList>

#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

// A character with a single name repeats it: an entry left empty would match an empty name. Names
// must be lower-case, since only the looked-up name is lowered.
struct LookRow {
    std::string_view names[2];
    CharacterLook look;
};

constexpr LookRow kLookRows[] = {
    {{"empress", "the_empress"}, {palette::purpleDark, palette::purple, palette::purple, IconId::flower}},
    {{"eris", "eris"}, {palette::blueDark, palette::blue, palette::pink, IconId::sparkles}},
    {{"fool", "the_fool"}, {palette::amberDark, palette::amber, palette::amber, IconId::grinningFace}},
    {{"magician", "the_magician"}, {palette::redDark, palette::red, palette::blue, IconId::wand}},
};

constexpr CharacterLook kOtherLook{palette::greyDark, palette::grey, palette::grey, IconId::person};

}  // namespace

CharacterLook characterLook(std::string_view name) {
    const std::string lower = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower().toStdString();
    for (const auto& row : kLookRows)
        if (lower == row.names[0] || lower == row.names[1]) return row.look;
    return kOtherLook;
}

// "the_fool" becomes "The Fool". Empty pieces survive the split and the join, so a double
// underscore yields two spaces.
QString formatCharacterName(std::string_view name, bool lowerRest) {
    QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString& piece : pieces) {
        if (piece.isEmpty()) continue;
        const QString rest = piece.mid(1);
        piece = piece.left(1).toUpper() + (lowerRest ? rest.toLower() : rest);
    }
    return pieces.join(QLatin1Char(' '));
}

}  // namespace veyra
