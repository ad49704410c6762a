#pragma once

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "model/board/board_enums.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/icons.h"

class QPainter;

// A side's five socket slots: the one place where the human reaches the cards
// set in their sockets. Every tap is handed to a callback; the view changes
// nothing itself, and the opponent's face-down cards stay hidden.
namespace veyra {

class ArtImageCache;

inline constexpr const char* kSocketHeaderLong = "Veyra Sockets (%1/5)";
inline constexpr const char* kSocketHeaderShort = "%1/5";
inline constexpr const char* kSocketCountOnly = "⬡ %1/5";

struct SocketZonesInputs {
    std::shared_ptr<const PlayerState> playerState;
    bool isOpponent = false;
    bool isTopPosition = false;
    std::function<void(std::int64_t slot)> onSlotTap;
    std::function<void(std::int64_t slot)> onToggleEnabled;
    std::function<void(const CardPtr& card, const std::string& ownerName)> onSocketedCardTap;
    std::function<void(std::int64_t slot)> onSelectForCast;
    GamePhase currentPhase = GamePhase::mainPhase;
    bool isMyTurn = false;
    // Told the slot's rectangle in the coordinates of `rectOrigin` (the
    // gameplay body; the window when null) after a tap selected its card for
    // casting, so that the popup has an anchor.
    std::function<void(QRectF)> onSelectedElementPositionChanged;
    QPointer<QWidget> rectOrigin;
};

namespace detail {

enum class SocketLook { empty, hidden, notSocket, continuousActive, continuousWaiting, disabledTrap, coolingDown, armedTrap };

// What a slot is judged by besides its card.
struct SocketSlotContext {
    bool isOpponent = false;
    GamePhase currentPhase = GamePhase::mainPhase;
    bool isMyTurn = false;
    std::int64_t currentFlow = 0;
};

struct SocketState {
    SocketLook look = SocketLook::empty;
    std::uint32_t backgroundColor = 0;
    IconId icon = IconId::plus;
    std::optional<std::uint32_t> indicatorColor;
    bool showToggle = false;
    bool isEnabled = true;
    bool isFaceUp = false;
    CardPtr card;  // null for an empty or hidden slot

    bool operator==(const SocketState&) const = default;
};

// The first matching look of the slot's content (null: empty).
SocketState computeSocketState(const SocketedCard* socketed, const SocketSlotContext& context,
                               std::uint32_t palette900);

// A card that a tap selects for casting: the human's own face-down card in
// their main phase with enough flow, being a unit, a spell or an item.
// Socket cards are never cast from a slot.
bool checkCastable(const CardModel* card, bool isFaceUp, const SocketSlotContext& context);

struct BorderState {
    std::uint32_t color = 0;
    double width = 1;
    std::optional<BoxShadow> glow;
};

BorderState computeBorder(std::uint32_t palette700, bool castable, bool hasEmptyTap, bool isEmpty,
                          std::optional<std::uint32_t> dotColor);

// The card-type icon drawn on a shown face without art.
IconId socketCardTypeIcon(const CardModel& card);

enum class SocketZonesForm { nothing, countOnly, headerAndSlots, slotsOnly };

struct SocketZonesLayout {
    SocketZonesForm form = SocketZonesForm::nothing;
    int gap = 1;
    double slotWidth = 0;
    double maxSlotHeight = 0;
    double slotHeight = 0;
    QString header;  // empty: no header line
    double headerFontSize = 0;
    QString countText;  // the "⬡" text of the count-only form

    bool operator==(const SocketZonesLayout&) const = default;
};

// The zone's form for `size`; a negative height is unbounded.
SocketZonesLayout socketZonesLayout(std::int64_t occupied, QSize size);

}  // namespace detail

// The art of a slot's shown face, the developer file preferred; a picture
// that fails draws nothing.
class SocketCardArtImage {
public:
    static bool paint(QPainter& painter, const QRectF& box, const CardArt& art, double opacity,
                      ArtImageCache* cache = nullptr);
};

class SocketSlot;

class SocketZones : public QWidget {
    Q_OBJECT
public:
    explicit SocketZones(SocketZonesInputs inputs = {}, QWidget* parent = nullptr);

    void setInputs(SocketZonesInputs inputs);
    const SocketZonesInputs& inputs() const { return inputs_; }
    const detail::SocketZonesLayout& layoutLook() const { return layout_; }
    SocketSlot* slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }
    void setArtCache(ArtImageCache* cache);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Hands each slot its content, size and actions.
    void buildSlotRow(double slotWidth, double slotHeight, double top);
    void reportSlotRect(int index);

    SocketZonesInputs inputs_;
    detail::SocketZonesLayout layout_;
    std::array<SocketSlot*, PlayerState::kSocketSlotCount> slots_{};
    ArtImageCache* art_ = nullptr;
};

// One slot: the box and, under it, the power toggle when it has one.
class SocketSlot : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<const SocketedCard> socketedCard;
        int slotIndex = 0;
        bool isOpponent = false;
        bool isTopPosition = false;
        GamePhase currentPhase = GamePhase::mainPhase;
        bool isMyTurn = false;
        std::int64_t currentFlow = 0;
        double width = 0;
        double height = 0;
        std::function<void()> onTap;
        std::function<void()> onCardTap;
        std::function<void()> onCast;
        std::function<void()> onToggle;
    };

    explicit SocketSlot(int index, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);
    void setArtCache(ArtImageCache* cache) { art_ = cache; }

    const detail::SocketState& state() const { return state_; }
    const detail::BorderState& border() const { return border_; }
    bool isCastable() const { return castable_; }
    bool showsFace() const;
    bool isDimmed() const;
    bool showsNameStrip() const;
    bool isSmall() const { return inputs_.width < 45; }
    QRect boxRect() const;
    QWidget* toggle() const { return toggle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    detail::SocketSlotContext context() const;
    void tap();

    // What the slot's picture depends on besides its size.
    using PaintKey = std::tuple<detail::SocketState, bool, bool, int, int, int, bool, bool>;

    Inputs inputs_;
    std::optional<PaintKey> paintKey_;
    detail::SocketState state_;
    detail::BorderState border_;
    bool castable_ = false;
    bool pressed_ = false;
    QWidget* toggle_ = nullptr;
    ArtImageCache* art_ = nullptr;
};

}  // namespace veyra
