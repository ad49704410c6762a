#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>

#include "model/match/draw_vfx_info.h"
#include "ui/kit/layers/announcement_overlay.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

// The colours and icon of a draw banner, chosen by its effect's id.
struct DrawNotificationTheme {
    std::uint32_t primaryColor = 0;    // icon, card name, border, glow, badge
    std::uint32_t secondaryColor = 0;  // where the background gradient ends
    std::uint32_t darkColor = 0;       // where it starts
    IconId icon = IconId::fannedCards;

    bool operator==(const DrawNotificationTheme&) const = default;
};
// "gold" before "dark", case-sensitive; anything else is light blue.
DrawNotificationTheme drawNotificationTheme(const std::string& vfxId);

// "1 card", else "<n> cards".
QString drawCountText(std::int64_t cardCount);

// The banner's opacity, vertical shift in pixels and scale at a progress of
// the run (0..1).
double drawNotificationOpacityAt(double progress);
double drawNotificationShiftAt(double progress);
double drawNotificationScaleAt(double progress);

// A banner that drops in at the top of the match screen when an effect makes
// a player draw extra cards: the card that caused it, who drew and how many.
// It runs a fixed 1900 ms at every speed and completes once (at its end or
// its removal); input passes through to the board beneath.
class CardDrawNotificationOverlay : public AnnouncementOverlay {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "cardDrawNotification";
    static constexpr Timeline::Duration kDuration{1900};
    static constexpr double kTop = 60;

    // The clock and pacer are the match's and must outlive the overlay.
    CardDrawNotificationOverlay(DrawVfxInfo drawInfo, QString playerName, std::function<void()> onComplete,
                                const Clock& clock, const Pacer& pacer, QWidget* parent = nullptr);

    const DrawVfxInfo& drawInfo() const { return drawInfo_; }
    const DrawNotificationTheme& theme() const { return theme_; }
    // The second line: "<player> drew <count text>".
    QString drawnLine() const;
    // "+<count text>".
    QString badgeText() const;
    double opacity() const { return drawNotificationOpacityAt(progress()); }
    double scale() const { return drawNotificationScaleAt(progress()); }
    // The banner at full size, with the shift of this moment.
    QRectF bannerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawVfxInfo drawInfo_;
    QString playerName_;
    DrawNotificationTheme theme_;
};

}  // namespace veyra
