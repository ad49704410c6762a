#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ai/ai_personality.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/icons.h"

class QPainter;

// One side of the player column: the portrait frame over a compact bar of
// the champion's and castle's hit points, the deck, the hand against 6 and
// the scrap pile, whose badge opens the scrap pile's list.
namespace veyra {

class PlayerPortraitFrame;
class UnitOnBoard;

inline constexpr const char* kChampionLabel = "♔";
inline constexpr const char* kCastleLabel = "♜";
inline constexpr const char* kAbsentHp = "--";
inline constexpr const char* kHandLimitSuffix = "/6";

struct PlayerInfoCardInputs {
    std::shared_ptr<const PlayerState> playerState;
    bool isOpponent = false;
    bool isTopPosition = false;
    std::function<void()> onScrapTap;
    AIPersonalityPtr personality;
    bool isCurrentTurn = false;
};

enum class PlayerCardForm { nameOnly, nameAndStats, portraitAndStats };

struct PlayerCardLayout {
    PlayerCardForm form = PlayerCardForm::nameOnly;
    double padding = 2;
    double portraitSize = 0;  // the frame's height, in the portrait form
    bool portraitShowsName = false;
    bool tinyStats = false;
    bool showCastle = false;

    bool operator==(const PlayerCardLayout&) const = default;
};

PlayerCardLayout playerCardLayout(QSize size);

struct HpBadgeLook {
    QString label;
    QString value;
    std::uint32_t fill = 0;
    std::uint32_t labelColor = 0;
    std::uint32_t valueColor = 0;

    bool operator==(const HpBadgeLook&) const = default;
};

enum class HpBadgeKind { champion, castle };

// "<current>/<card hp>" on the normal or warning colour; "--" on grey for an
// absent unit. A unit whose card has no stats reads "<current>/0".
HpBadgeLook hpBadgeLook(HpBadgeKind kind, const UnitOnBoard* unit);

// The hand badge's text and whether it warns (more than 6 cards).
struct HandBadgeLook {
    QString text;
    bool isWarning = false;
    bool operator==(const HandBadgeLook&) const = default;
};
HandBadgeLook handBadgeLook(std::size_t handCount, bool isTiny);

// One item of the stats bar as laid out and painted.
struct StatsBarItem {
    enum class Kind { championHp, castleHp, divider, deck, hand, scrap };
    Kind kind;
    QRectF rect;
};

class PlayerInfoCard : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kTopBackground = 0xFFB71C1C;
    static constexpr std::uint32_t kBottomBackground = 0xFF0D47A1;

    explicit PlayerInfoCard(PlayerInfoCardInputs inputs = {}, QWidget* parent = nullptr);

    void setInputs(PlayerInfoCardInputs inputs);
    const PlayerInfoCardInputs& inputs() const { return inputs_; }
    const PlayerCardLayout& layoutLook() const { return layout_; }
    PlayerPortraitFrame* portraitFrame() const { return frame_; }
    QWidget* scrapBadge() const { return scrapBadge_; }
    const std::vector<StatsBarItem>& statsBarItems() const { return barItems_; }
    QRectF statsBarRect() const { return barRect_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Whether the card's picture covers every one of its pixels opaquely.
    bool paintsAllOfItself() const;
    // Tells Qt so, which then leaves the card's rect out of the parents'
    // paint (the player column's region paints only the gaps around it).
    void updateOpaque();
    // Lays out the bar within `rect` for a card `width` wide.
    void buildCompactStatsBar(const QRectF& rect, double width);
    void buildHpBadge(QPainter& painter, const QRectF& rect, HpBadgeKind kind, bool tiny) const;
    // The scrap pile's count and the badge's action.
    void buildScrapBadge();
    static QSizeF hpBadgeSize(const HpBadgeLook& look, bool tiny);
    static void buildStatBadge(QPainter& painter, const QRectF& rect, IconId icon, const QString& text,
                               bool isTiny = false, bool isWarning = false);
    static QSizeF statBadgeSize(const QString& text, bool isTiny);
    static double statsBarHeight(bool tiny);
    // Everything the card's own painting shows, as bytes.
    QByteArray pictureKey() const;
    void paintCard(QPainter& painter) const;

    PlayerInfoCardInputs inputs_;
    PlayerCardLayout layout_;
    PlayerPortraitFrame* frame_ = nullptr;
    QWidget* scrapBadge_ = nullptr;
    QRectF nameRect_;
    QRectF barRect_;
    std::vector<StatsBarItem> barItems_;
    // The card's own painting, kept while it shows the same (the name, the
    // badges' values and the bar's layout): it covers the card with its
    // background, so copying it lays down the pixels painting would.
    QImage picture_;
    QByteArray pictureKey_;
};

}  // namespace veyra
