#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controller/human_wait.h"
#include "model/match/setup_sub_phase.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "ui/kit/paint/icons.h"

// What the match screen's banners show, as plain values: the scale they
// follow, their texts, colours and sizes, and where they stand. The widgets
// of this room paint these values and nothing else.
namespace veyra {

// ---- scale ----

// sx = clamp(W / 800, 0.5, 1), sy = clamp(H / 900, 0.5, 1), k = min(sx, sy).
struct BannerScale {
    double sx = 1;
    double sy = 1;
    double k = 1;

    bool operator==(const BannerScale&) const = default;
};
BannerScale bannerScale(QSize screen);

// ---- the targeting bar ----

enum class TargetingKind { spell, battleAbility };

struct TargetingBarLook {
    IconId icon = IconId::crosshair;
    QString label;
    // "<n> valid"; absent in the compact bar.
    std::optional<QString> badge;
    QString buttonText;
    bool compact = false;
    double iconSize = 20;
    double labelSize = 14;
    double badgeSize = 11;
    double buttonSize = 12;
    int height = 44;

    bool operator==(const TargetingBarLook&) const = default;
};

inline constexpr int kCompactTargetingWidth = 600;

// The bar for a card (spell) or a unit's card (battle ability) name, the
// number of valid targets and the screen's width: below 600 px the name
// alone, no badge and an "X" button.
TargetingBarLook targetingBarLook(TargetingKind kind, const QString& name, std::int64_t validCount, int screenWidth);

// ---- the centred instruction box ----

// A colour family's shades as the box uses them.
struct BannerFamily {
    std::uint32_t shade700 = 0;
    std::uint32_t shade900 = 0;
    std::uint32_t shade300 = 0;
    std::uint32_t main = 0;

    bool operator==(const BannerFamily&) const = default;
};

struct CenteredPhaseBannerLook {
    BannerFamily family;
    IconId icon = IconId::star;
    QString subtitle;
    QString title;

    bool operator==(const CenteredPhaseBannerLook&) const = default;
};

// Champion first (cyan, a star), then the castle (amber, a castle).
CenteredPhaseBannerLook setupBannerLook(SetupSubPhase step);
// "Place <card name>" in green with a map pin.
CenteredPhaseBannerLook pendingPlacementBannerLook(const QString& cardName);

// The box's sizes for a scale k.
struct CenteredPhaseBannerSizes {
    double width = 260;
    double iconSize = 36;
    double titleSize = 20;
    double subtitleSize = 14;

    bool operator==(const CenteredPhaseBannerSizes&) const = default;
};
CenteredPhaseBannerSizes centeredPhaseBannerSizes(double k);

// ---- the battle phase banner ----

struct BattlePhaseBannerLook {
    // "BATTLE PHASE (<index + 1>/<count>)".
    QString header;
    QString unitName;
    QString ownerName;
    // "SPD <speed>".
    QString speedChip;
    std::uint32_t background = 0;
    std::uint32_t border = 0;

    bool operator==(const BattlePhaseBannerLook&) const = default;
};

// Blue for player 1's unit, red for player 2's; a card without a speed shows 0.
BattlePhaseBannerLook battlePhaseBannerLook(std::int64_t battleIndex, std::int64_t battleCount,
                                            const QString& unitName, const QString& ownerName,
                                            std::optional<std::int64_t> speed, Player owner);

// Where the banner stands: on the board, away from its unit, so it covers
// neither the player cards, the detail panel nor the hand. A unit in rows 0
// to 7 puts its bottom edge 8 px above the board's bottom, rows 8 to 14 its
// top 8 px below the board's top; a unit in columns 8 to 14 puts it 8 px from
// the board's left edge, columns 0 to 7 8 px from its right edge. A banner
// that would meet `keepClear` (the targeting bar that stands; empty when
// none does) moves down to stand 8 px below it. A banner wider
// than the board less its insets is narrowed to it.
//
// It also stays off `cells` (the acting unit's cell and the castles' cells,
// on screen) and off `units` (the cells of the units the board shows): the
// back rows hold the castles, and a wide banner in a corner covers half a
// row. From its corner it moves towards the board's middle a pixel at a
// time, at each height trying its own side and then the other, until it
// meets none of them and stands 8 px clear of the bar. Where no place is
// clear it takes the first that covers least, judged by the bar first, then
// by how many of `cells` it covers, then by how many of `units`; a banner
// that cannot keep off the bar stands 8 px below it.
QRect battlePhaseBannerRect(QRect board, QSize banner, Position unitCell, QRect keepClear = {},
                            const std::vector<QRect>& cells = {}, const std::vector<QRect>& units = {});

// ---- the mulligan box ----

struct MulliganBannerLook {
    // H < 500 or W < 500: no icon, buttons stacked.
    bool compact = false;
    double borderWidth = 3;
    // 0 when compact.
    double iconSize = 48;
    double titleSize = 28;
    double subtitleSize = 16;
    double buttonIconSize = 32;
    double buttonFontSize = 20;
    // The MULLIGAN button stands while the human side has its mulligan left.
    bool showMulligan = true;
    // It acts only with flow above 0.
    bool mulliganEnabled = true;

    bool operator==(const MulliganBannerLook&) const = default;
};
MulliganBannerLook mulliganBannerLook(QSize screen, bool hasUsedMulligan, std::int64_t flow);

// ---- the cycle shift overlay ----

struct ShiftOverlayLook {
    std::uint32_t shade300 = 0;
    std::uint32_t shade700 = 0;
    std::uint32_t shade900 = 0;
    std::uint32_t border = 0;  // the 200 shade
    std::uint32_t glow = 0;    // the main shade
    IconId icon = IconId::sun;
    QString phaseText;  // "SUN PHASE" or "MOON PHASE"
    QString cycleText{};  // "Cycle <n> begins"

    bool operator==(const ShiftOverlayLook&) const = default;
};
ShiftOverlayLook shiftOverlayLook(bool sun, std::int64_t turnNumber);

// ---- the way forward from a wait on a pass ----

// The control that ends the standby wait or passes the person's priority:
// what it says and its accent colour.
struct PassControlLook {
    QString caption;
    QString hint;
    QString buttonText;
    IconId icon = IconId::skip;
    std::uint32_t accent = 0;

    bool operator==(const PassControlLook&) const = default;
};

inline constexpr const char* kStandbyCaption = "STANDBY PHASE";
inline constexpr const char* kStandbyHint = "Optional effects can be used";
inline constexpr const char* kContinue = "CONTINUE";
inline constexpr const char* kResponseCaption = "RESPONSE WINDOW";
inline constexpr const char* kResponseHint = "You hold priority";
inline constexpr const char* kPass = "PASS";

// "CONTINUE" for the standby wait, "PASS" for priority in a response window;
// the response window's look for any other wait.
PassControlLook passControlLook(HumanWait wait);

// The control's width for a hand strip `handWidth` wide: 168 px, never more
// than a third of the strip, never under 96.
int passControlWidth(int handWidth);

}  // namespace veyra
