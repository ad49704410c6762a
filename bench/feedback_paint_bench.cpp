// One 1920x1080 frame of the board's four feedback layers (unit overlays,
// visual effects, the floating numbers of every cell, socket notifications)
// over a 15x15 board filling the height, on a frozen clock with seeded
// particles. The full frame carries 24 live effects of every category
// (particles, suit symbols and a flash included), 40 units each with a buff,
// a damage-over-time status, a shield and kill stacks (a quarter of them
// absorbing), 15 numbers and 3 popups. The baseline paints the same layers
// with nothing live. The whole gameplay screen must repaint within 4 ms at
// 1080p, so these layers must take well under that.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "model/unit/unit_on_board.h"
#include "ui/match_screen/feedback/hitsplat_views.h"
#include "ui/match_screen/feedback/socket_notification_overlay.h"
#include "ui/match_screen/feedback/unit_overlay_renderer.h"
#include "ui/match_screen/feedback/vfx_renderer.h"
#include "vfx_bench_load.h"

namespace veyra {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kNow = 1'700'000'000'000'000;

// The board as the gameplay screen lays it out: square, filling the height,
// centred, with an 8 px margin and 1 px gaps.
constexpr double kBoardLeft = (kWidth - kHeight) / 2.0;
constexpr double kCell = (kHeight - 16.0 - 14.0) / 15.0;

QPointF cellCorner(std::int64_t row, std::int64_t col) {
    return QPointF(kBoardLeft + col * (kCell + 1) + 8, row * (kCell + 1) + 8);
}

CardPtr benchUnitCard() {
    Json card = {{"id", "bench_unit"}, {"name", "Bench Unit"}, {"type", "unit"}, {"karma", "neutral"},
                 {"cost", 2}, {"rarity", "common"}, {"effects", Json::array()}, {"description", ""},
                 {"card_number", "B-001"}};
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

// The four layers of one board and what feeds them.
struct FeedbackBoard {
    FakeClock clock{kNow};
    Pacer pacer{Pacer::Mode::manual};
    VfxDatabase database{nullptr};
    VfxController vfx{database, pacer, clock};
    UnitOverlayController overlays{clock};
    HitsplatController hitsplats{pacer, clock};
    SocketNotificationController notifications{pacer, clock};
    std::vector<UnitPtr> units;
    std::unique_ptr<UnitOverlayRenderer> overlayLayer;
    std::unique_ptr<VfxRenderer> vfxLayer;
    std::vector<std::unique_ptr<PositionHitsplatOverlay>> cellLayers;
    std::unique_ptr<SocketNotificationOverlay> notificationLayer;

    explicit FeedbackBoard(bool live) {
        LogCapture quiet;
        if (live) feed();
        // The numbers' and popups' animations start when their views are made:
        // the numbers are rising, the popups have settled.
        clock.setMicros(kNow - 500'000);
        UnitOverlayRenderer::Inputs inputs;
        inputs.controller = &overlays;
        inputs.units = units;
        inputs.tileToScreen = cellCorner;
        inputs.tileSize = QSizeF(kCell, kCell);
        overlayLayer = std::make_unique<UnitOverlayRenderer>(std::move(inputs), clock);
        vfxLayer = std::make_unique<VfxRenderer>(vfx, cellCorner, QSizeF(kCell, kCell), clock,
                                                 std::make_unique<RandomSource>(42));
        for (std::int64_t row = 0; row < 15; ++row)
            for (std::int64_t col = 0; col < 15; ++col)
                cellLayers.push_back(std::make_unique<PositionHitsplatOverlay>(hitsplats, Position(row, col), clock));
        notificationLayer = std::make_unique<SocketNotificationOverlay>(
            notifications, [](const Position& p) { return cellCorner(p.row, p.col); }, kCell, clock, nullptr);
        if (live) startEffects();
        QCoreApplication::sendPostedEvents();
        clock.setMicros(kNow);
    }

    void feed() {
        const CardPtr card = benchUnitCard();
        for (int i = 0; i < 40; ++i) {
            const Position cell(1 + (i / 8) * 3 % 14, (i % 8) * 2 % 15);
            const std::string id = "unit_" + std::to_string(i);
            units.push_back(std::make_shared<UnitOnBoard>(card, id, i % 2 ? Player::player2 : Player::player1, cell));
            // A quarter absorb a kill right now; the rest were stamped long ago.
            clock.setMicros(i % 4 == 0 ? kNow - 300'000 : kNow - 5'000'000);
            overlays.updateBuffOverlay("buff", "physical", 5, 1 + i % 3, id);
            overlays.updateDebuffOverlay("poison", "poison", 5, 1 + i % 2, id, true);
            overlays.updateShieldOverlay(10, "shield", 3 + i % 7, id);
            overlays.updateKillStackOverlay("item_cleaver", 10, 1 + i % 10, *units.back(),
                                            Position(cell.row, cell.col + 1));
        }
        // Numbers for 5 cells, 3 each.
        clock.setMicros(kNow - 600'000);
        for (int i = 0; i < 15; ++i)
            hitsplats.showDamage(3 + i, units[static_cast<std::size_t>(i / 3)]->position, "hit_" + std::to_string(i));
        clock.setMicros(kNow - 600'000);
        for (const char* name : {"Ember Ward", "Night Lantern", "Ashen Vow"})
            notifications.showNotification(nullptr, name, std::string("Deal 2 damage to the attacker."), "black",
                                           units[static_cast<std::size_t>(name[0] % 40)]->position);
        clock.setMicros(kNow);
    }

    void startEffects() {
        const auto definitions = benchVfxDefinitions();
        for (int i = 0; i < 24; ++i) {
            VfxInstance instance;
            instance.id = "vfx_" + std::to_string(i);
            instance.definition = definitions[static_cast<std::size_t>(i) % definitions.size()];
            instance.startTime = kNow - 300'000;
            instance.clock = &clock;
            instance.sourcePosition = Position(i % 15, (i * 7) % 15);
            instance.targetPosition = Position((i * 5 + 3) % 15, (i * 3 + 2) % 15);
            if (i % 6 == 1) instance.suit = i % 4 ? "hearts" : "spades";
            vfx.onEffectStarted().emit(instance);
        }
        VfxScreenConfig flash;
        flash.flash = true;
        flash.flashDuration = 10;  // stays visible while the frame is measured
        vfx.onScreenEffect().emit(flash);
    }

    void paint(QImage& image) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        overlayLayer->paintLayer(painter);
        vfxLayer->paintLayer(painter, QRectF(kBoardLeft, 0, kHeight, kHeight));
        for (const auto& layer : cellLayers)
            layer->paintLayer(painter, cellCorner(layer->position().row, layer->position().col), kCell);
        notificationLayer->paintLayer(painter);
    }
};

bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) return false;
    }
    return true;
}

void paintFrames(benchmark::State& state, bool live) {
    FeedbackBoard board(live);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    board.paint(image);  // emits the particles and fills the sprite caches
    if (isBlank(image) == live) {
        state.SkipWithError(live ? "the full frame painted nothing" : "the empty frame painted something");
        return;
    }
    for (auto _ : state) {
        board.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FeedbackFrameFull(benchmark::State& state) { paintFrames(state, true); }
void BM_FeedbackFrameEmpty(benchmark::State& state) { paintFrames(state, false); }

BENCHMARK(BM_FeedbackFrameFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedbackFrameEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
