#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/card/card_model.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

class ModalLayer;

// How one of the five slot rows looks.
struct SocketSlotRowLook {
    bool free = true;
    QString number;  // "1" to "5"
    std::uint32_t slotColor = 0;
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    double borderWidth = 0;
    std::uint32_t circleFill = 0;
    std::uint32_t numberColor = 0;
    // Free: "Empty - Click to assign"; occupied: the socketed card's name,
    // or "Unknown".
    QString text;
    std::uint32_t textColor = 0;
    // Occupied rows: the socketed card's kind.
    std::optional<IconId> kindIcon;

    bool operator==(const SocketSlotRowLook&) const = default;
};

// The colour of slot `index` (0 cyan, 1 purple, 2 orange, 3 green, 4 pink).
std::uint32_t socketSlotColor(std::int64_t index);
SocketSlotRowLook socketSlotRowLook(std::int64_t index, const PlayerState::SocketPtr& socketed);
// Lightning for a one-shot socket card, the loop otherwise.
IconId socketKindIcon(const CardModel& card);
// "Trigger Socket", "Continuous Socket", or "Card" without socket settings.
QString socketKindText(const CardModel& card);

// The dialog in which the player picks a socket slot for a card: the card,
// then the player's five slots; a free one answers through `onSlotSelected`,
// an occupied one does nothing. It closes only through "Cancel" or its
// layer: whoever opened it closes it when a slot is chosen. Named
// "socketSlotDialog", its rows "socketSlot_<i>".
class SocketSlotSelectionDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 400;

    SocketSlotSelectionDialog(CardPtr card, const PlayerState& playerState,
                              std::function<void(std::int64_t)> onSlotSelected, QWidget* parent = nullptr);

    // Shows the dialog over the window of `opener` in a modal layer.
    static ModalLayer* open(QWidget* opener, CardPtr card, const PlayerState& playerState,
                            std::function<void(std::int64_t)> onSlotSelected);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace veyra
