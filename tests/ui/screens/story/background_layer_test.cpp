/*
 * Tests how a story backdrop is painted: black without an id, otherwise a gradient chosen by the
 * id with the image over it, and a timed fade when the id changes. The layer tests build a
 * BackgroundRig, move time by its pacer where they need to, and judge the grabbed picture, the
 * paths asked for or the captured log. With no bundle given, the rig uses one that finds nothing,
 * which leaves the gradient alone. The last two tests go to the shipped bundle, rendering its
 * pictures and matching them with the backgrounds that the episodes name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtGlobal>
#include <set>

#include "../../paint_test_support.h"
#include "services/asset_bundle.h"
#include "services/directory_asset_bundle.h"
#include "story/story_loader_service.h"
#include "story_view_fixture.h"
#include "ui/kit/paint/palette.h"
#include "ui/screens/story/background_layer.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBackgroundIds[] = {"academy_entrance", "training_grounds", "headmistress_chamber",
                                          "battle_arena",     "library",          "courtyard",
                                          "starfield",        "void",             "throne_room",
                                          "crystal_chamber"};

// A bundle that records each path it is asked for.
class BackgroundCountingBundle : public AssetBundle {
public:
    // Mutable because load() is const and still has to add to it.
    mutable std::vector<std::string> asked;

protected:
    std::optional<QByteArray> load(const std::string& path) const override {
        asked.push_back(path);
        // Answers as if the file were absent, so a test sees both the request and the layer's
        // fallback.
        return std::nullopt;
    }
    std::vector<std::string> listFiles() const override { return {}; }
};

// Members are destroyed in reverse order, so the layer, declared last, goes before the clock,
// pacer and bundle it was built with. The log comes first and so also captures what the layer
// reports while it is being built.
struct BackgroundRig {
    LogCapture log;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    BackgroundCountingBundle emptyBundle;
    std::unique_ptr<BackgroundLayer> layer;

    BackgroundRig(std::optional<std::string> id, const AssetBundle* bundle) {
        pacer.bindClock(&clock);
        layer = std::make_unique<BackgroundLayer>(std::move(id), BackgroundTransition::fade, 500ms, clock, pacer,
                                                  bundle ? bundle : &emptyBundle);
        layer->resize(320, 180);
    }
    QImage picture() const { return layer->grab().toImage(); }
};

QColor backgroundMidpoint(std::uint32_t a, std::uint32_t b) {
    return lerpColor(QColor::fromRgba(a), QColor::fromRgba(b), 0.5);
}

TEST(BackgroundLayerTest, NoIdIsPlainBlack) {
    BackgroundRig rig(std::nullopt, nullptr);
    const QImage image = rig.picture();
    for (const QPoint p : {QPoint(0, 0), QPoint(160, 90), QPoint(319, 179)}) {
        SCOPED_TRACE(p.x());
        painttest::expectRgbNear(image.pixelColor(p), palette::black, 0);
    }
}

TEST(BackgroundLayerTest, AMissingImageLeavesTheGradientUnderTheVignetteAndIsReportedOnce) {
    BackgroundRig rig(std::string("dusk_missing_file"), nullptr);
    const QImage image = rig.picture();
    const std::size_t reads = rig.emptyBundle.asked.size();
    EXPECT_GT(reads, 0u);
    // Painted again from the cached picture: nothing is read.
    rig.picture();
    // Equal counts show that the second grab did not go back to the bundle.
    EXPECT_EQ(rig.emptyBundle.asked.size(), reads);
    // A new size is a reason to draw afresh, and even then the log checked below must hold a
    // single line.
    rig.layer->resize(321, 181);
    rig.picture();
    const QColor centre = image.pixelColor(160, 90);
    // At the centre the vignette has no visible effect, so the colour is the middle of the
    // gradient: halfway from 0x21 (33) to black, about 16.
    const QColor expected = backgroundMidpoint(0xFF212121, palette::black);
    EXPECT_NEAR(centre.red(), expected.red(), 2);
    EXPECT_NEAR(centre.green(), expected.green(), 2);
    const QColor corner = image.pixelColor(2, 2);
    // The gradient starts at 33, so a corner below 29 can only come from the vignette's darkening.
    EXPECT_LT(corner.red(), 0x21 - 4);
    EXPECT_EQ(rig.log.lines(), (std::vector<std::string>{
                                   "[BackgroundLayer] Background image not found: "
                                   "assets/story/backgrounds/dusk_missing_file.svg"}));
    EXPECT_EQ(backdropGradient("dusk_missing_file"), (BackdropGradient{0xFF212121, palette::black}));
    EXPECT_EQ(backdropGradient("starfield"), (BackdropGradient{palette::black, 0xFF1A237E}));
}

TEST(BackgroundLayerTest, AnUnreadableImageIsReportedAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/story/backgrounds"));
    QFile broken(dir.path() + "/assets/story/backgrounds/broken_scene.svg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file is there but does not parse, so the report must differ from the one for a missing
    // file.
    broken.write("<svg this is not");
    broken.close();
    DirectoryAssetBundle bundle;
    bundle.mount("assets/", (dir.path() + "/assets").toStdString());
    BackgroundRig rig(std::string("broken_scene"), &bundle);
    rig.picture();
    EXPECT_TRUE(rig.log.contains(
        "[BackgroundLayer] Background image unreadable: assets/story/backgrounds/broken_scene.svg"));
}

TEST(BackgroundLayerTest, UnsafeIdsReadNothing) {
    for (const char* id : {"../secrets", "Academy", "a/b", "/etc/passwd", "x.svg"}) {
        SCOPED_TRACE(id);
        BackgroundRig rig(std::string(id), nullptr);
        rig.picture();
        // The bundle would have recorded even a failed read, so an empty list means the id was
        // turned down before any request.
        EXPECT_TRUE(rig.emptyBundle.asked.empty());
        EXPECT_FALSE(backgroundPath(id).has_value());
    }
    // Lower-case letters, underscores and digits pass, while the ids above fail on a capital
    // letter, a slash or a dot.
    EXPECT_EQ(backgroundPath("crystal_chamber_2"), "assets/story/backgrounds/crystal_chamber_2.svg");
}

TEST(BackgroundLayerTest, AShippedImageDrawsOverItsGradient) {
    BackgroundRig shipped(std::string("academy_entrance"), &AssetBundle::game());
    // The same id without its image gives the same gradient, so the differences counted below come
    // from the image.
    BackgroundRig bare(std::string("academy_entrance"), nullptr);
    const QImage a = shipped.picture();
    const QImage b = bare.picture();
    int differing = 0;
    // Every fourth pixel each way gives 80 x 45 = 3600 samples of a 320 x 180 picture, of which
    // more than 100 must differ.
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100);
}

TEST(BackgroundLayerTest, ACrossFadeLiesBetweenTheTwoBackdrops) {
    BackgroundRig rig(std::nullopt, nullptr);
    rig.layer->setBackgroundId(std::string("throne_room"));
    EXPECT_EQ(rig.layer->shownBackground(), std::optional<std::string>("throne_room"));
    EXPECT_TRUE(rig.layer->isFading());
    // Half of the rig's 500 ms fade; the second half below ends it.
    rig.pacer.advance(250ms);
    const QColor half = rig.picture().pixelColor(160, 10);
    rig.pacer.advance(250ms);
    EXPECT_FALSE(rig.layer->isFading());
    const QColor end = rig.picture().pixelColor(160, 10);
    EXPECT_GT(half.red(), 0);
    EXPECT_LT(half.red(), end.red() - 20);
    // Ease-out of the old (black) one and ease-in of the new one at 0.5.
    EXPECT_NEAR(half.red(), end.red() * curves::easeIn(0.5), 3);

    rig.layer->setBackgroundId(std::string("throne_room"));
    // Setting the id already shown must not start another fade.
    EXPECT_FALSE(rig.layer->isFading());
}

// The shipped backdrops: valid pictures of the 16:9 view box that Qt renders
// without a word, and nothing that could run or reach outside the file.
TEST(BackgroundLayerTest, ShippedBackdropsAreSafeValidPictures) {
    // url( is allowed only before "#", as in url(#sky), which points inside the same file. href=
    // is refused whatever follows it.
    const QRegularExpression forbidden(
        "<(script|foreignObject|image|filter|mask|style|text)\\b|xlink:href|href=|url\\((?!#)|@import|javascript:",
        QRegularExpression::CaseInsensitiveOption);
    for (const char* id : kBackgroundIds) {
        SCOPED_TRACE(id);
        const std::string path = *backgroundPath(id);
        ASSERT_TRUE(AssetBundle::game().contains(path));
        const QByteArray bytes = AssetBundle::game().readBytes(path);
        EXPECT_LT(bytes.size(), 40 * 1024);
        EXPECT_FALSE(forbidden.match(QString::fromUtf8(bytes)).hasMatch());
        EXPECT_TRUE(bytes.contains("viewBox=\"0 0 1920 1080\""));
        std::vector<QString> warnings;
        // Qt takes the message handler as a plain function pointer, so the lambda can't capture.
        // It reaches the current id's list through this static pointer.
        static std::vector<QString>* sink = nullptr;
        sink = &warnings;
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            sink->push_back(text);
        });
        // Built after the handler is installed, so that warnings from parsing are collected as
        // well as those from rendering.
        QSvgRenderer renderer(bytes);
        QImage image(192, 108, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // The old handler goes back before `warnings` ends its life; a later message would
        // otherwise be written to a dead list.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 1920, 1080));
        EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front().toStdString());
    }
}

TEST(BackgroundLayerTest, EveryBackgroundOfTheShippedEpisodesHasAFile) {
    const std::set<std::string> known(std::begin(kBackgroundIds), std::end(kBackgroundIds));
    std::set<std::string> used;
    for (const std::string& path : AssetBundle::game().manifest()) {
        // The episodes' own manifest.json files list no scenes to read here, so they are passed
        // over.
        if (!path.starts_with("assets/story/episodes/") || path.ends_with("manifest.json")) continue;
        const StoryEpisode episode = StoryEpisode::fromJson(Json::parse(AssetBundle::game().readText(path)));
        for (const StoryScene& scene : episode.scenes) {
            // Both a scene and a single beat may name a background, and either may leave it out.
            if (scene.background) used.insert(*scene.background);
            for (const StoryBeat& beat : scene.beats)
                if (beat.background) used.insert(*beat.background);
        }
    }
    // Had no episode been found, the loop below would pass without checking anything.
    EXPECT_FALSE(used.empty());
    for (const std::string& id : used) {
        SCOPED_TRACE(id);
        // Being in the list also means that the picture has been through the checks of the test
        // above.
        EXPECT_TRUE(known.contains(id));
        EXPECT_TRUE(AssetBundle::game().contains(*backgroundPath(id)));
    }
}

}  // namespace
}  // namespace veyra
