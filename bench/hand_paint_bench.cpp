// The gameplay screen at 1920x1080 in the human's main phase with a hand of
// eight cards (one chosen, two it cannot afford) and the chosen card's popup
// on screen, against the same body with an empty hand and nothing chosen.
// Rendered into an image on a frozen clock, from warm caches, as every frame
// after the first is.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "frame_cost.h"
#include "frame_grab.h"
#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

constexpr int kHandScreenWidth = 1920;
constexpr int kHandScreenHeight = 1080;

struct HandFrame {
    LogCapture quiet;
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;

    explicit HandFrame(bool withHand) {
        namespace cards = fixturecards;
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        f.setCurrentPlayer(Player::player1);
        f.setFlow(Player::player1, 3);
        f.setHand(Player::player1, {});
        if (withHand) {
            f.setHand(Player::player1, {cards::kSwordsman, cards::kTriBlade, cards::kSmite, cards::kSnare,
                                        cards::kBeacon, cards::kLongsword, cards::kColossus, cards::kTower});
            std::vector<CardPtr>& hand = f.game().playerState(Player::player1).hand;
            for (std::size_t i : {1u, 6u}) {
                auto dear = std::make_shared<CardModel>(*hand[i]);
                dear->cost = 9;
                hand[i] = dear;
            }
        }
        body = std::make_unique<UnifiedGameScreenBody>(f.c(), [](QWidget* parent) { return new QWidget(parent); },
                                                       &f.settings);
        body->resize(kHandScreenWidth, kHandScreenHeight);
        body->show();
        f.notify();
        ScreenFixture::processEvents();
        if (withHand) {
            // Chosen as a tap chooses it: the card with its rectangle.
            QWidget* card = ScreenFixture::findByName(body.get(), "handCard_0");
            f.c().chooseHandCard(0, card ? std::optional<QRectF>(QRectF(card->mapTo(body.get(), QPoint()), card->size()))
                                         : std::nullopt);
            ScreenFixture::processEvents();
        }
    }

    bool showsPopup() const {
        auto* layer = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
        return layer && layer->popup() && layer->popup()->isVisible();
    }
    void render(QImage& image) { body->render(&image); }
};

void renderHandFrames(benchmark::State& state, bool withHand) {
    HandFrame frame(withHand);
    if (withHand && !frame.showsPopup()) {
        state.SkipWithError("the card popup is not on screen");
        return;
    }
    QImage image(kHandScreenWidth, kHandScreenHeight, QImage::Format_ARGB32_Premultiplied);
    frame.render(image);  // warms the caches
    bench::grabFrame(image, withHand ? "screen_body_hand_popup" : "screen_body_no_hand");
    bench::timeFrames(state, [&] {
        frame.render(image);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_ScreenBodyHandAndCardPopupFrame(benchmark::State& state) { renderHandFrames(state, true); }
void BM_ScreenBodyNoHandFrame(benchmark::State& state) { renderHandFrames(state, false); }

BENCHMARK(BM_ScreenBodyHandAndCardPopupFrame)->Apply(bench::frameCost);
BENCHMARK(BM_ScreenBodyNoHandFrame)->Apply(bench::frameCost);

}  // namespace
}  // namespace veyra
