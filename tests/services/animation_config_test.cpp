/*
 * Checks the speed multiplier of AnimationConfig: the range it is held to, when the changed signal
 * fires, how durations scale and which label a speed gets. The multiplier stretches durations, so
 * a smaller value means faster play.
 */
#include <gtest/gtest.h>

#include "services/animation_config.h"

namespace veyra {
namespace {

TEST(AnimationConfigTest, ClampsAndNotifiesOnlyOnChange) {
    AnimationConfig config;
    int notified = 0;
    QObject::connect(&config, &AnimationConfig::changed, [&] { ++notified; });

    config.setSpeedMultiplier(4);
    EXPECT_EQ(config.speedMultiplier(), 2.0);
    config.setSpeedMultiplier(0.01);
    EXPECT_EQ(config.speedMultiplier(), 0.0625);
    EXPECT_EQ(notified, 2);
    config.setSpeedMultiplier(0.0625);
    config.setSpeedMultiplier(0.001);  // clamps to the same value
    EXPECT_EQ(notified, 2);
}

TEST(AnimationConfigTest, ScalesDurationsRoundingHalvesUp) {
    AnimationConfig config;
    EXPECT_EQ(config.getScaledDuration(500).count(), 500);
    EXPECT_EQ(config.movementStepDuration().count(), 200);

    config.setSpeedMultiplier(0.0625);
    EXPECT_EQ(config.movementStepDuration().count(), 13);  // 12.5
    // The base is 3000, and 3000 * 0.0625 = 187.5 rounds up. The announcement below comes out
    // whole, 1200 * 0.0625 = 75.
    EXPECT_EQ(config.activationDisplayDuration().count(), 188);  // 187.5
    EXPECT_EQ(config.phaseAnnouncementDuration().count(), 75);

    config.setSpeedMultiplier(2);
    EXPECT_EQ(config.getScaledDuration(500).count(), 1000);
    EXPECT_EQ(config.activationDisplayDuration().count(), 6000);
    EXPECT_EQ(config.phaseAnnouncementDuration().count(), 2400);
}

TEST(AnimationConfigTest, SpeedLabels) {
    // Rows sit on both sides of the limits between labels. 0.5 has the fixed text "2x Fast", while
    // 0.51 shows 1 / 0.51 = 1.96 with one decimal, "2.0x Fast". Everything listed from 1.5 to 1.99
    // reads 0.67x.
    const struct {
        double multiplier;
        const char* label;
    } cases[] = {
        {0.0625, "16x Fast"}, {0.1, "8x Fast"},      {0.125, "8x Fast"},   {0.2, "4x Fast"},
        {0.25, "4x Fast"},    {0.5, "2x Fast"},      {0.51, "2.0x Fast"},  {0.6, "1.7x Fast"},
        {0.75, "1.3x Fast"},  {0.8, "1.3x Fast"},    {0.89, "1.1x Fast"},  {0.9, "Normal"},
        {1.0, "Normal"},      {1.1, "Normal"},       {1.11, "0.9x Slow"},  {1.15, "0.9x Slow"},
        {1.2, "0.8x Slow"},   {1.4, "0.7x Slow"},    {1.49, "0.7x Slow"},  {1.5, "0.67x Slow"},
        {1.75, "0.67x Slow"}, {1.99, "0.67x Slow"},  {2.0, "0.5x Slow"},
    };
    AnimationConfig config;
    for (const auto& c : cases) {
        config.setSpeedMultiplier(c.multiplier);
        EXPECT_EQ(config.speedLabel(), c.label) << c.multiplier;
    }
}

}  // namespace
}  // namespace veyra
