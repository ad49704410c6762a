#pragma once

#include <QWidget>

#include "ui/match_screen/banners/banner_looks.h"

namespace veyra {

// A box in the middle of the match screen that says what to place and
// where: an icon, a title and a subtitle in one colour family. It covers the
// screen but takes no input, so taps fall through to the board beneath.
class CenteredPhaseBanner : public QWidget {
    Q_OBJECT
public:
    explicit CenteredPhaseBanner(QWidget* parent = nullptr);

    void setLook(const CenteredPhaseBannerLook& look);
    const CenteredPhaseBannerLook& look() const { return look_; }
    CenteredPhaseBannerSizes sizes() const;
    // The box, centred in the banner.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CenteredPhaseBannerLook look_;
};

}  // namespace veyra
