/*
 * Paints one visual effect at a time into a 400 px image and checks single pixels, particle states
 * and opacities against values worked out by hand. Effects and screen flashes enter through the
 * controller's signals, and deliver() runs after each emit before the renderer is looked at.
 * Effect age comes from a fake clock that moves only when a test advances it, while the screen
 * flash is stepped by advanceFrame(). Painting is not a pure read: it also moves the particles, by
 * a step taken from the time since the last paint, so the number and order of frame() calls
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/json.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "../../paint_test_support.h"
#include "ui/match_screen/feedback/vfx_renderer.h"

namespace veyra {
namespace {

using painttest::alphaAt;
using painttest::deliver;
using painttest::paintInto;

constexpr double kCell = 40;

// Cells 40 px square without gaps: the centre of (r, c) is (40c + 20, 40r + 20).
struct VfxRig {
    // Declaration order matters here: the controller is built from the database, pacer and clock,
    // and the renderer from the controller and clock. Members are destroyed in reverse, so the
    // renderer goes first.
    FakeClock clock{1'700'000'000'000'000};
    VfxDatabase database{nullptr};
    Pacer pacer{Pacer::Mode::manual};
    VfxController controller{database, pacer, clock};
    VfxRenderer renderer;
    int counter = 0;

    // A fixed default seed makes the random particle values repeat from run to run; a test passes
    // its own seed only to compare seeds.
    explicit VfxRig(std::uint64_t seed = 7)
        : renderer(controller, [](std::int64_t r, std::int64_t c) { return QPointF(c * kCell, r * kCell); },
                   QSizeF(kCell, kCell), clock, std::make_unique<RandomSource>(seed)) {}

    // Starts an effect `ago` seconds before now.
    std::string start(const std::string& definitionJson, Position target, std::optional<Position> source = {},
                      std::optional<std::string> suit = {}, double ago = 0) {
        // The instance is put together by hand from inline JSON and sent out on the controller's
        // signal, so the database needs no entry for it.
        VfxInstance instance;
        instance.id = "vfx_" + std::to_string(counter++);
        instance.definition = std::make_shared<const VfxDefinition>(VfxDefinition::fromJson(parseJson(definitionJson)));
        // The start is moved back instead of the clock forward, so the effect is already `ago`
        // seconds old at its first paint. Rounding keeps a product just under a whole microsecond
        // from being cut down by the cast.
        instance.startTime = clock.nowMicros() - static_cast<std::int64_t>(std::llround(ago * 1'000'000));
        instance.clock = &clock;
        instance.sourcePosition = source;
        instance.targetPosition = target;
        instance.suit = std::move(suit);
        controller.onEffectStarted().emit(instance);
        deliver();
        return instance.id;
    }
    void advance(double seconds) { clock.advanceMicros(static_cast<std::int64_t>(std::llround(seconds * 1e6))); }
    QImage frame() {
        return paintInto(400, 400, [this](QPainter& p) { renderer.paintLayer(p); });
    }
};

// Linear easing and a duration of 1 make progress equal to the seconds elapsed, and a single
// opaque colour lets the expected alpha be read straight from the opacity.
constexpr const char* kRedImpact = R"({"layers": [{"category": "impact", "blend": "normal", "easing": "linear",
    "duration": 1, "impact_radius": 30, "colors": [{"color": "#FFFF0000"}]}]})";

TEST(VfxRendererTest, ImpactColoursItsCentreAtMidProgressAndIsTransparentAtItsEnd) {
    VfxRig rig;
    rig.start(kRedImpact, Position(2, 2));
    rig.advance(0.5);
    const QImage mid = rig.frame();
    EXPECT_NEAR(alphaAt(mid, 100, 100), 128, 1);  // the gradient's centre at opacity 1 - p
    EXPECT_EQ(mid.pixelColor(100, 100).red(), 255);
    EXPECT_EQ(alphaAt(mid, 100 + 35, 100), 0);  // outside the radius
    // Now at exactly 1 s: the end itself already counts as finished.
    rig.advance(0.5);
    EXPECT_TRUE(painttest::isBlank(rig.frame()));
}

TEST(VfxRendererTest, ProjectileFliesBetweenTheCellCentresLiftedByItsArc) {
    struct Case {
        const char* arc;
        int liftedBy;
    };
    for (const Case& c : {Case{"", 0}, Case{R"(, "projectile_arc": 40)", 40}}) {
        SCOPED_TRACE(c.liftedBy);
        VfxRig rig;
        // The layer object is left open so that the arc field, if there is one, can be appended
        // before "}]}" closes everything.
        rig.start(std::string(R"({"layers": [{"category": "projectile", "blend": "normal", "easing": "linear",
            "duration": 1, "colors": [{"color": "#FFFF0000"}])") + c.arc + "}]}",
                  Position(5, 4), Position(5, 0));
        rig.advance(0.5);
        const QImage image = rig.frame();
        // Halfway between (20, 220) and (180, 220): the white core (0.8) over the red centre.
        const QColor core = image.pixelColor(100, 220 - c.liftedBy);
        EXPECT_EQ(core.alpha(), 255);
        EXPECT_EQ(core.red(), 255);
        // White at 0.8 over pure red leaves red at 255 and lifts green to 0.8 x 255 = 204.
        EXPECT_NEAR(core.green(), 204, 2);
        // Clear pixels 14 px below and above pin the height: with an arc of 40 the core is at y =
        // 180, and 194 and 166 must be empty.
        EXPECT_EQ(alphaAt(image, 100, 220 - c.liftedBy + 14), 0);
        EXPECT_EQ(alphaAt(image, 100, 220 - c.liftedBy - 14), 0);
    }
}

TEST(VfxRendererTest, BeamNeedsBothEnds) {
    constexpr const char* kBeam = R"({"layers": [{"category": "beam", "blend": "normal", "duration": 1,
        "colors": [{"color": "#FF00FF00"}]}]})";
    VfxRig withSource;
    withSource.start(kBeam, Position(1, 4), Position(1, 0));
    // The beam runs along y = 60 from x = 20 to x = 180, so this is its middle. The clock has not
    // moved: it must show at age zero.
    EXPECT_GT(alphaAt(withSource.frame(), 100, 60), 200);
    VfxRig withoutSource;
    withoutSource.start(kBeam, Position(1, 4));
    EXPECT_TRUE(painttest::isBlank(withoutSource.frame()));
}

TEST(VfxRendererTest, DelayedLayerDrawsItsShapeOnlyAfterItsDelayWhileItsParticlesStandAtTheOrigin) {
    VfxRig rig;
    rig.start(R"({"layers": [{"category": "impact", "blend": "normal", "delay": 0.5, "duration": 1,
        "impact_radius": 30, "colors": [{"color": "#FFFF0000"}],
        "particles": {"count": 3, "speed": 50, "size": 3, "size_variance": 0, "lifetime": 2,
                      "lifetime_variance": 0, "colors": []}}]})",
              Position(2, 2));
    rig.advance(0.2);
    const QImage early = rig.frame();
    // 20 px from the centre lies inside the disc's radius of 30 but clear of the 3 px particles,
    // so this pixel tells the two apart.
    EXPECT_EQ(alphaAt(early, 100 + 20, 100), 0);  // no disc yet
    EXPECT_EQ(early.pixelColor(100, 100).red(), 255);  // the unborn particles, opaque at their start
    // The particles lie on top of each other, so the picture cannot show how many there are; their
    // state is read directly.
    const auto& particles = rig.renderer.effects().begin()->second.particleSystems.at(0).particles();
    ASSERT_EQ(particles.size(), 3u);
    for (const Particle& p : particles) {
        EXPECT_EQ(p.position, QPointF(100, 100));
        EXPECT_EQ(p.opacity, 1.0);
        EXPECT_EQ(p.size, 3.0);
    }
    // 0.6 s in all, 0.1 s into the layer.
    rig.advance(0.4);
    EXPECT_GT(alphaAt(rig.frame(), 100 + 20, 100), 0);
}

TEST(VfxRendererTest, NonLoopingLayersStopAfterTheirDurationWhileLoopingOnesRestart) {
    struct Case {
        const char* loop;
        double duration;
        int centreAlpha;
    };
    // 0.5 s in: past a 0.4 s layer; a looping one is at p = 0.25 of its second round.
    for (const Case& c : {Case{"false", 0.4, 0}, Case{"true", 0.4, 191}, Case{"true", 0, 0}, Case{"true", -1, 0}}) {
        SCOPED_TRACE(std::string(c.loop) + " " + std::to_string(c.duration));
        VfxRig rig;
        rig.start(std::string(R"({"layers": [{"category": "impact", "blend": "normal", "impact_radius": 30,
            "colors": [{"color": "#FFFF0000"}], "loop": )") +
                      c.loop + R"(, "duration": )" + std::to_string(c.duration) + "}]}",
                  Position(2, 2));
        rig.advance(0.5);
        // In the second round 0.5 - 0.4 = 0.1 s have passed, a quarter of 0.4, and 255 x 0.75
        // gives 191. A looping layer of zero or negative length has no round to restart and must
        // stay blank.
        EXPECT_NEAR(alphaAt(rig.frame(), 100, 100), c.centreAlpha, 1);
    }
}

TEST(VfxRendererTest, FlashFadesFrameByFrameAndIsDroppedAfterItsShake) {
    VfxRig rig;
    VfxScreenConfig config;
    config.flash = true;
    config.flashDuration = 0.1;
    config.flashIntensity = 0.3;
    config.shakeDuration = 0.2;
    rig.controller.onScreenEffect().emit(config);
    deliver();
    // 0.3 x 255 = 76.5, rounded up; a pixel near the corner shows that the flash is not tied to a
    // cell.
    EXPECT_EQ(alphaAt(rig.frame(), 5, 5), 77);
    EXPECT_TRUE(rig.renderer.isTicking());
    for (int frame = 1; frame <= 19; ++frame) {
        // Each call counts as 16 ms whatever the clock says, so a 0.1 s flash loses 0.16 of its
        // strength per frame and is used up at the seventh.
        rig.renderer.advanceFrame();
        SCOPED_TRACE(frame);
        if (frame <= 6) {
            EXPECT_NEAR(*rig.renderer.flashOpacity(), 0.3 * (1 - frame * 0.16), 1e-9);
        } else if (frame <= 18) {
            // The opacity is present but zero while the effect lasts. Eighteen frames make 0.288
            // s, short of the 0.3 s of flash plus shake; the nineteenth makes 0.304 s and removes
            // both.
            EXPECT_EQ(rig.renderer.flashOpacity(), 0.0);
            EXPECT_TRUE(painttest::isBlank(rig.frame()));
        } else {
            EXPECT_FALSE(rig.renderer.screenEffect().has_value());
            EXPECT_FALSE(rig.renderer.flashOpacity().has_value());
            EXPECT_FALSE(rig.renderer.isTicking());
        }
    }
    // No painter ran: nothing was live.
    EXPECT_EQ(rig.renderer.lastPaintTime(), 0.0);

    // A flash of no length must give zero opacity, not the result of a division by zero.
    config.flashDuration = 0;
    rig.controller.onScreenEffect().emit(config);
    deliver();
    EXPECT_EQ(rig.renderer.flashOpacity(), 0.0);
    EXPECT_TRUE(painttest::isBlank(rig.frame()));
}

TEST(VfxRendererTest, SuitSymbolAndColourByNameInAnyLetterCase) {
    struct Case {
        const char* suit;
        const char* symbol;
        ArgbColor color;
    };
    // An unknown name is not an error: it gets a grey question mark.
    for (const Case& c : {Case{"hearts", "\u2665", 0xFFE91E63}, Case{"HeArTs", "\u2665", 0xFFE91E63},
                          Case{"DIAMONDS", "\u2666", 0xFFE53935}, Case{"clubs", "\u2663", 0xFF1E88E5},
                          Case{"Spades", "\u2660", 0xFF7E57C2}, Case{"cups", "?", 0xFF9E9E9E}}) {
        SCOPED_TRACE(c.suit);
        const auto [symbol, color] = VfxPainter::suitInfo(c.suit);
        EXPECT_EQ(symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(color, c.color);
    }
    // Held at full size half way through: the symbol's middle 15 px above the centre.
    VfxRig rig;
    // The only layer has opacity 0, which leaves the suit symbol alone in the picture.
    rig.start(R"({"total_duration": 2, "layers": [{"category": "trail", "opacity": 0, "duration": 2}]})",
              Position(4, 4), {}, "Hearts");
    rig.advance(1.0);
    const QColor middle = rig.frame().pixelColor(180, 165);
    EXPECT_GT(middle.alpha(), 200);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 80);
}

TEST(VfxRendererTest, EasingCurvesAtKeyPoints) {
    struct Case {
        VfxEasing easing;
        double x;
        double value;
    };
    // The four bounce inputs fall in the four different pieces of that curve. Elastic dips below 0
    // and back rises above 1 on the way, so results must not be clamped to 0..1.
    for (const Case& c : {Case{VfxEasing::linear, 0.3, 0.3}, Case{VfxEasing::easeIn, 0.5, 0.25},
                          Case{VfxEasing::easeOut, 0.5, 0.75}, Case{VfxEasing::easeInOut, 0.25, 0.125},
                          Case{VfxEasing::easeInOut, 0.75, 0.875}, Case{VfxEasing::bounce, 0.2, 0.3025},
                          Case{VfxEasing::bounce, 0.5, 0.765625}, Case{VfxEasing::bounce, 0.8, 0.94},
                          Case{VfxEasing::bounce, 1.0, 1.0}, Case{VfxEasing::elastic, 0, 0},
                          Case{VfxEasing::elastic, 1, 1}, Case{VfxEasing::elastic, 0.5, -0.015625},
                          Case{VfxEasing::back, 0, 0}, Case{VfxEasing::back, 0.5, 1.0876975},
                          Case{VfxEasing::back, 1, 1}}) {
        SCOPED_TRACE(vfxName(c.easing));
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(applyEasing(c.easing, c.x), c.value, 1e-9);
    }
}

// The layer's own shape is invisible at opacity 0, but its particles still show, so any difference
// between pictures comes from them.
constexpr const char* kSpray = R"({"layers": [{"category": "trail", "opacity": 0, "duration": 3,
    "colors": [{"color": "#FFFF0000"}, {"color": "#FF0000FF"}],
    "particles": {"count": 12, "speed": 80, "lifetime": 2, "emit_shape": "circle", "emit_radius": 10}}]})";

TEST(VfxRendererTest, SameSeedPaintsTheSameParticles) {
    // Every call builds a new rig, which restarts the random sequence. The second frame is the one
    // compared, so it covers the particles' movement as well as their starting values.
    auto film = [](std::uint64_t seed) {
        VfxRig rig(seed);
        rig.start(kSpray, Position(4, 4), {}, {}, 0.5);
        rig.frame();
        rig.advance(0.05);
        return rig.frame();
    };
    const QImage first = film(11);
    EXPECT_EQ(first, film(11));
    EXPECT_NE(first, film(12));
    // Two empty pictures would be equal as well, so the first must show something.
    EXPECT_FALSE(painttest::isBlank(first));
}

TEST(VfxRendererTest, FrameStepIsAFrameAtFirstAndAtMostATenthOfASecond) {
    VfxRig rig;
    // Started a second ago, so the particle is born and moves 100 px/s to the right.
    rig.start(R"({"layers": [{"category": "trail", "opacity": 0, "duration": 30,
        "particles": {"count": 1, "speed": 100, "speed_variance": 0, "emit_angle": 0, "emit_spread": 0,
                      "lifetime": 20, "lifetime_variance": 0}}]})",
              Position(2, 2), {}, {}, 1.0);
    auto x = [&rig] { return rig.renderer.effects().begin()->second.particleSystems.at(0).particles().at(0).position.x(); };
    rig.frame();
    // The first paint has no earlier one to measure from and counts as 0.016 s: 1.6 px at 100
    // px/s, with no catching up on the second already gone.
    EXPECT_NEAR(x(), 100 + 1.6, 1e-9);
    rig.advance(2.0);
    rig.frame();
    // The 2 s gap is cut to 0.1 s, so the particle moves 10 px instead of 200.
    EXPECT_NEAR(x(), 101.6 + 10, 1e-9);
    // Below the limit the real gap is used: 0.05 s makes 5 px.
    rig.advance(0.05);
    rig.frame();
    // Epoch seconds as doubles keep about a microsecond.
    EXPECT_NEAR(x(), 111.6 + 5, 1e-4);
    EXPECT_DOUBLE_EQ(rig.renderer.lastPaintTime(), rig.clock.nowMillis() / 1000.0);
}

}  // namespace
}  // namespace veyra
