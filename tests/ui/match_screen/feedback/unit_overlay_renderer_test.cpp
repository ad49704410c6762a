#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "feedback/board_units.h"
#include "feedback/unit_overlay_controller.h"
#include "../../paint_test_support.h"
#include "ui/match_screen/feedback/unit_overlay_renderer.h"

namespace veyra {
namespace {

using painttest::alphaAt;
using painttest::expectRgbNear;
using painttest::paintInto;

constexpr double kTile = 80;

// At this clock every pulse is at phase 0 (pulse factors 0.85, 0.9, 0.92) and
// the kill-stack ring has turned whole rounds: orb 0 stands straight above.
constexpr std::int64_t kPhaseZero = 1'700'000'000'000'000;

// Cells 80 px square without gaps: (2, 2) has its top-left corner at (160, 160).
struct OverlayRig {
    FakeClock clock{kPhaseZero};
    LogCapture log;
    UnitOverlayController controller{clock};
    UnitPtr ally = board_units::unitOf(board_units::cardOf("Knight"), "u1", Position(2, 2), Player::player1);
    UnitPtr enemy = board_units::unitOf(board_units::cardOf("Raider"), "u2", Position(4, 4), Player::player2);
    std::unique_ptr<UnitOverlayRenderer> renderer;

    UnitOverlayRenderer::Inputs inputs() {
        UnitOverlayRenderer::Inputs in;
        in.controller = &controller;
        in.units = {ally, enemy};
        in.tileToScreen = [](std::int64_t r, std::int64_t c) { return QPointF(c * kTile, r * kTile); };
        in.tileSize = QSizeF(kTile, kTile);
        return in;
    }
    UnitOverlayRenderer& make() { return make(inputs()); }
    UnitOverlayRenderer& make(UnitOverlayRenderer::Inputs in) {
        renderer = std::make_unique<UnitOverlayRenderer>(std::move(in), clock);
        return *renderer;
    }
    QImage frame() {
        return paintInto(480, 480, [this](QPainter& p) { renderer->paintLayer(p); });
    }
};

TEST(UnitOverlayRendererTest, BadgesSitAtTheirPlacesInTheirColours) {
    struct Case {
        const char* name;
        bool buff;
        const char* category;
        QPoint disc;  // inside the disc, clear of the arrow
        std::uint32_t color;
    };
    // The buff badge centres at (w/2, 12), the status badge 18 to its right.
    for (const Case& c : {Case{"buff", true, "physical", {193, 172}, 0xFFFF9800},
                          Case{"status", false, "poison", {225, 172}, 0xFF388E3C}}) {
        SCOPED_TRACE(c.name);
        OverlayRig rig;
        rig.make();
        if (c.buff)
            rig.controller.updateBuffOverlay("b1", c.category, 5, 1, "u1");
        else
            rig.controller.updateDebuffOverlay(c.category, "d1", 5, 1, "u1");
        const QImage image = rig.frame();
        const QColor disc = image.pixelColor(c.disc);
        EXPECT_GT(disc.alpha(), 150);
        expectRgbNear(disc, c.color);
        const QPoint other = c.buff ? QPoint(225, 172) : QPoint(193, 172);
        EXPECT_LT(alphaAt(image, other.x(), other.y()), 60);
        EXPECT_EQ(alphaAt(image, 200, 230), 0);
    }
}

TEST(UnitOverlayRendererTest, StackBadgeOnlyAboveOneStackAndDropMarkerOnlyWithDamageOverTime) {
    struct Case {
        const char* name;
        std::int64_t stacks;
        bool hasDot;
        bool badge;
        bool drop;
    };
    for (const Case& c : {Case{"single", 1, false, false, false}, Case{"stacked", 3, false, true, false},
                          Case{"dot", 1, true, false, true}}) {
        SCOPED_TRACE(c.name);
        OverlayRig rig;
        rig.make();
        rig.controller.updateDebuffOverlay("curse", "d1", 5, c.stacks, "u1", c.hasDot);
        const QImage image = rig.frame();
        // Mini stack badge at (cx + 10, 18) of the status badge, cx = 58.
        if (c.badge)
            EXPECT_GT(alphaAt(image, 226, 181), 200);
        else
            EXPECT_LT(alphaAt(image, 226, 181), 120);
        // Drop at (cx - 12, 4), orange.
        const QColor drop = image.pixelColor(206, 165);
        if (c.drop) {
            EXPECT_GT(drop.alpha(), 200);
            EXPECT_GT(drop.red(), 200);
            EXPECT_NEAR(drop.green(), 152, 25);
            EXPECT_LT(drop.blue(), 60);
        } else {
            EXPECT_LT(drop.alpha(), 120);
        }
    }
}

// A badge is kept as one picture per pulse strength: the disc must follow
// the pulse from frame to frame, while the arrow over it stays at full strength.
TEST(UnitOverlayRendererTest, ABadgesDiscPulsesWhileItsArrowStaysWhole) {
    OverlayRig rig;
    rig.make();
    rig.controller.updateDebuffOverlay("poison", "d1", 5, 1, "u1", true);
    // With damage over time the status pulses at 2.5 per second: 0.85 at
    // phase zero, 1 a quarter turn (0.1 s) later.
    const QImage low = rig.frame();
    rig.clock.setMicros(kPhaseZero + 100'000);
    const QImage high = rig.frame();
    const int lowDisc = alphaAt(low, 225, 172);
    const int highDisc = alphaAt(high, 225, 172);
    ASSERT_GT(highDisc, 100);
    EXPECT_NEAR(static_cast<double>(lowDisc) / highDisc, 0.85, 0.02);
    // The arrow's stem, at the badge's centre column.
    for (const QImage* image : {&low, &high}) {
        EXPECT_GT(alphaAt(*image, 218, 170), 235);
        expectRgbNear(image->pixelColor(218, 170), 0xFFFFFFFF, 30);
    }
}

// The orb i of n at phase zero: angle 2 pi i / n - pi / 2 on an orbit of 22 x 0.85.
QPoint orbCentre(int i, int n) {
    const double angle = 2 * M_PI * i / n - M_PI / 2;
    return QPoint(static_cast<int>(std::lround(200 + 18.7 * std::cos(angle))),
                  static_cast<int>(std::lround(200 + 18.7 * std::sin(angle))));
}

TEST(UnitOverlayRendererTest, KillStacksShowOrbsAndACountBadgeFromFiveOnCappedAtTen) {
    auto paintStacks = [](std::int64_t stacks) {
        OverlayRig rig;
        rig.make();
        rig.controller.updateKillStackOverlay("item_cleaver", 0, stacks, *rig.ally);
        rig.clock.advanceMillis(8000);  // past the absorption, the ring turned whole rounds again
        return rig.frame();
    };
    const QImage three = paintStacks(3);
    for (int i = 0; i < 3; ++i) EXPECT_GT(alphaAt(three, orbCentre(i, 3).x(), orbCentre(i, 3).y()), 200) << i;
    EXPECT_EQ(alphaAt(three, orbCentre(1, 6).x(), orbCentre(1, 6).y()), 0);  // between orbs 0 and 1
    EXPECT_EQ(alphaAt(three, 200, 234), 0);                                  // no count badge

    const QImage seven = paintStacks(7);
    for (int i = 0; i < 7; ++i) EXPECT_GT(alphaAt(seven, orbCentre(i, 7).x(), orbCentre(i, 7).y()), 200) << i;
    EXPECT_GT(alphaAt(seven, 200, 234), 150);  // badge below the orbit

    const QImage ten = paintStacks(10);
    EXPECT_EQ(paintStacks(12), ten);
    EXPECT_NE(seven, ten);
}

TEST(UnitOverlayRendererTest, AbsorptionWispsComeFromTheKilledUnitsSide) {
    struct Case {
        const char* name;
        std::optional<Position> source;
        QPoint wisp;  // the middle wisp 110 x 1.6 px out, at the start of the absorption
        QPoint away;
    };
    const QPoint right(376, 200);
    const QPoint upperLeft(76, 76);
    for (const Case& c : {Case{"enemy to the right", Position(2, 3), right, upperLeft},
                          Case{"own cell", Position(2, 2), upperLeft, right},
                          Case{"unknown", std::nullopt, upperLeft, right}}) {
        SCOPED_TRACE(c.name);
        OverlayRig rig;
        rig.make();
        rig.controller.updateKillStackOverlay("item_cleaver", 0, 1, *rig.ally, c.source);
        const QImage image = rig.frame();
        EXPECT_GT(alphaAt(image, c.wisp.x(), c.wisp.y()), 150);
        EXPECT_EQ(alphaAt(image, c.away.x(), c.away.y()), 0);
    }
}

TEST(UnitOverlayRendererTest, ShieldStrengthFollowsItsFillRatio) {
    auto centreAlpha = [](std::int64_t current, std::int64_t maximum) {
        OverlayRig rig;
        rig.make();
        rig.controller.updateShieldOverlay(maximum, "s1", current, "u1");
        return alphaAt(rig.frame(), 200, 200);
    };
    const int full = centreAlpha(10, 10);
    EXPECT_GT(full, 10);
    EXPECT_EQ(centreAlpha(3, 0), full);  // no maximum: full strength
    const int half = centreAlpha(5, 10);
    EXPECT_NEAR(half, full * 0.7, 2.0);
    EXPECT_NEAR(centreAlpha(1, 4), full * 0.55, 2.0);
}

// Seven units in one frame, each shield at its own fill and each buff with
// its own stacks: the pictures a frame shares are kept at more strengths
// and counts than a few. Every unit's place must look exactly as that
// unit's overlays drawn alone; then the stacks change, then the fills, on
// the same screen, and every unit's place must change with them.
TEST(UnitOverlayRendererTest, EveryUnitAmongManyShowsItsOwnShieldAndBadgeAsTheyChange) {
    FakeClock clock{kPhaseZero};
    LogCapture log;
    constexpr int kUnits = 7;
    std::vector<UnitPtr> units;
    std::vector<QRect> places;
    for (int k = 0; k < kUnits; ++k) {
        const Position cell(1 + 2 * (k / 3), 1 + 2 * (k % 3));
        units.push_back(board_units::unitOf(board_units::cardOf("Knight"), "u" + std::to_string(k), cell));
        // The cell's centre and 75 px around it: a unit's overlays reach
        // under 70 px from it, its neighbours' centres stand 160 px away.
        places.emplace_back(static_cast<int>(cell.col * kTile + kTile / 2 - 75),
                            static_cast<int>(cell.row * kTile + kTile / 2 - 75), 150, 150);
    }
    auto inputsFor = [](UnitOverlayController& controller, std::vector<UnitPtr> shown) {
        UnitOverlayRenderer::Inputs in;
        in.controller = &controller;
        in.units = std::move(shown);
        in.tileToScreen = [](std::int64_t r, std::int64_t c) { return QPointF(c * kTile, r * kTile); };
        in.tileSize = QSizeF(kTile, kTile);
        return in;
    };
    auto show = [](UnitOverlayController& controller, const std::string& id, std::int64_t fill, std::int64_t stacks) {
        controller.updateShieldOverlay(10, "s", fill, id);
        controller.updateBuffOverlay("b", "physical", 5, stacks, id);
    };
    auto frameOf = [](UnitOverlayRenderer& renderer) {
        return paintInto(640, 640, [&](QPainter& p) { renderer.paintLayer(p); });
    };
    struct Round {
        const char* name;
        int fillTurn;   // unit k's fill is 2 + (k + fillTurn) % 7 of 10
        int stackTurn;  // its stacks 1 + (k + stackTurn) % 7
    };
    UnitOverlayController controller{clock};
    UnitOverlayRenderer screen(inputsFor(controller, units), clock);
    std::vector<QImage> before;
    for (const Round& round : {Round{"first values", 0, 0}, Round{"stacks changed", 0, 2}, Round{"fills changed", 3, 2}}) {
        SCOPED_TRACE(round.name);
        auto fillOf = [&](int k) { return std::int64_t{2 + (k + round.fillTurn) % kUnits}; };
        auto stacksOf = [&](int k) { return std::int64_t{1 + (k + round.stackTurn) % kUnits}; };
        for (int k = 0; k < kUnits; ++k) show(controller, units[static_cast<std::size_t>(k)]->id, fillOf(k), stacksOf(k));
        const QImage all = frameOf(screen);
        std::vector<QImage> now;
        for (int k = 0; k < kUnits; ++k) {
            const UnitPtr& unit = units[static_cast<std::size_t>(k)];
            const QRect& place = places[static_cast<std::size_t>(k)];
            SCOPED_TRACE(unit->id + " fill " + std::to_string(fillOf(k)) + " stacks " + std::to_string(stacksOf(k)));
            UnitOverlayController own{clock};
            show(own, unit->id, fillOf(k), stacksOf(k));
            UnitOverlayRenderer alone(inputsFor(own, {unit}), clock);
            const QImage expected = frameOf(alone).copy(place);
            now.push_back(all.copy(place));
            EXPECT_FALSE(painttest::isBlank(expected));
            EXPECT_TRUE(now.back() == expected);
            if (!before.empty()) { EXPECT_FALSE(now.back() == before[static_cast<std::size_t>(k)]); }
        }
        before = std::move(now);
    }
}

TEST(UnitOverlayRendererTest, OnlyUnitsTheViewerSeesAndUnitsInTheListAreDrawn) {
    struct Case {
        const char* name;
        std::optional<Player> viewer;
        std::optional<OrderedSet<Position>> visible;
        bool enemyDrawn;
    };
    for (const Case& c : {Case{"hidden enemy", Player::player1, OrderedSet<Position>{Position(2, 2)}, false},
                          Case{"seen enemy", Player::player1, OrderedSet<Position>{Position(4, 4)}, true},
                          Case{"no viewer", std::nullopt, OrderedSet<Position>{}, true},
                          Case{"no visible set", Player::player1, std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        OverlayRig rig;
        rig.controller.updateBuffOverlay("b1", "physical", 5, 1, "u1");
        rig.controller.updateBuffOverlay("b2", "physical", 5, 1, "u2");
        rig.controller.updateBuffOverlay("b3", "physical", 5, 1, "ghost");
        auto in = rig.inputs();
        in.viewingPlayer = c.viewer;
        in.visiblePositions = c.visible;
        rig.make(std::move(in));
        const QImage image = rig.frame();
        EXPECT_GT(alphaAt(image, 193, 172), 150);  // the viewer's own unit
        EXPECT_EQ(alphaAt(image, 353, 332) > 150, c.enemyDrawn);
        EXPECT_EQ(rig.renderer->overlays().contains("u2_buff_b2"), c.enemyDrawn);
        EXPECT_FALSE(rig.renderer->overlays().contains("ghost_buff_b3"));
    }
}

TEST(UnitOverlayRendererTest, ReservedKindsDrawNothing) {
    FakeClock clock{kPhaseZero};
    for (const UnitOverlayType type : {UnitOverlayType::reservedKind2, UnitOverlayType::reservedKind4}) {
        SCOPED_TRACE(toString(type));
        MultiUnitOverlayPainter::Overlays overlays;
        const UnitOverlay overlay(3, 5, "src", type, "u1", clock);
        overlays.insert_or_assign(overlay.id, overlay);
        MultiUnitOverlayPainter::ScreenPositions screens;
        screens.insert_or_assign("u1", QPointF(0, 0));
        MultiUnitOverlayPainter::GridPositions grid;
        grid.insert_or_assign("u1", Position(0, 0));
        const MultiUnitOverlayPainter painter(overlays, screens, grid, kPhaseZero / 1e6, QSizeF(kTile, kTile));
        EXPECT_TRUE(painttest::isBlank(paintInto(100, 100, [&](QPainter& p) { painter.paint(p); })));
    }
}

TEST(UnitOverlayRendererTest, MovingUnitCarriesItsOverlaysBetweenCells) {
    OverlayRig rig;
    rig.controller.updateBuffOverlay("b1", "physical", 5, 1, "u1");
    auto in = rig.inputs();
    in.animatingPositions.insert_or_assign("u1", UnitOverlayRenderer::VisualPosition{3.25, 2});
    rig.make(std::move(in));
    EXPECT_EQ(rig.renderer->screenPositions().at("u1"), QPointF(160, 260));
    const QImage image = rig.frame();
    EXPECT_GT(alphaAt(image, 193, 272), 150);  // a quarter of the way from row 3 to row 4
    EXPECT_EQ(alphaAt(image, 193, 172), 0);    // not on its own cell

    // Between columns as well, on a board with gaps and a margin.
    const CellToScreen board = [](std::int64_t r, std::int64_t c) { return QPointF(c * 41.0 + 8, r * 41.0 + 8); };
    UnitOverlayRenderer::AnimatingPositions moving;
    moving.insert_or_assign("u1", UnitOverlayRenderer::VisualPosition{1.5, 2.75});
    EXPECT_EQ(UnitOverlayRenderer::calculateScreenPosition(*rig.ally, moving, board), QPointF(8 + 2.75 * 41, 8 + 1.5 * 41));
}

TEST(UnitOverlayRendererTest, BuildLinesNameTheFoundOverlaysAndWarnWhenNoneMatch) {
    OverlayRig rig;
    rig.make();
    EXPECT_TRUE(rig.log.lines().empty());
    EXPECT_FALSE(rig.renderer->isTicking());
    rig.controller.updateBuffOverlay("b3", "physical", 5, 1, "ghost");
    EXPECT_EQ(rig.log.lines(),
              (std::vector<std::string>{
                  "[UnitOverlayRenderer] Controller changed! Overlay count: 1",
                  "[UnitOverlayRenderer.build] Total overlays in controller: 1",
                  "[UnitOverlayRenderer.build] Units to check: 2",
                  "[UnitOverlayRenderer.build] WARNING: Controller has 1 overlays but none matched units!",
                  "[UnitOverlayRenderer.build]   Overlay: ghost_buff_b3 -> unit=ghost",
                  "[UnitOverlayRenderer.build]   Unit: Knight -> id=u1",
                  "[UnitOverlayRenderer.build]   Unit: Raider -> id=u2",
              }));
    EXPECT_FALSE(rig.renderer->isTicking());
    rig.log.clear();
    rig.controller.updateShieldOverlay(4, "s1", 4, "u1");
    EXPECT_EQ(rig.log.lines(), (std::vector<std::string>{
                                   "[UnitOverlayRenderer] Controller changed! Overlay count: 2",
                                   "[UnitOverlayRenderer.build] Total overlays in controller: 2",
                                   "[UnitOverlayRenderer.build] Units to check: 2",
                                   "[UnitOverlayRenderer.build] Found 1 overlays for Knight (u1)",
                               }));
    EXPECT_TRUE(rig.renderer->isTicking());

    // A new controller takes the listener; the old one is no longer heard.
    UnitOverlayController other(rig.clock);
    auto in = rig.inputs();
    in.controller = &other;
    rig.renderer->setInputs(std::move(in));
    EXPECT_FALSE(rig.renderer->isShowingOverlays());
    rig.log.clear();
    rig.controller.updateBuffOverlay("b1", "physical", 5, 1, "u1");
    EXPECT_TRUE(rig.log.lines().empty());
    other.updateBuffOverlay("b1", "physical", 5, 1, "u1");
    EXPECT_EQ(rig.log.lines().front(), "[UnitOverlayRenderer] Controller changed! Overlay count: 1");
    EXPECT_TRUE(rig.renderer->isShowingOverlays());
}

TEST(UnitOverlayRendererTest, ABuildPrintsItsLinesOnlyWhenTheyChange) {
    OverlayRig rig;
    rig.make();
    rig.controller.updateShieldOverlay(4, "s1", 4, "u1");
    const std::vector<std::string> firstBuild{
        "[UnitOverlayRenderer] Controller changed! Overlay count: 1",
        "[UnitOverlayRenderer.build] Total overlays in controller: 1",
        "[UnitOverlayRenderer.build] Units to check: 2",
        "[UnitOverlayRenderer.build] Found 1 overlays for Knight (u1)",
    };
    EXPECT_EQ(rig.log.lines(), firstBuild);

    // The board refreshes the layer many times a second with the same units
    // and overlays: nothing more is printed.
    rig.log.clear();
    for (int i = 0; i < 50; ++i) rig.renderer->setInputs(rig.inputs());
    EXPECT_TRUE(rig.log.lines().empty());
    EXPECT_TRUE(rig.renderer->isShowingOverlays());

    // A unit that moves keeps the same lines; a second overlay on another
    // unit changes them, and they are printed once.
    rig.ally->position = Position(3, 3);
    rig.renderer->setInputs(rig.inputs());
    EXPECT_TRUE(rig.log.lines().empty());
    rig.controller.updateBuffOverlay("b1", "physical", 5, 1, "u2");
    for (int i = 0; i < 5; ++i) rig.renderer->setInputs(rig.inputs());
    EXPECT_EQ(rig.log.lines(), (std::vector<std::string>{
                                   "[UnitOverlayRenderer] Controller changed! Overlay count: 2",
                                   "[UnitOverlayRenderer.build] Total overlays in controller: 2",
                                   "[UnitOverlayRenderer.build] Units to check: 2",
                                   "[UnitOverlayRenderer.build] Found 1 overlays for Knight (u1)",
                                   "[UnitOverlayRenderer.build] Found 1 overlays for Raider (u2)",
                               }));

    // Overlays gone, then back: the build that shows them again prints again.
    rig.log.clear();
    rig.controller.removeAllForUnit("u1");
    rig.controller.removeAllForUnit("u2");
    rig.controller.updateShieldOverlay(4, "s1", 4, "u1");
    EXPECT_EQ(rig.log.lines().back(), "[UnitOverlayRenderer.build] Found 1 overlays for Knight (u1)");
}

}  // namespace
}  // namespace veyra
