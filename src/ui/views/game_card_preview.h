#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "model/card/card_model.h"
#include "ui/kit/paint/icons.h"

class QPainter;

// The face of one card at any size: the art (or a placeholder) under a top
// band with the cost, suit and type and a bottom band with the name, inside a
// frame coloured by the card's karma. The hand, the activation announcement
// and the deck builder's tiles draw it.
namespace veyra {

class ArtImageCache;

struct CardFaceInputs {
    CardPtr card;
    double width = 0;
    double height = 0;
    std::optional<std::uint32_t> glowColor;
    double glowOpacity = 0;
    bool isDimmed = false;
    // Behind the art; black when absent.
    std::optional<std::uint32_t> backgroundColor;
};

// The sizes a face is drawn with.
struct CardFaceMetrics {
    double scale = 0;  // width / 160: the frame and shadows only
    bool compact = false;  // height below 200
    double borderWidth = 0;
    double cornerRadius = 0;
    double karmaShadowSpread = 0;
    double karmaShadowBlur = 0;
    double glowSpread = 0;
    double glowBlur = 0;
    double costFontSize = 0;
    double suitFontSize = 0;
    double typeFontSize = 0;
    double nameFontSize = 0;
    double badgeGap = 0;
    // Added to each band's row: the band's height beyond its content.
    double bandPadding = 0;

    bool operator==(const CardFaceMetrics&) const = default;
};

CardFaceMetrics cardFaceMetrics(double width, double height);

// The lines of the card's name in the bottom band of a face of that size: at
// most two, the last cut with "…" when the name needs more.
QStringList cardFaceNameLines(const CardModel& card, double width, double height);

// Where a face of that size shows the card's cost (with its suit below it),
// from the face's top-left corner.
QRectF cardFaceCostBadge(const CardModel& card, double width, double height);

// The card face's own karma rule: "white" amber, "black" deep purple,
// "neutral" grey, any other value blue.
std::uint32_t cardFaceKarmaColor(std::string_view karma);

// Draws faces into any painter. The face itself (frame, art, bands, texts) is
// composed once per card, size in device pixels, dimming and background into
// a bounded cache; the shadows and glow come from the kit's blur sprites.
class CardFacePainter {
public:
    // `art` null: the game's art cache.
    explicit CardFacePainter(ArtImageCache* art = nullptr);
    ~CardFacePainter();
    CardFacePainter(const CardFacePainter&) = delete;
    CardFacePainter& operator=(const CardFacePainter&) = delete;

    static CardFacePainter& game();

    // Draws the face with its top-left corner at `topLeft`; a null card or a
    // size that is not finite and above 0 draws nothing.
    void paint(QPainter& painter, QPointF topLeft, const CardFaceInputs& inputs);

    std::size_t composeCount() const { return composed_; }

private:
    struct Cache;
    QImage compose(const CardFaceInputs& inputs, const CardFaceMetrics& metrics, QSize pixels, qreal dpr);
    void buildCardArt(QPainter& painter, const QRectF& face, const CardModel& card);
    static void buildArtPlaceholder(QPainter& painter, const QRectF& face, const CardModel& card);
    static void buildTopBand(QPainter& painter, const QRectF& face, const CardModel& card,
                             const CardFaceMetrics& metrics);
    static void buildBottomBand(QPainter& painter, const QRectF& face, const CardModel& card,
                                const CardFaceMetrics& metrics);

    ArtImageCache* art_;
    std::unique_ptr<Cache> cache_;
    std::size_t composed_ = 0;
};

// The face as a widget of exactly width x height (zero size when there is
// nothing to show), drawn through the game's face painter.
class GameCardPreview : public QWidget {
public:
    explicit GameCardPreview(CardFaceInputs inputs, QWidget* parent = nullptr);

    // The static form: the face drawn through the game's face painter.
    static void paint(QPainter& painter, QPointF topLeft, const CardFaceInputs& inputs);

    // The placeholder's icon: a unit a person, a spell the wand, a socket the
    // bolt, equipment the shield, anything else stacked cards.
    static IconId getCardTypeIcon(const CardModel& card);
    // The colour of the card's suit, else of its stats' suit.
    static std::uint32_t getSuitColor(const CardModel& card);

    const CardFaceInputs& inputs() const { return inputs_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardFaceInputs inputs_;
    bool empty_ = false;
};

}  // namespace veyra
