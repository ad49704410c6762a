/*
 * Pins what the body's look functions return for plain inputs, without building a widget: the
 * cycle colours, the frame glows, the player column's entries and rectangles, the intro names, the
 * overlay identities and the list of layers. The larger tests are tables of cases walked by one
 * loop, with SCOPED_TRACE naming the case that fails. The column is tested in two steps that feed
 * each other: the height picks the entries, and the entries are then laid out in an area. Layer
 * lists are compared in order, because their order is part of the result.
 */
#include "ui/match_screen/body/body_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/game_mode_config.h"

namespace veyra {
namespace {

// The colours repeat every six turns: turns 1 to 3 are sun, 4 to 6 moon, and 7 is sun again. The
// negative turns hold the remainder to the same cycle: -3 counts as 3, a sun turn, and -2 as 4, a
// moon turn, where C++'s own % would leave both negative.
TEST(BodyLook, CycleColoursFollowTheTurn) {
    const CycleColors sun{0xFFFFB300, 0xFFFFC107};
    const CycleColors moon{0xFF42A5F5, 0xFF2196F3};
    struct Case {
        std::int64_t turn;
        CycleColors expected;
    };
    const std::vector<Case> cases = {{0, moon}, {1, sun}, {2, sun}, {3, sun}, {4, moon},
                                     {5, moon}, {6, moon}, {7, sun}, {-2, moon}, {-3, sun}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(cycleColors(c.turn), c.expected);
    }
}

// All three numbers of a glow scale with the value, so 0.5 turns 0.7, 20 and 8 into 0.35, 10 and
// 4. Halving a double is exact, so the literals match without a tolerance. At 0 the list is empty,
// not a list of glows without strength.
TEST(BodyLook, FramesGlowOnlyAboveZero) {
    EXPECT_TRUE(frameGlows(0).empty());
    EXPECT_EQ(frameGlows(1), (std::vector<FrameGlow>{{0.7, 20, 8}, {0.4, 40, 12}}));
    EXPECT_EQ(frameGlows(0.5), (std::vector<FrameGlow>{{0.35, 10, 4}, {0.2, 20, 6}}));
}

// The column gains rows at heights of 300, 400 and 500, and the cases stand on both sides of each
// step. Below 300 the two cards share the height equally; from 300 on each card weighs 3 against 1
// for a row of sockets or flow.
TEST(BodyLook, PlayerColumnEntriesGrowWithTheHeight) {
    using V = PlayerColumnView;
    const PlayerColumnEntry top1{V::playerInfoCard, Player::player2, 1, 0};
    const PlayerColumnEntry bottom1{V::playerInfoCard, Player::player1, 1, 0};
    const PlayerColumnEntry top3{V::playerInfoCard, Player::player2, 3, 0};
    const PlayerColumnEntry bottom3{V::playerInfoCard, Player::player1, 3, 0};
    const PlayerColumnEntry sockets2{V::socketZones, Player::player2, 1, 0};
    const PlayerColumnEntry sockets1{V::socketZones, Player::player1, 1, 0};
    const PlayerColumnEntry flow2{V::flowDisplay, Player::player2, 1, 0};
    const PlayerColumnEntry flow1{V::flowDisplay, Player::player1, 1, 0};
    // A gap belongs to no side and has no weight: its last number is a fixed height in pixels,
    // taken off before the weighted entries share the rest.
    const PlayerColumnEntry gap1{V::gap, std::nullopt, 0, 1};
    const PlayerColumnEntry gap4{V::gap, std::nullopt, 0, 4};
    struct Case {
        int height;
        std::vector<PlayerColumnEntry> expected;
    };
    const std::vector<Case> cases = {
        {299, {top1, bottom1}},
        {300, {top3, sockets2, gap1, sockets1, bottom3}},
        {399, {top3, sockets2, gap1, sockets1, bottom3}},
        {400, {top3, sockets2, gap4, sockets1, bottom3}},
        {499, {top3, sockets2, gap4, sockets1, bottom3}},
        {500, {top3, flow2, sockets2, gap4, sockets1, flow1, bottom3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(playerColumnEntries(c.height), c.expected);
    }
}

// The entries' edges are rounded, not their heights, so rounding never opens a gap or loses a
// pixel at the bottom. Equal weights may therefore differ by a pixel.
TEST(BodyLook, PlayerColumnRectsStackWithoutGaps) {
    struct Case {
        int height;
        std::vector<int> heights;
    };
    // For 300, the gap takes 1 px and the other 299 are shared by 8 parts of 37.375. The edges at
    // 112.125, 149.5, 150.5, 187.875 and 300 round to 112, 150, 151, 188 and 300, which gives 112,
    // 38, 1, 37 and 112.
    const std::vector<Case> cases = {
        {299, {150, 149}},                          // halves, edges rounded
        {300, {112, 38, 1, 37, 112}},         // 299 px by 3:1:1:3
        {500, {149, 49, 50, 4, 50, 49, 149}},  // 496 px by 3:1:1:1:1:3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // The area starts away from the origin, so a layout that forgot the offset would fail.
        const QRect area(10, 20, 90, c.height);
        const std::vector<QRect> rects = layoutPlayerColumn(playerColumnEntries(c.height), area);
        std::vector<int> heights;
        int top = area.top();
        for (const QRect& rect : rects) {
            EXPECT_EQ(rect.top(), top);
            EXPECT_EQ(rect.left(), 10);
            EXPECT_EQ(rect.width(), 90);
            heights.push_back(rect.height());
            top += rect.height();
        }
        EXPECT_EQ(heights, c.heights);
        // The last entry must end exactly at the area's lower edge.
        EXPECT_EQ(top, area.top() + c.height);
    }
}

// A human side is "You", an AI side takes its character's name, and an AI without a personality
// falls back to the side's name. The flag of debugGameplay says whether the human is player 1.
TEST(BodyLook, IntroNamesAreYouTheCharacterOrTheSide) {
    auto named = std::make_shared<AIPersonality>();
    named->character.name = "Orla Venn";
    const GameModeConfig humanVsNamed = GameModeConfig::debugGameplay(named, true);
    EXPECT_EQ(preBattleIntroName(humanVsNamed, Player::player1), "You");
    EXPECT_EQ(preBattleIntroName(humanVsNamed, Player::player2), "Orla Venn");
    const GameModeConfig unnamed = GameModeConfig::aiVsAi(nullptr, nullptr, 1);
    EXPECT_EQ(preBattleIntroName(unnamed, Player::player1), "Sun Player");
    EXPECT_EQ(preBattleIntroName(unnamed, Player::player2), "Moon Player");
    // With the human on the second side "You" moves there, so the name follows the person and not
    // the seat.
    const GameModeConfig humanOnTwo = GameModeConfig::debugGameplay(nullptr, false);
    EXPECT_EQ(preBattleIntroName(humanOnTwo, Player::player1), "Sun Player");
    EXPECT_EQ(preBattleIntroName(humanOnTwo, Player::player2), "You");
}

// The draw identity joins a prefix, the effect's name and a time in milliseconds, hence the
// doubled "draw". The time keeps two draws with the same effect apart.
TEST(BodyLook, IdentitiesNameThePhaseAndTheDraw) {
    EXPECT_EQ(phaseAnnouncementIdentity(GamePhase::mainPhase), "phase_GamePhase.mainPhase");
    EXPECT_EQ(drawNotificationIdentity("draw_burst", 1700000000123), "draw_draw_burst_1700000000123");
}

// Reduces the specs to their layers and keeps their order, so one vector comparison checks both
// which layers stand and how they stack.
std::vector<BodyLayer> bodyLookLayerList(const BodyLayerInputs& inputs) {
    std::vector<BodyLayer> layers;
    for (const BodyLayerSpec& entry : bodyLayers(inputs)) layers.push_back(entry.layer);
    return layers;
}

// Each case changes one quiet main phase, so its change alone explains the difference from the
// lone settings button.
TEST(BodyLook, LayersStandByTheirConditions) {
    using L = BodyLayer;
    const auto mainPhase = [] {
        BodyLayerInputs in;
        in.phase = GamePhase::mainPhase;
        return in;
    };
    struct Case {
        const char* name;
        std::function<void(BodyLayerInputs&)> change;
        std::vector<BodyLayer> expected;
    };
    const std::vector<Case> cases = {
        {"a quiet main phase: the settings button", [](BodyLayerInputs&) {}, {L::layoutSettingsButton}},
        {"set-up: its banner, no settings button", [](BodyLayerInputs& in) { in.phase = GamePhase::setup; },
         {L::setupBanner}},
        {"mulligan: its banner, no settings button", [](BodyLayerInputs& in) { in.phase = GamePhase::mulligan; },
         {L::mulliganBanner}},
        {"an announced phase hides the button",
         [](BodyLayerInputs& in) { in.announcedPhase = GamePhase::drawPhase; },
         {L::phaseAnnouncement}},
        {"an announced shift hides the button", [](BodyLayerInputs& in) { in.shiftAnnounced = true; },
         {L::shiftOverlay}},
        {"the settings overlay replaces the button", [](BodyLayerInputs& in) { in.layoutSettingsOpen = true; },
         {L::layoutSettingsOverlay}},
        {"a selection with its anchor: the popup",
         [](BodyLayerInputs& in) {
             in.hasSelection = true;
             in.hasAnchor = true;
         },
         {L::selectionPopup, L::layoutSettingsButton}},
        {"no popup in move mode",
         [](BodyLayerInputs& in) {
             // Selection and anchor are both given, so only the mode can be what keeps the popup
             // away.
             in.hasSelection = in.hasAnchor = in.moveMode = true;
         },
         {L::layoutSettingsButton}},
        {"no popup in attack mode",
         [](BodyLayerInputs& in) {
             in.hasSelection = in.hasAnchor = in.attackMode = true;
         },
         {L::layoutSettingsButton}},
        {"no popup without an anchor", [](BodyLayerInputs& in) { in.hasSelection = true; },
         {L::layoutSettingsButton}},
        {"the battle banner needs the battle unit",
         [](BodyLayerInputs& in) { in.phase = GamePhase::battlePhase; },
         {L::layoutSettingsButton}},
        {"everything at once, in order",
         [](BodyLayerInputs& in) {
             // The set-up and mulligan banners cannot join this list, as each needs its own phase,
             // and the announcements keep the settings button out.
             in.phase = GamePhase::battlePhase;
             in.hasCurrentBattleUnit = in.hasPendingPlacement = in.spellTargeting = in.battleAbilityTargeting = true;
             in.hasSelection = in.hasAnchor = in.shiftAnnounced = in.showingActivation = true;
             in.drawIdentity = "draw_x_1";
             in.announcedPhase = GamePhase::battlePhase;
         },
         {L::battlePhaseBanner, L::pendingPlacementBanner, L::spellTargetingBanner, L::battleAbilityTargetingBanner,
          L::selectionPopup, L::shiftOverlay, L::drawNotification, L::phaseAnnouncement, L::activationOverlay}},
        {"the intro hides everything",
         [](BodyLayerInputs& in) {
             in.showingPreBattleIntro = true;
             // Without the intro this phase would stand its banner, so the empty list shows that
             // the intro overrides it.
             in.phase = GamePhase::setup;
             in.hasSelection = in.hasAnchor = in.shiftAnnounced = true;
             in.drawIdentity = "draw_x_1";
             in.announcedPhase = GamePhase::setup;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for each case, so nothing carries over from the one before.
        BodyLayerInputs in = mainPhase();
        c.change(in);
        EXPECT_EQ(bodyLookLayerList(in), c.expected);
    }
}

}  // namespace
}  // namespace veyra
