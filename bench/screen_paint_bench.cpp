// The gameplay screen's pictures at 1920x1080: the board's 225 cells with 80
// units drawn through the unit painter, and the hand's ten card faces, each
// against the same rectangles filled with one colour. The whole screen must
// repaint within 4 ms at 1080p, so the pictures must take a small share of it;
// they are drawn from their warm caches, as every frame after the first is.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "model/card/card_model.h"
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

BENCHMARK(BM_BoardCellsThroughUnitPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCellsFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCardFaces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandRectanglesFilled)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veyra
