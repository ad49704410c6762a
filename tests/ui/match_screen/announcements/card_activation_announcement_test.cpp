/*
 * These tests follow the overlay that announces a card's activation, from its timing curves and
 * labels to its painted panel. The curves, type looks and target chip are plain functions checked
 * by table, while the widget tests build an overlay through ActivationRig and move it with the
 * fixture's clock. Completion is reported through a callback that must run once, either when the
 * time is up or when the overlay is removed before that. Pictures are taken in the middle of the
 * run, where scale and opacity are both 1.
 */
#include "ui/match_screen/announcements/card_activation_announcement.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// The match's clock and manual pacer, a card, and a count of completions.
struct ActivationRig {
    ScreenFixture f;
    int completions = 0;

    CardActivationDisplayInfo info(CardActivationType type = CardActivationType::spell) {
        return {f.card(fixturecards::kSwordsman), type, true, Position(12, 7)};
    }
    // The callback holds a pointer to this rig and may run while the overlay is being destroyed,
    // so the rig has to outlive the overlay. When a parent is given, the overlay must also go
    // before that parent, or both the parent and the unique_ptr would delete it. Declaring rig,
    // screen and overlay in that order ensures both.
    std::unique_ptr<CardActivationAnnouncement> overlay(std::chrono::milliseconds duration, QWidget* parent = nullptr) {
        auto made = std::make_unique<CardActivationAnnouncement>(info(), "Player", duration, [this] { ++completions; },
                                                                 f.clock, f.pacer, parent);
        made->resize(800, 600);
        return made;
    }
};

TEST(CardActivationAnnouncementTest, ScaleOpacityAndOffsetFollowTheirStretches) {
    struct Case {
        double progress;
        double scale, opacity, offset;
    };
    // The back curve overshoots on the way in; ease-in and ease-out at their
    // midpoints give 0.3153568 and 0.6846432.
    const Case cases[] = {
        {0.0, 0.5, 0.0, 0.3},
        {0.075, 0.5 + 0.5 * 1.0675527, 0.6, 0.3 * (1 - 0.6846432)},
        {0.15, 1.0, 1.0, 0.0},
        {0.5, 1.0, 1.0, 0.0},
        {0.8125, 1.0, 1.0, 0.0},
        {0.925, 1 - 0.2 * 0.3153568, 0.4, -0.2 * 0.3153568},
        {1.0, 0.8, 0.0, -0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // The eased values are given to seven digits and get a wider tolerance than opacity, which
        // is linear.
        EXPECT_NEAR(activationScaleAt(c.progress), c.scale, 1e-4);
        EXPECT_NEAR(activationOpacityAt(c.progress), c.opacity, 1e-9);
        EXPECT_NEAR(activationOffsetAt(c.progress), c.offset, 1e-4);
    }
}

TEST(CardActivationAnnouncementTest, EachTypeHasItsLabelIconAndColour) {
    struct Case {
        CardActivationType type;
        const char* label;
        IconId icon;
        std::uint32_t color;
    };
    const Case cases[] = {
        {CardActivationType::summon, "SUMMONING", IconId::plusCircle, 0xFF4CAF50},
        {CardActivationType::spell, "CASTING", IconId::wand, 0xFF2196F3},
        {CardActivationType::trap, "TRAP!", IconId::warning, 0xFF9C27B0},
        {CardActivationType::effect, "EFFECT", IconId::bolt, 0xFFFF9800},
        {CardActivationType::equipment, "EQUIPPING", IconId::shield, 0xFF009688},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(activationTypeLook(c.type), (ActivationTypeLook{c.label, c.icon, c.color}));
    }
}

TEST(CardActivationAnnouncementTest, OnlyAVisibleSummonWithASquareShowsTheTargetChip) {
    struct Case {
        const char* name;
        CardActivationType type;
        bool visible;
        std::optional<Position> target;
        const char* chip;  // null: none
    };
    const Case cases[] = {
        {"a visible summon", CardActivationType::summon, true, Position(12, 7), "Row 12, Col 7"},
        {"a hidden summon", CardActivationType::summon, false, Position(12, 7), nullptr},
        {"a summon without a square", CardActivationType::summon, true, std::nullopt, nullptr},
        {"a spell with a square", CardActivationType::spell, true, Position(3, 3), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The card is left null, as the chip follows from the type, the visibility and the square
        // alone.
        const auto chip = activationTargetChip({nullptr, c.type, c.visible, c.target});
        // A null chip has to become nullopt. Turned into a QString it would be an empty text that
        // is present, and would not equal "no chip".
        EXPECT_EQ(chip, c.chip ? std::optional<QString>(c.chip) : std::nullopt);
    }
}

TEST(CardActivationAnnouncementTest, AtTheFastestSpeedItRunsThroughAndCompletesOnce) {
    ActivationRig rig;
    auto overlay = rig.overlay(188ms);
    EXPECT_EQ(overlay->objectName(), "cardActivationAnnouncement");
    // 96 of 188 ms is about 0.51, inside the held stretch. The second step reaches 192 ms, just
    // past the end.
    rig.f.advance(96ms);
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);
    EXPECT_EQ(rig.completions, 0);
    rig.f.advance(96ms);
    EXPECT_EQ(rig.completions, 1);
    EXPECT_DOUBLE_EQ(overlay->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(overlay->backdropOpacity(), 0.0);
    rig.f.advance(500ms);
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
}

TEST(CardActivationAnnouncementTest, RemovedHalfwayItCompletesAtRemovalAndNewInputsDoNotRestartIt) {
    ActivationRig rig;
    auto overlay = rig.overlay(3000ms);
    rig.f.advance(1504ms);
    const double progress = overlay->progress();
    // Only the content is replaced. The same card as a summon gains the target chip that the spell
    // did not have, while progress stays near 0.501 and the duration stays as it was.
    overlay->setInputs(rig.info(CardActivationType::summon), "Other");
    EXPECT_EQ(overlay->progress(), progress);
    EXPECT_EQ(overlay->timeline().duration(), 3000ms);
    EXPECT_EQ(overlay->typeLook().label, "SUMMONING");
    EXPECT_EQ(overlay->targetChip(), QString("Row 12, Col 7"));
    EXPECT_EQ(rig.completions, 0);
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
    // The time that was left when the overlay went must not bring a second completion.
    rig.f.advance(3000ms);
    EXPECT_EQ(rig.completions, 1);
}

TEST(CardActivationAnnouncementTest, ItKeepsTapsFromTheScreenAlsoAfterFading) {
    ActivationRig rig;
    QWidget screen;
    screen.resize(800, 600);
    auto* beneath = new QPushButton("Beneath", &screen);
    beneath->setGeometry(20, 20, 100, 40);
    auto overlay = rig.overlay(300ms, &screen);
    overlay->setGeometry(screen.rect());
    screen.show();
    // 160 of 300 ms is in the held stretch, so the backdrop is at its full strength.
    rig.f.advance(160ms);
    // The backdrop dims the whole screen with the panel's opacity.
    EXPECT_NEAR(overlay->backdropOpacity(), 0.54, 1e-9);
    const QColor dimmed = screen.grab().toImage().pixelColor(5, 590);
    // The sample is taken in the bottom left corner, away from the panel, and must be darker than
    // 144. A black backdrop at 0.54 would take a light grey of 240 to about 110.
    EXPECT_LT(dimmed.lightness(), 0xF0 * 0.6);
    rig.f.advance(320ms);
    ASSERT_TRUE(overlay->isCompleted());
    // The point is the centre of the button. childAt skips hidden widgets and those transparent to
    // the mouse, so getting the overlay shows that it still stands and still takes taps once it
    // has completed.
    EXPECT_EQ(screen.childAt(QPoint(70, 40)), overlay.get());
}

TEST(CardActivationAnnouncementTest, ThePanelShowsTheTypeColourAroundTheCard) {
    ActivationRig rig;
    QWidget screen;
    screen.resize(800, 600);
    screen.setStyleSheet("background: white;");
    auto overlay = rig.overlay(3000ms, &screen);
    overlay->setGeometry(screen.rect());
    screen.show();
    rig.f.advance(1504ms);
    const QImage picture = screen.grab().toImage();
    const QRectF panel = overlay->panelRect();
    EXPECT_LE(panel.width(), CardActivationAnnouncement::kPanelMaxWidth);
    // The blue border of a spell on the panel's left edge, the navy inside it.
    const QColor border = picture.pixelColor(QPoint(int(panel.left()) + 1, int(panel.center().y())));
    EXPECT_NEAR(border.blue(), 0xF3, 24);
    // The white screen has just as much blue as the border, so it is the low red that tells them
    // apart.
    EXPECT_LT(border.red(), 0x60);
    const QColor inside = picture.pixelColor(QPoint(int(panel.left()) + 8, int(panel.center().y())));
    EXPECT_NEAR(inside.red(), 0x1A, 10);
    EXPECT_NEAR(inside.blue(), 0x2E, 10);
}

}  // namespace
}  // namespace veyra
