#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/ai_personality.h"

// The pre-battle intro's values: the scale it follows, its timeline and
// what each side's panel shows.
namespace veyra {

class PlayerState;

inline constexpr const char* kPlaceholderArtPath = "assets/placeholder.png";

// s = min(clamp(W / 1920, 0.4, 1), clamp(H / 1080, 0.4, 1)).
double preBattleScale(QSize screen);

// Every size of the intro for a scale s.
struct PreBattleSizes {
    double s = 1;
    double portrait = 240;       // clamp(240 s, 80, 240)
    double humanIcon = 120;      // clamp(120 s, 40, 120)
    double nameIcon = 56;        // clamp(56 s, 20, 56)
    double nameFont = 48;        // clamp(48 s, 16, 48)
    double cardWidth = 200;      // clamp(200 s, 60, 200)
    double cardLabelFont = 22;   // clamp(22 s, 10, 22)
    double cardNameFont = 32;    // clamp(32 s, 12, 32)
    double pictureIcon = 96;     // clamp(96 s, 32, 96)
    double deckIcon = 44;        // clamp(44 s, 16, 44)
    double deckFont = 32;        // clamp(32 s, 12, 32)
    double margin = 16;          // 16 s
    double panelMaxWidth = 800;  // 800 s
    double vsColumnWidth = 320;  // clamp(320 s, 80, 320)
    double vsLineWidth = 6;      // clamp(6 s, 2, 6)
    double vsLineMaxHeight = 300;  // clamp(300 s, 40, 300)
    double vsFont = 80;          // clamp(80 s, 24, 80)

    bool operator==(const PreBattleSizes&) const = default;
};
PreBattleSizes preBattleSizes(double s);

// At a time progress t of the 6375 ms run: the content's opacity (on the
// ease-in-out curve), the panels' shifts before scaling (on the ease-out
// curve; the left one from -100, the right one from 100) and the VS
// emblem's scale (ease-out).
double preBattleOpacityAt(double t);
double preBattleLeftShiftAt(double t);
double preBattleRightShiftAt(double t);
double preBattleVsScaleAt(double t);

// One card of a panel's card row.
struct PreBattleCardLook {
    QString label;  // "CHAMPION" or "CASTLE"
    QString name;
    // The card's art, or the placeholder when it has none.
    std::string artPath;
    bool isTemp = false;

    bool operator==(const PreBattleCardLook&) const = default;
};

struct PreBattleSideLook {
    // Player 1's panel, on the left; each panel in its side's colour and
    // deep shade.
    bool left = true;
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    // A human side, or an AI side without a personality.
    bool humanPortrait = true;
    AIPersonalityPtr personality;
    QString name;
    std::vector<PreBattleCardLook> cards;
    // "Deck: <deck + hand> cards".
    QString deckText;

    bool operator==(const PreBattleSideLook&) const = default;
};

// A side's panel; a missing state shows no cards and a deck of 0.
PreBattleSideLook preBattleSideLook(const PlayerState* state, const std::string& name,
                                    const AIPersonalityPtr& personality, bool human, bool left);

}  // namespace veyra
