/*
 * Turns plain match values into the decisions the screen body draws from, without widgets or
 * stored state. Results depend on the arguments alone, so a caller may ask again on every change.
 * The player column is settled in two steps: playerColumnEntries picks the rows for a height, then
 * layoutPlayerColumn turns those rows into rects. bodyLayers lists the layers that should stand,
 * and the identities it attaches let the caller tell a view to keep from one to replace.
 */
#include "ui/match_screen/body/body_look.h"

#include <algorithm>

#include "base/numeric.h"
#include "controller/game_mode_config.h"

namespace veyra {

namespace {

constexpr std::uint32_t kSunBorder = 0xFFFFB300;
constexpr std::uint32_t kSunGlow = 0xFFFFC107;
constexpr std::uint32_t kMoonBorder = 0xFF42A5F5;
constexpr std::uint32_t kMoonGlow = 0xFF2196F3;

// The fixed identity of a layer. The switch has no default, so compilers can warn when a new
// BodyLayer lacks a name.
constexpr const char* layerName(BodyLayer layer) {
    switch (layer) {
        case BodyLayer::setupBanner: return "setup_banner";
        case BodyLayer::mulliganBanner: return "mulligan_banner";
        case BodyLayer::battlePhaseBanner: return "battle_phase_banner";
        case BodyLayer::pendingPlacementBanner: return "pending_placement_banner";
        case BodyLayer::spellTargetingBanner: return "spell_targeting_banner";
        case BodyLayer::battleAbilityTargetingBanner: return "battle_ability_targeting_banner";
        case BodyLayer::passControl: return "pass_control";
        case BodyLayer::selectionPopup: return "selection_popup";
        case BodyLayer::shiftOverlay: return "shift_overlay";
        case BodyLayer::drawNotification: return "draw_notification";
        case BodyLayer::phaseAnnouncement: return "phase_announcement";
        case BodyLayer::activationOverlay: return "activation_overlay";
        case BodyLayer::layoutSettingsButton: return "layout_settings_button";
        case BodyLayer::layoutSettingsOverlay: return "layout_settings_overlay";
    }
    return "";
}

}  // namespace

// Turns 1 to 3 are sun, 4 to 6 moon, and 7 is sun again. Plain % would give -1 for turn 0, which
// is below 3 and would pass as sun; the non-negative remainder is 5.
CycleColors cycleColors(std::int64_t turnNumber) {
    if (nonNegativeMod(turnNumber - 1, 6) < 3) return {kSunBorder, kSunGlow};
    return {kMoonBorder, kMoonGlow};
}

std::vector<FrameGlow> frameGlows(double glowValue) {
    // The negated comparison also catches NaN, which a plain "<= 0" would let through. At 0.5 the
    // shadows are {0.35, 10, 4} and {0.2, 20, 6}.
    if (!(glowValue > 0)) return {};
    return {{0.7 * glowValue, 20 * glowValue, 8 * glowValue}, {0.4 * glowValue, 40 * glowValue, 12 * glowValue}};
}

std::vector<PlayerColumnEntry> playerColumnEntries(int height) {
    const bool medium = height >= 300;
    const bool tall = height >= 500;
    // Below 300 px the two cards stand alone and share the height equally. At 300 px the weights
    // are 3, 1, 1 and 3; at 500 px the two flow rows raise their sum from 8 to 10.
    const int cardWeight = medium ? 3 : 1;
    std::vector<PlayerColumnEntry> entries;
    entries.push_back({PlayerColumnView::playerInfoCard, Player::player2, cardWeight, 0});
    if (tall) entries.push_back({PlayerColumnView::flowDisplay, Player::player2, 1, 0});
    if (medium) {
        entries.push_back({PlayerColumnView::socketZones, Player::player2, 1, 0});
        entries.push_back({PlayerColumnView::gap, std::nullopt, 0, height >= 400 ? 4 : 1});
        entries.push_back({PlayerColumnView::socketZones, Player::player1, 1, 0});
    }
    if (tall) entries.push_back({PlayerColumnView::flowDisplay, Player::player1, 1, 0});
    entries.push_back({PlayerColumnView::playerInfoCard, Player::player1, cardWeight, 0});
    return entries;
}

std::vector<QRect> layoutPlayerColumn(const std::vector<PlayerColumnEntry>& entries, const QRect& area) {
    int fixed = 0;
    long long weights = 0;
    for (const PlayerColumnEntry& entry : entries) {
        fixed += entry.fixedHeight;
        weights += std::max(entry.weight, 0);
    }
    // An area shorter than the gap gives the weighted rows height 0, not a negative one.
    const int flexible = std::max(area.height() - fixed, 0);
    std::vector<QRect> rects;
    int top = area.top();
    long long cumulative = 0;
    int previousEdge = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int height = entries[i].fixedHeight;
        if (entries[i].weight > 0 && weights > 0) {
            cumulative += entries[i].weight;
            const bool lastWeighted = cumulative == weights;
            // Edges are rounded instead of heights, so rounding errors do not add up. In the 300
            // px column the gap takes 1 and flexible is 299: the edges at cumulative weights 3, 4,
            // 5 and 8 are 112, 150, 187 and 299, so the heights are 112, 38, 37 and 112.
            const int edge = lastWeighted ? flexible
                                          : static_cast<int>(roundHalfAway(static_cast<double>(flexible) *
                                                                           static_cast<double>(cumulative) /
                                                                           static_cast<double>(weights)));
            height = edge - previousEdge;
            previousEdge = edge;
        }
        rects.emplace_back(area.left(), top, area.width(), height);
        top += height;
    }
    return rects;
}

std::string preBattleIntroName(const GameModeConfig& config, Player side) {
    const bool human = side == Player::player1 ? config.player1Human() : config.player2Human();
    if (human) return kYouName;
    const AIPersonalityPtr& personality =
        side == Player::player1 ? config.player1Personality() : config.player2Personality();
    if (personality) return personality->character.name;
    return side == Player::player1 ? kSunPlayerName : kMoonPlayerName;
}

std::string phaseAnnouncementIdentity(GamePhase phase) { return "phase_" + toString(phase); }

std::string drawNotificationIdentity(const std::string& vfxId, std::int64_t millis) {
    // The time keeps two draws with the same vfxId apart.
    return "draw_" + vfxId + "_" + std::to_string(millis);
}

std::vector<BodyLayerSpec> bodyLayers(const BodyLayerInputs& in) {
    std::vector<BodyLayerSpec> layers;
    if (in.showingPreBattleIntro) return layers;
    // A layer added without an identity gets its fixed name, so its identity stays the same for as
    // long as it stands.
    const auto add = [&layers](BodyLayer layer, std::string identity = {}) {
        layers.push_back({layer, identity.empty() ? layerName(layer) : std::move(identity)});
    };
    if (in.phase == GamePhase::setup) add(BodyLayer::setupBanner);
    if (in.phase == GamePhase::mulligan) add(BodyLayer::mulliganBanner);
    if (in.phase == GamePhase::battlePhase && in.hasCurrentBattleUnit) add(BodyLayer::battlePhaseBanner);
    if (in.hasPendingPlacement) add(BodyLayer::pendingPlacementBanner);
    if (in.spellTargeting) add(BodyLayer::spellTargetingBanner);
    if (in.battleAbilityTargeting) add(BodyLayer::battleAbilityTargetingBanner);
    if (in.canPass) add(BodyLayer::passControl);
    // Move and attack mode hide the popup although the selection itself remains.
    if (in.hasSelection && in.hasAnchor && !in.moveMode && !in.attackMode) add(BodyLayer::selectionPopup);
    if (in.shiftAnnounced) add(BodyLayer::shiftOverlay);
    if (in.drawIdentity) add(BodyLayer::drawNotification, *in.drawIdentity);
    if (in.announcedPhase) add(BodyLayer::phaseAnnouncement, phaseAnnouncementIdentity(*in.announcedPhase));
    if (in.showingActivation) add(BodyLayer::activationOverlay);
    const bool quietPhase = in.phase != GamePhase::setup && in.phase != GamePhase::mulligan;
    if (!in.layoutSettingsOpen && !in.announcedPhase && !in.shiftAnnounced && quietPhase)
        add(BodyLayer::layoutSettingsButton);
    if (in.layoutSettingsOpen) add(BodyLayer::layoutSettingsOverlay);
    return layers;
}

}  // namespace veyra
