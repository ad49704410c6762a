#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoroTask>

#include "async/match_lifetime.h"
#include "base/random_source.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/kit/motion/timeline.h"
#include "ui/screen_services.h"
#include "ui/screens/title/kept_vignette.h"
#include "ui/screens/title/sky_pictures.h"
#include "ui/screens/title/star_field.h"
#include "ui/screens/title/title_look.h"
#include "ui/routes.h"

class QKeyEvent;

namespace veyra {

class ModalLayer;
class ScreenLifetime;

// The title screen: the animated night sky, a glowing logo and the title, and
// after a fixed start wait a pulsing prompt. From then on any key (but the
// fullscreen keys) or a click anywhere plays the exit and fades over to the
// main menu.
class SplashScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "SplashScreen";
    static constexpr const char* kRoute = routes::kSplash;
    static constexpr const char* kInitializing = "Splash screen initializing";
    static constexpr const char* kReady = "Initialization complete, ready for input";
    static constexpr const char* kInputDetected = "Input detected, starting exit animation";
    static constexpr const char* kInitializationFailed = "Initialization failed: ";
    static constexpr const char* kErrorPrefix = "[SplashScreen] ERROR: ";
    static constexpr const char* kVersion = "v0.1.27-alpha";
    static constexpr const char* kDemoBadge = "DEMO";
    static constexpr const char* kErrorDialog = "splashErrorDialog";
    static constexpr const char* kRetryButton = "retryButton";

    static constexpr std::chrono::milliseconds kStartWait{1500};
    static constexpr std::chrono::milliseconds kMenuDelay{600};

    // The start task's wait: the pacer's sleep by default. A wait that throws
    // makes the start fail.
    using StartWait = std::function<QCoro::Task<>(const ScreenServices& services, LifetimeToken token)>;
    // The default: kStartWait on the screen's pacer.
    static QCoro::Task<> pacedStartWait(const ScreenServices& services, LifetimeToken token);

    // `seed`: a fixed sky for tests; by default every showing has a new one.
    explicit SplashScreen(const ScreenServices& services, QWidget* parent = nullptr,
                          std::optional<std::uint64_t> seed = std::nullopt, StartWait startWait = {});
    ~SplashScreen() override;

    bool loading() const { return isLoading; }
    bool ready() const { return isReady; }
    bool exiting() const { return isExiting; }
    const SpaceObjects& sky() const { return spaceObjects; }

    // Answers whether the key counted as input (and was handled).
    bool handleKeyEvent(const QKeyEvent& event);

    const ScreenServices& services() const { return services_; }

    // Look values.
    static double layoutScale(double height);  // s = clamp(H / 600, 0.5, 1)
    QString titleText() const;
    QString slotText() const;  // the loading text or the prompt
    QStringList versionCorner() const;
    double textLayerOpacity() const;
    double promptOpacity() const;
    SkyValues skyValues() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend struct SplashSteps;

    void initializeApp();
    void becomeReady();
    void showFailure(const QString& error);
    void onInputDetected();
    void paintTextLayer(QPainter& painter);
    void paintVersionCorner(QPainter& painter);
    // The logo's side at the splash's present size.
    double logoSide() const;
    // Glow value `g` rounded to the steps the glow's size takes.
    static constexpr int kLogoGlowSteps = 32;
    static double logoGlowStep(double g);
    // The logo's disc with its glow at glow value `g`, its size in `step`s.
    BoxStyle logoStyle(double side, double g, double step) const;

    // Counts the splashes shown; when the last one goes, after everything
    // else of it (its sky's pictures with it), what its sky left in the
    // shared caches is emptied and the memory handed back to the system.
    // Declared first, so that it goes last.
    class SkyHold {
    public:
        SkyHold();
        ~SkyHold();
        SkyHold(const SkyHold&) = delete;
        SkyHold& operator=(const SkyHold&) = delete;
    };
    SkyHold skyHold_;

    ScreenServices services_;
    ScreenLifetime* lifetime;
    StartWait startWait;

    bool isLoading = true;
    bool isReady = false;
    bool isExiting = false;

    Timeline starTwinkleController;
    Timeline titleGlowController;
    Timeline pressButtonController;
    Timeline fadeInController;
    Timeline shootingStarController;
    Timeline nebulaController;
    Timeline planetController;
    Timeline orbitController;
    Timeline exitController;

    RangedInterval exitButtonFade;
    RangedInterval exitUIFade;
    RangedInterval exitPlanetZoom;
    RangedInterval exitVignetteTighten;

    RandomSource random;
    SpaceObjects spaceObjects;
    SkyPictures skyPictures_{spaceObjects};
    KeptVignette vignette_;

    FrameTicker ticker_;
    bool focusAsked_ = false;
    // The logo's glow masks for the first frame, made while its sky is drawn.
    std::vector<std::unique_ptr<ShadowMasksAhead>> logoGlowAhead_;
    bool logoGlowAsked_ = false;
};

}  // namespace veyra
