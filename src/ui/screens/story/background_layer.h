#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"
#include "ui/screens/story/character_display.h"

class QPainter;

namespace veyra {

class AssetBundle;

// The top and bottom colours of a backdrop's vertical gradient.
struct BackdropGradient {
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    bool operator==(const BackdropGradient&) const = default;
};
// The id's row, or dark grey to black for any other id.
BackdropGradient backdropGradient(std::string_view id);

// Whether an id may name a file: lower-case letters, digits and underscores.
bool isBackgroundIdSafe(std::string_view id);
// "assets/story/backgrounds/<id>.svg", or none for an id that is not safe.
std::optional<std::string> backgroundPath(std::string_view id);

// Paints the whole backdrop of `id` into `size` the plain way, with nothing
// cached: plain black without an id; otherwise the gradient, the id's image
// from `bundle` scaled to cover the area, and the vignette that darkens the
// edges. A missing or unreadable image leaves the gradient alone and prints
// its line once in a run.
void paintBackdrop(QPainter& painter, QSize size, const std::optional<std::string>& id, const AssetBundle& bundle);

// The scene's backdrop. A new id cross-fades over the duration: the new
// backdrop fades in (ease-in) while the old one fades out (ease-out). Each
// backdrop is rendered once per id and size into an image; a paint only
// draws images.
class BackgroundLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{500};
    static constexpr const char* kTag = "BackgroundLayer";

    // The clock, pacer and bundle must outlive the layer; a null bundle is
    // the game's.
    explicit BackgroundLayer(std::optional<std::string> backgroundId,
                             BackgroundTransition transition = BackgroundTransition::fade,
                             std::chrono::milliseconds duration = kDefaultDuration, const Clock& clock = Clock::system(),
                             const Pacer& pacer = Pacer::global(), const AssetBundle* bundle = nullptr,
                             QWidget* parent = nullptr);

    // A different id starts a cross-fade; the same id changes nothing.
    void setBackgroundId(std::optional<std::string> backgroundId);
    const std::optional<std::string>& shownBackground() const { return shownBackground_; }
    BackgroundTransition transition() const { return transition_; }
    bool isFading() const { return fadingOut_.has_value(); }
    // The cross-fade's progress, 1 when none runs.
    double fadeProgress() const;

    // The layer as it stands now, into `painter` over an area of the
    // layer's size.
    void paintLayer(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Backdrop {
        std::optional<std::string> id;
        QSize size;
        QImage image;
    };
    const QImage& backdropImage(const std::optional<std::string>& id, QSize size);
    void drawBackdrop(QPainter& painter, const std::optional<std::string>& id, double opacity);
    void fadeEnded();

    std::optional<std::string> shownBackground_;
    std::optional<std::optional<std::string>> fadingOut_;
    BackgroundTransition transition_;
    const AssetBundle* bundle_;
    Timeline fade_;
    FrameTicker ticker_;
    std::vector<Backdrop> cache_;
};

}  // namespace veyra
