#include <QTest>

#include "popup_test_support.h"
#include "screen_fixture/settle.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra::popupstest {
namespace {

// The gameplay body over the fixture's match, the intro over.
struct BodyPopupRig {
    BodyPopupRig() {
        f.c().onPreBattleIntroComplete();
        f.setCurrentPlayer(Player::player1);
        f.setPhase(GamePhase::mainPhase);
        ScreenFixture::processEvents();
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(1280, 720);
        body->show();
        ScreenFixture::processEvents();
    }
    // A tap on the board cell through the window, so whatever lies on top
    // at that point takes it; then what the event loop delivers after it.
    void tapCell(Position cell) {
        GameBoardWidget* board = body->board();
        const QPoint at = board->mapTo(body.get(), board->cellRect(cell).center().toPoint());
        QTest::mouseClick(body->windowHandle(), Qt::LeftButton, {}, at);
        settle(3 * kDefaultSettleRounds);
    }
    QWidget* popup() const {
        auto* layer = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
        return layer ? layer->popup() : nullptr;
    }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST(BodyPopupLayerTest, ATappedEnemyGetsItsPopupBesideItsCellAndTheBoardStaysTappable) {
    BodyPopupRig rig;
    auto enemy = rig.f.placeUnit(cards::kColossus, Player::player2, {7, 7});
    auto other = rig.f.placeUnit(cards::kSwordsman, Player::player2, {12, 3});
    rig.f.setVisibleCells(Player::player1, {{7, 7}, {12, 3}});
    rig.f.notify();
    ScreenFixture::processEvents();

    rig.tapCell({7, 7});
    ASSERT_EQ(rig.f.selection().selectedUnit(), enemy);
    ASSERT_TRUE(rig.f.c().selectedElementRect());
    QWidget* shown = rig.popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_NE(ScreenFixture::findByText(shown, "Colossus"), nullptr);
    // Above the cell, clear of it.
    const QRect box = popupBoxRect(*shown).translated(shown->pos());
    EXPECT_LE(box.top() + 120, rig.f.c().selectedElementRect()->top());

    if (!qEnvironmentVariable("VEYRA_POPUP_PICTURES").isEmpty()) rig.body->grab().save(qEnvironmentVariable("VEYRA_POPUP_PICTURES") + "/body_enemy.png");
    // Rebuilds that change nothing keep the popup.
    rig.f.notify();
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.popup(), shown);

    // A tap on another cell goes past the layer to the board.
    rig.tapCell({12, 3});
    EXPECT_EQ(rig.f.selection().selectedUnit(), other);
    ASSERT_NE(rig.popup(), nullptr);
    EXPECT_NE(ScreenFixture::findByText(rig.popup(), "Swordsman"), nullptr);

    // Its close button ends the selection, and the layer goes.
    ScreenFixture::click(ScreenFixture::findByName(rig.popup(), "popupClose"));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().selectedUnit(), nullptr);
    EXPECT_EQ(rig.body->layerWidget(BodyLayer::selectionPopup), nullptr);
}

}  // namespace
}  // namespace veyra::popupstest
