#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_personality.h"

class QPainter;

// Who plays a side: the framed picture at the top of each player card, and
// the portrait of an AI opponent's character inside it (and, framed, in the
// pre-battle overlay). Both are drawn from their inputs alone.
namespace veyra {

class ArtImageCache;
class AssetBundle;

inline constexpr const char* kPortraitTurnText = "TURN";
inline constexpr const char* kPortraitPlayer1Tag = "P1";
inline constexpr const char* kPortraitPlayer2Tag = "P2";
inline constexpr const char* kWebcamOverlayText = "WEBCAM OVERLAY";

// Where the portraits read their pictures: null members mean the game's art
// cache and bundle.
struct PortraitSources {
    ArtImageCache* art = nullptr;
    const AssetBundle* bundle = nullptr;
};

namespace detail {

enum class BracketCorner { topLeft, topRight, bottomLeft, bottomRight };

// The open path of one corner bracket in a w x h box: three points joined by
// two lines.
std::array<QPointF, 3> cornerBracketPoints(BracketCorner corner, double w, double h);

// Where the camera grid draws its lines along an extent: 20, 40, ... below
// it, none at 0.
std::vector<double> webcamGridLines(double extent);

// A colour text: "#" and six hexadecimal digits (opaque) or eight (alpha
// first). Anything else, short forms included, does not parse: read as a
// number, "#123" would give a colour with alpha 0 and draw nothing.
std::optional<std::uint32_t> parseColor(std::string_view text);

// The bundle path of a portrait path: unchanged when it starts with
// "assets/", else below "assets/".
std::string portraitAssetPath(std::string_view path);

// Drawn as SVG: the path ends in ".svg", lower case only.
bool isSvgPortrait(std::string_view path);

// The first character of the name in capitals, "?" for an empty name.
QString portraitInitial(std::string_view name);

// The turn marker of a frame of side `size` whose picture ends at
// `innerRight`: the chip at the top right, and the room its text is drawn in,
// which runs to the chip's right padding so the text a chip was measured for
// is never cut by the layout's rounding.
struct TurnMarkerLayout {
    QFont font;
    double iconSize = 0;
    QRectF chip;
    QRectF text;
};
TurnMarkerLayout turnMarkerLayout(double size, double innerRight, double innerTop);

}  // namespace detail

// ---------------------------------------------------------------------------
// AICharacterPortrait

struct AICharacterPortraitInputs {
    AIPersonalityPtr personality;
    double size = 0;  // side of the square
    bool showFrame = false;
};

// What the portrait's picture turned out to be.
enum class PortraitPicture { placeholder, colorFallback, bundleImage, developerImage, bundleSvg, developerSvg };

class AICharacterPortrait : public QWidget {
    Q_OBJECT
public:
    explicit AICharacterPortrait(AICharacterPortraitInputs inputs = {}, QWidget* parent = nullptr);

    void setInputs(AICharacterPortraitInputs inputs);
    const AICharacterPortraitInputs& inputs() const { return inputs_; }
    void setSources(PortraitSources sources);

    // Paints the s x s portrait with its top-left corner at `topLeft` and
    // answers what its picture is.
    static PortraitPicture paint(QPainter& painter, QPointF topLeft, const AICharacterPortraitInputs& inputs,
                                 const PortraitSources& sources = {});
    // What the picture would be, without painting.
    static PortraitPicture pictureFor(const AICharacterPortraitInputs& inputs, const PortraitSources& sources = {});

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static PortraitPicture buildImageOrFallback(QPainter* painter, const QRectF& square, const std::string& path,
                                                const std::string& name, std::uint32_t primary, std::uint32_t accent,
                                                const PortraitSources& sources);
    static void buildColorFallback(QPainter& painter, const QRectF& square, const std::string& name,
                                   std::uint32_t primary, std::uint32_t accent);
    static void buildPlaceholder(QPainter& painter, const QRectF& square);
    // Grey for a text that does not parse.
    static std::uint32_t parseColor(const std::string& text);

    AICharacterPortraitInputs inputs_;
    PortraitSources sources_;
};

// ---------------------------------------------------------------------------
// PlayerPortraitFrame

struct PortraitFrameInputs {
    AIPersonalityPtr personality;
    std::string playerName;
    // The side the portrait stands for: its tag ("P1" / "P2") and its hue
    // (blue / red) follow the side, whichever side the user plays.
    bool isPlayer2 = false;
    double size = 0;  // the frame's height
    double aspectRatio = 4.0 / 3.0;
    bool showName = false;
    bool isCurrentTurn = false;

    bool operator==(const PortraitFrameInputs&) const = default;
};

// The frame's look values.
struct PortraitFrameLook {
    QSizeF box;
    std::uint32_t primary = 0;
    std::uint32_t accent = 0;
    double borderWidth = 0;
    std::uint32_t borderColor = 0;
    bool glow = false;  // the accent glow of the current turn, else a drop shadow
    QString tag;
    std::uint32_t tagColor = 0;
    bool showTurnMarker = false;
    bool showName = false;
    QString name;
    QString title;  // empty: no title line
    bool humanPlaceholder = false;

    bool operator==(const PortraitFrameLook&) const = default;
};

PortraitFrameLook portraitFrameLook(const PortraitFrameInputs& inputs);

// The frame's box is drawn centred in the widget, which may be larger so
// that the glow has room.
class PlayerPortraitFrame : public QWidget {
    Q_OBJECT
public:
    explicit PlayerPortraitFrame(PortraitFrameInputs inputs = {}, QWidget* parent = nullptr);

    void setInputs(PortraitFrameInputs inputs);
    const PortraitFrameInputs& inputs() const { return inputs_; }
    const PortraitFrameLook& look() const { return look_; }
    void setSources(PortraitSources sources);

    // Paints the frame's box at `box` (aspectRatio x size by size).
    static void paint(QPainter& painter, const QRectF& box, const PortraitFrameInputs& inputs,
                      const PortraitSources& sources = {});
    // The box within the widget.
    QRectF boxRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void buildHumanPlaceholder(QPainter& painter, const QRectF& area, double size, std::uint32_t primary);
    static void buildAIPortrait(QPainter& painter, const QRectF& area, const PortraitFrameInputs& inputs,
                                const PortraitSources& sources);
    static void buildCornerBracket(QPainter& painter, const QRectF& square, std::uint32_t color,
                                   detail::BracketCorner corner);
    // No colour for an empty text or one that does not parse.
    static std::optional<std::uint32_t> parseColor(const std::string& text);

    PortraitFrameInputs inputs_;
    PortraitFrameLook look_;
    PortraitSources sources_;
    // The painted frame: it changes only with its inputs, sources and size,
    // while the column under the board repaints on every animation frame, and
    // the glow, gradients and shadowed name cost milliseconds each time.
    QPixmap picture_;
};

}  // namespace veyra
