#include <gtest/gtest.h>

#include <memory>

#include "model/board/tile.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"
#include "ui/views/info_panel/info_panel_widgets.h"

namespace veyra {
namespace {

namespace fc = fixturecards;

// The gameplay body over a fixture match, with the detail panel in its region.
struct IpStoryRig {
    IpStoryRig() {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        body = std::make_unique<UnifiedGameScreenBody>(f.c(), nullptr, &f.settings);
        body->resize(1280, 720);
        body->show();
        ScreenFixture::processEvents();
    }
    InfoPanelWidget* panel() const {
        return dynamic_cast<InfoPanelWidget*>(body->region(BodyRegion::detailPanel)->content());
    }
    void notify() {
        f.notify();
        ScreenFixture::processEvents();
    }
    QPoint cell(Position at) const { return body->board()->cellCenter(at).toPoint(); }
    bool shows(const QString& text) const {
        QWidget* found = ScreenFixture::findByText(panel(), text);
        return found && found->isVisibleTo(panel());
    }
    // A pixel of the panel as the body shows it.
    QColor panelPixel(QPoint inPanel) const {
        const QPoint at = panel()->mapTo(body.get(), inPanel);
        return body->grab().toImage().pixelColor(at);
    }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST(InfoPanelStoryTest, FromAGrassCellToAFoggedEnemyOnTheGameplayBody) {
    IpStoryRig rig;
    rig.f.setTile(Position(9, 9), TileType::grass);
    UnitPtr own = rig.f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    UnitPtr enemy = rig.f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    rig.notify();
    ASSERT_NE(rig.panel(), nullptr);
    EXPECT_TRUE(rig.shows("Select a unit or card"));
    const QColor background = rig.panelPixel(QPoint(3, 3));
    EXPECT_EQ(background, QColor::fromRgba(InfoPanelWidget::kBackground));

    // 1. Right-click a grass cell.
    ScreenFixture::rightClick(rig.body->board(), rig.cell(Position(9, 9)));
    ScreenFixture::processEvents();
    EXPECT_TRUE(rig.shows("GRASS"));
    EXPECT_TRUE(rig.shows("Position: (9, 9)"));
    EXPECT_TRUE(rig.shows("Effects: None"));

    // 2. Right-click the own unit's cell and tap the preview.
    ScreenFixture::rightClick(rig.body->board(), rig.cell(own->position));
    ScreenFixture::processEvents();
    QWidget* preview = ScreenFixture::findByName(rig.panel(), "tileUnitPreview");
    ASSERT_NE(preview, nullptr);
    ScreenFixture::click(preview);
    ScreenFixture::processEvents();
    EXPECT_TRUE(rig.shows("Your Unit"));
    for (const char* label : {"HP", "SPD", "MOV", "VIS"}) EXPECT_TRUE(rig.shows(label)) << label;

    // 3. A visible enemy.
    rig.f.selection().selectUnit(enemy, true);
    ScreenFixture::processEvents();
    EXPECT_TRUE(rig.shows("Enemy Unit (Visible)"));

    // 4. The watcher walks away without the enemy moving: the still-selected
    // enemy is shown as last seen, under the veil.
    ASSERT_TRUE(rig.f.game().moveUnit(own, Position(13, 2)));
    rig.f.recalculateVision();
    rig.notify();
    EXPECT_TRUE(rig.shows("Enemy Unit (Last Known)"));
    ASSERT_NE(rig.panel()->veilWidget(), nullptr);
    const QColor veiled = rig.panelPixel(QPoint(3, rig.panel()->height() - 4));
    EXPECT_LT(veiled.red(), background.red());

    // 5. A hand card.
    rig.f.setHand(Player::player1, {fc::kSmite});
    rig.f.selection().selectCard(0);
    ScreenFixture::processEvents();
    EXPECT_TRUE(rig.shows("Smite"));
    EXPECT_EQ(rig.panel()->veilWidget(), nullptr);

    // 6. Set-up: the champion to place, with its label.
    rig.f.setPhase(GamePhase::setup);
    rig.notify();
    EXPECT_TRUE(rig.shows("Place Your Champion's Card"));
}

}  // namespace
}  // namespace veyra
