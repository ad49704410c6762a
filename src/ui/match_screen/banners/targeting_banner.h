#pragma once

#include <QWidget>
#include <functional>

#include "ui/match_screen/banners/banner_looks.h"

namespace veyra {

class PaintedButton;

// The bar on the match screen while a spell's or a battle ability's target
// is being chosen: what is being aimed, how many targets are valid, and a
// button that calls the aiming off. The host places it, `look().height`
// high, where it covers none of the board's squares.
class TargetingBanner : public QWidget {
    Q_OBJECT
public:
    explicit TargetingBanner(TargetingKind kind, QWidget* parent = nullptr);

    // `name` is the card's (or the ability unit's card's) name, shown as
    // plain text and cut to the room it has.
    void setInputs(const QString& name, std::int64_t validCount, int screenWidth, std::function<void()> onCancel);

    TargetingKind kind() const { return kind_; }
    const TargetingBarLook& look() const { return look_; }
    PaintedButton* cancelButton() const { return cancel_; }
    // Where the label and badge are drawn now.
    QRectF labelRect() const;
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    TargetingKind kind_;
    TargetingBarLook look_;
    std::function<void()> onCancel_;
    PaintedButton* cancel_ = nullptr;
};

}  // namespace veyra
