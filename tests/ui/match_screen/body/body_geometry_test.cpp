#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QScreen>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/banners/centered_phase_banner.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/body_frames.h"
#include "ui/match_screen/body/body_look.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/player/player_info_card.h"

namespace veyra {
namespace {

// A body over the fixture's match after its intro, at a screen's size.
struct GeometryRig {
    explicit GeometryRig(QSize size) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(size);
        body->show();
        ScreenFixture::processEvents();
    }
    void notify() {
        f.notify();
        ScreenFixture::processEvents();
    }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

// What a person must be able to read and press: a banner or a button as it
// stands on screen (a centred box by its painted box, the others by their
// widget), named for the failure message.
struct Standing {
    std::string name;
    QRect rect;
};

std::vector<Standing> standingControls(const UnifiedGameScreenBody& body) {
    const std::vector<std::pair<BodyLayer, const char*>> layers = {
        {BodyLayer::setupBanner, "setup box"},
        {BodyLayer::pendingPlacementBanner, "placement box"},
        {BodyLayer::mulliganBanner, "mulligan box"},
        {BodyLayer::battlePhaseBanner, "battle banner"},
        {BodyLayer::spellTargetingBanner, "spell targeting bar"},
        {BodyLayer::battleAbilityTargetingBanner, "ability targeting bar"},
        {BodyLayer::passControl, "pass control"},
        {BodyLayer::layoutSettingsButton, "layout button"},
    };
    std::vector<Standing> out;
    for (const auto& [layer, name] : layers) {
        QWidget* widget = body.layerWidget(layer);
        if (!widget || !widget->isVisible()) continue;
        QRect rect = widget->geometry();
        if (auto* box = qobject_cast<CenteredPhaseBanner*>(widget))
            rect = box->boxRect().toAlignedRect().translated(widget->pos());
        out.push_back({name, rect});
    }
    return out;
}

bool isTargetingBar(const Standing& control) {
    return control.name == "spell targeting bar" || control.name == "ability targeting bar";
}

// The regions no banner or button may cover: the detail panel, the player
// column with both player cards, and the hand's cards. A targeting bar asks
// the person to tap the board's squares, never the hand: it keeps off every
// square and may lie over the cards' top band, but leaves their lower half
// to be seen and tapped.
std::vector<Standing> keptClear(const UnifiedGameScreenBody& body, const Standing& control) {
    const FramedRegion* hand = body.region(BodyRegion::hand);
    const QRect cards = hand->contentRect().translated(hand->pos());
    std::vector<Standing> kept = {{"detail panel", body.region(BodyRegion::detailPanel)->geometry()},
                                  {"player column", body.region(BodyRegion::playerColumn)->geometry()},
                                  {"action panel", body.region(BodyRegion::actionPanel)->geometry()}};
    if (!isTargetingBar(control)) {
        kept.push_back({"hand cards", cards});
        return kept;
    }
    const GameBoardWidget* board = body.board();
    const QRectF squares = board->cellRect(Position(0, 0)).united(board->cellRect(Position(14, 14)));
    kept.push_back({"board's squares", squares.translated(board->mapTo(&body, QPoint())).toAlignedRect()});
    kept.push_back({"lower half of the hand cards", cards.adjusted(0, cards.height() / 2, 0, 0)});
    return kept;
}

struct GeometryCase {
    const char* name;
    std::function<void(GeometryRig&)> setUp;
    // The controls that must stand.
    std::vector<std::string> expected;
};

UnitPtr battleTurnAt(GeometryRig& rig, Player owner, Position cell) {
    rig.f.setPhase(GamePhase::battlePhase);
    rig.f.setTile(cell, TileType::grass);
    auto unit = rig.f.placeUnit(fixturecards::kSwordsman, owner, cell);
    rig.f.setCurrentBattleUnit(unit);
    return unit;
}

const std::vector<GeometryCase>& geometryCases() {
    static const std::vector<GeometryCase> cases = {
        {"set-up: the champion's cell",
         [](GeometryRig& rig) { rig.f.setPhase(GamePhase::setup); },
         {"setup box"}},
        {"mulligan",
         [](GeometryRig& rig) {
             rig.f.setPhase(GamePhase::mulligan);
             rig.f.setFlow(Player::player1, 2);
         },
         {"mulligan box"}},
        {"main phase: a spell aims",
         [](GeometryRig& rig) {
             rig.f.setPhase(GamePhase::mainPhase);
             auto enemy = rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(3, 3));
             rig.f.selection().startSpellTargeting(rig.f.card(fixturecards::kSmite), {enemy});
         },
         {"spell targeting bar", "layout button"}},
        {"battle: a unit at the top left",
         [](GeometryRig& rig) { battleTurnAt(rig, Player::player2, Position(1, 1)); },
         {"battle banner", "layout button"}},
        {"battle: a unit at the top right",
         [](GeometryRig& rig) { battleTurnAt(rig, Player::player2, Position(1, 13)); },
         {"battle banner", "layout button"}},
        {"battle: a unit at the bottom left",
         [](GeometryRig& rig) { battleTurnAt(rig, Player::player1, Position(13, 1)); },
         {"battle banner", "layout button"}},
        {"battle: a unit at the bottom right",
         [](GeometryRig& rig) { battleTurnAt(rig, Player::player1, Position(13, 13)); },
         {"battle banner", "layout button"}},
        {"battle: an ability aims from the bottom",
         [](GeometryRig& rig) {
             auto unit = battleTurnAt(rig, Player::player1, Position(12, 6));
             rig.f.selection().startBattleAbilityTargeting(unit,
                                                           {Position(11, 6), Position(12, 7)});
         },
         {"battle banner", "ability targeting bar", "layout button"}},
    };
    return cases;
}

TEST(BodyGeometry, NoBannerOrButtonCoversAnotherOrTheCardsAndPanelsAtBothScreenSizes) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        for (const GeometryCase& c : geometryCases()) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + c.name);
            GeometryRig rig(size);
            c.setUp(rig);
            rig.notify();
            const std::vector<Standing> controls = standingControls(*rig.body);
            std::vector<std::string> names;
            for (const Standing& control : controls) names.push_back(control.name);
            EXPECT_EQ(names, c.expected);
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Standing& a = controls[i];
                EXPECT_FALSE(a.rect.isEmpty()) << a.name;
                EXPECT_TRUE(rig.body->rect().contains(a.rect)) << a.name;
                for (const Standing& region : keptClear(*rig.body, a))
                    EXPECT_FALSE(a.rect.intersects(region.rect)) << a.name << " covers the " << region.name;
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(a.rect.intersects(controls[j].rect)) << a.name << " meets the " << controls[j].name;
            }
        }
    }
}

// The layout button keeps a room of its own at the hand strip's leading end:
// the first hand card starts after it, and the room goes with the button.
TEST(BodyGeometry, TheLayoutButtonStandsInARoomOfItsOwnAtTheHandsLeadingEnd) {
    GeometryRig rig(QSize(1280, 720));
    rig.f.setPhase(GamePhase::mainPhase);
    rig.notify();
    QWidget* button = rig.body->layerWidget(BodyLayer::layoutSettingsButton);
    ASSERT_NE(button, nullptr);
    const FramedRegion* hand = rig.body->region(BodyRegion::hand);
    const QRect content = hand->contentRect().translated(hand->pos());
    EXPECT_TRUE(hand->geometry().contains(button->geometry()));
    EXPECT_GT(content.left(), button->geometry().right());
    rig.body->openLayoutSettings();
    ScreenFixture::processEvents();
    EXPECT_EQ(hand->leadingInset(), 0);
}

// What the window shows now (its backing store), not a fresh render: a place
// Qt did not paint again still shows what was there before.
QImage shownPixels(QWidget& window) {
    ScreenFixture::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

TEST(BodyGeometryTest, PlayerColumnFillsOnlyAroundItsCardsAndAgainWhereACardLeaves) {
    GeometryRig rig(QSize(1280, 720));
    PlayerColumnStack* column = rig.body->playerColumn();
    ASSERT_NE(column, nullptr);
    const QList<PlayerInfoCard*> cards = column->findChildren<PlayerInfoCard*>();
    ASSERT_EQ(cards.size(), 2);
    const QColor ground = QColor::fromRgba(kRegionBackground);
    const auto at = [&](QWidget* w, QPoint p) { return shownPixels(*rig.body).pixelColor(w->mapTo(rig.body.get(), p)); };
    PlayerInfoCard* top = cards[0]->y() < cards[1]->y() ? cards[0] : cards[1];
    PlayerInfoCard* bottom = top == cards[0] ? cards[1] : cards[0];
    for (auto [card, colour] : {std::pair{top, PlayerInfoCard::kTopBackground},
                                std::pair{bottom, PlayerInfoCard::kBottomBackground}}) {
        SCOPED_TRACE(card->y());
        // The card covers all of its pixels, so the region is not filled beneath it.
        EXPECT_TRUE(card->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(at(card, QPoint(1, 1)).rgba(), colour);
    }
    // The gap between the two sides' socket rows shows the region's colour.
    const std::optional<QRect> gap = column->entryRect(PlayerColumnView::gap, std::nullopt);
    ASSERT_TRUE(gap.has_value());
    EXPECT_EQ(at(column, gap->center()).rgb(), ground.rgb());

    // A card that hides or shrinks leaves the region's colour where it was.
    const QRect was = top->geometry();
    top->hide();
    EXPECT_EQ(at(column, was.center()).rgb(), ground.rgb());
    EXPECT_EQ(at(column, was.topLeft() + QPoint(1, 1)).rgb(), ground.rgb());
    top->show();
    EXPECT_NE(at(column, was.center()).rgb(), ground.rgb());
    top->setGeometry(was.adjusted(0, 0, -was.width() / 2, 0));
    EXPECT_EQ(at(column, QPoint(was.right() - 2, was.center().y())).rgb(), ground.rgb());
    EXPECT_EQ(at(top, QPoint(1, 1)).rgba(), PlayerInfoCard::kTopBackground);
}

}  // namespace
}  // namespace veyra
