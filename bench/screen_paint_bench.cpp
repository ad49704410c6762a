// The gameplay screen's pictures at 1920x1080: the board's 225 cells with 80
// units drawn through the unit painter, and the hand's ten card faces, each
// against the same rectangles filled with one colour. The whole screen must
// repaint within 4 ms at 1080p, so the pictures must take a small share of it;
// they are drawn from their warm caches, as every frame after the first is.
//
// Then the whole screen: the screen body over a real match at 1920x1080,
// rendered into an image on a frozen clock with seeded particles, busy
// against the same body over an empty match, and the full screen a player
// sees (the host's side panel, card art, a popup) beside the floors of any
// frame (an opaque fill, a cached blit). The whole-screen frames count the
// CPU time of every thread (frame_cost.h).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "frame_cost.h"
#include "frame_grab.h"
#include "controller/match_selection.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/game_manager.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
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

// The floors of a 1920x1080 frame on this machine: one opaque fill of the
// whole screen, and one blit of a cached full-screen picture.
void BM_FrameFloorOpaqueFill(benchmark::State& state) {
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    bench::timeFrames(state, [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromRgba(kScreenBackground));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_FrameFloorCachedBlit(benchmark::State& state) {
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    QImage picture(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kTerrain);
    bench::timeFrames(state, [&] {
        QPainter painter(&image);
        painter.drawImage(0, 0, picture);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    });
}

// What the whole-screen frame holds besides the busy board.
struct FrameExtras {
    bool busy = false;
    // The debug host's side panel over an action log of 200 lines (most with
    // a card thumbnail) instead of an empty panel.
    bool hostPanel = false;
    // Shipped card art on the units' and the hand's cards (the fixture cards
    // have none).
    bool art = false;
};

constexpr int kLogLines = 200;

// The card with a shipped picture: a copy, as the fixture's cards are shared.
CardPtr withArt(const CardPtr& card, const std::vector<std::string>& art, std::size_t index) {
    if (!card || art.empty()) return card;
    auto copy = std::make_shared<CardModel>(*card);
    copy->art = CardArt{};
    copy->art->imagePath = art[index % art.size()];
    return copy;
}

// The screen body at 1920x1080 over the fixture's match, the pre-battle intro
// over. Busy: a battle phase with 40 units over varied terrain and in both
// compounds, fog for player 1, a selected unit with lit squares around it
// and its popup, 3 moving units, 24 live effects of every category with
// particles and a flash, overlays on every unit, 15 floating numbers, 3
// socket notifications, the shift glow at its peak and a hand of 8. Empty:
// the same body over a match without units, effects, selection, glow or hand.
struct BodyFrame {
    LogCapture quiet;
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
    HostSidePanel* panel = nullptr;

    explicit BodyFrame(bool busy) : BodyFrame(FrameExtras{.busy = busy}) {}

    explicit BodyFrame(FrameExtras extras) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.game().units.clear();
        f.setPhase(GamePhase::battlePhase);
        f.setHand(Player::player1, {});
        if (extras.hostPanel) logLines();
        HostPanelCommands commands;
        commands.drawCard = [] {};
        commands.addFlow = [] {};
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(),
            [this, extras, commands](QWidget* parent) -> QWidget* {
                if (!extras.hostPanel) return new QWidget(parent);
                panel = new HostSidePanel(HostSidePanel::Kind::debug, [this] { return f.controller.get(); }, commands,
                                          parent);
                return panel;
            },
            &f.settings);
        body->resize(kScreenWidth, kScreenHeight);
        body->show();
        body->board()->seedEffects(42);
        if (extras.hostPanel) {
            f.notify();
            f.advance(std::chrono::milliseconds(400));  // the log's scroll to the end has run
        }
        if (extras.busy) load();
        if (extras.busy && extras.art) paintArt();
        if (extras.busy && extras.hostPanel) {
            // The unit's battle menu stands beside it rather than the
            // ability's lit squares, which put the popup away.
            f.selection().battleAbilityUnit = nullptr;
            f.selection().validBattleAbilityPositions.clear();
        }
        f.notify();
        ScreenFixture::processEvents();
        if (extras.busy) {
            // Frozen at the glow's peak, the effects and numbers midway.
            f.clock.setMicros(f.clock.nowMicros() + 750'000);
        }
    }

    void logLines() {
        const CardPtr cards[] = {f.card(fixturecards::kSwordsman), f.card(fixturecards::kSmite), nullptr};
        for (int i = 0; i < kLogLines; ++i)
            f.selection().actionLog.log(static_cast<ActionCategory>(i % 13), "Line " + std::to_string(i) + " of the match",
                                        cards[i % 3],
                                        i % 2 ? std::optional<std::string>("Details of the line") : std::nullopt,
                                        i % 4 != 0);
    }

    // Every unit's and hand card's card gets a shipped picture.
    void paintArt() {
        const std::vector<std::string> art = shippedArt();
        std::size_t index = 0;
        for (auto& [cell, unit] : f.game().units)
            if (unit) unit->card = withArt(unit->card, art, index++);
        for (CardPtr& card : f.game().playerState(Player::player1).hand) card = withArt(card, art, index++);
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
        // The flash's strength follows the frames its ticker ran before the
        // first picture, which vary from run to run: frames saved for a
        // comparison of two builds leave it out.
        if (std::getenv("VEYRA_BENCH_GRAB")) return finishLoad();
        VfxScreenConfig flash;
        flash.flash = true;
        flash.flashDuration = 10;  // stays visible while the frame is measured
        manager.vfxController().onScreenEffect().emit(flash);
        finishLoad();
    }

    void finishLoad() {
        namespace cards = fixturecards;
        f.setHand(Player::player1, {cards::kSwordsman, cards::kTriBlade, cards::kSmite, cards::kSnare,
                                    cards::kBeacon, cards::kLongsword, cards::kColossus, cards::kTower});
        f.c().courseForTesting().announcedShift = true;
    }

    bool showsPopup() const {
        auto* layer = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
        return layer && layer->popup() && layer->popup()->isVisible();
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
    bench::grabFrame(image, busy ? "screen_body_busy" : "screen_body_empty");
    other.body.reset();
    bench::timeFrames(state, [&] {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_ScreenBodyBusyFrame(benchmark::State& state) { renderBodyFrames(state, true); }
void BM_ScreenBodyEmptyFrame(benchmark::State& state) { renderBodyFrames(state, false); }

// The full match screen a player sees: the busy frame with the debug host's
// side panel (its action log of 200 lines and the debug section), shipped
// art on every unit and hand card, and the selected unit's popup.
void BM_MatchScreenFullFrame(benchmark::State& state) {
    BodyFrame frame(FrameExtras{.busy = true, .hostPanel = true, .art = true});
    if (!frame.panel) {
        state.SkipWithError("the host panel is not on screen");
        return;
    }
    if (!frame.showsPopup()) {
        state.SkipWithError("the popup is not on screen");
        return;
    }
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    frame.render(image);  // emits the particles and warms the caches
    bench::grabFrame(image, "match_screen_full");
    bench::timeFrames(state, [&] {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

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
    bench::timeFrames(state, [&] {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

BENCHMARK(BM_BoardCellsThroughUnitPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCellsFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCardFaces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandRectanglesFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFloorOpaqueFill)->Apply(bench::frameCost);
BENCHMARK(BM_FrameFloorCachedBlit)->Apply(bench::frameCost);
BENCHMARK(BM_MatchScreenFullFrame)->Apply(bench::frameCost);
BENCHMARK(BM_ScreenBodyBusyFrame)->Apply(bench::frameCost);
BENCHMARK(BM_ScreenBodyEmptyFrame)->Apply(bench::frameCost);
BENCHMARK(BM_ScreenBodyBusyFrameWithAnnouncements)->Apply(bench::frameCost);

}  // namespace
}  // namespace veyra
