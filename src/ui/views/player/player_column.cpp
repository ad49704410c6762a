/*
 * Gathers each side's match values from the game controller and stacks the two sides' widgets in
 * one column, player 2 above player 1. A refresh reads the controller once per side into plain
 * input structs, and setSides moves these into the six child widgets made in the constructor.
 * Layout is a separate path: it runs on resize and depends on the column's size alone, so new
 * values don't lay the column out again. The structs carry callbacks that hold a raw controller
 * pointer, so the controller must live as long as those callbacks can run.
 */
#include "ui/views/player/player_column.h"

#include <cmath>

#include "ai/ai_controller.h"
#include "controller/unified_game_controller.h"
#include "ui/views/player/scrap_pile_dialog.h"

namespace veyra {
namespace {

// Heights in pixels, each inclusive. Below 300 just the two cards show; from 300 the sockets join
// them with a gap of 1, from 400 that gap is 4, and from 500 the flow displays show too.
constexpr int kMediumFrom = 300;
constexpr int kTallFrom = 500;
constexpr int kWideGapFrom = 400;

}  // namespace

AIPersonalityPtr sidePersonality(UnifiedGameController& controller, Player side) {
    const std::shared_ptr<AIController>& ai = side == Player::player1 ? controller.player1AI() : controller.player2AI();
    if (ai) {
        if (ai->personality()) return ai->personality();
        // One shared object, built on first need, so repeated calls hand out the same pointer.
        static const AIPersonalityPtr fallback = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
        return fallback;
    }
    return side == Player::player1 ? controller.config.player1Personality() : controller.config.player2Personality();
}

PlayerColumnSide playerColumnSide(UnifiedGameController& controller, Player side, QWidget* body) {
    DebugGameplayState& selection = controller.state();
    const GameState* state = selection.gameState();
    if (!state) return {};
    const GameState& game = *state;
    const std::shared_ptr<PlayerState> player = side == Player::player1 ? game.player1 : game.player2;
    const bool isHuman = selection.humanPlayer == side;
    const bool isTop = side == Player::player2;
    const bool isCurrent = game.currentPlayer == side;
    QPointer<QWidget> context = body;

    PlayerColumnSide values;
    values.card.playerState = player;
    values.card.isOpponent = !isHuman;
    values.card.isTopPosition = isTop;
    // The tap can come after body is destroyed; the QPointer is then null and nothing opens. The
    // captured shared pointer keeps this player state alive as long as the callback.
    values.card.onScrapTap = [context, player] {
        if (context && player) ScrapPileDialog::show(context, *player);
    };
    values.card.personality = sidePersonality(controller, side);
    values.card.isCurrentTurn = isCurrent;

    values.flow.playerState = player;
    values.flow.isTopPosition = isTop;

    SocketZonesInputs& sockets = values.sockets;
    sockets.playerState = player;
    sockets.isOpponent = !isHuman;
    sockets.isTopPosition = isTop;
    UnifiedGameController* c = &controller;
    sockets.onSocketedCardTap = [c](const CardPtr& card, const std::string& owner) { c->onSocketCardTap(card, owner); };
    if (isHuman) {
        sockets.onSlotTap = [c](std::int64_t slot) { c->onSocketSlotTap(slot); };
        sockets.onToggleEnabled = [c](std::int64_t slot) { c->onToggleSocketEnabled(slot); };
        sockets.onSelectForCast = [c](std::int64_t slot) { c->onSelectSocketForCast(slot); };
        sockets.onSelectedElementPositionChanged = [c](QRectF rect) { c->onSelectedElementPositionChanged(rect); };
        sockets.rectOrigin = body;
    }
    sockets.currentPhase = game.phase;
    sockets.isMyTurn = isCurrent;
    return values;
}

PlayerColumn::PlayerColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("playerColumn"));
    topCard_ = new PlayerInfoCard({}, this);
    topFlow_ = new FlowDisplay({}, this);
    topSockets_ = new SocketZones({}, this);
    bottomSockets_ = new SocketZones({}, this);
    bottomFlow_ = new FlowDisplay({}, this);
    bottomCard_ = new PlayerInfoCard({}, this);
    topCard_->setObjectName(QStringLiteral("playerInfoCard_p2"));
    bottomCard_->setObjectName(QStringLiteral("playerInfoCard_p1"));
    topFlow_->setObjectName(QStringLiteral("flowDisplay_p2"));
    bottomFlow_->setObjectName(QStringLiteral("flowDisplay_p1"));
}

void PlayerColumn::setSides(PlayerColumnSide top, PlayerColumnSide bottom) {
    topCard_->setInputs(std::move(top.card));
    topFlow_->setInputs(std::move(top.flow));
    topSockets_->setInputs(std::move(top.sockets));
    bottomCard_->setInputs(std::move(bottom.card));
    bottomFlow_->setInputs(std::move(bottom.flow));
    bottomSockets_->setInputs(std::move(bottom.sockets));
}

void PlayerColumn::refresh(UnifiedGameController& controller, QWidget* body) {
    setSides(playerColumnSide(controller, Player::player2, body), playerColumnSide(controller, Player::player1, body));
}

void PlayerColumn::resizeEvent(QResizeEvent*) { layoutEntries(); }

// Weights 3 for each card when medium (else 1), 1 for every other entry,
// and a fixed gap between the socket rows.
void PlayerColumn::layoutEntries() {
    const int h = height();
    const bool medium = h >= kMediumFrom;
    const bool tall = h >= kTallFrom;
    const int gap = medium ? (h >= kWideGapFrom ? 4 : 1) : 0;
    struct Entry {
        QWidget* widget;
        int weight;
        bool shown;
    };
    const int cardWeight = medium ? 3 : 1;
    // In order from top to bottom. The entry without a widget is the gap: it has no weight and
    // just shifts what follows it.
    const std::vector<Entry> entries{
        {topCard_, cardWeight, true},  {topFlow_, 1, tall},     {topSockets_, 1, medium},
        {nullptr, 0, medium},          {bottomSockets_, 1, medium}, {bottomFlow_, 1, tall},
        {bottomCard_, cardWeight, true},
    };
    int weights = 0;
    for (const Entry& entry : entries)
        if (entry.shown) weights += entry.weight;
    const int share = std::max(0, h - gap);
    // Edges come from the running total of weights, so the entries tile the
    // column exactly.
    const auto edge = [&](int upTo) {
        // At h = 600 the weights sum to 10 and share is 596: the upper entries end at 179, 238 and
        // 298, the lower ones start at 302 after the gap of 4, and the last ends at 600. Rounding
        // the running total keeps rounding errors from adding up.
        return weights > 0 ? static_cast<int>(std::lround(static_cast<double>(share) * upTo / weights)) : 0;
    };
    int used = 0;
    int offset = 0;  // the gap, once passed
    for (const Entry& entry : entries) {
        if (!entry.widget) {
            if (entry.shown) offset = gap;
            continue;
        }
        entry.widget->setVisible(entry.shown);
        if (!entry.shown) continue;
        const int top = edge(used) + offset;
        // The height below is the difference of two rounded edges, so an entry ends exactly where
        // the next begins, before any gap.
        used += entry.weight;
        entry.widget->setGeometry(0, top, width(), std::max(0, edge(used) + offset - top));
    }
}

}  // namespace veyra
