#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "model/board/board_enums.h"

// The screen body's decisions as plain values: the cycle's frame colours,
// the player column's entries, the intro's names and which layers stand over
// the regions with which identity.
namespace veyra {

class GameModeConfig;

// ---- cycle colours ----

struct CycleColors {
    std::uint32_t border = 0;
    std::uint32_t glow = 0;

    bool operator==(const CycleColors&) const = default;
};

// Sun (amber) while ((turn - 1) mod 6) < 3 with a non-negative remainder,
// else moon (blue); turn 0 is moon.
CycleColors cycleColors(std::int64_t turnNumber);

// ---- the framed regions ----

inline constexpr std::uint32_t kRegionBackground = 0xFF212121;
inline constexpr int kRegionBorder = 4;

// The glow around a frame at glow value v: two shadows, none at v = 0.
struct FrameGlow {
    double opacity = 0;
    double blur = 0;
    double spread = 0;

    bool operator==(const FrameGlow&) const = default;
};
std::vector<FrameGlow> frameGlows(double glowValue);

// ---- the player column ----

enum class PlayerColumnView { playerInfoCard, flowDisplay, socketZones, gap };

struct PlayerColumnEntry {
    PlayerColumnView view = PlayerColumnView::gap;
    // Absent for the gap.
    std::optional<Player> side;
    // Share of the height left after the fixed gap; 0 for the gap.
    int weight = 0;
    // The gap's height; 0 for weighted entries.
    int fixedHeight = 0;

    bool operator==(const PlayerColumnEntry&) const = default;
};

// Top to bottom for a column `height` pixels high: player 2 always on top.
// From 300 px the socket rows join the cards (which then weigh 3) with a gap
// between them (4 px from 400 px, else 1 px); from 500 px the flow displays.
std::vector<PlayerColumnEntry> playerColumnEntries(int height);

// The entries' rects stacked down `area`: the gap keeps its height, the rest
// is split by weight with whole-pixel edges, the last entry taking the rest.
std::vector<QRect> layoutPlayerColumn(const std::vector<PlayerColumnEntry>& entries, const QRect& area);

// ---- the pre-battle intro ----

inline constexpr const char* kYouName = "You";
inline constexpr const char* kSunPlayerName = "Sun Player";
inline constexpr const char* kMoonPlayerName = "Moon Player";
// The draw notification's name for a drawer without one.
inline constexpr const char* kOpponentName = "Opponent";

// "You" for a human side, else the character name of its configured
// personality, else "Sun Player" (player 1) or "Moon Player" (player 2).
std::string preBattleIntroName(const GameModeConfig& config, Player side);

// ---- the layers over the regions ----

enum class BodyLayer {
    setupBanner,
    mulliganBanner,
    battlePhaseBanner,
    pendingPlacementBanner,
    spellTargetingBanner,
    battleAbilityTargetingBanner,
    passControl,
    selectionPopup,
    shiftOverlay,
    drawNotification,
    phaseAnnouncement,
    activationOverlay,
    layoutSettingsButton,
    layoutSettingsOverlay,
};
inline constexpr int kBodyLayerCount = 14;

inline constexpr const char* kPreBattleIntroIdentity = "pre_battle_intro";

// What decides the layers, read from the controller and the selection state.
struct BodyLayerInputs {
    bool showingPreBattleIntro = false;
    GamePhase phase = GamePhase::mulligan;
    bool hasCurrentBattleUnit = false;
    bool hasPendingPlacement = false;
    bool spellTargeting = false;
    bool battleAbilityTargeting = false;
    // The loop waits on a pass of the human side (standby or priority).
    bool canPass = false;
    // A selected unit or hand card, or a socket slot chosen for casting.
    bool hasSelection = false;
    // The popup's anchor (the controller's selectedElementRect).
    bool hasAnchor = false;
    bool moveMode = false;
    bool attackMode = false;
    bool shiftAnnounced = false;
    // The draw notification's identity while one is shown.
    std::optional<std::string> drawIdentity;
    std::optional<GamePhase> announcedPhase;
    bool showingActivation = false;
    bool layoutSettingsOpen = false;
};

struct BodyLayerSpec {
    BodyLayer layer = BodyLayer::setupBanner;
    // A layer keeps its view while its identity stays the same.
    std::string identity;

    bool operator==(const BodyLayerSpec&) const = default;
};

// The layers that stand, bottom to top; none while the intro shows.
std::vector<BodyLayerSpec> bodyLayers(const BodyLayerInputs& inputs);

// "phase_" and the phase's text form: "phase_GamePhase.mainPhase".
std::string phaseAnnouncementIdentity(GamePhase phase);
// "draw_<vfx id>_<ms>".
std::string drawNotificationIdentity(const std::string& vfxId, std::int64_t millis);

}  // namespace veyra
