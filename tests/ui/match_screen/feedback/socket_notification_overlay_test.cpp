/*
 * Checks the popups that announce a triggered card above its board cell: their place, entrance,
 * colours, art and text, and how the overlay gathers them. A popup is built from an event, a
 * function that finds a cell's corner, a cell size, a clock and an asset bundle, and is stacked as
 * banner, miniature and an optional description bar. Most expectations are single pixels read at
 * places worked out from that stack, so they count on the entrance being over. The last test joins
 * controller, stream and overlay, where deliver() has to run before new notifications appear.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "async/pacer.h"
#include "base/clock.h"
#include "feedback/board_units.h"
#include "feedback/socket_notification_controller.h"
#include "../../paint_test_support.h"
#include "services/directory_asset_bundle.h"
#include "ui/match_screen/feedback/socket_notification_overlay.h"

namespace veyra {
namespace {

using painttest::deliver;
using painttest::expectRgbNear;
using painttest::paintInto;

// Cells 50 px with the board's 8 px margin and no gaps: (5, 3) has its
// top-left corner at (158, 258), so its popup rests at (113, 78).
QPointF cellCorner(const Position& p) { return QPointF(p.col * 50.0 + 8, p.row * 50.0 + 8); }

// Gives each test its own temporary folder, mounted as the bundle's "assets/", so a file saved
// under the folder's assets/cards can be asked for as "assets/cards/..." and disappears with the
// rig.
struct NotificationRig {
    FakeClock clock{1'700'000'000'000'000};
    Pacer pacer{Pacer::Mode::manual};
    SocketNotificationController controller{pacer, clock};
    QTemporaryDir dir;
    DirectoryAssetBundle bundle;

    NotificationRig() {
        bundle.mount("assets/", dir.path().toStdString() + "/assets");
        QDir().mkpath(dir.path() + "/assets/cards");
    }

    // A popup for one event at (5, 3), its entrance over.
    SocketNotificationPopup popup(CardPtr card, const std::string& karma = "white",
                                  std::optional<std::string> description = std::nullopt,
                                  const std::string& name = "Ember Sprite") {
        // Position holds the row first: (5, 3) is row 5, column 3, so x is 3 * 50 + 8 = 158 and y
        // is 5 * 50 + 8 = 258.
        SocketNotificationPopup popup(SocketNotificationEvent(name, karma, Position(5, 3), description, card, clock),
                                      cellCorner, 50, clock, &bundle);
        // Moves the clock shared by the whole rig, so popups made earlier grow older as well. That
        // does no harm to pixel checks, since they stay at rest once 400 ms have passed.
        clock.advanceMillis(400);
        return popup;
    }
    static QImage frame(const SocketNotificationPopup& popup) {
        return paintInto(400, 400, [&](QPainter& p) { popup.paint(p); });
    }
};

CardPtr cardWithArt(const std::string& type, const std::string& imagePath, std::int64_t cost = 3) {
    Json extra = {{"type", type}, {"cost", cost}};
    // With an empty path the card gets no "art" entry at all, not an entry with an empty path.
    if (!imagePath.empty()) extra["art"] = {{"imagePath", imagePath}};
    return board_units::cardOf("Ember Sprite", extra);
}

TEST(SocketNotificationOverlayTest, PopupRestsCentredOverItsCellAfterItsEntrance) {
    NotificationRig rig;
    // Built directly, because rig.popup() would move the clock past the entrance that is examined
    // here.
    SocketNotificationPopup popup(SocketNotificationEvent("Ember Sprite", "white", Position(5, 3), std::nullopt,
                                                          nullptr, rig.clock),
                                  cellCorner, 50, rig.clock, &rig.bundle);
    const double height = TriggeredBanner::height() + MiniCardPreview::kHeight;
    // The frame is the resting place even at age 0: slide and scale are applied on top of it. Its
    // middle, 113 + 70 = 183, is the middle of the cell, 158 + 25.
    EXPECT_EQ(popup.frameRect(), QRectF(113, 78, 140, height));

    struct Case {
        double ms;
        double opacity;
        double slide;
        double scale;
    };
    // Comes to about 1.088, so at 200 ms the popup has already gone past its goal: the slide is
    // slightly negative and the scale is about 1.035, before both settle at 0 and 1.
    const double back = 1 + 2.70158 * -0.125 + 1.70158 * 0.25;  // the overshooting curve half way
    for (const Case& c : {Case{0, 0, height / 2, 0.6}, Case{200, 0.875, height / 2 * (1 - back), 0.6 + 0.4 * back},
                          Case{400, 1, 0, 1}}) {
        SCOPED_TRACE(c.ms);
        const auto entrance = popup.entranceAt(c.ms);
        EXPECT_NEAR(entrance.opacity, c.opacity, 1e-4);
        EXPECT_NEAR(entrance.slide, c.slide, 1e-3);
        EXPECT_NEAR(entrance.scale, c.scale, 1e-4);
    }

    EXPECT_TRUE(painttest::isBlank(NotificationRig::frame(popup)));  // at opacity 0
    rig.clock.advanceMillis(400);
    const QImage image = NotificationRig::frame(popup);
    expectRgbNear(image.pixelColor(183, 78), 0xFFFFD700, 2);  // the banner's top border
    const int miniMiddle = static_cast<int>(78 + TriggeredBanner::height() + 50);
    expectRgbNear(image.pixelColor(113, miniMiddle), 0xFFFFD700, 2);  // the miniature's side borders
    // The last column inside the frame: 113 + 140 - 1.
    expectRgbNear(image.pixelColor(252, miniMiddle), 0xFFFFD700, 2);
    EXPECT_LT(image.pixelColor(110, miniMiddle).alpha(), 200);  // only the glow outside
}

TEST(SocketNotificationOverlayTest, TypeIconByCardType) {
    struct Case {
        const char* type;
        IconId icon;
    };
    // A missing card has an icon of its own, the wand, while an unknown type gets the question
    // mark. Types are compared with their case, so "Unit" is unknown.
    EXPECT_EQ(typeIconFor(nullptr), IconId::wand);
    for (const Case& c : {Case{"unit", IconId::person}, Case{"spell", IconId::wand},
                          Case{"item", IconId::shield}, Case{"building", IconId::house},
                          Case{"socket", IconId::helpOutline}, Case{"Unit", IconId::helpOutline}}) {
        SCOPED_TRACE(c.type);
        const CardPtr card = cardWithArt(c.type, "");
        EXPECT_EQ(typeIconFor(card.get()), c.icon);
    }
}

TEST(SocketNotificationOverlayTest, WithoutACardTheMiniatureShowsAGradientAndNoCost) {
    NotificationRig rig;
    const auto bare = rig.popup(nullptr);
    const auto carded = rig.popup(cardWithArt("unit", ""));
    // The miniature's rectangle is worked out by hand from the resting place, just under the
    // banner; it matches the painted one only because both popups have finished their entrance.
    const QRectF mini(113, 78 + TriggeredBanner::height(), 140, 100);
    EXPECT_FALSE(MiniCardPreview::costBadgeRect(mini, bare.event()).has_value());
    const auto cost = MiniCardPreview::costBadgeRect(mini, carded.event());
    ASSERT_TRUE(cost.has_value());

    const int row = static_cast<int>(mini.top()) + 12;
    const QPoint open(183, row);
    const QPoint costPlace(static_cast<int>(cost->center().x()), row);
    const QImage bareImage = NotificationRig::frame(bare);
    // Colours of the gradient do not change along a row, so the place where a cost would be must
    // equal the middle exactly. Anything painted there would break the match.
    EXPECT_EQ(bareImage.pixelColor(costPlace), bareImage.pixelColor(open));  // one gradient row, no badge
    EXPECT_NE(bareImage.pixelColor(open).rgb(), QColor::fromRgba(0xFF424242).rgb());

    const QImage cardImage = NotificationRig::frame(carded);
    expectRgbNear(cardImage.pixelColor(open), 0xFF424242, 1);  // the fallback art
    bool bolt = false;
    // Looks for one strongly yellow pixel anywhere in the badge, because the exact outline of the
    // bolt depends on how it is drawn and smoothed.
    for (int x = static_cast<int>(cost->left()); x < cost->right() && !bolt; ++x)
        for (int y = static_cast<int>(cost->top()); y < cost->bottom() && !bolt; ++y) {
            const QColor c = cardImage.pixelColor(x, y);
            bolt = c.red() > 230 && c.green() > 190 && c.blue() < 110;
        }
    EXPECT_TRUE(bolt);
}

TEST(SocketNotificationOverlayTest, KarmaColoursTheBannerAndTheDescriptionBar) {
    struct Case {
        const char* karma;
        std::uint32_t border;
        std::uint32_t barBorder;
        std::uint32_t barFill;
    };
    // The last row shows that karma is compared with its case: "Black" gets the neutral colours,
    // as does a plain "neutral".
    for (const Case& c : {Case{"white", 0xFFFFD700, 0xFFFFD700, 0xE6FFFFFF},
                          Case{"black", 0xFF8B00FF, 0xFF8B00FF, 0xE61A0A2E},
                          Case{"neutral", 0xFF6B8E9F, 0xFF6B8E9F, 0xE62C2C3C},
                          Case{"Black", 0xFF6B8E9F, 0xFF6B8E9F, 0xE62C2C3C}}) {
        SCOPED_TRACE(c.karma);
        NotificationRig rig;
        const auto popup = rig.popup(nullptr, c.karma, "Deal 2 damage.");
        const QImage image = NotificationRig::frame(popup);
        expectRgbNear(image.pixelColor(183, 78), c.border, 2);
        const int barTop = static_cast<int>(78 + TriggeredBanner::height() + 100);
        // The bar's height is what remains of the popup below barTop; half of it leads to a row
        // well away from the corners, where the left border can be read.
        const int barMiddle = barTop + static_cast<int>((popup.height() - (barTop - 78)) / 2);
        expectRgbNear(image.pixelColor(113, barMiddle), c.barBorder, 2);
        // The fill's alpha is 0xE6, or 230 of 255, so a tenth of what lies below shows through;
        // that is why the tolerance is 30 here and 2 for the solid borders.
        expectRgbNear(image.pixelColor(120, barTop + 4), c.barFill, 30);
    }
}

TEST(SocketNotificationOverlayTest, NoDescriptionNoBar) {
    NotificationRig rig;
    const auto plain = rig.popup(nullptr, "white");
    const auto described = rig.popup(nullptr, "white", "Heal 3.");
    EXPECT_DOUBLE_EQ(plain.height(), TriggeredBanner::height() + 100);
    EXPECT_GT(described.height(), plain.height() + 20);
    // Six pixels under the miniature: inside the bar if there is one, otherwise already outside
    // the popup.
    const int belowMini = static_cast<int>(78 + TriggeredBanner::height() + 100) + 6;
    EXPECT_GT(NotificationRig::frame(described).pixelColor(150, belowMini).lightness(), 200);  // white bar
    EXPECT_LT(NotificationRig::frame(plain).pixelColor(150, belowMini).alpha(), 200);          // shadow only
}

TEST(SocketNotificationOverlayTest, CardArtFromAFileOrTheBundleElseTheFallback) {
    NotificationRig rig;
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(rig.dir.path() + "/assets/cards/blue.png"));
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    const QString localPath = rig.dir.path() + "/green.png";
    ASSERT_TRUE(green.save(localPath));
    QFile broken(rig.dir.path() + "/assets/cards/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    // Closing writes the buffered bytes to disk, so the loader meets a file that exists but cannot
    // be decoded, a different case from the missing one.
    broken.close();

    struct Case {
        std::string path;
        CardArtBackground::Source source;
        std::uint32_t colour;  // near the miniature's top, beside the type badge
    };
    // Two ways lead to real art: a bundle path or a file on disk. A path with ".." ends in the
    // fallback even though it would lead to blue.png, which exists. The bundle's 16 px picture
    // colours a point only 12 px from the top, so it is stretched over the area, while the local
    // file leaves the dark 0xFF212121 there.
    for (const Case& c : {Case{"", CardArtBackground::Source::fallback, 0xFF424242},
                          Case{"assets/cards/missing.png", CardArtBackground::Source::fallback, 0xFF424242},
                          Case{"assets/cards/broken.png", CardArtBackground::Source::fallback, 0xFF424242},
                          Case{"assets/cards/../cards/blue.png", CardArtBackground::Source::fallback, 0xFF424242},
                          Case{"assets/cards/blue.png", CardArtBackground::Source::bundle, 0xFF0000FF},
                          Case{localPath.toStdString(), CardArtBackground::Source::localFile, 0xFF212121}}) {
        SCOPED_TRACE(c.path);
        const auto popup = rig.popup(cardWithArt("spell", c.path));
        EXPECT_EQ(popup.art().source(), c.source);
        const QImage image = NotificationRig::frame(popup);
        expectRgbNear(image.pixelColor(150, static_cast<int>(78 + TriggeredBanner::height()) + 12), c.colour, 2);
        if (c.source == CardArtBackground::Source::localFile) {
            // A small file stays at its own size in the middle (the shade darkens it a little).
            expectRgbNear(image.pixelColor(183, static_cast<int>(78 + TriggeredBanner::height()) + 44), 0xFF00FF00, 15);
        }
    }
}

TEST(SocketNotificationOverlayTest, CardNameIsPlainTextOfAtMostTwoLines) {
    // Markup must come back letter for letter, as one line, and not be read as bold text.
    EXPECT_EQ(MiniCardPreview::nameLines("<b>Hi</b>", 128), QStringList{"<b>Hi</b>"});
    const QStringList long_ = MiniCardPreview::nameLines("The Exceedingly Long Name of an Ancient Socket Relic", 128);
    ASSERT_EQ(long_.size(), 2);
    // The name needs more than two lines, so the second one is cut and ends in an ellipsis
    // (U+2026).
    EXPECT_TRUE(long_[1].endsWith(QChar(0x2026)));
    NotificationRig rig;
    // Each popup is painted right after its own 400 ms, so both have the same age and the pictures
    // can differ only through the name.
    const QImage tagged = NotificationRig::frame(rig.popup(nullptr, "white", std::nullopt, "<b>Hi</b>"));
    const QImage plain = NotificationRig::frame(rig.popup(nullptr, "white", std::nullopt, "Hi"));
    EXPECT_NE(tagged, plain);
}

TEST(SocketNotificationOverlayTest, OverlayCopiesTheLiveNotificationsThenFollowsTheStreams) {
    NotificationRig rig;
    rig.controller.showNotification(nullptr, "First", std::nullopt, "white", Position(1, 1));
    SocketNotificationOverlay overlay(rig.controller, cellCorner, 50, rig.clock, &rig.bundle);
    // Nothing has been delivered yet, so this popup was copied from the controller when the
    // overlay was built.
    ASSERT_EQ(overlay.popups().size(), 1u);
    deliver();  // the stream brings the same event again
    // Still one: an event that the overlay already holds must not get a second popup when the
    // stream repeats it.
    ASSERT_EQ(overlay.popups().size(), 1u);
    EXPECT_TRUE(overlay.isTicking());

    for (const char* name : {"Second", "Third", "Fourth"}) {
        // Gives each notification a time of its own, although they share one cell.
        rig.clock.advanceMillis(10);
        rig.controller.showNotification(nullptr, name, std::nullopt, "black", Position(2, 2));
    }
    deliver();
    std::vector<std::string> names;
    for (auto it = overlay.popups().begin(); it != overlay.popups().end(); ++it)
        names.push_back(it->second->event().cardName);
    // Four were shown and three remain, so the oldest made room for the newest. No timer removed
    // it, since the manual pacer is never advanced here. The popups are walked from oldest to
    // newest.
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "Third", "Fourth"}));

    // Longer than the 400 ms entrance; a popup at age 0 has opacity 0 and would leave the picture
    // blank.
    rig.clock.advanceMillis(500);
    const QImage image = paintInto(400, 400, [&](QPainter& p) { overlay.paintLayer(p); });
    EXPECT_FALSE(painttest::isBlank(image));
}

}  // namespace
}  // namespace veyra
