/*
 * Places two opposing swordsmen on neighbouring cells, starts the first one's turn and selects it,
 * then expects a popup that offers both moving and the slash attack.
 */
#include <QTest>

#include "popup_test_support.h"

namespace veyra {
namespace {

using namespace popupstest;

TEST(BattleMenuTest, SmokeShowsTheMenuOfTheCurrentUnit) {
    PopupRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
    rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 8});
    rig.startBattleTurnOf(own);
    rig.select(own);
    ASSERT_NE(rig.popup(), nullptr);
    rig.window.grab().save("/tmp/p40_battle.png");
    EXPECT_NE(rig.findText("MOVE"), nullptr);
    EXPECT_NE(rig.findText("ATTACK (SLASH)"), nullptr);
}

}  // namespace
}  // namespace veyra
