#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"
#include "ui/routes.h"

namespace veyra {

class AppBar;

// The page on "/online-mode": it only announces that online play is coming
// and lists the planned features. It has no controls of its own besides the
// way back.
class OnlineModeScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kRoute = routes::kOnlineMode;
    static constexpr const char* kDisplayed = "Online mode screen displayed";
    static constexpr const char* kFeaturesPlanned = "Features planned:";

    explicit OnlineModeScreen(const ScreenServices& services, QWidget* parent = nullptr);
    ~OnlineModeScreen() override;

    const ScreenServices& services() const { return services_; }
    // The four planned features, translated, in order.
    static QStringList featureTexts();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Reports the page on the management console (the page itself shows
    // nothing that changes).
    void refresh();

    ScreenServices services_;
    AppBar* appBar_;
};

}  // namespace veyra
