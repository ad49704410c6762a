#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "model/card/card_model.h"

#include "ui/match_screen/hand/hand_look.h"

class QTimer;

namespace veyra {

class MatchSelection;
class UnifiedGameController;
class HandRowView;
class HandCardWidget;
class HandScrollArrow;

// What the strip asks of the match: the controller's hand commands.
struct HandCommands {
    // A tap on a card, with its rectangle on the human's turn.
    std::function<void(std::int64_t, std::optional<QRectF>)> choose;
    // The detail dialog's Play.
    std::function<void(std::int64_t)> select;
    std::function<void(std::optional<std::int64_t>)> hover;
    // The detail dialog's Discard of the card it opened on.
    std::function<void(std::int64_t, CardPtr)> discard;

    // The commands of a controller, doing nothing once it is gone or disposed.
    static HandCommands of(UnifiedGameController& controller);
};

// The strip under the board with the human's hand: one row of card faces,
// marked by what can be played now, dimmed while it is not the human's turn.
// It reads the selection and sends commands: a tap chooses a card and, on the
// human's turn, gives its rectangle as the popup's anchor in the same command;
// a double click opens the card's detail dialog; the hover is sent as well. A
// row wider than the strip scrolls by its arrows: a click moves it one card,
// a hold scrolls it on while held.
//
// Made once by the gameplay body and refreshed on every rebuild; the card
// widgets ("handCard_<i>") and arrows ("handArrowLeft", "handArrowRight")
// persist. Rectangles are reported in the coordinates of the coordinate
// root (the body), else of the window.
class HandAreaWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kCardGap = 8;
    static constexpr int kScrollStep = 8;
    static constexpr int kScrollIntervalMs = 16;

    HandAreaWidget(const MatchSelection& state, HandCommands commands, QWidget* parent = nullptr);
    ~HandAreaWidget() override;

    void setCoordinateRoot(QWidget* root) { coordinateRoot_ = root; }
    // Reads the state again; widgets are kept.
    void refresh();
    // How often a refresh changed what the strip shows.
    int rebuildCount() const { return rebuilds_; }
    // Lets go of the state for good (its match is going away).
    void release();

    // ---- what it shows, for the body and for tests ----
    const HandLook& look() const { return look_; }
    const HandGeometry& handGeometryNow() const { return geometry_; }
    double scrollOffset() const { return scrollOffset_; }
    double maxScrollExtent() const { return maxExtent_; }
    bool canScrollLeft() const { return canScrollLeft_; }
    bool canScrollRight() const { return canScrollRight_; }
    // Runs only while an arrow is held.
    QTimer* scrollTimer() const { return scrollTimer_; }
    // One step of the held arrow, as the timer runs it.
    void scrollTick();
    // The key of a hand index: made on first use, kept while the view lives.
    QString getCardKey(std::int64_t index);
    // The card widget at the index, or null.
    HandCardWidget* cardWidget(std::int64_t index) const;
    // The card's rectangle within the strip's row, before clipping.
    QRectF cardRectInRow(std::int64_t index) const;

    // ---- called by the strip's own pieces ----
    void onCardTap(std::int64_t index);
    void showCardDetail(std::int64_t index);
    void onCardHover(std::int64_t index, bool entered);
    void startScrolling(int direction);
    // The held arrow let go: a hold too short to have moved the row by a
    // card's pitch finishes that card's move, so a click moves one card.
    void releaseArrow();
    void stopScrolling();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class HandRowView;

    void buildCardWidgets();
    void layoutStrip();
    std::optional<QRectF> cardAnchor(std::int64_t index);
    // A card and the gap after it, as the row lays them out.
    double cardPitch() const { return geometry_.cardWidth + kCardGap; }
    void setScrollOffset(double offset);
    void updateScrollState();
    void checkIfScrollingNeeded();
    void placeArrows();
    bool isEmptyHand() const { return look_.cards.empty(); }

    const MatchSelection* state_;
    HandCommands commands_;
    int rebuilds_ = 0;
    QPointer<QWidget> coordinateRoot_;

    std::map<std::int64_t, QString> cardKeys_;
    double scrollOffset_ = 0;
    double maxExtent_ = 0;
    QTimer* scrollTimer_ = nullptr;
    int scrollDirection_ = 0;
    // Where the row stood when the arrow was pressed.
    double holdStartOffset_ = 0;
    bool canScrollLeft_ = false;
    bool canScrollRight_ = false;

    HandLook look_;
    bool built_ = false;
    HandGeometry geometry_;
    HandRowView* row_ = nullptr;
    std::vector<HandCardWidget*> cards_;
    HandScrollArrow* leftArrow_ = nullptr;
    HandScrollArrow* rightArrow_ = nullptr;
};

// One card's hit area over the face the row paints: tap, double click,
// hover; a possessed item's badge carries its tooltip.
class HandCardWidget : public QWidget {
    Q_OBJECT
public:
    HandCardWidget(HandAreaWidget& hand, std::int64_t index, QWidget* parent);
    std::int64_t index() const { return index_; }
    // The badge's hit area ("handPossessedBadge_<i>"), shown with the badge.
    QWidget* possessedBadge() const { return badge_; }
    void setMark(HandCardMark mark, QSizeF cardSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    HandAreaWidget& hand_;
    std::int64_t index_;
    QWidget* badge_ = nullptr;
    bool pressed_ = false;
};

// The arrow at one end of the strip: a click moves the row one card, a hold
// scrolls it on.
class HandScrollArrow : public QWidget {
    Q_OBJECT
public:
    HandScrollArrow(HandAreaWidget& hand, int direction, QWidget* parent);
    int direction() const { return direction_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    HandAreaWidget& hand_;
    int direction_;
    bool held_ = false;
};

}  // namespace veyra
