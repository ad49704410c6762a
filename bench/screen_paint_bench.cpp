// The gameplay screen's pictures at 1920x1080: the board's 225 cells with 80
// units drawn through the unit painter, and the hand's ten card faces, each
// against the same rectangles filled with one colour. The whole screen must
// repaint within 4 ms at 1080p, so the pictures must take a small share of it;
// they are drawn from their warm caches, as every frame after the first is.
//
// Then the whole screen: the screen body over a real match at 1920x1080,
// rendered into an image on a frozen clock with seeded particles, busy
// against the same body over an empty match.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "controller/match_selection.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/game_manager.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "vfx_bench_load.h"
#include "model/unit/unit_on_board.h"
#include "services/asset_bundle.h"
#include "ui/views/game_card_preview.h"
#include "ui/views/unit_art_widget.h"

namespace veyra {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kBoardSide = 15;
constexpr int kUnitCount = 80;
constexpr int kHandSize = 10;
constexpr double kHandWidth = 120;
constexpr double kHandHeight = 170;
constexpr QRgb kTerrain = 0xFF3E5A3A;
constexpr QRgb kScreenBackground = 0xFF202028;

// The board as the gameplay screen lays it out: square, filling the height,
// centred, with an 8 px margin and 1 px gaps.
constexpr double kBoardLeft = (kScreenWidth - kScreenHeight) / 2.0;
constexpr double kCellSide = (kScreenHeight - 16.0 - 14.0) / kBoardSide;

QRectF cellRect(int index) {
    const int row = index / kBoardSide;
    const int col = index % kBoardSide;
    return QRectF(kBoardLeft + 8 + col * (kCellSide + 1), 8 + row * (kCellSide + 1), kCellSide, kCellSide);
}

QRectF handRect(int index) {
    return QRectF(80 + index * (kHandWidth + 6), kScreenHeight - kHandHeight - 8, kHandWidth, kHandHeight);
}

// Card pictures that ship, so the art is real art at its real size.
std::vector<std::string> shippedArt() {
    std::vector<std::string> paths;
    for (const std::string& path : AssetBundle::game().manifest())
        if (path.rfind("assets/card_art/", 0) == 0 && path.size() > 4 && path.substr(path.size() - 4) == ".jpg")
            paths.push_back(path);
    return paths;
}

CardPtr benchCard(int index, const std::vector<std::string>& art, const char* type) {
    auto card = std::make_shared<CardModel>();
    card->id = "bench_" + std::string(type) + "_" + std::to_string(index);
    card->name = "Bench Card " + std::to_string(index);
    card->type = type;
    card->karma = index % 3 == 0 ? "white" : (index % 3 == 1 ? "black" : "neutral");
    card->cost = index % 7;
    card->suit = index % 2 == 0 ? std::optional<std::string>("hearts") : std::nullopt;
    if (!art.empty()) {
        card->art = CardArt{};
        card->art->imagePath = art[static_cast<std::size_t>(index) % art.size()];
    }
    return card;
}

// Units on 80 of the cells, each with art, ATK/HP and a pip; one in ten with
// a state frame and glow.
struct BenchBoard {
    std::vector<std::pair<int, UnitArtLook>> units;

    BenchBoard() {
        const std::vector<std::string> art = shippedArt();
        for (int i = 0; i < kUnitCount; ++i) {
            const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
            UnitOnBoard unit(benchCard(i, art, kCardTypeUnit), "u" + std::to_string(i), owner, Position{});
            unit.currentHp = 5 + i % 20;
            unit.basicAttackManifests = {"slash"};
            unit.setManifestAtk("slash", 1 + i % 6);
            UnitArtFlags flags;
            if (i % 10 == 0) {
                flags.canAct = i % 20 == 0;
                flags.isAttackTarget = i % 20 != 0;
            }
            units.emplace_back(i * 225 / kUnitCount, unitArtLook(unit, flags));
        }
    }
};

// The timed loops paint over the last frame: filling the whole screen would
// cost more than the cells and hide the ratio.
void fillScreen(QImage& image) { image.fill(kScreenBackground); }

void paintBoard(QImage& image, const BenchBoard& board) {
    QPainter painter(&image);
    for (int i = 0; i < kBoardSide * kBoardSide; ++i) painter.fillRect(cellRect(i), QColor::fromRgba(kTerrain));
    for (const auto& [cell, look] : board.units) UnitArtPainter::game().paint(painter, cellRect(cell), look);
}

void paintBoardBaseline(QImage& image) {
    QPainter painter(&image);
    for (int i = 0; i < kBoardSide * kBoardSide; ++i) painter.fillRect(cellRect(i), QColor::fromRgba(kTerrain));
}

std::vector<CardFaceInputs> benchHand() {
    const std::vector<std::string> art = shippedArt();
    std::vector<CardFaceInputs> hand;
    for (int i = 0; i < kHandSize; ++i) {
        CardFaceInputs inputs;
        inputs.card = benchCard(i, art, i % 2 == 0 ? kCardTypeUnit : kCardTypeSpell);
        inputs.width = kHandWidth;
        inputs.height = kHandHeight;
        if (i == 3) {
            inputs.glowColor = 0xFFFFEB3B;
            inputs.glowOpacity = 0.7;
        }
        inputs.isDimmed = i == 7;
        hand.push_back(inputs);
    }
    return hand;
}

void paintHand(QImage& image, const std::vector<CardFaceInputs>& hand) {
    QPainter painter(&image);
    for (int i = 0; i < kHandSize; ++i) GameCardPreview::paint(painter, handRect(i).topLeft(), hand[i]);
}

void paintHandBaseline(QImage& image) {
    QPainter painter(&image);
    for (int i = 0; i < kHandSize; ++i) painter.fillRect(handRect(i), QColor(0xFF, 0xC1, 0x07));
}

// The pictures must have drawn something where the baseline drew its fill.
bool differsAt(const QImage& a, const QImage& b, QPointF point) {
    return a.pixel(point.toPoint()) != b.pixel(point.toPoint());
}

void BM_BoardCellsThroughUnitPainter(benchmark::State& state) {
    const BenchBoard board;
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    QImage baseline(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    fillScreen(image);
    fillScreen(baseline);
    paintBoard(image, board);  // warms the caches
    paintBoardBaseline(baseline);
    if (!differsAt(image, baseline, cellRect(board.units.front().first).center())) {
        state.SkipWithError("the units painted nothing");
        return;
    }
    for (auto _ : state) {
        paintBoard(image, board);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BoardCellsFilled(benchmark::State& state) {
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    fillScreen(image);
    for (auto _ : state) {
        paintBoardBaseline(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_HandCardFaces(benchmark::State& state) {
    const std::vector<CardFaceInputs> hand = benchHand();
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    QImage baseline(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    fillScreen(image);
    fillScreen(baseline);
    paintHand(image, hand);
    paintHandBaseline(baseline);
    if (!differsAt(image, baseline, handRect(0).center())) {
        state.SkipWithError("the card faces painted nothing");
        return;
    }
    for (auto _ : state) {
        paintHand(image, hand);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_HandRectanglesFilled(benchmark::State& state) {
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    fillScreen(image);
    for (auto _ : state) {
        paintHandBaseline(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ---- the whole screen ----

// The screen body at 1920x1080 over the fixture's match, the pre-battle intro
// over. Busy: a battle phase with 40 units over varied terrain and in both
// compounds, fog for player 1, a selected unit with lit squares around it, 3
// moving units, 24 live effects of every category with particles and a
// flash, overlays on every unit, 15 floating numbers, 3 socket
// notifications, the shift glow at its peak, the popup's anchor and a hand of
// 8. The views of the detail panel, player column, hand, banners and popup
// join the frame as they land. Empty: the same body over a match without
// units, effects, selection, glow or hand.
struct BodyFrame {
    LogCapture quiet;
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;

    explicit BodyFrame(bool busy) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.game().units.clear();
        f.setPhase(GamePhase::battlePhase);
        f.setHand(Player::player1, {});
        body = std::make_unique<UnifiedGameScreenBody>(f.c(), [](QWidget* parent) { return new QWidget(parent); },
                                                       &f.settings);
        body->resize(kScreenWidth, kScreenHeight);
        body->show();
        body->board()->seedEffects(42);
        if (busy) load();
        f.notify();
        ScreenFixture::processEvents();
        if (busy) {
            // Frozen at the glow's peak, the effects and numbers midway.
            f.clock.setMicros(f.clock.nowMicros() + 750'000);
        }
    }

    void load() {
        namespace cards = fixturecards;
        const TileType terrain[] = {TileType::grass, TileType::river, TileType::bush, TileType::stoneFloor,
                                    TileType::water, TileType::hazard, TileType::coast, TileType::bridge};
        for (int i = 0; i < 225; ++i)
            f.game().tiles.insert_or_assign(Position(i / 15, i % 15),
                                            Tile{.position = Position(i / 15, i % 15), .type = terrain[(i * 7) % 8]});
        std::vector<UnitPtr> units;
        for (int i = 0; i < 40; ++i) {
            // Both compounds hold some; the rest spread over the field.
            const Position cell = i < 5    ? Position(12 + i % 3, 5 + i)
                                  : i < 10 ? Position(i % 3, i - 5 + 5)
                                           : Position(3 + (i - 10) / 4, ((i - 10) % 4) * 4 + (i % 3));
            const Player owner = (i < 5 || (i >= 10 && i % 2 == 0)) ? Player::player1 : Player::player2;
            units.push_back(f.placeUnit(i % 3 == 0 ? cards::kTriBlade : cards::kSwordsman, owner, cell));
        }
        std::vector<Position> seen;
        for (int i = 0; i < 225; ++i)
            if (i / 15 >= 6 || (i % 15) % 3 != 0) seen.emplace_back(i / 15, i % 15);
        f.setVisibleCells(Player::player1, seen);

        // The selected unit with its reachable squares lit; the game manager
        // offers moves only within a played battle turn, so the squares are
        // lit as targeted positions, which cost the same to paint.
        const UnitPtr selected = units[10];
        f.selection().setSelectedUnit(selected);
        f.selection().battleAbilityUnit = selected;
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc)
                if (std::abs(dr) + std::abs(dc) <= 2 && (dr || dc))
                    f.selection().validBattleAbilityPositions.emplace_back(selected->position.row + dr,
                                                                           selected->position.col + dc);
        f.setCurrentBattleUnit(selected);
        f.c().onSelectedElementPositionChanged(QRectF(600, 400, 60, 60));
        for (int i = 0; i < 3; ++i) {
            const Position from = units[static_cast<std::size_t>(12 + i * 2)]->position;
            f.c().unitVisualPositionsForTesting().insert(
                {units[static_cast<std::size_t>(12 + i * 2)]->id, VisualPosition{from.row + 0.4, from.col + 0.5}});
        }

        UnitOverlayController& overlays = f.c().unitOverlayController();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const std::string& id = units[i]->id;
            overlays.updateBuffOverlay("buff", "physical", 5, 1 + static_cast<std::int64_t>(i % 3), id);
            overlays.updateDebuffOverlay("poison", "poison", 5, 1, id, true);
            overlays.updateShieldOverlay(10, "shield", 3 + static_cast<std::int64_t>(i % 7), id);
        }
        GameManager& manager = f.c().gameManagerForTesting();
        for (int i = 0; i < 15; ++i) {
            const UnitPtr& unit = units[static_cast<std::size_t>(10 + i / 3)];
            manager.hitsplatController().showDamage(3 + i, unit->position, unit->id);
        }
        for (int i = 0; i < 3; ++i)
            manager.socketNotificationController().showNotification(
                nullptr, "Ember Ward", std::string("Deal 2 damage to the attacker."), "black",
                units[static_cast<std::size_t>(20 + i)]->position);
        const auto definitions = benchVfxDefinitions();
        for (int i = 0; i < 24; ++i) {
            VfxInstance instance;
            instance.id = "vfx_" + std::to_string(i);
            instance.definition = definitions[static_cast<std::size_t>(i) % definitions.size()];
            instance.startTime = f.clock.nowMicros();
            instance.clock = &f.clock;
            instance.sourcePosition = Position(i % 15, (i * 7) % 15);
            instance.targetPosition = Position((i * 5 + 3) % 15, (i * 3 + 2) % 15);
            if (i % 6 == 1) instance.suit = i % 4 ? "hearts" : "spades";
            manager.vfxController().onEffectStarted().emit(instance);
        }
        VfxScreenConfig flash;
        flash.flash = true;
        flash.flashDuration = 10;  // stays visible while the frame is measured
        manager.vfxController().onScreenEffect().emit(flash);

        f.setHand(Player::player1, {cards::kSwordsman, cards::kTriBlade, cards::kSmite, cards::kSnare,
                                    cards::kBeacon, cards::kLongsword, cards::kColossus, cards::kTower});
        f.c().courseForTesting().announcedShift = true;
    }

    void render(QImage& image) { body->render(&image); }
};

void renderBodyFrames(benchmark::State& state, bool busy) {
    BodyFrame frame(busy);
    BodyFrame other(!busy);
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    QImage otherImage(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    frame.render(image);  // emits the particles and warms the caches
    other.render(otherImage);
    // The busy frame must show its units where the empty one shows terrain.
    const GameBoardWidget* board = frame.body->board();
    const QPointF unitCell = board->mapTo(frame.body.get(), board->cellCenter(Position(8, 5)).toPoint());
    if (!differsAt(image, otherImage, unitCell)) {
        state.SkipWithError("the busy and the empty frame look alike");
        return;
    }
    other.body.reset();
    for (auto _ : state) {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ScreenBodyBusyFrame(benchmark::State& state) { renderBodyFrames(state, true); }
void BM_ScreenBodyEmptyFrame(benchmark::State& state) { renderBodyFrames(state, false); }

// The busy frame with a phase announcement and a card draw notification
// standing at full opacity over it, the glow again at its peak.
void BM_ScreenBodyBusyFrameWithAnnouncements(benchmark::State& state) {
    BodyFrame frame(true);
    frame.f.c().courseForTesting().announcedPhase = GamePhase::battlePhase;
    frame.f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_burst", 2, "Beacon"};
    frame.f.notify();
    ScreenFixture::processEvents();
    frame.f.clock.setMicros(frame.f.clock.nowMicros() + 750'000);
    if (!frame.body->layerWidget(BodyLayer::phaseAnnouncement) ||
        !frame.body->layerWidget(BodyLayer::drawNotification)) {
        state.SkipWithError("the announcements are not on screen");
        return;
    }
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    frame.render(image);
    for (auto _ : state) {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_BoardCellsThroughUnitPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCellsFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCardFaces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandRectanglesFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenBodyBusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenBodyEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenBodyBusyFrameWithAnnouncements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
