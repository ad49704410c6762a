#pragma once

#include <QWidget>

#include "ui/match_screen/banners/banner_looks.h"

namespace veyra {

// The corner banner of the battle phase: which unit acts now, whose it is and
// how fast, in its owner's colour. It is as large as its content; the host
// places it with battlePhaseBannerRect.
class BattlePhaseBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "battlePhaseBanner";

    explicit BattlePhaseBanner(QWidget* parent = nullptr);

    void setLook(const BattlePhaseBannerLook& look);
    const BattlePhaseBannerLook& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BattlePhaseBannerLook look_;
};

}  // namespace veyra
