#pragma once

#include <QWidget>
#include <optional>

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
    // The texts' widths and heights, measured once per look: laying out text
    // costs more than drawing the banner.
    struct Measure {
        double nameColumn = 0;
        double ownerChip = 0;
        double speedChip = 0;
        double headerHeight = 0;
        double nameHeight = 0;
    };
    const Measure& measure() const;

    BattlePhaseBannerLook look_;
    mutable std::optional<Measure> measure_;
};

}  // namespace veyra
