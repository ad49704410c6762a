/*
 * Paints single-colour icons from SVG files, parsing a file when its icon is first needed and
 * keeping the rendered pictures for later paints. A paint turns the box into a side in device
 * pixels and looks up a picture by icon, side, colour and pixel ratio. On a miss it fetches the
 * parsed SVG, renders it, tints it and stores the result, emptying the store first if the new
 * picture would pass the byte bound. Parsed files and pictures live in one State per library,
 * changed without a lock, so calls on a library must not overlap.
 */
#include "ui/kit/paint/icons.h"

#include <QImage>
#include <QPaintDevice>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "base/log.h"
#include "services/asset_bundle.h"

namespace veyra {

namespace {

struct IconFile {
    IconId id;
    std::string_view fileName;
};

// File names in declaration order (checked below), so an id indexes the table.
constexpr IconFile kIconFiles[] = {
    {IconId::grass, "grass.svg"},
    {IconId::square, "square.svg"},
    {IconId::waterRipples, "water_ripples.svg"},
    {IconId::compassRuler, "compass_ruler.svg"},
    {IconId::waves, "waves.svg"},
    {IconId::warning, "warning.svg"},
    {IconId::noEntry, "no_entry.svg"},
    {IconId::tree, "tree.svg"},
    {IconId::beachUmbrella, "beach_umbrella.svg"},
    {IconId::sailboat, "sailboat.svg"},
    {IconId::helpOutline, "help_outline.svg"},
    {IconId::scissors, "scissors.svg"},
    {IconId::arrowUp, "arrow_up.svg"},
    {IconId::dumbbell, "dumbbell.svg"},
    {IconId::flame, "flame.svg"},
    {IconId::bolt, "bolt.svg"},
    {IconId::wand, "wand.svg"},
    {IconId::psychology, "psychology.svg"},
    {IconId::moon, "moon.svg"},
    {IconId::flask, "flask.svg"},
    {IconId::boxingGlove, "boxing_glove.svg"},
    {IconId::person, "person.svg"},
    {IconId::shield, "shield.svg"},
    {IconId::stackedCards, "stacked_cards.svg"},
    {IconId::star, "star.svg"},
    {IconId::castle, "castle.svg"},
    {IconId::house, "house.svg"},
    {IconId::pointingHand, "pointing_hand.svg"},
    {IconId::sun, "sun.svg"},
    {IconId::crosshair, "crosshair.svg"},
    {IconId::arrowDown, "arrow_down.svg"},
    {IconId::eye, "eye.svg"},
    {IconId::eyeOff, "eye_off.svg"},
    {IconId::chevronRight, "chevron_right.svg"},
    {IconId::concentricCircles, "concentric_circles.svg"},
    {IconId::sparkles, "sparkles.svg"},
    {IconId::virus, "virus.svg"},
    {IconId::trendingDown, "trending_down.svg"},
    {IconId::stopwatch, "stopwatch.svg"},
    {IconId::infinity, "infinity.svg"},
    {IconId::funnel, "funnel.svg"},
    {IconId::medal, "medal.svg"},
    {IconId::gavel, "gavel.svg"},
    {IconId::gem, "gem.svg"},
    {IconId::drinkingGlass, "drinking_glass.svg"},
    {IconId::storageBoxOutline, "storage_box_outline.svg"},
    {IconId::boltCircle, "bolt_circle.svg"},
    {IconId::groupRemove, "group_remove.svg"},
    {IconId::binOutline, "bin_outline.svg"},
    {IconId::heart, "heart.svg"},
    {IconId::hand, "hand.svg"},
    {IconId::close, "close.svg"},
    {IconId::helpFilled, "help_filled.svg"},
    {IconId::plus, "plus.svg"},
    {IconId::microchip, "microchip.svg"},
    {IconId::prohibited, "prohibited.svg"},
    {IconId::hourglass, "hourglass.svg"},
    {IconId::power, "power.svg"},
    {IconId::powerOff, "power_off.svg"},
    {IconId::play, "play.svg"},
    {IconId::videoCamera, "video_camera.svg"},
    {IconId::robot, "robot.svg"},
    {IconId::link, "link.svg"},
    {IconId::walking, "walking.svg"},
    {IconId::storageBox, "storage_box.svg"},
    {IconId::target, "target.svg"},
    {IconId::minusCircle, "minus_circle.svg"},
    {IconId::heartOutline, "heart_outline.svg"},
    {IconId::clockwiseArrow, "clockwise_arrow.svg"},
    {IconId::check, "check.svg"},
    {IconId::loop, "loop.svg"},
    {IconId::plusCircleFilled, "plus_circle_filled.svg"},
    {IconId::chevronLeft, "chevron_left.svg"},
    {IconId::mapPin, "map_pin.svg"},
    {IconId::checkCircle, "check_circle.svg"},
    {IconId::refresh, "refresh.svg"},
    {IconId::wrench, "wrench.svg"},
    {IconId::fannedCards, "fanned_cards.svg"},
    {IconId::kick, "kick.svg"},
    {IconId::bandage, "bandage.svg"},
    {IconId::trophy, "trophy.svg"},
    {IconId::plusCircle, "plus_circle.svg"},
    {IconId::coinDollar, "coin_dollar.svg"},
    {IconId::stackedSheets, "stacked_sheets.svg"},
    {IconId::picture, "picture.svg"},
    {IconId::history, "history.svg"},
    {IconId::clock, "clock.svg"},
    {IconId::personAdd, "person_add.svg"},
    {IconId::fourArrows, "four_arrows.svg"},
    {IconId::flash, "flash.svg"},
    {IconId::waterDrop, "water_drop.svg"},
    {IconId::electricBolt, "electric_bolt.svg"},
    {IconId::info, "info.svg"},
    {IconId::speedometer, "speedometer.svg"},
    {IconId::tune, "tune.svg"},
    {IconId::leftRightArrows, "left_right_arrows.svg"},
    {IconId::upDownArrows, "up_down_arrows.svg"},
    {IconId::gear, "gear.svg"},
    {IconId::disk, "disk.svg"},
    {IconId::error, "error.svg"},
    {IconId::skip, "skip.svg"},
    {IconId::dice, "dice.svg"},
    {IconId::insect, "insect.svg"},
    {IconId::gameController, "game_controller.svg"},
    {IconId::code, "code.svg"},
    {IconId::backpack, "backpack.svg"},
    {IconId::stars, "stars.svg"},
    {IconId::group, "group.svg"},
    {IconId::searchOff, "search_off.svg"},
    {IconId::clearAll, "clear_all.svg"},
    {IconId::playCircle, "play_circle.svg"},
    {IconId::pause, "pause.svg"},
    {IconId::flower, "flower.svg"},
    {IconId::grinningFace, "grinning_face.svg"},
    {IconId::book, "book.svg"},
    {IconId::wifi, "wifi.svg"},
    {IconId::wifiOff, "wifi_off.svg"},
    {IconId::gift, "gift.svg"},
    {IconId::sync, "sync.svg"},
    {IconId::leaderboard, "leaderboard.svg"},
    {IconId::map, "map.svg"},
    {IconId::branchingTree, "branching_tree.svg"},
    {IconId::exit, "exit.svg"},
    {IconId::arrowBack, "arrow_back.svg"},
    {IconId::search, "search.svg"},
    {IconId::mouse, "mouse.svg"},
    {IconId::castleOutline, "castle_outline.svg"},
    {IconId::errorOutline, "error_outline.svg"},
    {IconId::list, "list.svg"},
    {IconId::emptyTray, "empty_tray.svg"},
    {IconId::sweep, "sweep.svg"},
    {IconId::barChart, "bar_chart.svg"},
    {IconId::personRemove, "person_remove.svg"},
    {IconId::grid, "grid.svg"},
    {IconId::newNote, "new_note.svg"},
    {IconId::folderOpen, "folder_open.svg"},
    {IconId::starBadge, "star_badge.svg"},
    {IconId::dashboard, "dashboard.svg"},
    {IconId::starCircle, "star_circle.svg"},
    {IconId::compactView, "compact_view.svg"},
    {IconId::speaker, "speaker.svg"},
    {IconId::brush, "brush.svg"},
    {IconId::gamepad, "gamepad.svg"},
    {IconId::aspectRatio, "aspect_ratio.svg"},
    {IconId::musicNote, "music_note.svg"},
    {IconId::equalizer, "equalizer.svg"},
    {IconId::fullscreen, "fullscreen.svg"},
    {IconId::fullscreenExit, "fullscreen_exit.svg"},
    {IconId::hqBadge, "hq_badge.svg"},
    {IconId::screenRotation, "screen_rotation.svg"},
    {IconId::keyboard, "keyboard.svg"},
    {IconId::accountCircle, "account_circle.svg"},
    {IconId::copyright, "copyright.svg"},
    {IconId::checkCircleOutline, "check_circle_outline.svg"},
    {IconId::starOutline, "star_outline.svg"},
    {IconId::lock, "lock.svg"},
    {IconId::lockOpen, "lock_open.svg"},
    {IconId::moreVertical, "more_vertical.svg"},
};

constexpr std::size_t kIconCount = std::size(kIconFiles);

// Runs at compile time. Entry i must hold the id whose value is i, which rules out gaps, swaps and
// duplicates and lets iconFileName index the table without a search.
constexpr bool filesInDeclarationOrder() {
    for (std::size_t i = 0; i < kIconCount; ++i) {
        if (static_cast<std::size_t>(kIconFiles[i].id) != i) return false;
    }
    // Ties the table's length to the enum: moreVertical has to stay the last id, because ids are
    // counted up to it. An icon added to the enum needs its row at the same position here.
    return static_cast<std::size_t>(IconId::moreVertical) + 1 == kIconCount;
}
static_assert(filesInDeclarationOrder(), "kIconFiles must list every IconId once, in declaration order");

// Copies the ids out of the table while compiling, so the list that allIcons hands out cannot
// differ from the table.
constexpr std::array<IconId, kIconCount> makeAllIcons() {
    std::array<IconId, kIconCount> ids{};
    for (std::size_t i = 0; i < kIconCount; ++i) ids[i] = kIconFiles[i].id;
    return ids;
}
constexpr std::array<IconId, kIconCount> kAllIcons = makeAllIcons();

// The closing slash is needed, as iconPath joins folder and file name with nothing between them.
constexpr std::string_view kIconFolder = "assets/icons/";

// Rendered pictures beyond this many bytes empty the cache: a screen paints a
// few dozen icons at a handful of sizes, so this is only a bound.
constexpr qint64 kMaxCachedBytes = 8 * 1024 * 1024;

// (id, side in device pixels, colour, device pixel ratio)
using PictureKey = std::tuple<int, int, QRgb, qreal>;

// The icon's coverage rendered at `side` pixels and filled with `color`.
// Kept as an image: the raster engine draws it as fast as a pixmap, and the
// game's library may outlive the application object at exit.
QImage render(QSvgRenderer& renderer, int side, const QColor& color, qreal dpr) {
    // A new QImage holds undefined pixels, so it is cleared before the SVG is drawn over it; what
    // the drawing leaves untouched must stay transparent for the tint below.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is given its pixel ratio and returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, side, side));
        // SourceIn keeps the alpha already drawn and replaces the colour, so an SVG's own colours
        // do not show. The alphas multiply: a pixel half covered, tinted with a colour of alpha
        // 128, ends near 64.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    // Set only after drawing. With a ratio of 2 in place earlier, the painter would count in
    // logical units and the rectangle of `side` would come out twice as large as the image.
    image.setDevicePixelRatio(dpr);
    return image;
}

}  // namespace

// What a library holds between paints: parsed files by icon, finished pictures by key, and the
// counts that go with them.
struct IconLibrary::State {
    struct Source {
        // Set at the first attempt, whether it succeeds or not, so a missing or broken file is
        // read and logged once and not at every paint.
        bool tried = false;
        std::unique_ptr<QSvgRenderer> renderer;  // null: missing or broken
    };

    // Not owned; null selects the game's bundle. It is read whenever an icon is first needed, so
    // it has to outlive the painting and not just the constructor.
    const AssetBundle* bundle;
    std::array<Source, kIconCount> sources;
    std::map<PictureKey, QImage> pictures;
    // The sum of the sizes of `pictures`; the two must be changed together, or the bound in paint
    // goes wrong.
    qint64 bytes = 0;
    // Counts every render over the library's life and is not reset when `pictures` is emptied.
    std::size_t renders = 0;

    // The parsed SVG of an icon, loaded on the first request. The pointer stays owned by
    // `sources`; null means the icon cannot be drawn.
    QSvgRenderer* renderer(IconId id) {
        Source& source = sources[static_cast<std::size_t>(id)];
        if (!source.tried) {
            source.tried = true;
            source.renderer = load(id);
        }
        return source.renderer.get();
    }

    std::unique_ptr<QSvgRenderer> load(IconId id) const {
        const std::string path = iconPath(id);
        // This local hides the member `bytes`, which counts picture memory and is not touched
        // here.
        QByteArray bytes;
        try {
            // The game's bundle is asked for only when a file is read and no other bundle was
            // given, so building a library does not reach for it.
            bytes = (bundle ? *bundle : AssetBundle::game()).readBytes(path);
        } catch (const std::exception& error) {
            Log::write("Icons", error.what());
            return nullptr;
        }
        // Bytes that were read may still fail to parse, which the renderer reports through isValid
        // rather than by throwing.
        auto parsed = std::make_unique<QSvgRenderer>(bytes);
        if (!parsed->isValid()) {
            Log::write("Icons", "Not a valid SVG: " + path);
            return nullptr;
        }
        return parsed;
    }
};

IconLibrary::IconLibrary(const AssetBundle* bundle) : state_(std::make_unique<State>()) { state_->bundle = bundle; }

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
IconLibrary::~IconLibrary() = default;

IconLibrary& IconLibrary::game() {
    static IconLibrary library;
    return library;
}

void IconLibrary::paint(QPainter& painter, IconId id, const QRectF& box, const QColor& color) {
    // The icon is a square on the shorter side: a box of 40 by 24 gives a side of 24, with 8 left
    // free at both ends.
    const double side = std::min(box.width(), box.height());
    // The negated test also turns away a side that is NaN. An empty box or a fully transparent
    // colour returns before a file is loaded or a picture stored.
    if (!(side > 0) || color.alpha() == 0) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A side of 24 at a ratio of 1.5 gives 36 pixels; a side of 0.2 rounds to 0 and is raised to
    // 1, so the image is never empty. Only the device's ratio counts here, not a scale set on the
    // painter.
    const int pixels = std::max(1, static_cast<int>(std::lround(side * dpr)));
    // The colour includes its alpha, so an icon that fades takes a picture per alpha value. The
    // ratio is part of the key because the image carries it: 24 at 2.0 and 48 at 1.0 are both 48
    // pixels but stay apart.
    const PictureKey key{static_cast<int>(id), pixels, color.rgba(), dpr};

    State& state = *state_;
    auto found = state.pictures.find(key);
    if (found == state.pictures.end()) {
        QSvgRenderer* renderer = state.renderer(id);
        // An icon that could not be loaded draws nothing and leaves the cache and counts as they
        // were.
        if (!renderer) return;
        QImage picture = render(*renderer, pixels, color, dpr);
        // Four bytes a pixel: 48 by 48 takes 9216 bytes, so about 910 such pictures fit within the
        // bound.
        const qint64 size = qint64(pixels) * pixels * 4;
        // Everything is dropped at once, with no order of use kept, and before the insertion, so
        // the new picture survives. One larger than the whole bound is still stored and goes at
        // the next miss.
        if (state.bytes + size > kMaxCachedBytes) {
            state.pictures.clear();
            state.bytes = 0;
        }
        state.bytes += size;
        ++state.renders;
        found = state.pictures.emplace(key, std::move(picture)).first;
    }
    // The target is in the painter's logical units, centred on the box, while the source rectangle
    // below is in the image's own pixels.
    const QRectF target(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.drawImage(target, found->second, QRectF(found->second.rect()));
}

// Falls when a full cache is emptied, whereas renderCount only grows; a paint that leaves
// renderCount unchanged rendered nothing new.
std::size_t IconLibrary::cachedCount() const { return state_->pictures.size(); }
std::size_t IconLibrary::renderCount() const { return state_->renders; }

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const IconId> allIcons() { return kAllIcons; }

// The id is used as an index without a check, so it must be one of the declared values.
std::string_view iconFileName(IconId id) { return kIconFiles[static_cast<std::size_t>(id)].fileName; }

// IconId::grass gives "assets/icons/grass.svg", the path State::load asks the bundle for.
std::string iconPath(IconId id) { return std::string(kIconFolder) + std::string(iconFileName(id)); }

// Goes through the one shared library, so all callers of this function reuse the same pictures.
void paintIcon(QPainter& painter, IconId id, const QRectF& box, const QColor& color) {
    IconLibrary::game().paint(painter, id, box, color);
}

}  // namespace veyra
