/*
 * Turns plain inputs into what the mode dialog shows: the window size into every measure and font,
 * the demo flag into a theme, and deck rows and personalities into list entries, stars and tags.
 * The functions hold no state between calls, so each result depends only on its arguments. The
 * theme is chosen first, since the tile, chip and start button looks take their colours from it.
 * The sizing stands apart and needs only the window, so it can be computed again whenever that
 * changes.
 */
#include "ui/screens/mode_dialog/game_mode_dialog_look.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

// Below these window heights the dialog is compact and very compact.
constexpr int kCompactBelow = 500;
constexpr int kVeryCompactBelow = 400;
// The scale is the window height over this, within 0.5 and 1.
constexpr double kScaleHeight = 900;
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 1.0;
constexpr double kWidthShare = 0.9;
constexpr double kMinWidth = 280;
constexpr double kMaxWidth = 420;
constexpr double kHeightShare = 0.85;
// No text is drawn smaller than this, and none larger than the title's cap.
constexpr double kMinFont = 10;
constexpr double kMaxFont = 18;
constexpr std::int64_t kFullDeck = 60;
constexpr int kStarCount = 5;
constexpr double kAggroAbove = 0.6;
constexpr double kDefBelow = 0.4;

// Whole pixels for lengths; fonts stay fractional and are clamped instead, so at scale 0.5 even
// the 20 point title ends at 10.
int scaled(double base, double scale) { return static_cast<int>(roundHalfAway(base * scale)); }
double font(double base, double scale) { return clampSafe(base * scale, kMinFont, kMaxFont); }

}  // namespace

GameModeTheme gameModeTheme(bool isDemo) {
    if (isDemo) {
        return {IconId::gameController, QString::fromUtf8(gameModeText::kDemoTitle), palette::deepPurple,
                palette::lightDeepPurple, palette::darkPurple, palette::black};
    }
    return {IconId::insect,     QString::fromUtf8(gameModeText::kDebugTitle), palette::orange, palette::lightOrange,
            palette::grey900, palette::black};
}

// Height alone drives the scale and the compact flags, while width only affects the dialog's own
// width. A 300 by 450 window gives scale 0.5, compact but not very compact, an inset of 8, a width
// of 280 and a maximum height of 382.
GameModeDialogSizing gameModeDialogSizing(QSize window) {
    GameModeDialogSizing z;
    // A default QSize is -1 by -1, so negative sides count as zero.
    const double w = std::max(0, window.width());
    const double h = std::max(0, window.height());
    const double s = clampSafe(h / kScaleHeight, kMinScale, kMaxScale);
    z.scale = s;
    z.compact = h < kCompactBelow;
    z.veryCompact = h < kVeryCompactBelow;
    z.edgeInset = scaled(z.veryCompact ? 8 : 16, s);
    const int room = std::max(0, static_cast<int>(w) - 2 * z.edgeInset);
    // The room between the insets wins over the 280 minimum, so a narrow window gets a narrower
    // dialog rather than one that overflows.
    z.width = std::min(room, static_cast<int>(std::lround(clampSafe(kWidthShare * w, kMinWidth, kMaxWidth))));
    const int tallest = std::max(0, static_cast<int>(h) - 2 * z.edgeInset);
    z.maxHeight = std::min(tallest, static_cast<int>(std::floor(kHeightShare * h)));

    z.padding = scaled(z.veryCompact ? 12 : 20, s);
    z.sectionGap = scaled(z.veryCompact ? 4 : z.compact ? 8 : 16, s);
    z.radius = scaled(16, s);
    z.headerIcon = scaled(28, s);
    z.tileRadius = scaled(10, s);
    z.tileGap = scaled(6, s);
    z.radio = scaled(18, s);
    // The floor of 24 takes over once the scale drops below 0.75, keeping the combo tall enough
    // for its text.
    z.comboHeight = std::max(24, scaled(32, s));
    z.chipIcon = scaled(22, s);
    z.chipHeight = z.veryCompact ? std::max(28, scaled(40, s)) : scaled(58, s);
    z.buttonIcon = scaled(18, s);

    z.titleFont = font(20, s);
    z.sectionFont = font(12, s);
    z.tileFont = font(14, s);
    z.subtitleFont = font(11, s);
    z.comboFont = font(13, s);
    z.previewNameFont = font(14, s);
    z.tagFont = font(10, s);
    z.bioFont = font(11, s);
    z.chipFont = font(12, s);
    z.buttonFont = font(14, s);

    // Content goes in two steps: subtitles below 500, then the preview and the scrolling below
    // 400, where the chip icon also moves beside its text.
    z.showSubtitles = !z.compact;
    z.showPreview = !z.veryCompact;
    z.bodyScrolls = !z.veryCompact;
    z.chipIconBeside = z.veryCompact;
    return z;
}

// A difficulty from 0 to 5 gives five stars in all: 3 is three filled and two hollow.
QString difficultyStars(std::int64_t difficulty) {
    QString stars;
    for (std::int64_t i = 0; i < difficulty; ++i) stars += QString::fromUtf8(gameModeText::kFilledStar);
    for (std::int64_t i = 0; i < kStarCount - difficulty; ++i) stars += QString::fromUtf8(gameModeText::kHollowStar);
    return stars;
}

QStringList previewTags(const AIPersonality& personality) {
    QStringList tags;
    tags << (personality.meta.tags.empty() ? QString::fromUtf8(gameModeText::kBalanced)
                                           : QString::fromStdString(personality.meta.tags.front()));
    // Both comparisons are strict and their ranges don't meet, so at most one of these tags joins
    // the first; 0.5 adds neither.
    const double aggression = personality.strategy.aggressionLevel;
    if (aggression > kAggroAbove) tags << QString::fromUtf8(gameModeText::kAggro);
    if (aggression < kDefBelow) tags << QString::fromUtf8(gameModeText::kDef);
    return tags;
}

QString opponentListName(const AIPersonality& personality) {
    const std::string& title = personality.character.title;
    return QString::fromStdString(title.empty() ? personality.character.name : title);
}

// A bad row is reported, if `report` is set, and skipped, so it doesn't cost the player the other
// decks. The order of the rows is kept.
std::vector<DeckChoice> deckChoicesFrom(const std::vector<Json>& rows,
                                        const std::function<void(const std::string& line)>& report) {
    std::vector<DeckChoice> out;
    for (const Json& row : rows) {
        const auto id = row.is_object() ? row.find("deck_id") : row.end();
        // The object test comes first, so the iterator is only compared and read for a real
        // object.
        if (!row.is_object() || id == row.end() || !id->is_number_integer()) {
            if (report) report(std::string(gameModeText::kSkippedDeckRow) + "deck_id is not an integer");
            continue;
        }
        const auto name = row.find("deck_name");
        if (name == row.end() || !name->is_string()) {
            if (report) report(std::string(gameModeText::kSkippedDeckRow) + "deck_name is not text");
            continue;
        }
        const auto total = row.find("total_cards");
        // A missing or non-integer total doesn't drop the deck; it counts as 0 and so gets the
        // warning look.
        const std::int64_t cards = total != row.end() && total->is_number_integer() ? total->get<std::int64_t>() : 0;
        out.push_back({id->get<std::int64_t>(), name->get<std::string>(), cards});
    }
    return out;
}

DeckCountLook deckCountLook(std::int64_t totalCards) {
    // Judges the count alone: 60 or more is full, 59 is not. Whether the deck may be played is
    // decided by the deck rules, not here.
    const bool full = totalCards >= kFullDeck;
    return {QString::number(totalCards), full ? palette::green : palette::orange,
            full ? IconId::check : IconId::warning};
}

// `chosen` and `enabled` act separately: a chosen but disabled tile keeps its accent border and
// radio, with a grey title at half opacity.
RadioTileLook radioTileLook(const GameModeTheme& theme, bool chosen, bool enabled) {
    RadioTileLook look;
    look.fill = chosen ? palette::atPercent(theme.primary, 20) : palette::atPercent(palette::white, 4);
    look.border = chosen ? theme.accent : palette::atPercent(palette::white, 12);
    look.borderWidth = chosen ? 1.5 : 1;
    look.titleColor = enabled ? palette::white : palette::grey;
    look.radioColor = chosen ? theme.accent : palette::grey;
    look.opacity = enabled ? 1.0 : 0.5;
    return look;
}

SideChipLook sideChipLook(const GameModeTheme& theme, PlayerSide side, bool chosen) {
    if (!chosen) return {palette::grey850, palette::greyDark, 1, palette::grey, palette::grey, fontWeight::regular};
    // Any side other than sun or moon, such as random, takes the theme's accent.
    const std::uint32_t icon = side == PlayerSide::sun    ? palette::amber
                               : side == PlayerSide::moon ? palette::lightBlue
                                                          : theme.accent;
    return {palette::atPercent(theme.primary, 30), theme.accent, 2, icon, palette::white, 600};
}

std::uint32_t startButtonFill(const GameModeTheme& theme, bool enabled) {
    return enabled ? theme.primary : palette::darkGrey;
}

}  // namespace veyra
