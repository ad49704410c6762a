#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/motion/animated_value.h"

namespace veyra {

class Clock;
class DeckDraft;
class FrameTicker;
class Pacer;
class PlainLabel;

// Six columns for the costs 0 to 5 in a strip 90 high; bar heights glide to
// their new value over 300 ms.
class CostCurve : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 90;
    static constexpr int kTitleHeight = 22;
    static constexpr int kLabelHeight = 16;
    static constexpr std::chrono::milliseconds kGlide{300};

    CostCurve(const Clock& clock, const Pacer& pacer, QWidget* parent = nullptr);
    void setCounts(const std::array<std::int64_t, 6>& counts);
    // The height a bar stands at now, and where it is heading.
    double barHeight(int cost) const;
    double barTarget(int cost) const;
    std::int64_t count(int cost) const { return counts_[static_cast<std::size_t>(cost)]; }
    // The rectangle of a column's bar as painted now.
    QRectF barRect(int cost) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::int64_t, 6> counts_{};
    std::vector<std::unique_ptr<AnimatedValue>> heights_;
    FrameTicker* ticker_;
};

// "Karma Balance": a bar split by white, black and neutral counts, and the
// legend of the three with their shares of the deck.
class KarmaBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 16;

    explicit KarmaBar(QWidget* parent = nullptr);
    void setCounts(std::int64_t white, std::int64_t black, std::int64_t neutral, std::int64_t total);
    // The legend texts, white, black and neutral: "30 (50%)".
    std::vector<QString> legendTexts() const;
    QRectF barRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::int64_t, 3> counts_{};
    std::int64_t total_ = 0;
};

// "Suit Distribution": four signs over their counts; nothing without suits.
class SuitDistribution : public QWidget {
    Q_OBJECT
public:
    explicit SuitDistribution(QWidget* parent = nullptr);
    void setCounts(const std::array<std::int64_t, 4>& counts);
    const std::array<std::int64_t, 4>& counts() const { return counts_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::int64_t, 4> counts_{};
};

// "Deck Statistics": cost curve, karma balance and suits; nothing at all while
// the deck is empty.
class DeckStats : public QWidget {
    Q_OBJECT
public:
    DeckStats(const Clock& clock, const Pacer& pacer, QWidget* parent = nullptr);
    void refresh(const DeckDraft* draft);
    CostCurve* costCurve() const { return curve_; }
    KarmaBar* karmaBar() const { return karma_; }
    SuitDistribution* suits() const { return suits_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CostCurve* curve_;
    KarmaBar* karma_;
    SuitDistribution* suits_;
};

}  // namespace veyra
