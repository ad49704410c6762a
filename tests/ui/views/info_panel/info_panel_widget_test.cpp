/*
 * Drives a live detail panel over a fixture match and checks what it shows by text, by pixel and
 * by child widget. A test changes the selection or the match, lets the events run, and then looks
 * at the panel. In these tests a selection change reaches the panel through the controller's
 * changed signal, while state written straight into the match needs f.notify() first. Other tests
 * work without a match: the scaling arithmetic, a portrait built alone, and card art compared
 * pixel by pixel with a reference drawing. The last test covers a panel that stays alive after its
 * controller is gone.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <limits>

#include "model/board/tile.h"
#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/info_panel/info_panel_widget.h"
#include "ui/views/info_panel/info_panel_widgets.h"
#include "ui/views/temp_art_overlay.h"
#include "ui/views/info_panel/info_panel_test_support.h"
#include "ui/views/views_test_support.h"

namespace veyra {
namespace {

namespace fc = fixturecards;
using infopaneltest::sectionsOf;

// A panel over a fixture match, refreshed on every notification as the
// screen body does.
struct IpwPanel {
    // The helper makes the connection itself, so each changed signal leads to a refresh. The
    // default 250 by 900 gives scale 1.0, so tests that don't resize see unscaled sizes. Events
    // run once here so that the first layout is done before a test measures or searches. The panel
    // is built on the fixture's controller, so declare the fixture first and let it be destroyed
    // last.
    explicit IpwPanel(ScreenFixture& f, QSize size = QSize(250, 900)) : panel(f.c()) {
        QObject::connect(f.controller.get(), &UnifiedGameController::changed, &panel, &InfoPanelWidget::refresh);
        panel.resize(size);
        panel.show();
        ScreenFixture::processEvents();
    }
    QWidget* text(const QString& wanted) { return ScreenFixture::findByText(&panel, wanted); }
    // Visibility is taken relative to the panel: the text counts unless it or a parent below the
    // panel is hidden. Text that is merely scrolled out of view still counts, so this does not
    // prove that a player sees it without scrolling.
    bool shows(const QString& wanted) {
        QWidget* found = text(wanted);
        return found && found->isVisibleTo(&panel);
    }
    // Renders the whole panel with its children, so a veil lying on top is part of the colour
    // read. The point is used directly as an image pixel, which matches widget coordinates at a
    // device pixel ratio of 1.
    QColor pixel(QPoint at) { return panel.grab().toImage().pixelColor(at); }

    InfoPanelWidget panel;
};

// Compares red, green and blue separately, each within the tolerance, and ignores alpha. A grabbed
// pixel is already blended, so only its visible colour matters here.
void ipwExpectRgb(const QColor& actual, std::uint32_t argb, int tolerance = 3) {
    const QColor expected = QColor::fromRgba(argb);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

// The scale comes from the tighter of width and height and is held between 0.85 and 1.0. For
// example 230 / 250 gives 0.92, 200 / 250 would be 0.8 and is raised to 0.85, and a width of 300
// stays at 1.0. At 400 by 720 it is the height that pushes the scale down to the floor.
TEST(InfoPanelScalingTest, ScaleFromThePanelsRoom) {
    struct Case {
        double width, height, scale;
    };
    // NaN is not treated alike on both sides: with a NaN height the width alone decides, so 240
    // gives 0.96, while a NaN width ends at the floor of 0.85. An infinite height sets no limit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {250, 900, 1.0},  {300, 1200, 1.0},     {230, 2000, 0.92}, {200, 900, 0.85},
        {400, 720, 0.85}, {240, 880, 0.96},     {0, 0, 0.85},      {240, nan, 0.96},
        {nan, 900, 0.85}, {250, std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_NEAR(InfoPanelScaling::computeScale(c.width, c.height), c.scale, 1e-9);
    }
}

// Fonts, icons and paddings take only a share of the shrink. At 0.85 the full shrink is 0.15;
// fonts take 15 % of it (100 becomes 97.75), icons 30 % (95.5) and paddings 70 % (89.5). Text
// therefore stays readable while the space around it gives way first. A null scope counts as scale
// 1.0 and returns sizes unchanged.
TEST(InfoPanelScalingTest, ScaledSizesAtTheLowestScaleAndWithoutAScope) {
    const InfoPanelScaling lowest{0.85};
    EXPECT_NEAR(InfoPanelScalingExt::scaledFont(&lowest, 100), 97.75, 1e-9);
    EXPECT_NEAR(InfoPanelScalingExt::scaledIcon(&lowest, 100), 95.5, 1e-9);
    EXPECT_NEAR(InfoPanelScalingExt::scaledPadding(&lowest, 100), 89.5, 1e-9);
    EXPECT_EQ(InfoPanelScaling::scaleOf(nullptr), 1.0);
    EXPECT_EQ(InfoPanelScalingExt::scaledFont(nullptr, 12), 12);
    EXPECT_EQ(InfoPanelScalingExt::scaledPadding(nullptr, 8), 8);

    // NaN differs even from itself, so a NaN scale reports a change against the very same object.
    // Equal ordinary scales, such as 0.85 against 0.85, report none.
    const InfoPanelScaling nan{std::numeric_limits<double>::quiet_NaN()};
    EXPECT_TRUE(nan.updateShouldNotify(nan));
    EXPECT_TRUE(lowest.updateShouldNotify(InfoPanelScaling{1.0}));
    EXPECT_FALSE(lowest.updateShouldNotify(InfoPanelScaling{0.85}));
}

TEST(InfoPanelWidgetTest, AResizeThatChangesTheScaleRebuilds) {
    ScreenFixture f;
    IpwPanel p(f);
    EXPECT_EQ(p.panel.scale(), 1.0);
    // The content widget's address and the rebuild count serve as two witnesses. The old address
    // is only compared later, never dereferenced, because a rebuild puts another widget in its
    // place.
    QWidget* before = p.panel.contentWidget();
    const int rebuilds = p.panel.rebuildCount();

    p.panel.resize(300, 1000);  // still 1.0
    ScreenFixture::processEvents();
    EXPECT_EQ(p.panel.contentWidget(), before);
    EXPECT_EQ(p.panel.rebuildCount(), rebuilds);

    // The width now limits the scale, 230 / 250 = 0.92, however tall the panel is. One resize must
    // cost exactly one rebuild.
    p.panel.resize(230, 2000);
    ScreenFixture::processEvents();
    EXPECT_NEAR(p.panel.scale(), 0.92, 1e-9);
    EXPECT_NE(p.panel.contentWidget(), before);
    EXPECT_EQ(p.panel.rebuildCount(), rebuilds + 1);
}

TEST(InfoPanelWidgetTest, ThePlaceholderOnTheDarkBackground) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    IpwPanel p(f);
    EXPECT_TRUE(p.shows("Select a unit or card"));
    EXPECT_TRUE(p.shows("Right-click tile for info"));
    // Two points near opposite corners, away from the texts, show that the background fills the
    // whole 250 by 900 panel and not only the area behind the content.
    ipwExpectRgb(p.pixel(QPoint(2, 2)), InfoPanelWidget::kBackground, 1);
    ipwExpectRgb(p.pixel(QPoint(247, 897)), InfoPanelWidget::kBackground, 1);
}

TEST(InfoPanelWidgetTest, AHoverOnlyNotificationRebuildsNothingAndAnHpChangeShows) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    UnitPtr unit = f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    BuffDebuffInstance buff;
    buff.name = "Fury";
    buff.sourceName = "Drum";
    unit->addBuff(buff);
    IpwPanel p(f, QSize(250, 300));  // too short: the column scrolls
    f.selection().selectUnit(unit);
    ScreenFixture::processEvents();
    ASSERT_TRUE(p.shows("10/10"));
    auto* scroll = dynamic_cast<InfoPanelScrollable*>(p.panel.contentWidget());
    ASSERT_NE(scroll, nullptr);
    // The scroll range must exceed 40, or setValue(40) would be clamped and the later comparisons
    // would not test the kept position.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 40);
    scroll->verticalScrollBar()->setValue(40);
    // Keeping the label's address lets the test tell an untouched widget from a new one with the
    // same text.
    QWidget* hpLabel = p.text("10/10");
    const int rebuilds = p.panel.rebuildCount();

    // Hovering sends a notification, but nothing the panel shows depends on it. The same label,
    // the same count and the same scroll value together show that the content was left alone.
    f.selection().setHoveredPosition(Position(3, 3));
    ScreenFixture::processEvents();
    EXPECT_EQ(p.panel.rebuildCount(), rebuilds);
    EXPECT_EQ(p.text("10/10"), hpLabel);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 40);

    // Writing the field emits no signal, so notify() has to follow. The changed text then forces
    // one rebuild, and the label reading 10/10 must be gone.
    unit->currentHp = 6;
    f.notify();
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("6/10"));
    EXPECT_EQ(p.text("10/10"), nullptr);
    EXPECT_EQ(p.panel.rebuildCount(), rebuilds + 1);
    // The same unit: the scroll stays where it was.
    auto* rebuilt = dynamic_cast<InfoPanelScrollable*>(p.panel.contentWidget());
    EXPECT_EQ(rebuilt->verticalScrollBar()->value(), 40);
}

// A card name that looks like markup must appear letter by letter. A QLabel left on automatic
// format would take <b>Bob</b> as rich text and show a bold Bob, so the format itself is checked
// as well as the text. The name travels three ways: as the unit title, as the source line in a
// buff's tooltip, and in the tile's unit preview.
TEST(InfoPanelWidgetTest, TextsFromCardsStayPlain) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    auto card = viewstest::makeCard("bob", kCardTypeUnit);
    card->name = "<b>Bob</b>";
    auto unit = std::make_shared<UnitOnBoard>(card, "bob_1", Player::player1, Position(7, 3));
    BuffDebuffInstance buff;
    buff.name = "Cheer";
    buff.sourceName = "<b>Bob</b>";
    unit->addBuff(buff);
    ASSERT_TRUE(f.game().placeUnit(unit, Position(7, 3)));
    IpwPanel p(f);

    f.selection().selectUnit(unit);
    ScreenFixture::processEvents();
    auto* title = qobject_cast<QLabel*>(p.text("<b>Bob</b>"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    bool tooltipFound = false;
    // It does not matter which child carries the buff's tooltip, so all of them are searched for
    // the source line.
    for (QWidget* child : p.panel.findChildren<QWidget*>()) {
        if (plainToolTip(child).contains("Source: <b>Bob</b>")) tooltipFound = true;
    }
    EXPECT_TRUE(tooltipFound);

    // Selecting the tile instead of the unit leads to the preview, which builds its own name label
    // and so needs its own check.
    f.selection().selectTile(Position(7, 3));
    ScreenFixture::processEvents();
    auto* preview = ScreenFixture::findByName(&p.panel, "tileUnitPreview");
    ASSERT_NE(preview, nullptr);
    auto* name = qobject_cast<QLabel*>(ScreenFixture::findByText(preview, "<b>Bob</b>"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

TEST(InfoPanelWidgetTest, TappingAnEnemyPreviewOpensTheEnemyPanel) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    // The own unit nearby provides the sight of the enemy at (7, 4). Without sight the panel would
    // use the wording for a last known enemy.
    f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    IpwPanel p(f);
    f.selection().selectTile(Position(7, 4));
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Unit on Tile:"));
    QWidget* preview = ScreenFixture::findByName(&p.panel, "tileUnitPreview");
    ASSERT_NE(preview, nullptr);
    ScreenFixture::click(preview);
    ScreenFixture::processEvents();
    // The tap turns a tile selection into an enemy selection on the same cell: the position stays,
    // and isEnemySelected is set.
    EXPECT_EQ(f.selection().selectedPosition, Position(7, 4));
    EXPECT_TRUE(f.selection().isEnemySelected);
    EXPECT_TRUE(p.shows("Enemy Unit (Visible)"));
    // The search compares whole texts, so the label "Enemy Unit (Visible)" does not satisfy this
    // shorter wording.
    EXPECT_FALSE(p.shows("Enemy Unit"));
    EXPECT_TRUE(p.shows("Tri-Blade"));
    EXPECT_FALSE(p.panel.veilWidget());
}

TEST(InfoPanelWidgetTest, TheTilePanelKeepsItsSizesAtTheLowestScale) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    f.setTile(Position(2, 2), TileType::grass);
    // The tile is selected before either panel exists, so both must show it from their first
    // build, with no notification to prompt them.
    f.selection().selectTile(Position(2, 2));
    IpwPanel full(f, QSize(250, 900));
    IpwPanel small(f, QSize(200, 700));
    // 200 / 250 is 0.8, which is held to the floor. The clamped value is the constant itself, so
    // exact comparison works.
    ASSERT_EQ(small.panel.scale(), InfoPanelScaling::kMinScale);
    for (IpwPanel* p : {&full, &small}) {
        auto* name = qobject_cast<QLabel*>(p->text("GRASS"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->font().pixelSize(), 16);
        bool terrainIcon = false;
        // The icon is found by a dynamic_cast over all children. If no grass icon turns up the
        // flag stays false, so a missing icon fails just like one of the wrong width.
        for (QWidget* child : p->panel.findChildren<QWidget*>()) {
            auto* icon = dynamic_cast<IconBox*>(child);
            if (icon && icon->icon() == IconId::grass) terrainIcon = icon->width() == 48;
        }
        EXPECT_TRUE(terrainIcon);
    }
    // Only the scroll margin follows the scale.
    EXPECT_LT(small.text("GRASS")->mapTo(&small.panel, QPoint(0, 0)).x(),
              full.text("GRASS")->mapTo(&full.panel, QPoint(0, 0)).x());
}

TEST(InfoPanelWidgetTest, HandAndSetUpCardsShowTheirPanels) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    f.setHand(Player::player1, {fc::kSnare, fc::kCursedBlade});
    IpwPanel p(f);
    // Hand indices start at zero, so 1 picks the Cursed Blade and not the Snare.
    f.selection().selectCard(1);
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Cursed Blade"));
    EXPECT_TRUE(p.shows("POSSESSED"));
    EXPECT_TRUE(p.shows("HP: 5 - Unique"));

    f.setPhase(GamePhase::setup);
    // The sub-phase is set directly in the executor, and the notification that follows makes the
    // panel read it. The champion's panel must then replace that of the hand card picked earlier.
    f.c().gameManagerForTesting().setupExecutor()->subPhase = SetupSubPhase::placeChampion;
    f.notify();
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Place Your Champion's Card"));
    EXPECT_TRUE(p.shows(QString::fromStdString(f.game().player1->championCard->name)));
    EXPECT_FALSE(p.shows("POSSESSED"));
}

// The whole path a player takes, on a real match.
TEST(InfoPanelWidgetTest, StoryFromATileToAFoggedEnemy) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    f.setTile(Position(9, 9), TileType::grass);
    UnitPtr own = f.placeUnit(fc::kSwordsman, Player::player1, Position(7, 2));
    UnitPtr enemy = f.placeUnit(fc::kTriBlade, Player::player2, Position(7, 4));
    IpwPanel p(f);

    // 1. Right-click a grass cell.
    f.selection().selectTile(Position(9, 9));
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("GRASS"));
    EXPECT_TRUE(p.shows("Position: (9, 9)"));
    EXPECT_TRUE(p.shows("Effects: None"));

    // 2. The own unit's cell, then its preview.
    f.selection().selectTile(own->position);
    ScreenFixture::processEvents();
    ScreenFixture::click(ScreenFixture::findByName(&p.panel, "tileUnitPreview"));
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Your Unit"));
    for (const char* label : {"HP", "SPD", "MOV", "VIS"}) EXPECT_TRUE(p.shows(label)) << label;

    // 3. A visible enemy.
    f.selection().selectUnit(enemy, true);
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Enemy Unit (Visible)"));
    EXPECT_EQ(p.panel.veilWidget(), nullptr);
    // The bottom left corner holds no content, so its colour before and after the fog differs by
    // the veil alone.
    const QColor clear = p.pixel(QPoint(2, 897));

    // 4. The watcher walks away; the enemy stays selected, now under fog.
    ASSERT_TRUE(f.game().moveUnit(own, Position(13, 2)));
    // Vision has to be recalculated before the notification, because the refresh it triggers
    // decides between the visible and the last known wording. The enemy itself has not moved and
    // is not selected again.
    f.recalculateVision();
    f.notify();
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Enemy Unit (Last Known)"));
    ASSERT_NE(p.panel.veilWidget(), nullptr);
    EXPECT_TRUE(p.panel.veilWidget()->isVisible());
    const QColor veiled = p.pixel(QPoint(2, 897));
    ipwExpectRgb(clear, InfoPanelWidget::kBackground, 1);
    // The veil is black at alpha 77 over a background whose red is 0x21, or 33. That leaves 33 *
    // (1 - 77 / 255), about 23.04, so 23 is expected, give or take 2 for rounding.
    EXPECT_NEAR(veiled.red(), std::lround(0x21 * (1 - 77 / 255.0)), 2);
    EXPECT_LT(veiled.red(), clear.red());

    // 5. A hand card.
    f.setHand(Player::player1, {fc::kSmite});
    // Choosing a card drops the enemy selection's veil as well as its texts; a veil left behind
    // would darken the card's panel.
    f.selection().selectCard(0);
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Smite"));
    EXPECT_TRUE(p.shows("SPELL"));
    EXPECT_EQ(p.panel.veilWidget(), nullptr);

    // 6. Set-up: the champion to place.
    f.setPhase(GamePhase::setup);
    f.notify();
    ScreenFixture::processEvents();
    EXPECT_TRUE(p.shows("Place Your Champion's Card"));
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// Builds the portrait section alone, without a panel or a match. Two things are checked
// independently: whether the art was drawn or the icon stood in for it, and whether the art is
// marked as temporary.
TEST(InfoPanelWidgetTest, ThePortraitShowsTheArtOrItsIcon) {
    struct Case {
        const char* name;
        QString path;
        bool temp;
        bool picture;
    };
    const Case cases[] = {
        {"a picture of the bundle", "assets/placeholder.png", false, true},
        {"a missing picture", "assets/art/missing.png", false, false},
        {"no art", "", false, false},
        {"temporary art", "assets/placeholder.png", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment only points at this scaling, so it is declared before the portrait and
        // outlives it.
        const InfoPanelScaling scaling{1.0};
        InfoPanelSectionEnv env;
        env.scaling = &scaling;
        std::unique_ptr<QWidget> portrait(
            buildSectionWidget(InfoPanelPortrait{palette::blue, IconId::star, c.path, c.temp}, env));
        // No layout sizes a widget that stands alone, so its height for the width is applied by
        // hand. At scale 1.0 a width of 260 gives a height of 200.
        portrait->resize(260, portrait->heightForWidth(260));
        EXPECT_EQ(portrait->height(), 200);
        // The portrait is never shown, so this grab is what paints it. The test asks
        // showedPicture() only after that.
        const QImage image = portrait->grab().toImage();
        // The panel's widgets have no meta-object of their own: found by type.
        InfoPanelCardArtImage* art = nullptr;
        for (QWidget* child : portrait->findChildren<QWidget*>()) {
            if (auto* typed = dynamic_cast<InfoPanelCardArtImage*>(child)) art = typed;
        }
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->showedPicture(), c.picture);
        // Stays false both when there is no overlay and when an overlay reports that the art is
        // not temporary, so either way of building ordinary art passes.
        bool marked = false;
        for (QWidget* child : portrait->findChildren<QWidget*>()) {
            if (auto* overlay = dynamic_cast<TempArtOverlay*>(child)) marked = overlay->isTemp();
        }
        EXPECT_EQ(marked, c.temp);
        // The centre of a 260 by 200 portrait is (130, 100). With a picture that pixel depends on
        // the art, so its colour is checked only when the icon is drawn.
        if (!c.picture) {
            // The star in the portrait colour at the centre.
            ipwExpectRgb(image.pixelColor(130, 100), palette::blue, 8);
        }
    }
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

TEST(InfoPanelWidgetTest, TheArtLeavesThePixelsOfOneDrawThroughItsRoundedCorners) {
    // Tall art is laid in bands of rows; the corners blend over a noisy page.
    struct Case {
        const char* name;
        QSize size;
        double radius;
        QPoint at;
    };
    // The page is 20 pixels larger than the art each way and the offsets stay at 11 or below. A
    // border of page therefore remains on the right and bottom, and the comparison also catches
    // paint outside the art.
    const Case cases[] = {
        {"tall, round corners", {260, 330}, 12, {7, 5}},
        {"one band", {200, 60}, 8, {3, 9}},
        {"square corners", {180, 250}, 0, {0, 0}},
        {"large corners, taller still", {240, 400}, 40, {11, 2}},
    };
    const QString path = QStringLiteral("assets/placeholder.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neighbouring pixels differ strongly, for example (0, 0) is black and (1, 1) is (48, 58,
        // 1). A corner blended twice, or over the wrong row, then changes the result, which a
        // plain page could hide.
        QImage page(c.size + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256));
        InfoPanelCardArtImage art(path, palette::blue, IconId::star, 48, c.radius);
        art.resize(c.size);
        QImage shown = page;
        // Empty render flags leave out the window background and the children. Only the widget's
        // own painting lands on the page, and the page shows through outside the rounded corners.
        art.render(&shown, c.at, QRegion(), QWidget::RenderFlags());
        ASSERT_TRUE(art.showedPicture());
        QImage expected = page;
        {
            // The reference is one draw of the cover image under one antialiased rounded clip. The
            // inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(c.at);
            const QRectF area(QPointF(0, 0), QSizeF(c.size));
            painter.setClipPath(roundedBoxPath(area, CornerRadii::all(c.radius)));
            painter.drawImage(area.topLeft(), ArtImageCache::game().cover(path.toStdString(), c.size));
        }
        // No tolerance is allowed: a seam between bands, or an edge pixel blended twice, must
        // fail.
        EXPECT_EQ(shown, expected);
    }
}

TEST(InfoPanelLifetimeTest, AReleasedPanelOutlivesItsController) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    UnitPtr unit = f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(7, 2));
    // This panel is not connected to the controller's signal, so the test calls refresh() itself.
    InfoPanelWidget panel(f.c());
    panel.resize(250, 900);
    panel.show();
    f.selection().selectTile(unit->position);
    panel.refresh();
    QWidget* preview = ScreenFixture::findByName(&panel, "tileUnitPreview");
    ASSERT_NE(preview, nullptr);

    // The order matters: the panel lets go of the controller first, and only then is the
    // controller destroyed.
    panel.release();
    f.controller.reset();
    ScreenFixture::processEvents();
    // From here on the panel can only keep what it has. The preview found earlier is clicked next,
    // so this refresh must not have replaced the content, and the click must do without a
    // controller.
    panel.refresh();
    ScreenFixture::click(preview);
    panel.resize(200, 700);  // a new scale rebuilds from what was shown
    ScreenFixture::processEvents();
    // 200 by 700 falls to the lowest scale, so the content was rebuilt after the controller was
    // gone. The unit's name must survive that.
    EXPECT_TRUE(ScreenFixture::findByText(&panel, "Swordsman"));
}

}  // namespace
}  // namespace veyra
