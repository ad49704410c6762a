#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <string>
#include <string_view>

// File access of the portraits: the developer image folder's files and the
// SVG pictures. Pictures are rendered once per source and size and then
// drawn from a bounded cache; a file that is missing, unreadable or not a
// picture gives a null image, and the caller shows its fallback.
namespace veyra {

class ArtImageCache;
class AssetBundle;

// The developer folder's file standing for the bundle path `assetPath`, or
// empty when there is none. The answer is remembered per path for the run.
std::string checkFileExists(std::string_view assetPath, ArtImageCache* art = nullptr);

// The raster picture in the file at `filePath`, scaled to fit within
// `pixels` without cropping; null when it cannot be decoded.
QImage buildImageFromFile(const std::string& filePath, QSize pixels);

// The SVG picture in the file at `filePath`, scaled to cover a square of
// `side` pixels; null when the file cannot be read or parsed.
QImage buildSvgFromFile(const std::string& filePath, int side);

// The SVG asset at `assetPath` of `bundle` (null: the game's bundle), scaled
// to cover a square of `side` pixels; null when it is refused, missing or
// does not parse.
QImage buildSvgFromAsset(std::string_view assetPath, int side, const AssetBundle* bundle = nullptr);


namespace detail {
// `svg` rendered to cover a square of `side` pixels, the picture centred
// and cut at the square's edges; null when it does not parse.
QImage renderSvgToCover(const QByteArray& svg, int side);
}  // namespace detail

}  // namespace veyra
