/*
 * Builds the values that the match screen's banners and pass control are drawn from: texts,
 * colours, icons and sizes scaled to the screen. The functions keep no state and paint nothing, so
 * equal arguments give equal results. Most pick between two fixed looks and limit scaled sizes to
 * a readable range. battlePhaseBannerRect is the exception: it searches the board for a place that
 * covers as little as possible.
 */
#include "ui/match_screen/banners/banner_looks.h"

#include <algorithm>
#include <tuple>

#include "base/numeric.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

// Full size is reached at 800x900 and the scale never falls below a half. A 600x900 screen gives
// sx = 0.75, sy = 1 and k = 0.75.
BannerScale bannerScale(QSize screen) {
    BannerScale scale;
    scale.sx = clampSafe(screen.width() / 800.0, 0.5, 1.0);
    scale.sy = clampSafe(screen.height() / 900.0, 0.5, 1.0);
    scale.k = std::min(scale.sx, scale.sy);
    return scale;
}

TargetingBarLook targetingBarLook(TargetingKind kind, const QString& name, std::int64_t validCount, int screenWidth) {
    // Only the width scale is needed; 900 is simply a height at which sy is 1.
    const double sx = bannerScale(QSize(screenWidth, 900)).sx;
    TargetingBarLook look;
    look.compact = screenWidth < kCompactTargetingWidth;
    const bool spell = kind == TargetingKind::spell;
    look.icon = spell ? IconId::crosshair : IconId::sparkles;
    const QString prefix = spell ? QStringLiteral("TARGETING: ") : QStringLiteral("BATTLE ABILITY: ");
    look.label = look.compact ? name : prefix + name;
    // The badge stays empty in the compact form, which also drops the prefix from the label.
    if (!look.compact) look.badge = QString::number(validCount) + QStringLiteral(" valid");
    look.buttonText = look.compact ? QStringLiteral("X") : QStringLiteral("CANCEL");
    look.iconSize = clampSafe(20 * sx, 12.0, 20.0);
    look.labelSize = clampSafe(14 * sx, 9.0, 14.0);
    look.badgeSize = clampSafe(11 * sx, 8.0, 11.0);
    look.buttonSize = clampSafe(12 * sx, 8.0, 12.0);
    // A 600 wide screen gives 44 * 0.75 = 33; at half scale 22 is raised to 30.
    look.height = static_cast<int>(roundHalfAway(clampSafe(44 * sx, 30.0, 44.0)));
    return look;
}

CenteredPhaseBannerLook setupBannerLook(SetupSubPhase step) {
    // Every step other than placing the champion gets the castle look. The values fill the struct
    // by position, with the click hint before the title.
    if (step == SetupSubPhase::placeChampion)
        return {{0xFF0097A7, 0xFF006064, 0xFF4DD0E1, 0xFF00BCD4}, IconId::star,
                QStringLiteral("Click a tile in your base (any hero unit)"), QStringLiteral("Place Your CHAMPION")};
    return {{0xFFFFA000, 0xFFFF6F00, 0xFFFFD54F, 0xFFFFC107}, IconId::castle,
            QStringLiteral("Click a tile in your back row"), QStringLiteral("Place Your CASTLE")};
}

CenteredPhaseBannerLook pendingPlacementBannerLook(const QString& cardName) {
    return {{0xFF388E3C, 0xFF1B5E20, 0xFF81C784, 0xFF4CAF50}, IconId::mapPin,
            QStringLiteral("Click a tile in your deployment zone"), QStringLiteral("Place ") + cardName};
}

CenteredPhaseBannerSizes centeredPhaseBannerSizes(double k) {
    // At k = 0.5 the results are 140, 18, 11 and 8: all but the second are held up by their lower
    // bounds.
    return {clampSafe(260 * k, 140.0, 260.0), clampSafe(36 * k, 18.0, 36.0), clampSafe(20 * k, 11.0, 20.0),
            clampSafe(14 * k, 8.0, 14.0)};
}

BattlePhaseBannerLook battlePhaseBannerLook(std::int64_t battleIndex, std::int64_t battleCount,
                                            const QString& unitName, const QString& ownerName,
                                            std::optional<std::int64_t> speed, Player owner) {
    BattlePhaseBannerLook look;
    // The index counts from 0 and the text from 1, so index 0 of 3 reads (1/3).
    look.header = QStringLiteral("BATTLE PHASE (%1/%2)").arg(battleIndex + 1).arg(battleCount);
    look.unitName = unitName;
    look.ownerName = ownerName;
    // A unit without a speed shows SPD 0.
    look.speedChip = QStringLiteral("SPD ") + QString::number(speed.value_or(0));
    const bool first = owner == Player::player1;
    look.background = first ? 0xFF1565C0 : 0xFFC62828;
    look.border = first ? 0xFF64B5F6 : 0xFFE57373;
    return look;
}

// Tries a preferred corner first, then slides the banner over the board's height along both sides,
// keeping the place with the lowest score.
QRect battlePhaseBannerRect(QRect board, QSize banner, Position unitCell, QRect keepClear,
                            const std::vector<QRect>& cells, const std::vector<QRect>& units) {
    constexpr int inset = 8;
    // A banner too large for the board is shrunk to leave 8 px on every side, down to 0 at the
    // least.
    const QSize size(std::max(0, std::min(banner.width(), board.width() - 2 * inset)),
                     std::max(0, std::min(banner.height(), board.height() - 2 * inset)));
    // QRect::bottom() is the last row inside, so 1 is added to get the edge. An 800 px board
    // starting at 0 and a 60 px banner give 799 + 1 - 8 - 60 = 732.
    const int bottomTop = board.bottom() + 1 - inset - size.height();
    const int topTop = board.top() + inset;
    const bool fromBottom = unitCell.row <= 7;
    const int first = fromBottom ? bottomTop : topTop;
    // Columns 8 and up put the banner on the left side, lower ones on the right; otherLeft is the
    // opposite side.
    const int left = unitCell.col >= 8 ? board.left() + inset : board.right() + 1 - inset - size.width();
    const int otherLeft = unitCell.col >= 8 ? board.right() + 1 - inset - size.width() : board.left() + inset;
    // The bar keeps the banner 8 px below it, as the first place does.
    const QRect barRoom = keepClear.isEmpty() ? QRect() : keepClear.adjusted(0, 0, 0, inset);
    // What a place covers, the worst first: the bar, then the acting unit
    // and the castles, then the other units. A lower score is better.
    using Score = std::tuple<bool, std::ptrdiff_t, std::ptrdiff_t>;
    const auto covered = [](const QRect& place, const std::vector<QRect>& rects) {
        return std::count_if(rects.begin(), rects.end(),
                             [&place](const QRect& rect) { return place.intersects(rect); });
    };
    const auto score = [&](const QRect& place) {
        // Tuples compare from the first part on, so {false, 0, 3} beats {false, 1, 0}: covering
        // three other units is better than covering one of the cells.
        return Score{!barRoom.isEmpty() && place.intersects(barRoom), covered(place, cells), covered(place, units)};
    };
    const QRect placed(QPoint(left, first), size);
    QRect best = placed;
    Score bestScore = score(placed);
    const int step = fromBottom ? -1 : 1;
    // Moves one pixel at a time from the starting edge to the opposite one and ends once a place
    // covers nothing. With tops from 732 to 8 that is at most 725 steps of two places.
    for (int top = first; bestScore != Score{} && (fromBottom ? top >= topTop : top <= bottomTop); top += step) {
        for (const int x : {left, otherLeft}) {
            const QRect place(QPoint(x, top), size);
            const Score at = score(place);
            // Strictly lower, so on a tie the earlier place stays: the one nearer the starting
            // edge, and the preferred side at equal height.
            if (at < bestScore) {
                best = place;
                bestScore = at;
                if (at == Score{}) break;
            }
        }
    }
    // A true first part in the best score means every place tried meets the bar's room. If the
    // first place overlaps the bar itself, the banner goes 8 px below the bar, and this position
    // is not limited to the board.
    if (std::get<0>(bestScore) && placed.intersects(keepClear))
        return QRect(QPoint(left, keepClear.bottom() + 1 + inset), size);
    return best;
}

MulliganBannerLook mulliganBannerLook(QSize screen, bool hasUsedMulligan, std::int64_t flow) {
    const double k = bannerScale(screen).k;
    MulliganBannerLook look;
    // Either side below 500 is enough; the icon size is then 0.
    look.compact = screen.height() < 500 || screen.width() < 500;
    look.borderWidth = clampSafe(3 * k, 1.5, 3.0);
    look.iconSize = look.compact ? 0 : clampSafe(48 * k, 20.0, 48.0);
    look.titleSize = clampSafe(28 * k, 14.0, 28.0);
    look.subtitleSize = clampSafe(16 * k, 10.0, 16.0);
    look.buttonIconSize = clampSafe(32 * k, 16.0, 32.0);
    look.buttonFontSize = clampSafe(20 * k, 12.0, 20.0);
    look.showMulligan = !hasUsedMulligan;
    // Separate from showMulligan: a used mulligan hides the button, while a flow of 0 or less only
    // disables it.
    look.mulliganEnabled = flow > 0;
    return look;
}

ShiftOverlayLook shiftOverlayLook(bool sun, std::int64_t turnNumber) {
    ShiftOverlayLook look;
    if (sun) {
        // Filled by position, so the five colours, the icon and the title have to follow the order
        // of the struct's fields.
        look = {0xFFFFD54F, 0xFFFFA000, 0xFFFF6F00, 0xFFFFE082, 0xFFFFC107, IconId::sun, QStringLiteral("SUN PHASE")};
    } else {
        look = {0xFF7986CB, 0xFF303F9F, 0xFF1A237E, 0xFF9FA8DA, 0xFF3F51B5, IconId::moon, QStringLiteral("MOON PHASE")};
    }
    look.cycleText = QStringLiteral("Cycle %1 begins").arg(turnNumber);
    return look;
}

// ---- the way forward from a wait on a pass ----

PassControlLook passControlLook(HumanWait wait) {
    // Any wait other than standby gets the response look.
    if (wait == HumanWait::standby)
        return {QString::fromUtf8(kStandbyCaption), QString::fromUtf8(kStandbyHint), QString::fromUtf8(kContinue),
                IconId::skip, palette::purple};
    return {QString::fromUtf8(kResponseCaption), QString::fromUtf8(kResponseHint), QString::fromUtf8(kPass),
            IconId::hand, palette::orange};
}

// A third of the hand's width, kept between 96 and 168: 240 gives 96, 450 gives 150 and 600 gives
// 168.
int passControlWidth(int handWidth) { return std::max(96, std::min(168, handWidth / 3)); }

}  // namespace veyra
