/*
 * Drives a spectator vision toggle against a real selection state, with no controller in between.
 * The fixture hands the toggle a callback that writes the chosen mode back into the state, and the
 * state's change callback counts the reports, so a tap runs from button to callback to state to
 * counter. Buttons are looked up by their label on every use. The tests then compare the stored
 * mode, the count and the painted look.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/side_panel/spectator_vision_toggle.h"

namespace veyra {
namespace {

// A selection state of its own that counts its change reports.
struct VisionToggleFixture {
    int changes = 0;
    // Both the counter callback and the toggle's callback below hold `this`, so the fixture has to
    // stay at the address where it was made.
    MatchSelection state{[] { return nullptr; }, [this] { ++changes; }};
    std::unique_ptr<SpectatorVisionToggle> toggle;

    explicit VisionToggleFixture(bool spectator) {
        if (spectator) state.enableSpectatorMode();
        // Drops whatever the switch to spectator mode reported, so the counts in the tests cover
        // taps alone.
        changes = 0;
        toggle = std::make_unique<SpectatorVisionToggle>(
            state, [this](SpectatorVisionMode mode) { state.setVisionMode(mode); });
        toggle->show();
        ScreenFixture::processEvents();
    }
    PaintedButton* button(const char* text) {
        return qobject_cast<PaintedButton*>(ScreenFixture::findByText(toggle.get(), QString::fromUtf8(text)));
    }
};

TEST(SpectatorVisionToggleTest, OutsideSpectatorModeItTakesNoRoom) {
    VisionToggleFixture t(false);
    EXPECT_EQ(t.toggle->size(), QSize(0, 0));
    EXPECT_EQ(t.toggle->sizeHint(), QSize(0, 0));
    ASSERT_NE(t.button("All"), nullptr);
    EXPECT_FALSE(t.button("All")->isVisible());

    // The state is switched directly, and refresh() then makes the existing toggle take up the new
    // mode.
    t.state.enableSpectatorMode();
    t.toggle->refresh();
    EXPECT_GT(t.toggle->width(), 0);
    EXPECT_TRUE(t.button("All")->isVisible());
}

TEST(SpectatorVisionToggleTest, TheChosenSideIsFilledInItsColourWithAWhiteBoldLabel) {
    VisionToggleFixture t(true);
    ScreenFixture::click(t.button("P2"));
    EXPECT_EQ(t.state.visionMode, SpectatorVisionMode::player2Vision);
    EXPECT_EQ(t.changes, 1);

    struct Case {
        const char* label;
        std::uint32_t fill;
        std::uint32_t text;
        int weight;
    };
    const Case cases[] = {
        {"All", 0xFF424242, 0xFF9E9E9E, fontWeight::regular},
        {"P1", 0xFF424242, 0xFF9E9E9E, fontWeight::regular},
        {"P2", 0xFFD32F2F, 0xFFFFFFFF, fontWeight::bold},
    };
    const QImage picture = t.toggle->grab().toImage();
    picture.save("/tmp/spectator_vision_toggle.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PaintedButton* b = t.button(c.label);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->look().fill, c.fill);
        EXPECT_EQ(b->look().textColor, c.text);
        EXPECT_EQ(b->look().fontWeight, c.weight);
        // geometry() is relative to the button's parent, so this point fits the picture as long as
        // that parent starts at the toggle's top left corner.
        const QPoint corner = b->geometry().topLeft() + QPoint(4, 2);
        EXPECT_EQ(picture.pixelColor(corner).rgb(), QColor::fromRgba(c.fill).rgb());
    }
    // Side by side without gaps.
    EXPECT_EQ(t.button("P1")->geometry().left(), t.button("All")->geometry().right() + 1);
    EXPECT_EQ(t.button("P2")->geometry().left(), t.button("P1")->geometry().right() + 1);
}

TEST(SpectatorVisionToggleTest, TappingTheChosenSideAgainStillReportsAChange) {
    VisionToggleFixture t(true);
    ScreenFixture::click(t.button("All"));
    ScreenFixture::click(t.button("All"));
    EXPECT_EQ(t.state.visionMode, SpectatorVisionMode::showAll);
    EXPECT_EQ(t.changes, 2);
    ScreenFixture::click(t.button("P1"));
    EXPECT_EQ(t.state.visionMode, SpectatorVisionMode::player1Vision);
    EXPECT_EQ(t.changes, 3);
}

}  // namespace
}  // namespace veyra
