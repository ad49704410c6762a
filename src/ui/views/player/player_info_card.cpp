/*
 * Lays out and paints one player's card: name, portrait and a bar of counts. New inputs or a new
 * size run refresh, which picks a form from the size, places the portrait frame and scrap badge as
 * child widgets and records rectangles for the rest. Painting fills those rectangles from the
 * player state into a kept image, which is drawn again until its key changes. Measuring and
 * painting are separate functions that must agree on fonts and spacing. The player state is shared
 * by pointer, so changes made to it in place are laid out on the next setInputs or resize.
 */
#include "ui/views/player/player_info_card.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/unit/unit_on_board.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/player/player_portrait.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr std::uint32_t kGreen700 = 0xFF388E3C;
constexpr std::uint32_t kRed700 = 0xFFD32F2F;
constexpr std::uint32_t kBlue700 = 0xFF1976D2;
constexpr std::uint32_t kOrange700 = 0xFFF57C00;
constexpr std::uint32_t kOrange400 = 0xFFFFA726;
constexpr std::uint32_t kGrey800 = palette::darkGrey;
constexpr std::uint32_t kRed300 = 0xFFE57373;
// The hit point limits are inclusive: a champion at 5 or a castle at 10 already warns. The hand
// limit is not: 6 cards are fine and the seventh warns.
constexpr std::int64_t kChampionWarningAt = 5;
constexpr std::int64_t kCastleWarningAt = 10;
constexpr std::size_t kHandLimit = 6;

QFont hpLabelFont(bool tiny) { return kitFont(KitFamily::sans, tiny ? 7 : 9); }
QFont hpValueFont(bool tiny) { return kitFont(KitFamily::sans, tiny ? 6 : 8, fontWeight::bold); }
QFont statFont(bool tiny) { return kitFont(KitFamily::sans, tiny ? 7 : 9, fontWeight::bold); }
double statIcon(bool tiny) { return tiny ? 7 : 10; }
QFont nameFont() { return kitFont(KitFamily::sans, 9, fontWeight::bold); }
QFont scrapFont() { return kitFont(KitFamily::sans, 9, fontWeight::bold); }

// The scrap badge: a real child, so that a click lands where a person
// clicks it.
class ScrapBadge : public QWidget {
public:
    explicit ScrapBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("scrapBadge"));
        setCursor(Qt::PointingHandCursor);
        // The badge's box has rounded corners, and the card beneath must show through outside
        // them.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setBadge(std::size_t count, std::function<void()> onTap) {
        count_ = QString::number(count);
        setAccessibleName(count_);
        onTap_ = std::move(onTap);
        update();
    }
    QString countText() const { return count_; }
    // Across: border 1, padding 3, icon 10, gap 1, the digits, padding 3, border 1. Down: border 1
    // and padding 1 on both sides of the taller of icon and text. paintEvent uses the same numbers
    // as its insets of 4 and 2 and its text offset of 11, so change them together.
    static QSizeF naturalSize(const QString& count) {
        const QFontMetricsF metrics(scrapFont());
        return QSizeF(1 + 3 + 10 + 1 + metrics.horizontalAdvance(count) + 3 + 1,
                      1 + 1 + std::max(10.0, metrics.height()) + 1 + 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        paintBox(painter, box, styles::boxStyle(QColor::fromRgba(kGrey800), 1, kOrange700, CornerRadii::all(3)));
        const QRectF inner = box.adjusted(4, 2, -4, -2);
        paintIcon(painter, IconId::binOutline, QRectF(inner.left(), inner.center().y() - 5, 10, 10),
                  QColor::fromRgba(kOrange400));
        paintText(painter, QRectF(inner.left() + 11, inner.top(), std::max(0.0, inner.width() - 11), inner.height()),
                  count_, styles::textStyle(scrapFont(), palette::white, Qt::AlignLeft | Qt::AlignVCenter));
    }
    // QWidget ignores a press by default, which would pass it on to the card; accepting it keeps
    // the whole click with the badge.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // The tap fires on release, and just inside the badge, so dragging off before letting go
    // cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    QString count_;
    std::function<void()> onTap_;
};

}  // namespace

// Height picks the form: below 40 the name alone, below 70 name and bar, from 70 the portrait over
// the bar. Width picks the bar's content: below 60 the tiny bar, from 180 the castle as well.
PlayerCardLayout playerCardLayout(QSize size) {
    PlayerCardLayout layout;
    const double h = size.height();
    const double w = size.width();
    layout.padding = h >= 100 ? 4 : 2;
    layout.tinyStats = w < 60;
    layout.showCastle = w >= 180;
    if (h < 40) {
        layout.form = PlayerCardForm::nameOnly;
    } else if (h < 70) {
        layout.form = PlayerCardForm::nameAndStats;
    } else {
        layout.form = PlayerCardForm::portraitAndStats;
        // The height set aside for the bar and its surroundings.
        const double r = h >= 120 ? 32 : 24;
        const double p = layout.padding;
        // The smaller of what height and width allow, but at least 20. For 200 by 160, padding is
        // 4 and r is 32: the height leaves 160 - 32 - 8 - 2 = 118, the width allows 192 * 0.75 =
        // 144, so the result is 118. The 0.75 is the inverse of the 4/3 that refresh passes to the
        // frame.
        layout.portraitSize = std::max(20.0, std::min(h - r - 2 * p - 2, (w - 2 * p) * 0.75));
        layout.portraitShowsName = h > 100;
    }
    return layout;
}

HpBadgeLook hpBadgeLook(HpBadgeKind kind, const UnitOnBoard* unit) {
    const bool champion = kind == HpBadgeKind::champion;
    HpBadgeLook look;
    look.label = champion ? kChampionLabel : kCastleLabel;
    // Absent units take this path for both kinds, so the grey look never mixes with a warning
    // colour.
    if (!unit) {
        look.value = kAbsentHp;
        look.fill = kGrey800;
        look.labelColor = palette::atPercent(palette::white, 38);
        look.valueColor = look.labelColor;
        return look;
    }
    const std::int64_t cardHp = unit->card && unit->card->stats ? unit->card->stats->hp : 0;
    look.value = QStringLiteral("%1/%2").arg(unit->currentHp).arg(cardHp);
    // The warning compares current hit points with a fixed number, not with the card's total: a
    // champion at 5/5 is red although unhurt, and one at 6/30 is still green.
    const bool warning = unit->currentHp <= (champion ? kChampionWarningAt : kCastleWarningAt);
    look.fill = champion ? (warning ? kRed700 : kGreen700) : (warning ? kOrange700 : kBlue700);
    look.labelColor = palette::white;
    look.valueColor = palette::white;
    return look;
}

HandBadgeLook handBadgeLook(std::size_t handCount, bool isTiny) {
    HandBadgeLook look;
    // The tiny bar has no room for the limit, so 7 cards read "7" there and "7/6" elsewhere; both
    // warn.
    look.text = isTiny ? QString::number(handCount) : QString::number(handCount) + kHandLimitSuffix;
    look.isWarning = handCount > kHandLimit;
    return look;
}

// ---------------------------------------------------------------------------

PlayerInfoCard::PlayerInfoCard(PlayerInfoCardInputs inputs, QWidget* parent) : QWidget(parent) {
    // Both children must exist before setInputs, since refresh shows, hides and places them.
    frame_ = new PlayerPortraitFrame({}, this);
    scrapBadge_ = new ScrapBadge(this);
    setInputs(std::move(inputs));
}

void PlayerInfoCard::setInputs(PlayerInfoCardInputs inputs) {
    inputs_ = std::move(inputs);
    // Whether there is a player state decides opacity, so this follows the new inputs.
    updateOpaque();
    refresh();
}

void PlayerInfoCard::resizeEvent(QResizeEvent*) {
    updateOpaque();
    refresh();
}

bool PlayerInfoCard::paintsAllOfItself() const {
    // The card's opaque fill covers whole device pixels only where its size
    // in device pixels is whole; at a fractional ratio its last row and
    // column are partly covered and blend with what lies beneath.
    if (!inputs_.playerState || width() <= 0 || height() <= 0) return false;
    const qreal dpr = devicePixelRatioF();
    // The tolerance absorbs floating-point error in the product. At a ratio of 1.5 a width of 100
    // gives 150 and passes, while 101 gives 151.5 and fails.
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-9; };
    return whole(width() * dpr) && whole(height() * dpr);
}

void PlayerInfoCard::updateOpaque() {
    const bool opaque = paintsAllOfItself();
    // Called on each paint as well, so an unchanged answer must cost nothing and request no
    // further repaint.
    if (opaque == testAttribute(Qt::WA_OpaquePaintEvent)) return;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    // What lies beneath the card is painted again when the card stops
    // covering it.
    if (!opaque && parentWidget() && isVisible()) parentWidget()->update(geometry());
}

QSize PlayerInfoCard::sizeHint() const {
    if (!inputs_.playerState) return QSize(0, 0);
    return QSize(200, 160);
}

// The bar's height from its fonts, inset by inset as buildCompactStatsBar uses it. Tiny stacks two
// rows: 1, the champion badge, 1, the deck and hand row, 1. The normal bar is one row, as tall as
// its tallest item, with 2 above and below.
double PlayerInfoCard::statsBarHeight(bool tiny) {
    if (tiny) {
        const double hp = 2 + std::max(QFontMetricsF(hpLabelFont(true)).height(), QFontMetricsF(hpValueFont(true)).height());
        const double stat = std::max(statIcon(true), QFontMetricsF(statFont(true)).height());
        return 1 + hp + 1 + stat + 1;
    }
    const double hp = 2 + std::max(QFontMetricsF(hpLabelFont(false)).height(), QFontMetricsF(hpValueFont(false)).height());
    // Any count will do here, as the badge's height depends on the font and not on the digits.
    const double scrap = ScrapBadge::naturalSize(QStringLiteral("0")).height();
    // The 16 is the divider's height.
    return 2 + std::max({hp, scrap, 16.0}) + 2;
}

void PlayerInfoCard::refresh() {
    // Cleared first because not every form sets all of them. An empty barRect_ or nameRect_ later
    // tells paintCard to leave that part out, and stale items would be painted in the wrong place.
    barItems_.clear();
    nameRect_ = {};
    barRect_ = {};
    if (!inputs_.playerState) {
        frame_->hide();
        scrapBadge_->hide();
        update();
        return;
    }
    layout_ = playerCardLayout(size());
    const double p = layout_.padding;
    const QRectF inner = QRectF(rect()).adjusted(p, p, -p, -p);
    const double nameHeight = QFontMetricsF(nameFont()).height();
    const double barHeight = statsBarHeight(layout_.tinyStats);

    frame_->setVisible(layout_.form == PlayerCardForm::portraitAndStats);
    // The tiny bar has no scrap item, so the badge would have no place there and is hidden.
    scrapBadge_->setVisible(layout_.form != PlayerCardForm::nameOnly && !layout_.tinyStats);
    switch (layout_.form) {
    case PlayerCardForm::nameOnly:
        nameRect_ = inner;
        break;
    case PlayerCardForm::nameAndStats: {
        const double column = nameHeight + 2 + barHeight;
        // Centres name and bar as one block. If the block is taller than the card's inside, it
        // starts at the top and the lower part runs over.
        const double top = inner.top() + std::max(0.0, (inner.height() - column) / 2);
        nameRect_ = QRectF(inner.left(), top, inner.width(), nameHeight);
        buildCompactStatsBar(QRectF(inner.left(), top + nameHeight + 2, inner.width(), barHeight), width());
        break;
    }
    case PlayerCardForm::portraitAndStats: {
        // The bar is pinned to the bottom first, and the portrait gets what remains above it, less
        // a gap of 2. nameRect_ stays empty in this form: the name goes to the frame, with a flag
        // for whether to show it.
        const QRectF bar(inner.left(), inner.bottom() - barHeight, inner.width(), barHeight);
        buildCompactStatsBar(bar, width());
        const QRectF region(inner.left(), inner.top(), inner.width(), std::max(0.0, bar.top() - 2 - inner.top()));
        frame_->setGeometry(region.toAlignedRect());
        frame_->setInputs({inputs_.personality, inputs_.playerState->name,
                           inputs_.playerState->player == Player::player2, layout_.portraitSize,
                           4.0 / 3.0, layout_.portraitShowsName, inputs_.isCurrentTurn});
        break;
    }
    }
    update();
}

QSizeF PlayerInfoCard::hpBadgeSize(const HpBadgeLook& look, bool tiny) {
    const QFontMetricsF label(hpLabelFont(tiny));
    const QFontMetricsF value(hpValueFont(tiny));
    // The side inset, the gap of 1 after the label and the 1 above and below match buildHpBadge.
    const double side = tiny ? 1 : 3;
    // Whole pixels and one to spare: a value laid out in exactly its advance
    // may break at its "/" and show cut ("10/…").
    return QSizeF(std::ceil(2 * side + label.horizontalAdvance(look.label) + 1 + value.horizontalAdvance(look.value)) + 1,
                  2 + std::max(label.height(), value.height()));
}

// Icon, gap of 1, then text, in the order buildStatBadge paints them.
QSizeF PlayerInfoCard::statBadgeSize(const QString& text, bool isTiny) {
    const QFontMetricsF metrics(statFont(isTiny));
    return QSizeF(statIcon(isTiny) + 1 + metrics.horizontalAdvance(text),
                  std::max(statIcon(isTiny), metrics.height()));
}

void PlayerInfoCard::buildCompactStatsBar(const QRectF& rect, double width) {
    barRect_ = rect;
    const PlayerState& player = *inputs_.playerState;
    // The same limit of 60 as tinyStats in playerCardLayout. Painting goes by tinyStats, so if the
    // two differed, badges would be painted with fonts other than those they were measured with.
    const bool tiny = width < 60;
    using Kind = StatsBarItem::Kind;
    if (tiny) {
        const QRectF inner = rect.adjusted(1, 1, -1, -1);
        const QSizeF hp = hpBadgeSize(hpBadgeLook(HpBadgeKind::champion, player.championUnit.get()), true);
        // Centred, and no wider than the bar's inside. The castle and the scrap pile are left out
        // of the tiny bar.
        barItems_.push_back({Kind::championHp, QRectF(inner.center().x() - std::min(hp.width(), inner.width()) / 2,
                                                      inner.top(), std::min(hp.width(), inner.width()), hp.height())});
        const double rowTop = inner.top() + hp.height() + 1;
        const QSizeF deck = statBadgeSize(QString::number(player.deck.size()), true);
        const QSizeF hand = statBadgeSize(handBadgeLook(player.hand.size(), true).text, true);
        // Three equal spaces: before the deck, between deck and hand, and after the hand. With 40
        // inside and badges of 11 and 14, each is 15 / 3 = 5. With no room left the spaces are 0
        // and the row may run over.
        const double free = std::max(0.0, inner.width() - deck.width() - hand.width()) / 3;
        barItems_.push_back({Kind::deck, QRectF(inner.left() + free, rowTop, deck.width(), deck.height())});
        barItems_.push_back(
            {Kind::hand, QRectF(inner.left() + 2 * free + deck.width(), rowTop, hand.width(), hand.height())});
        return;
    }
    const QRectF inner = rect.adjusted(2, 2, -2, -2);
    struct Natural {
        Kind kind;
        QSizeF size;
    };
    std::vector<Natural> items;
    items.push_back({Kind::championHp, hpBadgeSize(hpBadgeLook(HpBadgeKind::champion, player.championUnit.get()), false)});
    if (layout_.showCastle)
        items.push_back({Kind::castleHp, hpBadgeSize(hpBadgeLook(HpBadgeKind::castle, player.castleUnit.get()), false)});
    items.push_back({Kind::divider, QSizeF(1, 16)});
    items.push_back({Kind::deck, statBadgeSize(QString::number(player.deck.size()), false)});
    items.push_back({Kind::hand, statBadgeSize(handBadgeLook(player.hand.size(), false).text, false)});
    items.push_back({Kind::scrap, ScrapBadge::naturalSize(QString::number(player.graveyard.size()))});

    // Spread evenly; when the row is too narrow every item shrinks alike and
    // its text is cut.
    double total = 0;
    for (const Natural& item : items) total += item.size.width();
    // With items 250 wide in a row of 200, shrink is 0.8 and nothing is free. With 150 in 200,
    // shrink stays 1 and the 50 left over is split into one space more than there are items: for
    // six items, 50 / 7, about 7.1.
    const double shrink = total > inner.width() && total > 0 ? inner.width() / total : 1.0;
    const double free = std::max(0.0, inner.width() - total * shrink) / static_cast<double>(items.size() + 1);
    double x = inner.left() + free;
    for (const Natural& item : items) {
        // The divider keeps its full pixel while the others shrink.
        const double w = item.kind == Kind::divider ? 1 : item.size.width() * shrink;
        const double h = std::min(item.size.height(), inner.height());
        barItems_.push_back({item.kind, QRectF(x, inner.center().y() - h / 2, w, h)});
        x += w + free;
    }
    // The scrap item is painted by its own widget, so its share of the row becomes that widget's
    // geometry.
    for (const StatsBarItem& item : barItems_)
        if (item.kind == Kind::scrap) scrapBadge_->setGeometry(item.rect.toAlignedRect());
    // Sets count and action after placing the badge. The tiny bar returns before this, with the
    // badge hidden.
    buildScrapBadge();
}

void PlayerInfoCard::buildScrapBadge() {
    // The member is a plain QWidget pointer because ScrapBadge is local to this file. The cast
    // holds as long as the constructor creates a ScrapBadge for it.
    static_cast<ScrapBadge*>(scrapBadge_)->setBadge(inputs_.playerState->graveyard.size(), inputs_.onScrapTap);
}

void PlayerInfoCard::buildHpBadge(QPainter& painter, const QRectF& rect, HpBadgeKind kind, bool tiny) const {
    const PlayerState& player = *inputs_.playerState;
    const HpBadgeLook look =
        hpBadgeLook(kind, kind == HpBadgeKind::champion ? player.championUnit.get() : player.castleUnit.get());
    paintBox(painter, rect, styles::boxStyle(QColor::fromRgba(look.fill), 0, 0, CornerRadii::all(3)));
    const double side = tiny ? 1 : 3;
    const QRectF inner = rect.adjusted(side, 1, -side, -1);
    const QFontMetricsF labelMetrics(hpLabelFont(tiny));
    // The label takes its width first and the value gets what is left, so in a shrunk badge the
    // value is cut before the label.
    const double labelWidth = std::min(labelMetrics.horizontalAdvance(look.label), inner.width());
    paintText(painter, QRectF(inner.left(), inner.top(), labelWidth, inner.height()), look.label,
              styles::textStyle(hpLabelFont(tiny), look.labelColor, Qt::AlignLeft | Qt::AlignVCenter));
    const double valueLeft = inner.left() + labelWidth + 1;
    paintText(painter, QRectF(valueLeft, inner.top(), std::max(0.0, inner.right() - valueLeft), inner.height()),
              look.value, styles::textStyle(hpValueFont(tiny), look.valueColor, Qt::AlignLeft | Qt::AlignVCenter));
}

void PlayerInfoCard::buildStatBadge(QPainter& painter, const QRectF& rect, IconId icon, const QString& text,
                                    bool isTiny, bool isWarning) {
    const double iconSize = statIcon(isTiny);
    const std::uint32_t iconColor = isWarning ? kRed300 : palette::atPercent(palette::white, 70);
    const std::uint32_t textColor = isWarning ? kRed300 : palette::white;
    paintIcon(painter, icon, QRectF(rect.left(), rect.center().y() - iconSize / 2, iconSize, iconSize),
              QColor::fromRgba(iconColor));
    const double left = rect.left() + iconSize + 1;
    // statBadgeSize allows the text exactly its advance, so the extra 1 gives it a spare pixel to
    // the right of the badge.
    paintText(painter, QRectF(left, rect.top(), std::max(0.0, rect.right() - left + 1), rect.height()), text,
              styles::textStyle(statFont(isTiny), textColor, Qt::AlignLeft | Qt::AlignVCenter));
}

// Must hold everything paintCard reads: a value painted but not written here would leave an old
// picture on screen when it alone changes. The scrap count and the current turn are absent because
// child widgets show them. Needs a player state.
QByteArray PlayerInfoCard::pictureKey() const {
    const PlayerState& player = *inputs_.playerState;
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << size() << devicePixelRatioF() << inputs_.isTopPosition << QString::fromStdString(player.name) << nameRect_
        << barRect_ << layout_.tinyStats << qint64(player.deck.size()) << qint64(player.hand.size());
    for (const StatsBarItem& item : barItems_) out << int(item.kind) << item.rect;
    // The castle is written even when the bar leaves it out; a change there costs one needless
    // repaint of the picture but shows nothing wrong.
    for (HpBadgeKind kind : {HpBadgeKind::champion, HpBadgeKind::castle}) {
        const HpBadgeLook look =
            hpBadgeLook(kind, kind == HpBadgeKind::champion ? player.championUnit.get() : player.castleUnit.get());
        out << look.label << look.value << look.fill << look.labelColor << look.valueColor;
    }
    return key;
}

void PlayerInfoCard::paintEvent(QPaintEvent*) {
    // The ratio can change with the screen the window is on.
    updateOpaque();
    if (!inputs_.playerState) return;
    const qreal dpr = devicePixelRatioF();
    QByteArray key = pictureKey();
    // On a turn change alone, for example, the key stays equal and the kept picture is just
    // copied.
    if (picture_.isNull() || key != pictureKey_) {
        // Device pixels: 200 by 160 at a ratio of 1.5 makes a 300 by 240 image. The minimum of 1
        // by 1 keeps the image valid for an empty card, since a painter can't open a null one.
        const QSize pixels = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
        if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set on the image, paintCard draws in the same coordinates as the widget.
        picture_.setDevicePixelRatio(dpr);
        // The image is reused while its size holds, so the last picture is wiped before the new
        // one.
        picture_.fill(Qt::transparent);
        QPainter canvas(&picture_);
        paintCard(canvas);
        canvas.end();
        pictureKey_ = std::move(key);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_);
}

void PlayerInfoCard::paintCard(QPainter& painter) const {
    const PlayerState& player = *inputs_.playerState;
    painter.setRenderHint(QPainter::Antialiasing);
    // Both backgrounds have full alpha and the fill covers the whole card. paintsAllOfItself
    // relies on this when it lets Qt skip what lies beneath, so a translucent colour or a smaller
    // fill would break that promise.
    painter.fillRect(rect(), QColor::fromRgba(inputs_.isTopPosition ? kTopBackground : kBottomBackground));
    if (!nameRect_.isEmpty())
        paintText(painter, nameRect_, QString::fromStdString(player.name),
                  styles::textStyle(nameFont(), palette::white, Qt::AlignCenter));
    // The name-only form has no bar.
    if (barRect_.isEmpty()) return;
    paintBox(painter, barRect_,
             styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 38)), 0, 0, CornerRadii::all(3)));
    const bool tiny = layout_.tinyStats;
    for (const StatsBarItem& item : barItems_) {
        using Kind = StatsBarItem::Kind;
        switch (item.kind) {
        case Kind::championHp:
            buildHpBadge(painter, item.rect, HpBadgeKind::champion, tiny);
            break;
        case Kind::castleHp:
            buildHpBadge(painter, item.rect, HpBadgeKind::castle, tiny);
            break;
        case Kind::divider:
            painter.fillRect(item.rect, QColor::fromRgba(palette::atPercent(palette::white, 24)));
            break;
        case Kind::deck:
            buildStatBadge(painter, item.rect, IconId::stackedCards, QString::number(player.deck.size()), tiny);
            break;
        case Kind::hand: {
            const HandBadgeLook hand = handBadgeLook(player.hand.size(), tiny);
            buildStatBadge(painter, item.rect, IconId::hand, hand.text, tiny, hand.isWarning);
            break;
        }
        case Kind::scrap:
            break;  // a child widget
        }
    }
}

}  // namespace veyra
