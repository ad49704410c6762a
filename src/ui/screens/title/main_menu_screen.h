#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/game_mode_selection.h"
#include "services/app_mode_config.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/motion/timeline.h"
#include "ui/screen_services.h"
#include "ui/screens/title/title_look.h"
#include "ui/routes.h"

namespace veyra {

class MenuButton;
class ReturnToStarsButton;
class ScreenLifetime;
class SmallMenuButton;

// One entry of the menu: its button, texts, look and where it leads (no
// route: the gameplay demo, through the game-mode dialog).
struct MenuEntry {
    const char* objectName;
    const char* titleKey;
    std::uint32_t color;
    IconId icon;
    std::optional<std::string> route;

    std::string subtitleKey() const { return std::string(titleKey) + "_subtitle"; }
};

// The sizes of the menu at one window height.
struct MainMenuMetrics {
    double scale = 1;  // s = clamp(H / 800, 0.5, 1)
    bool subtitles = true;
    double logoSize = 64;
    double titleFontSize = 32;
    double badgeFontSize = 14;
    double buttonMinHeight = 56;
    double buttonIconSize = 36;
    double buttonTitleSize = 18;
    double buttonSubtitleSize = 12;
    double smallButtonMinHeight = 48;
    double smallIconSize = 24;
    double smallLabelSize = 12;

    static MainMenuMetrics forHeight(double height);
};

// The main menu: the build's entries over a slowly breathing gradient, an
// entry animation, and "Return to Stars" back to the title screen.
class MainMenuScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "MainMenu";
    static constexpr const char* kRoute = routes::kMainMenu;
    static constexpr const char* kNavigatingTo = "Navigating to: ";
    static constexpr const char* kOpeningDemoDialog = "Opening gameplay demo dialog";
    static constexpr const char* kOpeningDebugDialog = "Opening debug game mode dialog";
    static constexpr const char* kStartingDemo = "Starting gameplay demo with: ";
    static constexpr const char* kStartingDebug = "Starting debug game with: ";
    static constexpr const char* kReturning = "Returning to splash screen";
    static constexpr const char* kDebugGameplayRoute = routes::kDebugGameplay;
    static constexpr const char* kDevLabel = "🔧 DEV";
    static constexpr const char* kReturnText = "Return to Stars";

    static constexpr const char* kDebugGameplayButton = "debugGameplayButton";
    static constexpr const char* kAiVsAiButton = "aiVsAiButton";
    static constexpr const char* kScenariosButton = "scenariosButton";
    static constexpr const char* kReturnToStarsButton = "returnToStarsButton";

    static constexpr std::chrono::milliseconds kEntryDelay{400};
    static constexpr std::chrono::milliseconds kSplashDelay{400};

    explicit MainMenuScreen(const ScreenServices& services, QWidget* parent = nullptr);
    ~MainMenuScreen() override;

    // The four buttons of a build's app mode, in slot order.
    static const std::vector<MenuEntry>& entriesFor(AppMode mode);

    const ScreenServices& services() const { return services_; }

    // Look values, for painting and tests.
    QString titleText() const;
    // Empty outside demo builds.
    QString badgeText() const;
    QString versionText() const;
    bool hasDeveloperSection() const { return AppModeConfig::showDebugSection(); }
    const MainMenuMetrics& metrics() const { return metrics_; }
    bool exiting() const { return isExiting; }

    // Opacities of the parts at this moment.
    double headerOpacity() const;
    double buttonOpacity(int slot) const;  // slot 0..3, and the debug-gameplay button
    double buttonEntry(int slot) const;
    double footerOpacity() const;  // developer section (or spacer), version line, back button
    double ambientValue() const { return ambientController.value(); }
    double sectionEntry() const { return debugSectionEntry.valueAt(entryController.value()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void relayout();
    void pushRoute(const std::string& route, const QString& label);
    void openGameModeDialog(bool isDemo);
    void navigateToSplash();
    // Repaints every frame while shown.
    void onFrame();

    ScreenServices services_;
    ScreenLifetime* lifetime;

    Timeline entryController;
    Timeline ambientController;
    Timeline backgroundController;
    Timeline exitController;

    RangedInterval logoFade;
    RangedInterval logoScale;
    RangedInterval titleFade;
    RangedInterval titleSlide;
    RangedInterval button1Entry;
    RangedInterval button2Entry;
    RangedInterval button3Entry;
    RangedInterval button4Entry;
    RangedInterval debugSectionEntry;
    RangedInterval exitDebugFade;
    RangedInterval exitButtonsFade;
    RangedInterval exitUIFade;

    bool isExiting = false;

    static RangedInterval createButtonAnimation(double begin, double end);

    PacerTimer entryStart_;
    FrameTicker ticker_;
    MainMenuMetrics metrics_;
    QRectF headerRect_;
    QRectF sectionRect_;
    QRectF versionRect_;
    double sectionShrink_ = 1;
    std::vector<MenuButton*> buttons_;
    MenuButton* debugButton_ = nullptr;
    SmallMenuButton* aiVsAiButton_ = nullptr;
    SmallMenuButton* scenariosButton_ = nullptr;
    ReturnToStarsButton* returnButton_ = nullptr;
};

}  // namespace veyra
