#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "model/board/board_enums.h"
#include "ui/views/player/flow_display.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/socket_zones.h"

// The gameplay screen's player column: player 2's card, flow and sockets at
// the top and player 1's at the bottom, whichever side the user plays, in as
// many of them as the column's height allows.
namespace veyra {

class UnifiedGameController;

// One side's input values.
struct PlayerColumnSide {
    PlayerInfoCardInputs card;
    FlowDisplayInputs flow;
    SocketZonesInputs sockets;
};

// The values of `side` in the match of `controller`. The human side's
// sockets reach the controller's socket handlers; the opponent's only let a
// socketed card be viewed. The scrap badge opens the side's scrap pile over
// the window of `body`, and socket rectangles are reported in `body`'s
// coordinates.
PlayerColumnSide playerColumnSide(UnifiedGameController& controller, Player side, QWidget* body);

// The personality a side's portrait shows: its AI player's (the default one
// when that AI has none), else the side's configured personality, if any.
AIPersonalityPtr sidePersonality(UnifiedGameController& controller, Player side);

class PlayerColumn : public QWidget {
public:
    explicit PlayerColumn(QWidget* parent = nullptr);

    // The upper side is player 2's, the lower player 1's.
    void setSides(PlayerColumnSide top, PlayerColumnSide bottom);
    // Both sides from the controller, as the body passes them.
    void refresh(UnifiedGameController& controller, QWidget* body);

    PlayerInfoCard* topCard() const { return topCard_; }
    PlayerInfoCard* bottomCard() const { return bottomCard_; }
    FlowDisplay* topFlow() const { return topFlow_; }
    FlowDisplay* bottomFlow() const { return bottomFlow_; }
    SocketZones* topSockets() const { return topSockets_; }
    SocketZones* bottomSockets() const { return bottomSockets_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutEntries();

    PlayerInfoCard* topCard_;
    FlowDisplay* topFlow_;
    SocketZones* topSockets_;
    SocketZones* bottomSockets_;
    FlowDisplay* bottomFlow_;
    PlayerInfoCard* bottomCard_;
};

}  // namespace veyra
