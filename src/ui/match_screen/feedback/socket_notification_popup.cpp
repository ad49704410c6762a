/*
 * Draws a notification as a stack of banner, card miniature and optional description bar, and
 * animates its arrival. Construction records the start time and loads the card art; each paint()
 * then turns the elapsed time into opacity, slide and scale. The first visible paint renders the
 * whole stack through paintContent() into a cached picture, and later paints only place that
 * picture. The height functions and the paint functions repeat the same fonts and paddings,
 * because the frame is sized by the former and filled by the latter, so they must change together.
 */
#include "ui/match_screen/feedback/socket_notification_popup.h"

#include <QEasingCurve>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "services/asset_bundle.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

IconId typeIconFor(const CardModel* card) {
    const std::string type = card ? card->type : std::string(kCardTypeSpell);
    if (type == kCardTypeUnit) return IconId::person;
    if (type == kCardTypeSpell) return IconId::wand;
    if (type == kCardTypeItem) return IconId::shield;
    if (type == "building") return IconId::house;
    return IconId::helpOutline;
}

namespace {

constexpr double kCorner = 10;
constexpr std::uint32_t kMiniFill = 0xFF212121;
constexpr std::uint32_t kFallbackFill = 0xFF424242;
constexpr std::uint32_t kFallbackIcon = 0xFF757575;
constexpr std::uint32_t kBoltColor = 0xFFFFD54F;

// Used for both measuring and drawing the banner, so its height follows from any change made here.
QFont bannerFont() {
    return withLetterSpacing(kitFont(KitFamily::sans, 12, 700), 2);
}
QFont nameFont() { return kitFont(KitFamily::sans, 12, 700); }
QFont costFont() { return kitFont(KitFamily::sans, 11, 700); }
QFont descriptionFont() { return kitFont(KitFamily::sans, 10, 400, true); }

// Draws lines centred horizontally from `top` down; each line plain text.
void drawLines(QPainter& painter, const QStringList& lines, const QFont& font, double left, double top, double width,
               const QColor& color) {
    // One font height per line, without extra leading; EffectDescriptionBar::height() counts lines
    // in the same step, so the text fills exactly the room reserved.
    const double lineHeight = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.setPen(color);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(left, top + i * lineHeight, width, lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
}

QString toQString(const std::string& text) { return QString::fromStdString(text); }

// Only the input is clamped. OutBack results pass 1 on the way and come back to exactly 1 at the
// end, which gives the entrance its overshoot.
double ease(QEasingCurve::Type type, double x) { return QEasingCurve(type).valueForProgress(std::clamp(x, 0.0, 1.0)); }

}  // namespace

// ---------------------------------------------------------------------------
// Card art

CardArtBackground::CardArtBackground(const CardPtr& card, const AssetBundle* bundle) {
    // A null card, a card without art and an empty path all end in an empty string here, and the
    // piece keeps its initial fallback source.
    const std::string path = card && card->art ? card->art->imagePath : std::string();
    if (path.empty()) return;
    const QString local = toQString(path);
    if (QFileInfo(local).isFile()) {
        QImage image;
        if (image.load(local)) {
            image_ = std::move(image);
            source_ = Source::localFile;
        }
        // Once a file exists at the path the bundle is not consulted, even when the file fails to
        // decode; the fallback is painted then.
        return;
    }
    // The lookup of the game's bundle sits inside the try as well, so an exception from it also
    // leaves the fallback in place instead of stopping the popup from being made.
    try {
        const AssetBundle& assets = bundle ? *bundle : AssetBundle::game();
        if (!assets.contains(path)) return;
        QImage image;
        if (image.loadFromData(assets.readBytes(path))) {
            image_ = std::move(image);
            source_ = Source::bundle;
        }
    } catch (const std::exception&) {
        // A path the bundle refuses shows the fallback like a missing one.
    }
}

void CardArtBackground::paintFallback(QPainter& painter, const QRectF& area) {
    painter.fillRect(area, argbColor(kFallbackFill));
    paintIcon(painter, IconId::stackedCards, QRectF(area.center() - QPointF(20, 20), QSizeF(40, 40)),
              argbColor(kFallbackIcon));
}

void CardArtBackground::paint(QPainter& painter, const QRectF& area) const {
    if (source_ == Source::fallback || image_.isNull()) {
        paintFallback(painter, area);
        return;
    }
    const QSizeF natural = image_.size();
    // The source decides the fit. For a 272x400 image in a 136x100 area, bundle art is scaled by
    // 0.5 to 136x200 and loses 50 pixels at top and bottom, while a local file is scaled by 0.25
    // to 68x100 and leaves the sides bare.
    QSizeF drawn;
    if (source_ == Source::bundle) {
        drawn = natural.scaled(area.size(), Qt::KeepAspectRatioByExpanding);  // cover
    } else {
        // Shrunk to fit when too large, else at its own size.
        drawn = natural.width() > area.width() || natural.height() > area.height()
                    ? natural.scaled(area.size(), Qt::KeepAspectRatio)
                    : natural;
    }
    painter.save();
    // Covering art is larger than the area in one direction, so it has to be cut here;
    // intersecting keeps whatever clip the caller has already set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image_);
    painter.restore();
}

// ---------------------------------------------------------------------------
// Banner

double TriggeredBanner::height() { return 2 + 4 + QFontMetricsF(bannerFont()).height() + 4 + 2; }

void TriggeredBanner::paint(QPainter& painter, const QRectF& rect, const QColor& border) {
    const QPainterPath shape = roundedBoxPath(rect, {kCorner, kCorner, 0, 0});
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, atOpacity(border, 0.9));
    fill.setColorAt(1, atOpacity(border, 0.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shape);
    // A 2 pixel pen straddles its path, so the outline runs 1 pixel inside the box to stay within
    // it, and its radius is 1 smaller to keep the corners concentric with the fill.
    painter.setPen(QPen(border, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedBoxPath(rect.adjusted(1, 1, -1, -1), {kCorner - 1, kCorner - 1, 0, 0}));

    const QFont font = bannerFont();
    // The insets undo what height() adds: 2 of border and 4 of padding above and below leave one
    // font height for the text.
    const QRectF textRect = rect.adjusted(2, 6, -2, -6);
    const QString text = QString::fromLatin1(kText);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // The shadow goes first, 1 pixel right and down, so that the white text lies on top of it.
    blur::drawText(painter, textRect.translated(1, 1), flags, text, font, sigmaForBlurRadius(2),
                   QColor(0, 0, 0, 138));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textRect, flags, text);
}

// ---------------------------------------------------------------------------
// Miniature

QRectF MiniCardPreview::typeBadgeRect(const QRectF& rect) {
    // A 14 pixel icon with 4 of padding all round makes a 22 pixel square, set 4 pixels in from
    // the 2 pixel side border.
    return QRectF(rect.left() + 2 + 4, rect.top() + 4, 4 + 14 + 4, 4 + 14 + 4);
}

std::optional<QRectF> MiniCardPreview::costBadgeRect(const QRectF& rect, const SocketNotificationEvent& event) {
    if (!event.card) return std::nullopt;
    const QFontMetricsF metrics(costFont());
    const double textWidth = metrics.horizontalAdvance(QString::number(event.card->cost));
    // Padding 6, bolt 12, gap 2, the number, padding 6: a number 7 pixels wide gives a badge of
    // 33. The badge is anchored at its right edge, so longer numbers grow it to the left.
    const double width = 6 + 12 + 2 + textWidth + 6;
    const double height = 2 + std::max(12.0, metrics.height()) + 2;
    return QRectF(rect.right() - 2 - 4 - width, rect.top() + 4, width, height);
}

QStringList MiniCardPreview::nameLines(const QString& name, double width) {
    return elidedLines(name, nameFont(), width, 2);
}

void MiniCardPreview::paint(QPainter& painter, const QRectF& rect, const SocketNotificationEvent& event,
                            const QColor& border, const CardArtBackground* art) {
    // This opaque base stays visible where local art is smaller than the miniature, and lies under
    // the translucent gradient used without art.
    painter.fillRect(rect, argbColor(kMiniFill));
    const QRectF inner = rect.adjusted(2, 0, -2, 0);
    // paintContent() passes its art in every case, so there the gradient serves events without a
    // card; a card whose image is missing gets the art's own fallback.
    if (event.card && art) {
        art->paint(painter, inner);
    } else {
        QLinearGradient background(inner.topLeft(), inner.bottomLeft());
        background.setColorAt(0, atOpacity(border, 0.3));
        background.setColorAt(1, QColor(0, 0, 0, 204));
        painter.fillRect(inner, background);
    }
    QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
    // Above the first stop the shade stays fully transparent, so the top 40 of the 100 pixels keep
    // their colours; from there it darkens to the bottom, where the white name needs contrast.
    shade.setColorAt(0.4, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 179));
    painter.fillRect(inner, shade);
    // The side strips come after the art and the shade, so neither covers or dims them.
    painter.fillRect(QRectF(rect.left(), rect.top(), 2, rect.height()), border);
    painter.fillRect(QRectF(rect.right() - 2, rect.top(), 2, rect.height()), border);

    const QColor badge(0, 0, 0, 138);
    painter.setPen(Qt::NoPen);
    const QRectF typeBadge = typeBadgeRect(rect);
    painter.setBrush(badge);
    painter.drawRoundedRect(typeBadge, 4, 4);
    paintIcon(painter, typeIconFor(event.card.get()), typeBadge.adjusted(4, 4, -4, -4), border);

    if (const auto costBadge = costBadgeRect(rect, event)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge);
        painter.drawRoundedRect(*costBadge, 4, 4);
        const QRectF content = costBadge->adjusted(6, 2, -6, -2);
        paintIcon(painter, IconId::bolt, QRectF(content.left(), content.center().y() - 6, 12, 12),
                  argbColor(kBoltColor));
        painter.setFont(costFont());
        painter.setPen(Qt::white);
        // The number starts 14 pixels in, past the 12 pixel bolt and its gap of 2, matching the
        // width worked out in costBadgeRect().
        painter.drawText(QRectF(content.left() + 14, content.top(), content.width() - 14, content.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(event.card->cost));
    }

    const double textWidth = inner.width() - 8;
    const QFont font = nameFont();
    const QStringList lines = nameLines(toQString(event.cardName), textWidth);
    const double lineHeight = QFontMetricsF(font).height();
    // The name is anchored at the bottom, 4 pixels above the edge: a second line pushes the first
    // one up instead of running out of the miniature.
    const double top = inner.bottom() - 4 - lines.size() * lineHeight;
    const double shadowSigma = sigmaForBlurRadius(4);
    // All shadows are drawn before any text. In a single pass the second line's shadow would fall
    // on the letters of the first.
    for (int i = 0; i < lines.size(); ++i)
        blur::drawText(painter, QRectF(inner.left() + 4, top + i * lineHeight, textWidth, lineHeight),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines[i], font, shadowSigma, Qt::black);
    drawLines(painter, lines, font, inner.left() + 4, top, textWidth, Qt::white);
}

// ---------------------------------------------------------------------------
// Description bar

double EffectDescriptionBar::height(const QString& description, double width) {
    const QFont font = descriptionFont();
    // The wrap width takes off both borders and both 8 pixel paddings, so 140 leaves 120. paint()
    // insets its content by 10 on each side to the same 120; if the two differed, the line count
    // and thus the height could be wrong.
    const auto lines = elidedLines(description, font, width - 4 - 16, 2);
    // At least one line is reserved, so the bar does not collapse when the text yields none.
    // Otherwise the height is 16 plus one font height per line.
    return 2 + 6 + std::max<qsizetype>(1, lines.size()) * QFontMetricsF(font).height() + 6 + 2;
}

void EffectDescriptionBar::paint(QPainter& painter, const QRectF& rect, const QString& description,
                                 const SocketNotificationStyle& style) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(style.backgroundColor));
    painter.drawPath(roundedBoxPath(rect, {0, 0, kCorner, kCorner}));
    painter.setPen(QPen(argbColor(style.borderColor), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedBoxPath(rect.adjusted(1, 1, -1, -1), {0, 0, kCorner - 1, kCorner - 1}));
    const QFont font = descriptionFont();
    const QRectF content = rect.adjusted(2 + 8, 2 + 6, -2 - 8, -2 - 6);
    drawLines(painter, elidedLines(description, font, content.width(), 2), font, content.left(), content.top(),
              content.width(), argbColor(style.textColor));
}

// ---------------------------------------------------------------------------
// Popup

SocketNotificationPopup::SocketNotificationPopup(SocketNotificationEvent event, PositionToScreen cellToScreen,
                                                 double cellSize, const Clock& clock, const AssetBundle* bundle)
    : event_(std::move(event)),
      cellToScreen_(std::move(cellToScreen)),
      cellSize_(cellSize),
      clock_(clock),
      startMicros_(clock.nowMicros()),
      art_(event_.card, bundle) {}

double SocketNotificationPopup::height() const {
    if (height_) return *height_;
    double height = TriggeredBanner::height() + MiniCardPreview::kHeight;
    // An absent description adds nothing, and paintContent() then skips the bar under the same
    // condition.
    if (event_.effectDescription) height += EffectDescriptionBar::height(toQString(*event_.effectDescription), kWidth);
    height_ = height;
    return height;
}

QRectF SocketNotificationPopup::frameRect() const {
    // The cell is looked up anew at each call, so the popup follows when the mapping gives another
    // place. With a cell 80 wide at (200, 300) the frame starts at x = 200 + 40 - 70 = 170 and y =
    // 120.
    const QPointF cell = cellToScreen_(event_.position);
    return QRectF(cell.x() + cellSize_ / 2 - kWidth / 2, cell.y() - 180, kWidth, height());
}

double SocketNotificationPopup::elapsedMs() const {
    // The start time is taken before the art is loaded, as the members are initialised in that
    // order, so loading already uses up part of the entrance. The value keeps growing after the
    // entrance; entranceAt() clamps it.
    return static_cast<double>(clock_.nowMicros() - startMicros_) / 1000.0;
}

SocketNotificationPopup::Entrance SocketNotificationPopup::entranceAt(double ms) const {
    const double x = std::clamp(ms / kEntranceMs, 0.0, 1.0);
    // Slide and scale share this overshooting value. At 200 ms it is about 1.088, so the popup
    // sits slightly above its resting place at scale 1.035, with opacity 0.875; at 400 ms all
    // three reach rest exactly.
    const double back = ease(QEasingCurve::OutBack, x);
    return Entrance{ease(QEasingCurve::OutCubic, x), height() / 2 * (1 - back), 0.6 + 0.4 * back};
}

namespace {
// Room around the frame for its shadows (glow: blur 20 and spread 4; drop: 6 down, blur 12).
constexpr int kShadowMargin = 48;
}  // namespace

void SocketNotificationPopup::paint(QPainter& painter) const {
    const Entrance entrance = entranceAt(elapsedMs());
    if (entrance.opacity <= 0) return;
    const QRectF frame = frameRect();
    // Only the frame's size enters the picture, not its position, so the picture stays valid when
    // the cell moves. At 140 wide it measures 140 + 2 * 48 = 236 pixels across.
    if (picture_.isNull()) {
        picture_ = QImage(static_cast<int>(std::ceil(frame.width())) + 2 * kShadowMargin,
                          static_cast<int>(std::ceil(frame.height())) + 2 * kShadowMargin,
                          QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        p.setRenderHint(QPainter::Antialiasing);
        // paintContent() draws around the origin, so the origin moves to the picture's middle,
        // leaving the shadow margin equal on opposite sides.
        p.translate(picture_.width() / 2.0, picture_.height() / 2.0);
        paintContent(p);
    }
    painter.save();
    // Multiplying keeps an opacity the caller has already set on the painter.
    painter.setOpacity(painter.opacity() * std::clamp(entrance.opacity, 0.0, 1.0));
    const QPointF centre = frame.center() + QPointF(0, entrance.slide);
    const QPointF half(picture_.width() / 2.0, picture_.height() / 2.0);
    // The exact comparison works because the last step computes 0.6 + 0.4 * 1. At rest the picture
    // lands on whole pixels without resampling, which keeps its text sharp.
    if (entrance.scale == 1.0) {
        painter.drawImage(QPointF(std::round(centre.x() - half.x()), std::round(centre.y() - half.y())), picture_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving to the centre before scaling makes the popup grow around its middle; in the other
        // order the position would be scaled too.
        painter.translate(centre);
        painter.scale(entrance.scale, entrance.scale);
        painter.drawImage(-half, picture_);
    }
    painter.restore();
}

void SocketNotificationPopup::paintContent(QPainter& painter) const {
    const QRectF frame = frameRect();
    const QColor border = argbColor(SocketNotificationStyle::karmaBorderColor(event_.karma));
    const QColor glow = argbColor(SocketNotificationStyle::karmaGlowColor(event_.karma));
    const QRectF local(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());

    // The glow is widened by 4 on each side and its corner radius by the same 4, so it follows the
    // frame's outline evenly. Both shadows come first to lie beneath the pieces.
    blur::drawRoundedRect(painter, local.adjusted(-4, -4, 4, 4), kCorner + 4, sigmaForBlurRadius(20), glow);
    blur::drawRoundedRect(painter, local.translated(0, 6), kCorner, sigmaForBlurRadius(12), QColor(0, 0, 0, 128));

    const double bannerHeight = TriggeredBanner::height();
    TriggeredBanner::paint(painter, QRectF(local.left(), local.top(), local.width(), bannerHeight), border);
    const QRectF mini(local.left(), local.top() + bannerHeight, local.width(), MiniCardPreview::kHeight);
    MiniCardPreview::paint(painter, mini, event_, border, &art_);
    // The bar takes whatever lies below the miniature, which equals EffectDescriptionBar::height()
    // because height() summed the same three parts.
    if (event_.effectDescription)
        EffectDescriptionBar::paint(painter, QRectF(local.left(), mini.bottom(), local.width(), local.bottom() - mini.bottom()),
                                    toQString(*event_.effectDescription), event_.style());
}

}  // namespace veyra
