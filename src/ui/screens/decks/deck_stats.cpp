/*
 * Draws a deck's statistics as three charts under one title. DeckStats::refresh reads the figures
 * from the draft and hands them to the charts, which store them and ask for a repaint. The cost
 * curve alone is animated: its counts become target heights, and a frame ticker keeps repainting
 * while a bar moves. The other two show new counts at the next paint. The charts match counts to
 * labels and colours by array position, so the order in which refresh fills the arrays matters.
 */
#include "ui/screens/decks/deck_stats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "decks/deck_draft.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_panel_widgets.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/info_panel_utils.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

namespace {

// Sets the order of SuitDistribution's counts: refresh looks the counts up by these keys, and the
// painting takes sign and colour by the same index.
constexpr const char* kSuits[] = {"diamonds", "clubs", "spades", "hearts"};
// In the order of KarmaBar's counts: white, black, neutral.
constexpr std::uint32_t kKarmaColors[] = {palette::amber, palette::purple, palette::grey};

QFont titleFont() { return kitFont(KitFamily::sans, 12, fontWeight::medium); }
QFont smallFont() { return kitFont(KitFamily::sans, 10); }

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

void paintTitle(QPainter& painter, const QString& title, int width) {
    paintText(painter, QRectF(0, 0, width, 20), title, styles::textStyle(titleFont(), palette::lightGreyText));
}

}  // namespace

CostCurve::CostCurve(const Clock& clock, const Pacer& pacer, QWidget* parent)
    : QWidget(parent), ticker_(new FrameTicker([this] { update(); }, this)) {
    for (int i = 0; i < 6; ++i) {
        heights_.push_back(std::make_unique<AnimatedValue>(clock, pacer, kGlide, 0.0));
        // One bar coming to rest does not mean the others have, so all six are checked before the
        // ticker stops. The update afterwards paints the final heights.
        heights_.back()->setOnEnd([this] {
            const bool moving = std::any_of(heights_.begin(), heights_.end(), [](const auto& h) { return h->isRunning(); });
            ticker_->setLive(moving);
            update();
        });
    }
    // With a fixed vertical policy the layout keeps to the height from sizeHint, which the
    // painting offsets rely on.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CostCurve::setCounts(const std::array<std::int64_t, 6>& counts) {
    if (counts == counts_ && !heights_.front()->isRunning()) return;
    counts_ = counts;
    // The largest count sets the scale, so its bar gets the full height and the others follow in
    // proportion: counts of 4 and 2 give 55 and 27.5. A change to one cost can therefore move
    // every bar. With all counts at zero the scale is 0 and each target is 0.
    const std::int64_t scale = *std::max_element(counts.begin(), counts.end());
    bool moving = false;
    for (std::size_t i = 0; i < 6; ++i) {
        heights_[i]->animateTo(costBarHeight(counts[i], scale));
        // Asked after the new target is set, so the ticker goes live only if some bar has to move.
        moving |= heights_[i]->isRunning();
    }
    ticker_->setLive(moving);
    update();
}

// The cost is used directly as an index and must be from 0 to 5.
double CostCurve::barHeight(int cost) const { return heights_[static_cast<std::size_t>(cost)]->value(); }
double CostCurve::barTarget(int cost) const { return heights_[static_cast<std::size_t>(cost)]->target(); }

// At a width of 240 a column is 40 wide and a bar 24, so the bar for cost 2 starts at 88. The foot
// is at 22 + 90 - 16 = 96, which puts the top of a full bar at 41 and leaves room for its count
// below the title.
QRectF CostCurve::barRect(int cost) const {
    const double column = width() / 6.0;
    const double bottom = kTitleHeight + kStripHeight - kLabelHeight;
    const double barWidth = std::min(24.0, column * 0.6);
    const double height = barHeight(cost);
    return {column * cost + (column - barWidth) / 2, bottom - height, barWidth, height};
}

QSize CostCurve::sizeHint() const { return {240, kTitleHeight + kStripHeight}; }

void CostCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitle(painter, "Cost Curve", width());
    const double column = width() / 6.0;
    const double labelTop = kTitleHeight + kStripHeight - kLabelHeight;
    for (int cost = 0; cost < 6; ++cost) {
        const QRectF bar = barRect(cost);
        // Half the height caps the radius on low bars: one 6 high gets 3 instead of 4.
        if (bar.height() > 0) {
            // Top corners rounded, the foot square.
            const double r = std::min(4.0, bar.height() / 2);
            QPainterPath top;
            top.addRoundedRect(bar, r, r);
            painter.fillPath(top, argbColor(getCostColor(cost)));
            // The path has all four corners rounded; this fill from r downwards squares the lower
            // two.
            painter.fillRect(bar.adjusted(0, r, 0, 0), argbColor(getCostColor(cost)));
        }
        // The number is placed from the bar's present top, so it rides along during the glide
        // while already showing the new count.
        if (counts_[static_cast<std::size_t>(cost)] > 0)
            paintText(painter, QRectF(column * cost, bar.top() - 14, column, 14),
                      QString::number(counts_[static_cast<std::size_t>(cost)]),
                      styles::textStyle(smallFont(), palette::grey, Qt::AlignCenter));
        paintText(painter, QRectF(column * cost, labelTop, column, kLabelHeight), qs(costLabel(cost)),
                  styles::textStyle(smallFont(), palette::lightGreyText, Qt::AlignCenter));
    }
}

KarmaBar::KarmaBar(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

// The total is kept apart from the three counts because the legend's shares are measured against
// it, while the bar is split by the sum of the three.
void KarmaBar::setCounts(std::int64_t white, std::int64_t black, std::int64_t neutral, std::int64_t total) {
    counts_ = {white, black, neutral};
    total_ = total;
    update();
}

std::vector<QString> KarmaBar::legendTexts() const {
    std::vector<QString> out;
    for (std::int64_t count : counts_) out.push_back(QString::fromStdString(karmaLegendText(count, total_)));
    return out;
}

QRectF KarmaBar::barRect() const { return {0, 24, static_cast<double>(width()), kBarHeight}; }

QSize KarmaBar::sizeHint() const { return {240, 24 + kBarHeight + 8 + 16}; }

void KarmaBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitle(painter, "Karma Balance", width());
    const QRectF bar = barRect();
    QPainterPath clip;
    clip.addRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
    // The grey track is painted first and is all that shows when the three counts are zero.
    painter.fillPath(clip, argbColor(deckTone::grey850));
    const std::int64_t sum = counts_[0] + counts_[1] + counts_[2];
    if (sum > 0) {
        painter.save();
        // The segments are plain rectangles; the clip gives the outer ones the bar's round ends.
        // The restore below lifts it again, or the legend under the bar would be cut away.
        painter.setClipPath(clip);
        double x = bar.left();
        for (std::size_t i = 0; i < 3; ++i) {
            if (counts_[i] <= 0) continue;
            // Counts of 30, 20 and 10 split a width of 240 into 120, 80 and 40. If the deck's
            // total were 80, the legend would still put the first at 38%, although it fills half
            // the bar.
            const double w = bar.width() * static_cast<double>(counts_[i]) / static_cast<double>(sum);
            painter.fillRect(QRectF(x, bar.top(), w, bar.height()), argbColor(kKarmaColors[i]));
            x += w;
        }
        painter.restore();
    }
    // The legend, spread evenly.
    const std::vector<QString> texts = legendTexts();
    const double third = width() / 3.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const double left = third * static_cast<double>(i);
        const QRectF row(left, bar.bottom() + 8, third, 16);
        const double textW = QFontMetricsF(smallFont()).horizontalAdvance(texts[i]);
        // Centres the swatch of 10, the gap of 4 and the text as one unit: in a third of 80, a
        // text 42 wide starts its swatch 12 from the left.
        const double start = left + (third - (10 + 4 + textW)) / 2;
        painter.fillRect(QRectF(start, row.center().y() - 5, 10, 10), argbColor(kKarmaColors[i]));
        paintText(painter, QRectF(start + 14, row.top(), textW + 2, row.height()), texts[i],
                  styles::textStyle(smallFont(), palette::lightGreyText));
    }
}

SuitDistribution::SuitDistribution(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SuitDistribution::setCounts(const std::array<std::int64_t, 4>& counts) {
    counts_ = counts;
    const bool any = std::any_of(counts.begin(), counts.end(), [](std::int64_t c) { return c > 0; });
    // Hidden, the widget takes no room in the column, so a deck without suits leaves no gap.
    setVisible(any);
    update();
}

// Title, sign and count rows, the same offsets paintEvent uses.
QSize SuitDistribution::sizeHint() const { return {240, 22 + 22 + 14}; }

void SuitDistribution::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitle(painter, "Suit Distribution", width());
    const double quarter = width() / 4.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const QRectF cell(quarter * static_cast<double>(i), 22, quarter, 22);
        paintText(painter, cell, qs(suitSign(kSuits[i])),
                  styles::textStyle(kitFont(KitFamily::sans, 18, fontWeight::bold), getSuitColor(kSuits[i]), Qt::AlignCenter));
        paintText(painter, QRectF(cell.left(), cell.bottom(), quarter, 14), QString::number(counts_[i]),
                  styles::textStyle(smallFont(), palette::grey, Qt::AlignCenter));
    }
}

DeckStats::DeckStats(const Clock& clock, const Pacer& pacer, QWidget* parent) : QWidget(parent) {
    setObjectName("deckStats");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new IconBox(IconId::barChart, palette::blue, 18, this));
    title->addWidget(deckLabel("Deck Statistics", 14, fontWeight::bold, palette::white, this));
    title->addStretch(1);
    column->addLayout(title);
    curve_ = new CostCurve(clock, pacer, this);
    karma_ = new KarmaBar(this);
    suits_ = new SuitDistribution(this);
    column->addWidget(curve_);
    column->addWidget(karma_);
    column->addWidget(suits_);
    // Stays hidden until refresh gets a draft with cards.
    setVisible(false);
}

void DeckStats::refresh(const DeckDraft* draft) {
    const std::int64_t total = draft ? draft->totalCards() : 0;
    // A deck of unknown ids only still counts: its figures are all zero.
    setVisible(total != 0);
    // The charts keep their last figures while the panel is hidden, so the cost curve glides on
    // from those heights when there are cards again.
    if (!draft || total == 0) return;
    const auto curve = draft->costCurve();
    std::array<std::int64_t, 6> costs{};
    // The draft's result has to hold an entry for each cost from 0 to 5, as at() has no fallback;
    // the karma and suit keys below are needed in the same way.
    for (std::int64_t cost = 0; cost < 6; ++cost) costs[static_cast<std::size_t>(cost)] = curve.at(cost);
    curve_->setCounts(costs);
    const auto karma = draft->karmaDistribution();
    karma_->setCounts(karma.at("white"), karma.at("black"), karma.at("neutral"), total);
    const auto suits = draft->suitDistribution();
    std::array<std::int64_t, 4> suitCounts{};
    for (std::size_t i = 0; i < 4; ++i) suitCounts[i] = suits.at(kSuits[i]);
    suits_->setCounts(suitCounts);
}

// Paints only the rounded background; the title and charts are child widgets and appear on top of
// it.
void DeckStats::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(deckTone::grey900));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace veyra
