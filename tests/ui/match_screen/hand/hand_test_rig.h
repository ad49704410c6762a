#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/hand/hand_area_widget.h"

// The hand strip over the fixture's real match, in a window of its own,
// refreshed on every notification as the gameplay body does; the anchors its
// taps send are kept.
namespace veyra::handtest {

namespace cards = fixturecards;

class HandRig {
public:
    explicit HandRig(QSize size = {900, 200}) {
        f.setCurrentPlayer(Player::player1);
        f.setPhase(GamePhase::mainPhase);
        f.setFlow(Player::player1, 5);
        window.resize(size);
        HandCommands commands = HandCommands::of(f.c());
        commands.choose = [this, choose = commands.choose](std::int64_t index, std::optional<QRectF> anchor) {
            if (anchor) reports.push_back(*anchor);
            choose(index, anchor);
        };
        hand = new HandAreaWidget(f.selection(), std::move(commands), &window);
        hand->setCoordinateRoot(&window);
        hand->setGeometry(QRect(QPoint(0, 0), size));
        QObject::connect(&f.c(), &UnifiedGameController::changed, hand, [this] { hand->refresh(); });
        window.show();
        ScreenFixture::processEvents();
    }

    void setHand(const std::vector<std::string>& names) {
        f.setHand(Player::player1, names);
        f.notify();
        ScreenFixture::processEvents();
    }
    // The hand as card objects, for hands that hold copies of one object.
    void setHandCards(std::vector<CardPtr> cards) {
        f.game().playerState(Player::player1).hand = std::move(cards);
        f.notify();
        ScreenFixture::processEvents();
    }
    std::vector<CardPtr>& handCards() { return f.game().playerState(Player::player1).hand; }
    // A card like the fixture card `name`, changed by `change`.
    template <class Change>
    CardPtr cardLike(const char* name, Change change) const {
        auto made = std::make_shared<CardModel>(*f.card(name));
        change(*made);
        return made;
    }
    // The shown card widget at the index (one taken away may wait for its deletion).
    HandCardWidget* card(int i) const {
        for (auto* found : hand->findChildren<HandCardWidget*>("handCard_" + QString::number(i)))
            if (found->isVisible()) return found;
        return nullptr;
    }
    QWidget* arrow(bool right) const {
        return ScreenFixture::findByName(hand, right ? "handArrowRight" : "handArrowLeft");
    }
    // The detail dialog open over the window, or null.
    QWidget* dialog() const {
        QWidget* found = ScreenFixture::findByName(&window, "cardDetailDialog");
        return found && found->isVisible() ? found : nullptr;
    }

    ScreenFixture f;
    mutable QWidget window;
    HandAreaWidget* hand = nullptr;
    std::vector<QRectF> reports;
};

}  // namespace veyra::handtest
