#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <string>

#include "model/unit/buff_debuff.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"

namespace veyra {
namespace {

namespace fc = fixturecards;

// The body over a fixture match, its detail panel showing a unit that fills
// it: a long name on two lines, both chips, the four stats, an aura with a
// long list of modifiers and items, so the scroll bar stands.
struct PanelFitRig {
    PanelFitRig(QSize screen, double infoPanelPercent) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        f.settings.setInfoPanelPercent(infoPanelPercent);
        body = std::make_unique<UnifiedGameScreenBody>(f.c(), nullptr, &f.settings);
        body->resize(screen);
        body->show();
        ScreenFixture::processEvents();

        unit = f.placeUnit(fc::kSwordsman, Player::player1, Position(9, 4));
        auto card = std::make_shared<CardModel>(*unit->card);
        card->name = "Swordsman of the Long Northern Road";
        card->stats->itemSlots = 3;
        unit->card = card;
        BuffDebuffInstance aura;
        aura.name = "Banner of the Long Watch";
        aura.sourceCardId = "aura:banner";
        aura.sourceName = "Banner";
        aura.manifestDefModifiers = {{"slash", 1}, {"stab", 1}, {"crush", 1}, {"fire", 2}, {"shock", 2}};
        aura.manifestAtkModifiers = {{"slash", 1}};
        unit->buffs.push_back(aura);
        auto sword = std::make_shared<CardModel>(*f.card(fc::kSwordsman));
        sword->id = "fit_sword";
        sword->name = "Sword";
        sword->type = kCardTypeItem;
        sword->stats.reset();
        sword->itemConfig = ItemConfig{};
        sword->itemConfig->slotType = "weapon";
        unit->equipItem(sword, 0);
        f.selection().selectUnit(unit);
        f.notify();
        ScreenFixture::processEvents();
    }
    InfoPanelWidget* panel() const {
        return dynamic_cast<InfoPanelWidget*>(body->region(BodyRegion::detailPanel)->content());
    }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
    UnitPtr unit;
};

// Whatever width the layout editor gives the panel (8 % to 25 % of the row)
// and at both screen sizes, every view of the panel lies within its
// viewport: nothing runs under the scroll bar or past the panel's edge, and
// the sections stand one below the other without overlapping.
TEST(InfoPanelFit, EverySectionLiesWithinTheViewportAtEveryEditorWidth) {
    for (const QSize screen : {QSize(1280, 720), QSize(1920, 1080)}) {
        for (const double percent : {8.0, 10.6, 17.5, 25.0}) {
            SCOPED_TRACE(std::to_string(screen.width()) + " wide, panel at " + std::to_string(percent) + " %");
            PanelFitRig rig(screen, percent);
            auto* scroll = rig.panel()->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            QWidget* viewport = scroll->viewport();
            QWidget* column = scroll->widget();
            EXPECT_LE(column->width(), viewport->width());
            // Every shown view, mapped into the viewport, ends within its width.
            for (QWidget* view : column->findChildren<QWidget*>()) {
                if (!view->isVisibleTo(column) || view->width() == 0) continue;
                const QRect at(view->mapTo(column, QPoint(0, 0)), view->size());
                EXPECT_LE(at.right(), viewport->width() - 1)
                    << view->metaObject()->className() << " " << view->property("text").toString().toStdString();
                EXPECT_GE(at.left(), 0) << view->metaObject()->className();
            }
            // The sections, top to bottom, never overlap.
            int bottom = -1;
            for (QObject* child : column->children()) {
                auto* section = qobject_cast<QWidget*>(child);
                if (!section || !section->isVisibleTo(column) || section->height() == 0) continue;
                EXPECT_GE(section->y(), bottom) << section->metaObject()->className();
                bottom = std::max(bottom, section->geometry().bottom() + 1);
            }
        }
    }
}

}  // namespace
}  // namespace veyra
