/*
 * Draws the picture of who plays a side: an AI character's portrait as a square widget, and the
 * wider card frame that holds either that portrait or a camera placeholder for a human. The
 * drawing sits in static functions that take a painter and the inputs, so the frame can paint a
 * portrait inside its own box without creating a second widget. Portrait pictures go through one
 * selection routine that tries a file found on disk, then the bundled art, then a gradient with
 * the name's initial. The frame derives a look from its inputs and keeps its finished picture in a
 * pixmap; new inputs, new sources or another widget size or pixel ratio lead to a repaint of it.
 * Sizes are fractions of one side length in logical pixels, while paddings, the grid step and the
 * frame's corners and borders are fixed.
 */
#include "ui/views/player/player_portrait.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/player/ai_character_portrait_file_io.h"
#include "ui/views/player/side_palette.h"
#include "ui/views/temp_art_overlay.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr double kGridStep = 20;
constexpr const char* kAssetsPrefix = "assets/";
constexpr const char* kSvgSuffix = ".svg";

constexpr std::uint32_t kPlaceholderFill = palette::darkGrey;
constexpr std::uint32_t kPlaceholderBorder = 0xFF757575;  // grey 600
constexpr std::uint32_t kPlaceholderIcon = 0xFF9E9E9E;    // grey 500
constexpr std::uint32_t kTurnGreen = palette::green;

// The room around the frame's box that its glow needs: spread 2 + blur 12.
constexpr double kFrameGlowRoom = 14;

QRectF square(QPointF topLeft, double side) { return QRectF(topLeft, QSizeF(side, side)); }

// Image sizes are asked for in device pixels so that a picture stays sharp on a scaled screen: a
// 100 px side at ratio 1.5 gives 150. A painter without a device counts as ratio 1.
int devicePixels(double logical, const QPainter& painter) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return static_cast<int>(std::lround(logical * dpr));
}

// The image drawn into `target`, centred at its natural size in logical
// pixels when it is smaller (a fitted picture keeps its shape).
void drawCentred(QPainter& painter, const QRectF& target, const QImage& image) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF logical(image.width() / dpr, image.height() / dpr);
    // An image of 200 x 100 device pixels at ratio 2 is 100 x 50 logical, so in a 100 x 100 target
    // it starts 25 px below the top and touches both sides.
    const QPointF at(target.center().x() - logical.width() / 2, target.center().y() - logical.height() / 2);
    painter.drawImage(QRectF(at, logical), image);
}

// Open, stroked with round ends, never filled.
void paintCornerBracket(QPainter& painter, const QRectF& box, const QColor& color, double strokeWidth,
                        detail::BracketCorner corner) {
    const auto points = detail::cornerBracketPoints(corner, box.width(), box.height());
    // The second point is the corner itself, so the round join lands there and the two arms end in
    // round caps.
    QPainterPath path(box.topLeft() + points[0]);
    path.lineTo(box.topLeft() + points[1]);
    path.lineTo(box.topLeft() + points[2]);
    painter.save();
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void paintWebcamGrid(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setPen(QPen(color, 1));
    // The offsets are relative to the box, so the grid starts at its left and top edges wherever
    // the box lies on the painter.
    for (double x : detail::webcamGridLines(box.width()))
        painter.drawLine(QPointF(box.left() + x, box.top()), QPointF(box.left() + x, box.bottom()));
    for (double y : detail::webcamGridLines(box.height()))
        painter.drawLine(QPointF(box.left(), box.top() + y), QPointF(box.right(), box.top() + y));
    painter.restore();
}

// A text in a rounded box with 6 px left and right and 2 px above and below.
QSizeF chipSize(const QFont& font, const QString& text, double iconSize, double gap) {
    const QFontMetricsF metrics(font);
    // The gap counts only with an icon; a chip without one is just its text and the padding. With
    // a 20 px icon, a gap of 2 and text 40 px wide, the width is 12 + 22 + 40 = 74.
    const double iconPart = iconSize > 0 ? iconSize + gap : 0;
    return QSizeF(12 + iconPart + metrics.horizontalAdvance(text), 4 + std::max(metrics.height(), iconSize));
}

}  // namespace

// ---------------------------------------------------------------------------
// Pure parts

namespace detail {

std::array<QPointF, 3> cornerBracketPoints(BracketCorner corner, double w, double h) {
    switch (corner) {
    case BracketCorner::topLeft:
        return {QPointF(0, h), QPointF(0, 0), QPointF(w, 0)};
    case BracketCorner::topRight:
        return {QPointF(0, 0), QPointF(w, 0), QPointF(w, h)};
    case BracketCorner::bottomLeft:
        return {QPointF(0, 0), QPointF(0, h), QPointF(w, h)};
    case BracketCorner::bottomRight:
        // The last corner leaves the switch for the return below it, so every path through the
        // function returns a value.
        break;
    }
    return {QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
}

std::vector<double> webcamGridLines(double extent) {
    std::vector<double> lines;
    // The limit is exclusive, so no line falls on the far edge: an extent of 50 gives 20 and 40,
    // an extent of 40 gives only 20.
    for (double at = kGridStep; at < extent; at += kGridStep) lines.push_back(at);
    return lines;
}

std::optional<std::uint32_t> parseColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    // Checking the length before reading bounds the loop: eight digits of four bits fill the
    // 32-bit value exactly, and nothing is shifted out.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int nibble = 0;
        if (c >= '0' && c <= '9') nibble = c - '0';
        else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
        else return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(nibble);
    }
    // Six digits leave the top byte at zero, which would be fully transparent, so full alpha is
    // put there: "#FF8000" becomes 0xFFFF8000, while "#80FF8000" keeps its own alpha of 0x80.
    return digits.size() == 6 ? (0xFF000000u | value) : value;
}

// The prefix test is case-sensitive and takes the slash with it, so "portraits/a.png" becomes
// "assets/portraits/a.png" and a path that already has the prefix does not get it twice.
std::string portraitAssetPath(std::string_view path) {
    if (path.starts_with(kAssetsPrefix)) return std::string(path);
    return std::string(kAssetsPrefix) + std::string(path);
}

bool isSvgPortrait(std::string_view path) { return path.ends_with(kSvgSuffix); }

TurnMarkerLayout turnMarkerLayout(double size, double innerRight, double innerTop) {
    TurnMarkerLayout layout;
    layout.font = kitFont(KitFamily::sans, 0.08 * size, fontWeight::bold);
    layout.iconSize = 0.1 * size;
    // The icon size and the gap of 2 given here must match the offsets used for the text below,
    // because the chip's width is measured from them.
    const QSizeF chip = chipSize(layout.font, kPortraitTurnText, layout.iconSize, 2);
    // The chip is anchored by its right edge, 6 px inside the picture, so a wider text makes it
    // grow to the left.
    layout.chip = QRectF(QPointF(innerRight - 6 - chip.width(), innerTop + 6), chip);
    // For a size of 200 the icon is 20 px and the text starts 28 px into the chip. The chip is 34
    // px plus the text's width, so the text's room is 6 px wider than the text was measured.
    const double textLeft = layout.chip.left() + 6 + layout.iconSize + 2;
    layout.text = QRectF(textLeft, layout.chip.top(), layout.chip.right() - textLeft, chip.height());
    return layout;
}

QString portraitInitial(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (text.isEmpty()) return QStringLiteral("?");
    // A character outside the basic plane is two UTF-16 units.
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // Capitals are made after the cut, and the result can be longer than one character: a name
    // starting with "ß" gives "SS".
    return text.left(length).toUpper();
}

}  // namespace detail

// ---------------------------------------------------------------------------
// AICharacterPortrait

AICharacterPortrait::AICharacterPortrait(AICharacterPortraitInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

// The size hint follows the inputs, so the layout is told as well as the painter. New sources
// change only the picture, which is why setSources asks for a repaint alone.
void AICharacterPortrait::setInputs(AICharacterPortraitInputs inputs) {
    inputs_ = std::move(inputs);
    updateGeometry();
    update();
}

void AICharacterPortrait::setSources(PortraitSources sources) {
    sources_ = sources;
    update();
}

QSize AICharacterPortrait::sizeHint() const {
    // Written as a negated comparison so that a size that is not a number is turned away together
    // with zero and negative ones.
    if (!(inputs_.size > 0)) return QSize(0, 0);
    // Rounded up so that a fractional side still fits: 80.5 asks for 81.
    const int side = static_cast<int>(std::ceil(inputs_.size));
    return QSize(side, side);
}

void AICharacterPortrait::paintEvent(QPaintEvent*) {
    if (!(inputs_.size > 0)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The portrait keeps its own size and is centred: a side of 80 in a widget 100 px wide starts
    // at 10.
    paint(painter, QPointF((width() - inputs_.size) / 2, (height() - inputs_.size) / 2), inputs_, sources_);
}

// Text that does not parse becomes grey here, whereas the frame falls back to the hue of its side.
std::uint32_t AICharacterPortrait::parseColor(const std::string& text) {
    return detail::parseColor(text).value_or(palette::grey);
}

PortraitPicture AICharacterPortrait::pictureFor(const AICharacterPortraitInputs& inputs,
                                                const PortraitSources& sources) {
    if (!inputs.personality) return PortraitPicture::placeholder;
    const CharacterAppearance& look = inputs.personality->character.appearance;
    // A null painter makes the shared routine go through the same choice of picture without
    // drawing. The two zero colours are not read then, since only the drawn fallback uses them.
    return buildImageOrFallback(nullptr, square({}, inputs.size), look.portraitPath,
                                inputs.personality->character.name, 0, 0, sources);
}

PortraitPicture AICharacterPortrait::paint(QPainter& painter, QPointF topLeft,
                                           const AICharacterPortraitInputs& inputs, const PortraitSources& sources) {
    const double s = inputs.size;
    if (!(s > 0)) return PortraitPicture::placeholder;
    const QRectF box = square(topLeft, s);
    if (!inputs.personality) {
        buildPlaceholder(painter, box);
        return PortraitPicture::placeholder;
    }
    const AICharacter& character = inputs.personality->character;
    const std::uint32_t primary = parseColor(character.appearance.primaryColor);
    const std::uint32_t accent = parseColor(character.appearance.accentColor);

    QRectF pictureArea = box;
    // Saved before the clip is set and restored at the end, so that the rounded clip does not stay
    // on the caller's painter.
    painter.save();
    if (inputs.showFrame) {
        const double border = 0.04 * s;
        // The frame and its shadow are drawn before the clip, which would otherwise cut them off.
        // A side of 100 gives a 4 px border, corners of 10, a shadow of blur 15 and spread 2, and
        // a picture area of 92 x 92.
        paintBox(painter, box,
                 styles::boxStyle(Qt::NoBrush, border, primary, CornerRadii::all(0.1 * s),
                                 {styles::boxShadow(palette::atPercent(primary, 40), 0.15 * s, 0.02 * s)}));
        pictureArea = box.adjusted(border, border, -border, -border);
        // Intersecting keeps a clip that the caller has already set, instead of replacing it and
        // letting the picture spill outside.
        painter.setClipPath(roundedBoxPath(pictureArea, CornerRadii::all(0.08 * s)), Qt::IntersectClip);
    }
    const PortraitPicture picture =
        buildImageOrFallback(&painter, pictureArea, character.appearance.portraitPath, character.name, primary,
                             accent, sources);
    // The mark goes on after the picture and inside the same clip, whichever picture was chosen,
    // the colour fallback included.
    if (character.appearance.isTemp) paintTempMark(painter, pictureArea, TempMarkStyle{});
    painter.restore();
    return picture;
}

// Chooses the picture and, given a painter, draws it. The image is loaded in both cases, because
// whether loading gives a null image decides between the real kind and the fallback. Both callers
// pass a square area, and the code relies on that by taking the side from the width alone.
PortraitPicture AICharacterPortrait::buildImageOrFallback(QPainter* painter, const QRectF& area,
                                                          const std::string& path, const std::string& name,
                                                          std::uint32_t primary, std::uint32_t accent,
                                                          const PortraitSources& sources) {
    // Used for an empty path and for an image that could not be had, so both cases look the same
    // and report the same kind.
    auto fallback = [&] {
        if (painter) buildColorFallback(*painter, area, name, primary, accent);
        return PortraitPicture::colorFallback;
    };
    if (path.empty()) return fallback();
    const std::string asset = detail::portraitAssetPath(path);
    const std::string file = checkFileExists(asset, sources.art);
    // Without a painter there is no pixel ratio to go by, so the logical side is used, cut to a
    // whole number and kept at 1 or more.
    const int side = painter ? devicePixels(area.width(), *painter) : std::max(1, static_cast<int>(area.width()));

    QImage image;
    PortraitPicture kind;
    // The suffix decides how the picture is read, and the presence of a file decides where from.
    // An SVG therefore does not go through the art cache, whether it comes from disk or from the
    // bundle.
    if (detail::isSvgPortrait(path)) {
        image = file.empty() ? buildSvgFromAsset(asset, side, sources.bundle) : buildSvgFromFile(file, side);
        kind = file.empty() ? PortraitPicture::bundleSvg : PortraitPicture::developerSvg;
    } else if (!file.empty()) {
        image = buildImageFromFile(file, QSize(side, side));
        kind = PortraitPicture::developerImage;
    } else {
        // Sources without an art cache mean the game's own one. The cache is asked for the
        // prefixed path, the same one that was looked up on disk.
        ArtImageCache& art = sources.art ? *sources.art : ArtImageCache::game();
        image = art.cover(asset, QSize(side, side));
        kind = PortraitPicture::bundleImage;
    }
    if (image.isNull()) return fallback();
    if (painter) {
        // A picture read from a developer's file may be smaller than the area in one direction, so
        // it is centred at its own shape; the other kinds are stretched over the whole area.
        if (kind == PortraitPicture::developerImage) drawCentred(*painter, area, image);
        else painter->drawImage(area, image);
    }
    return kind;
}

// The gradient runs from corner to corner, from 30 to 60 percent of the primary colour, with the
// initial in the accent colour at half the area's width: 46 px in an area of 92.
void AICharacterPortrait::buildColorFallback(QPainter& painter, const QRectF& area, const std::string& name,
                                             std::uint32_t primary, std::uint32_t accent) {
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(palette::atPercent(primary, 30)));
    gradient.setColorAt(1, QColor::fromRgba(palette::atPercent(primary, 60)));
    painter.fillRect(area, gradient);
    paintText(painter, area, detail::portraitInitial(name),
              styles::textStyle(kitFont(KitFamily::sans, 0.5 * area.width(), fontWeight::bold), accent,
                               Qt::AlignCenter));
}

void AICharacterPortrait::buildPlaceholder(QPainter& painter, const QRectF& box) {
    const double s = box.width();
    paintBox(painter, box, styles::boxStyle(QColor::fromRgba(kPlaceholderFill), 0.04 * s, kPlaceholderBorder,
                                           CornerRadii::all(0.1 * s)));
    // The icon takes half the side and is placed from the box's centre, so a box of 100 leaves 25
    // px around it.
    const double icon = 0.5 * s;
    paintIcon(painter, IconId::robot, QRectF(box.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
              QColor::fromRgba(kPlaceholderIcon));
}

// ---------------------------------------------------------------------------
// PlayerPortraitFrame

std::optional<std::uint32_t> PlayerPortraitFrame::parseColor(const std::string& text) {
    return detail::parseColor(text);
}

// Gathers every choice that depends on side, turn and personality, so the widget's size, its
// look() and the painting follow the same rules. It draws nothing and needs no widget.
PortraitFrameLook portraitFrameLook(const PortraitFrameInputs& inputs) {
    const SidePalette& side = sidePalette(inputs.isPlayer2);
    PortraitFrameLook look;
    // A size that is zero, negative or not a number becomes 0, which makes the box empty; sizeHint
    // and paintEvent test for that. A size of 150 at 4:3 gives a box of 200 x 150.
    const double s = inputs.size > 0 ? inputs.size : 0;
    look.box = QSizeF(inputs.aspectRatio * s, s);
    std::optional<std::uint32_t> primary;
    std::optional<std::uint32_t> accent;
    if (inputs.personality) {
        primary = detail::parseColor(inputs.personality->character.appearance.primaryColor);
        accent = detail::parseColor(inputs.personality->character.appearance.accentColor);
    }
    // Each colour falls back on its own: a character with a valid primary and an unreadable accent
    // keeps the first and takes the side's shade for the second. A human player gets both from the
    // side.
    look.primary = primary.value_or(side.shade400);
    look.accent = accent.value_or(side.shade200);
    look.glow = inputs.isCurrentTurn;
    look.borderWidth = inputs.isCurrentTurn ? 3 : 2;
    // The turn shows in the border twice, 3 px of full accent instead of 2 px of primary at 60
    // percent.
    look.borderColor = inputs.isCurrentTurn ? look.accent : palette::atPercent(look.primary, 60);
    look.tag = inputs.isPlayer2 ? kPortraitPlayer2Tag : kPortraitPlayer1Tag;
    look.tagColor = side.shade800;
    look.showTurnMarker = inputs.isCurrentTurn;
    look.showName = inputs.showName;
    look.humanPlaceholder = !inputs.personality;
    // Name and title stay empty when names are off. A character's name takes precedence over the
    // player's name, and only a character has a title.
    if (inputs.showName) {
        look.name = QString::fromStdString(inputs.personality ? inputs.personality->character.name : inputs.playerName);
        if (inputs.personality) look.title = QString::fromStdString(inputs.personality->character.title);
    }
    return look;
}

PlayerPortraitFrame::PlayerPortraitFrame(PortraitFrameInputs inputs, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Goes through setInputs so that the look is derived from the start and matches the stored
    // inputs.
    setInputs(std::move(inputs));
}

void PlayerPortraitFrame::setInputs(PortraitFrameInputs inputs) {
    // Every rebuild of the column hands the same inputs again: keep the picture then.
    if (!(inputs == inputs_)) picture_ = QPixmap();
    // The comparison has to come before this line, which overwrites the old inputs. The look is
    // then derived from the stored copy, because the parameter has been moved from.
    inputs_ = std::move(inputs);
    look_ = portraitFrameLook(inputs_);
    updateGeometry();
    update();
}

void PlayerPortraitFrame::setSources(PortraitSources sources) {
    sources_ = sources;
    // The comparison in setInputs does not cover the sources, so the kept picture is dropped here
    // in any case.
    picture_ = QPixmap();
    update();
}

QSize PlayerPortraitFrame::sizeHint() const {
    if (look_.box.isEmpty()) return QSize(0, 0);
    // Room for the glow is added on both sides whether or not it is the player's turn, so the
    // widget keeps its size when the turn changes. A box of 200 x 150 asks for 228 x 178.
    return QSize(static_cast<int>(std::ceil(look_.box.width() + 2 * kFrameGlowRoom)),
                 static_cast<int>(std::ceil(look_.box.height() + 2 * kFrameGlowRoom)));
}

QRectF PlayerPortraitFrame::boxRect() const {
    return QRectF(QPointF((width() - look_.box.width()) / 2, (height() - look_.box.height()) / 2), look_.box);
}

void PlayerPortraitFrame::paintEvent(QPaintEvent*) {
    if (look_.box.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty()) return;
    // A dropped picture has size 0 x 0, which cannot match, so it is painted again here. The ratio
    // is compared too, since 200 px at ratio 1 and 100 px at ratio 2 need the same number of
    // pixels but a different scale.
    if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio) {
        picture_ = QPixmap(pixels);
        // Set before the painter is opened, so that drawing happens in logical coordinates and the
        // portrait can read the ratio from the pixmap to size its images.
        picture_.setDevicePixelRatio(ratio);
        // A new pixmap has undefined contents, and the area around the rounded box has to stay
        // see-through.
        picture_.fill(Qt::transparent);
        QPainter picturePainter(&picture_);
        picturePainter.setRenderHint(QPainter::Antialiasing);
        paint(picturePainter, boxRect(), inputs_, sources_);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PlayerPortraitFrame::paint(QPainter& painter, const QRectF& box, const PortraitFrameInputs& inputs,
                                const PortraitSources& sources) {
    const PortraitFrameLook look = portraitFrameLook(inputs);
    const double s = inputs.size;
    if (!(s > 0) || box.isEmpty()) return;
    const SidePalette& side = sidePalette(inputs.isPlayer2);

    // Blur 12 and spread 2 add up to the 14 px of kFrameGlowRoom; a larger glow needs a larger
    // room there, or it is cut at the widget's edge. The plain shadow reaches 4 + 2 = 6 px
    // downwards and fits as well.
    const BoxShadow shadow = look.glow
                                 ? styles::boxShadow(palette::atPercent(look.accent, 50), 12, 2)
                                 : styles::boxShadow(palette::atPercent(palette::black, 30), 4, 0, QPointF(0, 2));
    // Drawn before the clip is set, because the shadow lies outside the box.
    paintBox(painter, box, styles::boxStyle(QColor(Qt::black), 0, 0, CornerRadii::all(8), {shadow}));

    const QRectF inner = box.adjusted(look.borderWidth, look.borderWidth, -look.borderWidth, -look.borderWidth);
    painter.save();
    // Everything up to the restore is cut to the rounded inside of the border. The order of the
    // layers matters: the shade darkens the picture, and the texts and chips lie on top of it.
    painter.setClipPath(roundedBoxPath(inner, CornerRadii::all(6)), Qt::IntersectClip);
    // a. the gradient
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgba(palette::atPercent(look.primary, 20)));
    gradient.setColorAt(1, QColor::fromRgba(palette::atPercent(palette::black, 87)));
    painter.fillRect(inner, gradient);
    // b. the picture
    if (look.humanPlaceholder) buildHumanPlaceholder(painter, inner, s, look.primary);
    else buildAIPortrait(painter, inner, inputs, sources);
    // c. the bottom shade
    const QRectF shade(inner.left(), inner.bottom() - 0.35 * s, inner.width(), 0.35 * s);
    QLinearGradient shadeGradient(shade.topLeft(), shade.bottomLeft());
    // Qt's transparent is black with alpha 0, so the fade runs through black without a tint.
    shadeGradient.setColorAt(0, Qt::transparent);
    shadeGradient.setColorAt(1, QColor::fromRgba(palette::atPercent(palette::black, 80)));
    painter.fillRect(shade, shadeGradient);
    // d. the name and title
    if (look.showName) {
        const QFont nameFont = kitFont(KitFamily::sans, 0.12 * s, fontWeight::bold);
        const QFont titleFont = kitFont(KitFamily::sans, 0.09 * s, fontWeight::regular, true);
        const double nameHeight = QFontMetricsF(nameFont).height();
        // Text is stacked upwards from 6 px above the bottom. Without a title its height is 0 and
        // the name moves down into its place; with heights of 20 and 15 the name starts 35 px
        // above that line.
        const double titleHeight = look.title.isEmpty() ? 0 : QFontMetricsF(titleFont).height();
        const double left = inner.left() + 6;
        const double width = inner.width() - 12;
        const double bottom = inner.bottom() - 6;
        paintText(painter, QRectF(left, bottom - titleHeight - nameHeight, width, nameHeight), look.name,
                  styles::textStyle(nameFont, palette::white, Qt::AlignLeft | Qt::AlignVCenter, 1,
                                   {styles::textShadow(palette::black, 4)}));
        if (!look.title.isEmpty())
            paintText(painter, QRectF(left, bottom - titleHeight, width, titleHeight), look.title,
                      styles::textStyle(titleFont, palette::dimmedWhite, Qt::AlignLeft | Qt::AlignVCenter));
    }
    // e. the turn marker
    if (look.showTurnMarker) {
        const detail::TurnMarkerLayout marker = detail::turnMarkerLayout(s, inner.right(), inner.top());
        const double icon = marker.iconSize;
        paintBox(painter, marker.chip, styles::boxStyle(QColor::fromRgba(kTurnGreen), 0, 0, CornerRadii::all(8)));
        paintIcon(painter, IconId::play,
                  QRectF(marker.chip.left() + 6, marker.chip.center().y() - icon / 2, icon, icon), Qt::white);
        paintText(painter, marker.text, kPortraitTurnText,
                  styles::textStyle(marker.font, palette::white, Qt::AlignLeft | Qt::AlignVCenter));
    }
    // f. the tag
    const QFont tagFont = kitFont(KitFamily::sans, 0.1 * s, fontWeight::bold);
    // No icon and no gap, so the tag is its text plus padding. It sits at the top left, opposite
    // the turn marker.
    const QSizeF tagSize = chipSize(tagFont, look.tag, 0, 0);
    const QRectF tag(QPointF(inner.left() + 6, inner.top() + 6), tagSize);
    paintBox(painter, tag, styles::boxStyle(QColor::fromRgba(side.shade800), 0, 0, CornerRadii::all(4)));
    paintText(painter, tag, look.tag, styles::textStyle(tagFont, palette::white, Qt::AlignCenter));
    // Ends the inner clip, which would otherwise cut away the border that is drawn next along the
    // outer edge.
    painter.restore();

    // The border over the picture's edge.
    paintBox(painter, box, styles::boxStyle(Qt::NoBrush, look.borderWidth, look.borderColor, CornerRadii::all(8)));
}

void PlayerPortraitFrame::buildAIPortrait(QPainter& painter, const QRectF& area, const PortraitFrameInputs& inputs,
                                          const PortraitSources& sources) {
    // The portrait is a square of 80 percent of the frame's height, 160 px for 200, centred so
    // that the gradient shows around it. It is drawn without its own frame, as the card already
    // has one.
    const double side = 0.8 * inputs.size;
    AICharacterPortrait::paint(painter, area.center() - QPointF(side / 2, side / 2),
                               AICharacterPortraitInputs{inputs.personality, side, false}, sources);
}

void PlayerPortraitFrame::buildCornerBracket(QPainter& painter, const QRectF& square, std::uint32_t color,
                                             detail::BracketCorner corner) {
    paintCornerBracket(painter, square, QColor::fromRgba(palette::atPercent(color, 40)), 2, corner);
}

void PlayerPortraitFrame::buildHumanPlaceholder(QPainter& painter, const QRectF& area, double s,
                                                std::uint32_t c) {
    paintWebcamGrid(painter, area, QColor::fromRgba(palette::atPercent(c, 10)));

    const double bracket = 0.1 * s;
    // The lower brackets end where the bottom shade begins. For a size of 200 the shade is 70 px
    // high and a bracket 20, so they start 90 px above the area's bottom.
    const double lowerTop = area.bottom() - 0.35 * s - bracket;
    buildCornerBracket(painter, QRectF(area.left() + 8, area.top() + 8, bracket, bracket), c,
                       detail::BracketCorner::topLeft);
    buildCornerBracket(painter, QRectF(area.right() - 8 - bracket, area.top() + 8, bracket, bracket), c,
                       detail::BracketCorner::topRight);
    buildCornerBracket(painter, QRectF(area.left() + 8, lowerTop, bracket, bracket), c,
                       detail::BracketCorner::bottomLeft);
    buildCornerBracket(painter, QRectF(area.right() - 8 - bracket, lowerTop, bracket, bracket), c,
                       detail::BracketCorner::bottomRight);

    // The camera in its circle over the label, scaled down as a whole when
    // the group does not fit.
    const double icon = 0.25 * s;
    // Icon, padding of 8 percent on each side, and 2 px of stroke on each side: a size of 200
    // gives 50 + 32 + 4 = 86.
    const double circle = icon + 2 * 0.08 * s + 4;
    const double gap = 0.05 * s;
    const QFont labelFont = withLetterSpacing(kitFont(KitFamily::sans, 0.07 * s, fontWeight::bold), 1);
    const QFontMetricsF metrics(labelFont);
    // The text gets 8 px left and right and 2 px above and below, plus 1 px on each side for the
    // border.
    const QSizeF label(metrics.horizontalAdvance(kWebcamOverlayText) + 16 + 2, metrics.height() + 4 + 2);
    const QSizeF group(std::max(circle, label.width()), circle + gap + label.height());
    // The limit of 1 means the group is shrunk but not enlarged. The fixed paddings keep both of
    // its sides above zero, so the divisions are sound even for a very small frame.
    const double scale = std::min({1.0, area.width() / group.width(), area.height() / group.height()});

    painter.save();
    // Moves the origin to the area's centre, scales there, then steps back by half the group, so
    // the drawing below can use the group's own unscaled coordinates from its top-left corner.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-group.width() / 2, -group.height() / 2);
    // The pen is 2 px wide and centred on the outline, so the ellipse is inset by 1 px on each
    // side: 84 px plus the stroke fills the 86 px reserved for it.
    const QRectF circleRect((group.width() - circle) / 2 + 1, 1, circle - 2, circle - 2);
    painter.setPen(QPen(QColor::fromRgba(palette::atPercent(c, 30)), 2));
    painter.setBrush(QColor::fromRgba(palette::atPercent(c, 15)));
    painter.drawEllipse(circleRect);
    paintIcon(painter, IconId::videoCamera,
              QRectF(circleRect.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
              QColor::fromRgba(palette::atPercent(c, 50)));
    const QRectF labelRect(QPointF((group.width() - label.width()) / 2, circle + gap), label);
    paintBox(painter, labelRect,
             styles::boxStyle(QColor::fromRgba(palette::atPercent(c, 10)), 1, palette::atPercent(c, 20),
                             CornerRadii::all(4)));
    paintText(painter, labelRect, kWebcamOverlayText,
              styles::textStyle(labelFont, palette::atPercent(c, 40), Qt::AlignCenter));
    painter.restore();
}

}  // namespace veyra
