/*
 * Turns match data and a time progress into the plain values the versus intro draws with. A screen
 * size gives one scale, and that scale gives every measure. The timeline functions map progress to
 * opacity, shifts and emblem scale, and a player's state becomes a panel look of copied text,
 * colours and card entries. Nothing here paints, and the only state kept between calls is the
 * constant tween tables.
 */
#include "ui/match_screen/announcements/pre_battle_look.h"

#include <algorithm>

#include "base/numeric.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/player/side_palette.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

PreBattleCardLook cardLook(const CardModel& card, const char* label) {
    PreBattleCardLook look;
    look.label = QString::fromUtf8(label);
    look.name = fromUtf8(card.name);
    const bool hasArt = card.art && !card.art->imagePath.empty();
    // An art record with an empty path counts as having no art, so the placeholder path is used
    // for both cases.
    look.artPath = hasArt ? card.art->imagePath : kPlaceholderArtPath;
    look.isTemp = card.art && card.art->isTemp;
    return look;
}

}  // namespace

double preBattleScale(QSize screen) {
    // The tighter side decides: 960x1080 gives min(0.5, 1) = 0.5. Screens beyond 1920x1080 stay at
    // 1.
    return std::min(clampSafe(screen.width() / 1920.0, 0.4, 1.0), clampSafe(screen.height() / 1080.0, 0.4, 1.0));
}

PreBattleSizes preBattleSizes(double s) {
    PreBattleSizes sizes;
    sizes.s = s;
    sizes.portrait = clampSafe(240 * s, 80.0, 240.0);
    sizes.humanIcon = clampSafe(120 * s, 40.0, 120.0);
    sizes.nameIcon = clampSafe(56 * s, 20.0, 56.0);
    sizes.nameFont = clampSafe(48 * s, 16.0, 48.0);
    sizes.cardWidth = clampSafe(200 * s, 60.0, 200.0);
    // With the scales preBattleScale returns (0.4 to 1), this is the one lower bound that takes
    // effect: 22 * 0.4 = 8.8 becomes 10.
    sizes.cardLabelFont = clampSafe(22 * s, 10.0, 22.0);
    sizes.cardNameFont = clampSafe(32 * s, 12.0, 32.0);
    sizes.pictureIcon = clampSafe(96 * s, 32.0, 96.0);
    sizes.deckIcon = clampSafe(44 * s, 16.0, 44.0);
    sizes.deckFont = clampSafe(32 * s, 12.0, 32.0);
    sizes.margin = 16 * s;
    sizes.panelMaxWidth = 800 * s;
    sizes.vsColumnWidth = clampSafe(320 * s, 80.0, 320.0);
    sizes.vsLineWidth = clampSafe(6 * s, 2.0, 6.0);
    sizes.vsLineMaxHeight = clampSafe(300 * s, 40.0, 300.0);
    sizes.vsFont = clampSafe(80 * s, 24.0, 80.0);
    return sizes;
}

double preBattleOpacityAt(double t) {
    // Each entry is a weight, a start and an end. The weights add up to 100, and each entry starts
    // at the value the one before it ended on, so there is no jump.
    static const TweenSequence tween({{10, 0, 1}, {80, 1, 1}, {10, 1, 0}});
    return tween.valueAt(t, curves::easeInOut);
}

double preBattleLeftShiftAt(double t) {
    static const TweenSequence tween({{10, -100, 0}, {80, 0, 0}, {10, 0, -100}});
    return tween.valueAt(t, curves::easeOut);
}

double preBattleRightShiftAt(double t) { return -preBattleLeftShiftAt(t); }

double preBattleVsScaleAt(double t) {
    // Overshoots to 1.2 and settles at 1 within the first 10 parts, the same share the opacity and
    // shifts use to come in.
    static const TweenSequence tween({{7, 0, 1.2}, {3, 1.2, 1.0}, {80, 1.0, 1.0}, {10, 1.0, 0}});
    return tween.valueAt(t, curves::easeOut);
}

PreBattleSideLook preBattleSideLook(const PlayerState* state, const std::string& name,
                                    const AIPersonalityPtr& personality, bool human, bool left) {
    PreBattleSideLook look;
    look.left = left;
    // The match's own side colours, by seat: the person meets their side in
    // the colour it keeps on the board and in the player column.
    const Player side = left ? Player::player1 : Player::player2;
    look.primary = sideColor(side);
    look.secondary = sidePalette(side == Player::player2).shade900;
    look.humanPortrait = human || !personality;
    // Cleared for a human side even if a personality was passed in, so it cannot make two
    // otherwise equal looks differ.
    look.personality = look.humanPortrait ? nullptr : personality;
    look.name = fromUtf8(name);
    std::size_t cards = 0;
    if (state) {
        if (state->championCard) look.cards.push_back(cardLook(*state->championCard, "CHAMPION"));
        if (state->castleCard) look.cards.push_back(cardLook(*state->castleCard, "CASTLE"));
        // Cards already in hand count as part of the deck: 35 in the deck and 5 in hand show 40.
        cards = state->deck.size() + state->hand.size();
    }
    look.deckText = QStringLiteral("Deck: %1 cards").arg(cards);
    return look;
}

}  // namespace veyra
