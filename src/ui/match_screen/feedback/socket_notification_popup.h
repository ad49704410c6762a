#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <optional>

#include "base/clock.h"
#include "feedback/socket_notification.h"
#include "model/card/card_model.h"
#include "ui/match_screen/feedback/paint_support.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

class AssetBundle;

// The icon of a card's type on the miniature: "unit" a person, "spell" a wand
// with sparkles, "item" a shield, "building" a house, anything else a
// question mark in a circle; no card counts as a spell.
IconId typeIconFor(const CardModel* card);

// A card's art behind the popup's miniature: a local file when one exists at
// the art path, else the asset of that path from the bundle (which refuses
// absolute paths and ".."), else the fallback art. The image is decoded once,
// when the piece is made; an image that fails to decode shows the fallback.
class CardArtBackground {
public:
    enum class Source { fallback, localFile, bundle };

    // `bundle` null: the game's bundle.
    CardArtBackground(const CardPtr& card, const AssetBundle* bundle);

    Source source() const { return source_; }
    void paint(QPainter& painter, const QRectF& area) const;
    // A dark grey fill with a stacked-cards icon in the middle.
    static void paintFallback(QPainter& painter, const QRectF& area);

private:
    QImage image_;
    Source source_ = Source::fallback;
};

// The "TRIGGERED!" strip at the top of the popup.
struct TriggeredBanner {
    static constexpr const char* kText = "TRIGGERED!";
    static double height();
    // `rect` is the banner's full-width box, height() high.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& border);
};

// The card miniature: art or a gradient, the type and cost badges, the name.
struct MiniCardPreview {
    static constexpr double kHeight = 100;
    static void paint(QPainter& painter, const QRectF& rect, const SocketNotificationEvent& event,
                      const QColor& border, const CardArtBackground* art);
    // The badges' boxes within the miniature at `rect`; no card, no cost badge.
    static QRectF typeBadgeRect(const QRectF& rect);
    static std::optional<QRectF> costBadgeRect(const QRectF& rect, const SocketNotificationEvent& event);
    // The name as drawn: at most two lines, the last cut with an ellipsis.
    static QStringList nameLines(const QString& name, double width);
};

// The line of effect text under the miniature.
struct EffectDescriptionBar {
    static double height(const QString& description, double width);
    static void paint(QPainter& painter, const QRectF& rect, const QString& description,
                      const SocketNotificationStyle& style);
};

// One notification above its board cell: 140 wide, centred over the cell and
// starting 180 px above its top, with a 400 ms entrance (fade, slide up from
// half its height below, grow from 0.6) and no exit.
class SocketNotificationPopup {
public:
    static constexpr double kWidth = 140;
    static constexpr double kEntranceMs = 400;

    struct Entrance {
        double opacity;
        double slide;  // pixels below the resting place
        double scale;
    };
    Entrance entranceAt(double ms) const;

    // The clock must outlive the popup; the entrance starts now.
    SocketNotificationPopup(SocketNotificationEvent event, PositionToScreen cellToScreen, double cellSize,
                            const Clock& clock, const AssetBundle* bundle);

    const SocketNotificationEvent& event() const { return event_; }
    const CardArtBackground& art() const { return art_; }
    double height() const;
    // The resting place, in the overlay's coordinates.
    QRectF frameRect() const;
    double elapsedMs() const;
    bool isAnimating() const { return elapsedMs() < kEntranceMs; }

    void paint(QPainter& painter) const;

private:
    // The popup at rest, shadows included, centred on the origin.
    void paintContent(QPainter& painter) const;

    SocketNotificationEvent event_;
    PositionToScreen cellToScreen_;
    double cellSize_;
    const Clock& clock_;
    std::int64_t startMicros_;
    CardArtBackground art_;
    // The popup's content never changes: it is drawn once into this picture
    // and the entrance only moves, scales and fades it.
    mutable QImage picture_;
    // Its height, which lays its texts out: worked out once.
    mutable std::optional<double> height_;
};

}  // namespace veyra
