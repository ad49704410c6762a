// The body's banners (layers 2 to 7), the cycle shift overlay (layer 9) and
// the card activation overlay (layer 12). Each maker re-checks its input and
// makes nothing without it; each banner re-reads the match on every rebuild
// and stands only where it is drawn.
#include <QPointer>
#include <algorithm>

#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "services/animation_config.h"
#include "services/ui_settings.h"
#include "ui/match_screen/announcements/card_activation_announcement.h"
#include "ui/match_screen/banners/battle_phase_banner.h"
#include "ui/match_screen/banners/centered_phase_banner.h"
#include "ui/match_screen/banners/mulligan_banner.h"
#include "ui/match_screen/banners/pass_control.h"
#include "ui/match_screen/banners/targeting_banner.h"
#include "ui/match_screen/banners/veyra_shift_overlay.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
QString cardName(const CardPtr& card) { return card ? fromUtf8(card->name) : QString(); }

// The cells the battle banner keeps off first, in the body's coordinates:
// the acting unit's and each castle the board shows.
std::vector<QRect> battleBannerKeptCells(const GameBoardWidget& board, const QWidget& body, const GameState* game,
                                         const UnitOnBoard& acting) {
    const QPoint origin = board.mapTo(&body, QPoint(0, 0));
    const auto onScreen = [&board, origin](Position cell) {
        return board.cellRect(cell).translated(origin).toAlignedRect();
    };
    std::vector<QRect> cells{onScreen(acting.position)};
    if (!game) return cells;
    for (Player side : {Player::player1, Player::player2}) {
        const UnitPtr& castle = game->playerState(side).castleUnit;
        if (!castle) continue;
        const Position at = castle->position;
        const bool onGrid = at.row >= 0 && at.row < kBoardCells && at.col >= 0 && at.col < kBoardCells;
        // Only a castle the board shows: a banner that stepped aside for one
        // under the fog would tell where it stands.
        if (onGrid && board.cellAtPosition(at).unit == castle) cells.push_back(onScreen(at));
    }
    return cells;
}

// The cells of the units the board shows, which the banner keeps off next,
// in the body's coordinates. Only what the board shows: a banner that
// stepped aside for a unit under the fog would tell where it stands.
std::vector<QRect> battleBannerUnitCells(const GameBoardWidget& board, const QWidget& body) {
    const QPoint origin = board.mapTo(&body, QPoint(0, 0));
    std::vector<QRect> cells;
    for (int row = 0; row < kBoardCells; ++row)
        for (int col = 0; col < kBoardCells; ++col)
            if (const Position cell(row, col); board.cellAtPosition(cell).unit)
                cells.push_back(board.cellRect(cell).translated(origin).toAlignedRect());
    return cells;
}

// A banner that re-reads the match on every rebuild and stands where
// `place` puts it.
template <class Banner>
HostedView bannerView(Banner* banner, std::function<void(Banner&)> update,
                      std::function<QRect(const QRect&)> place = {}) {
    const QPointer<Banner> guarded(banner);
    auto refresh = [guarded, update, place] {
        if (!guarded) return;
        update(*guarded);
        if (place && guarded->parentWidget()) guarded->setGeometry(place(guarded->parentWidget()->rect()));
    };
    refresh();
    return {banner, refresh, {}, place};
}

}  // namespace

// ---- the centred instruction boxes ----

HostedView UnifiedGameScreenBody::buildSetupBanner(QWidget* parent) {
    if (!controller()) return {};
    auto* banner = new CenteredPhaseBanner(parent);
    banner->setObjectName(QStringLiteral("setupBanner"));
    return bannerView<CenteredPhaseBanner>(banner, [this](CenteredPhaseBanner& view) {
        if (UnifiedGameController* c = controller()) view.setLook(setupBannerLook(c->view().setupSubPhase()));
    });
}

HostedView UnifiedGameScreenBody::buildPendingPlacementBanner(QWidget* parent) {
    UnifiedGameController* c = controller();
    if (!c || !c->pendingPlacementCard()) return {};
    auto* banner = new CenteredPhaseBanner(parent);
    banner->setObjectName(QStringLiteral("pendingPlacementBanner"));
    return bannerView<CenteredPhaseBanner>(banner, [this](CenteredPhaseBanner& view) {
        UnifiedGameController* match = controller();
        if (match && match->pendingPlacementCard())
            view.setLook(pendingPlacementBannerLook(cardName(match->pendingPlacementCard())));
    });
}

// ---- the battle phase banner ----

HostedView UnifiedGameScreenBody::buildBattlePhaseBanner(QWidget* parent) {
    UnifiedGameController* c = controller();
    if (!c || !c->currentBattleUnit()) return {};
    auto* banner = new BattlePhaseBanner(parent);
    const auto update = [this](BattlePhaseBanner& view) {
        UnifiedGameController* match = controller();
        if (!match || !match->currentBattleUnit()) return;
        const UnitOnBoard& unit = *match->currentBattleUnit();
        const MatchView reading = match->view();
        const std::optional<std::int64_t> speed =
            unit.card && unit.card->stats ? unit.card->stats->speed : std::nullopt;
        view.setLook(battlePhaseBannerLook(reading.currentBattleIndex(), reading.battleOrderSize(),
                                           cardName(unit.card),
                                           fromUtf8(reading.game()->playerState(unit.owner).name), speed,
                                           unit.owner));
    };
    const QPointer<BattlePhaseBanner> guarded(banner);
    const auto place = [this, guarded](const QRect&) {
        UnifiedGameController* match = controller();
        if (!guarded || !match || !match->currentBattleUnit()) return QRect();
        const UnitOnBoard& acting = *match->currentBattleUnit();
        return battlePhaseBannerRect(layout_.board, guarded->sizeHint(), acting.position, standingTargetingBarRect(),
                                     battleBannerKeptCells(*board_, *this, match->view().game(), acting),
                                     battleBannerUnitCells(*board_, *this));
    };
    return bannerView<BattlePhaseBanner>(banner, update, place);
}

// ---- the mulligan box ----

HostedView UnifiedGameScreenBody::buildMulliganBanner(QWidget* parent) {
    if (!state() || !state()->humanPlayerState()) return {};
    auto* banner = new MulliganBanner(parent);
    const auto update = [this](MulliganBanner& view) {
        const MatchSelection* selection = state();
        const PlayerState* human = selection ? selection->humanPlayerState() : nullptr;
        if (!human) return;
        view.setInputs(mulliganBannerLook(size(), human->hasUsedMulligan, human->flow),
                       controllerCall(&UnifiedGameController::endMulliganPhase),
                       controllerCall(&UnifiedGameController::doMulligan));
    };
    const QPointer<MulliganBanner> guarded(banner);
    // Over the board: the player column and the detail panel stay in sight.
    const auto place = [this, guarded](const QRect&) { return guarded ? guarded->placement(layout_.board) : QRect(); };
    return bannerView<MulliganBanner>(banner, update, place);
}

// ---- the targeting bars ----

HostedView UnifiedGameScreenBody::buildSpellTargetingBanner(QWidget* parent) {
    if (!state() || !state()->spellTargetingCard) return {};
    auto* banner = new TargetingBanner(TargetingKind::spell, parent);
    const auto update = [this](TargetingBanner& view) {
        const MatchSelection* selection = state();
        if (!selection || !selection->spellTargetingCard) return;
        view.setInputs(cardName(selection->spellTargetingCard), aimableCellCount(), width(),
                       [guarded = QPointer<UnifiedGameController>(controller_)] {
                           if (guarded) guarded->cancelTargeting();
                       });
    };
    const QPointer<TargetingBanner> guarded(banner);
    const auto place = [this, guarded](const QRect&) {
        return guarded ? targetingBarRect(guarded->look().height) : QRect();
    };
    return bannerView<TargetingBanner>(banner, update, place);
}

HostedView UnifiedGameScreenBody::buildBattleAbilityTargetingBanner(QWidget* parent) {
    if (!state() || !state()->battleAbilityUnit) return {};
    auto* banner = new TargetingBanner(TargetingKind::battleAbility, parent);
    const auto update = [this](TargetingBanner& view) {
        const MatchSelection* selection = state();
        if (!selection || !selection->battleAbilityUnit) return;
        view.setInputs(cardName(selection->battleAbilityUnit->card), aimableCellCount(), width(),
                       [guarded = QPointer<UnifiedGameController>(controller_)] {
                           if (guarded) guarded->cancelTargeting();
                       });
    };
    const QPointer<TargetingBanner> guarded(banner);
    const auto place = [this, guarded](const QRect&) {
        return guarded ? targetingBarRect(guarded->look().height) : QRect();
    };
    return bannerView<TargetingBanner>(banner, update, place);
}

// The bar counts the squares the board lights for the aim, so the two always
// agree (a target the person cannot see is neither lit nor counted).
std::int64_t UnifiedGameScreenBody::aimableCellCount() const {
    std::int64_t count = 0;
    for (int row = 0; row < kBoardCells; ++row)
        for (int col = 0; col < kBoardCells; ++col)
            if (board_->cellAtPosition(Position(row, col)).aimable) ++count;
    return count;
}

// The bar lies just below the board, over the top band of the hand strip and
// within the board's width: the board fills its frame to the margin, so a bar
// anywhere on it would hide squares the person is asked to tap, while the
// hand is not what an aim taps. The detail panel, the player cards, the
// hand's ends (its scroll arrows, the layout button, the pass control) and
// the lower part of the cards stay in sight.
QRect UnifiedGameScreenBody::targetingBarRect(int height) const {
    return QRect(layout_.board.left(), layout_.handArea.top(), layout_.board.width(), height);
}

QRect UnifiedGameScreenBody::standingTargetingBarRect() const {
    for (BodyLayer layer : {BodyLayer::spellTargetingBanner, BodyLayer::battleAbilityTargetingBanner})
        if (auto* bar = qobject_cast<TargetingBanner*>(layerWidget(layer))) return targetingBarRect(bar->look().height);
    return {};
}

// ---- the way forward from a wait on a pass ----

QRect UnifiedGameScreenBody::passControlRect() const {
    const FramedRegion* hand = region(BodyRegion::hand);
    if (!hand) return {};
    const QRect inside = hand->geometry().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
    const int width = passControlWidth(inside.width());
    return QRect(inside.right() + 1 - kPassControlMargin - width, inside.top() + kPassControlMargin, width,
                 std::max(0, inside.height() - 2 * kPassControlMargin));
}

HostedView UnifiedGameScreenBody::buildPassControl(QWidget* parent) {
    UnifiedGameController* c = controller();
    if (!c || !c->canPass()) return {};
    auto* control = new PassControl(parent);
    const auto update = [this](PassControl& view) {
        UnifiedGameController* match = controller();
        if (!match || !match->canPass()) return;
        view.setInputs(passControlLook(match->humanWait()), controllerCall(&UnifiedGameController::pass));
    };
    return bannerView<PassControl>(control, update, [this](const QRect&) { return passControlRect(); });
}

// ---- the cycle shift ----

HostedView UnifiedGameScreenBody::buildShiftOverlay(QWidget* parent) {
    UnifiedGameController* c = controller();
    if (!c || !c->course().announcedShift) return {};
    auto* overlay =
        new VeyraShiftOverlay(*c->course().announcedShift, c->view().game()->turnNumber, clock_, pacer_, parent);
    const QPointer<VeyraShiftOverlay> guarded(overlay);
    return {overlay, [this, guarded] {
                UnifiedGameController* match = controller();
                if (guarded && match) guarded->setTurnNumber(match->view().game()->turnNumber);
            },
            {}};
}

// ---- the card activation ----

std::optional<ActivationOverlayInputs> UnifiedGameScreenBody::activationOverlayInputs() const {
    UnifiedGameController* c = controller();
    if (!c || !c->course().activeActivation) return std::nullopt;
    // Judged for the side whose sight the board shows; a spectator's
    // "show all" sees every target.
    std::optional<CardActivationDisplayInfo> info =
        c->view().activationDisplayInfo(c->selection().visionPlayer());
    if (!info) return std::nullopt;
    return ActivationOverlayInputs{std::move(*info), c->view().playerName(c->course().activeActivation->player),
                                   AnimationConfig::instance().activationDisplayDuration()};
}

HostedView UnifiedGameScreenBody::buildActivationOverlay(QWidget* parent) {
    const std::optional<ActivationOverlayInputs> inputs = activationOverlayInputs();
    if (!inputs) return {};
    // The controller ends the activation itself: the overlay's end asks nothing of it.
    auto* overlay = new CardActivationAnnouncement(inputs->displayInfo, fromUtf8(inputs->playerName),
                                                   inputs->duration, [] {}, clock_, pacer_, parent);
    const QPointer<CardActivationAnnouncement> guarded(overlay);
    return {overlay, [this, guarded] {
                if (!guarded) return;
                if (const std::optional<ActivationOverlayInputs> next = activationOverlayInputs())
                    guarded->setInputs(next->displayInfo, fromUtf8(next->playerName));
            },
            {}};
}

}  // namespace veyra
