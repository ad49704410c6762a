#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "ui/screens/title/star_field.h"

class QPainter;

namespace veyra {

// The night sky as the title screen shows it frame after frame. Its soft
// layers (the nebulae and the sun's corona, the sun's flare and rays, the
// constellations' glows, the planet with its atmosphere) are drawn once into
// full-resolution pictures per size and state, and a frame only blends them:
// by opacity where a layer keeps its shape and changes in strength, or as a
// cross-fade of the two states nearest the animation's value where its shape
// changes. The rest (stars, clusters, lines, moons, shooting stars) is drawn
// every frame: small shapes and sprites, and the moons' glows, which move
// with them. Memory stays bounded: each animated layer keeps its last few
// states. The pictures are made one a frame, and more while the frame's
// making stays under a few milliseconds: the first frame after a change
// of size is drawn the plain way (it shows at once, which counts most at
// start-up), and a layer whose picture is not made yet is drawn so until its
// turn comes.
class SkyPictures {
public:
    explicit SkyPictures(const SpaceObjects& sky) : sky_(&sky) {}

    // The whole sky, background included: every pixel of the area is painted.
    void paint(QPainter& painter, QSizeF area, const SkyValues& values);

    // States per run of each animated value; between two states a frame
    // cross-fades.
    static constexpr int kNebulaStates = 12;
    static constexpr int kTwinkleStates = 16;
    static constexpr int kLightStates = 16;

    struct Picture {
        QImage image;
        QPoint at;  // in the sky's pixels
        // The parts of the image that hold anything, in bands of rows; none
        // when the whole image is to be drawn. Outside them it is clear.
        std::vector<QRect> pieces;
    };

    // The pieces of a picture that hold anything; none when they would leave
    // little out or the picture is small.
    static std::vector<QRect> piecesOf(const QImage& image);
    // `from` and `to`, pictures of one rectangle with their pieces, mixed
    // into `mix` (`toward` of the way to `to`, each pixel in proportion) as
    // the whole pictures would be, only in their pieces. `mix` may hold an
    // earlier mix: what that left is cleared.
    static void mixPieces(Picture& mix, const Picture& from, const Picture& to, double toward);

private:
    // The last few states of one animated layer, by state number.
    class States {
    public:
        explicit States(std::size_t kept = 3) : kept_(kept) {}
        // The picture of `state` if it was made; it is kept the longest.
        const Picture* find(int state);
        const Picture& add(int state, Picture picture);
        void clear() { pictures_.clear(); }

    private:
        std::size_t kept_;
        std::list<std::pair<int, Picture>> pictures_;
    };

    // Two states cross-faded into one picture, mixed again only when the
    // fade moves on by one of `steps` steps between them (so few that a step
    // changes no pixel by more than about half a level of colour).
    struct Mix {
        Picture picture;
        int from = -1;
        int to = -1;
        int step = -1;
    };
    static const Picture& mixed(Mix& mix, const Picture& from, int fromState, const Picture& to, int toState,
                                double toward, int steps);

    void reset(QSize size);
    void paintPlanet(QPainter& painter, double light);
    // The picture of `state`, made now if this frame may still make one.
    const Picture* obtain(States& states, int state, const std::function<Picture()>& make);

    const SpaceObjects* sky_;
    QSize size_;
    int builds_ = 0;  // pictures this frame may still make
    double buildMs_ = 0;  // time this frame has spent making pictures
    static constexpr double kBuildBudgetMs = 4;
    bool plain_ = true;  // the next frame is drawn the plain way
    States haze_{3};
    States innerGlow_{1};
    States flare_{3};
    std::vector<States> constellationGlows_;  // one per constellation; unused for the highlighted
    std::vector<States> constellationLines_;  // likewise
    std::vector<States> halos_;
    std::vector<States> highlightedGlows_;
    States planet_{3};
    Mix hazeMix_;
    Mix planetMix_;
    std::vector<Mix> haloMixes_;
    std::vector<Mix> highlightedMixes_;
};

}  // namespace veyra
