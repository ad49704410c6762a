/*
 * Writes pictures of three screens for a person to look at, and checks nothing about what they
 * show. It is skipped unless an environment variable names the output folder. Each block builds
 * its own data, shows a widget, lets pending events run, then grabs and saves it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "async/pacer.h"
#include "base/log.h"
#include "screen_fixture/screen_fixture.h"
#include "services/animation_config.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/match_screen/layout_overlay/ui_settings_overlay.h"
#include "ui/match_screen/side_panel/debug_section.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/host_fixture.h"

namespace veyra {
namespace {

// Writes the screens that hold the kit's sliders (the layout overlay, the
// debug section, the AI-versus-AI set-up) for a look at how they draw.
TEST(SliderPicturesTest, GrabsTheScreensWithSliders) {
    const char* out = std::getenv("SLIDER_GRABS");
    if (!out) GTEST_SKIP() << "set SLIDER_GRABS to a folder to write the pictures";
    const QString dir = QString::fromUtf8(out);
    {
        // A throwaway folder for the preferences file, declared before the settings and the page
        // so that it is removed after both are gone.
        QTemporaryDir store;
        Pacer pacer{Pacer::Mode::manual};
        UISettings settings;
        const QString path = store.filePath("prefs.ini");
        // The path is captured by value, so the opener does not depend on the local variable.
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        QWidget page;
        page.resize(1280, 720);
        auto* overlay = new UISettingsOverlay([] {}, settings, pacer, &page);
        overlay->setGeometry(page.rect());
        page.show();
        ScreenFixture::processEvents();
        // The folder has to exist already, because saving a picture does not create it.
        page.grab().save(dir + "/layout_overlay.png");
    }
    {
        ScreenFixture f(GameModeConfig::debugGameplay(nullptr, true));
        AnimationConfig animation;
        DebugSectionWidget widget(f.selection(), nullptr, nullptr, &animation);
        widget.resize(220, 300);
        widget.show();
        ScreenFixture::processEvents();
        widget.grab().save(dir + "/debug_section.png");
    }
    {
        test_support::HostFixture f;
        LogCapture quiet;
        auto screen = std::make_unique<AIvsAIUnifiedScreen>(f.services);
        screen->resize(1280, 720);
        screen->show();
        test_support::HostFixture::settle();
        screen->grab().save(dir + "/ai_vs_ai_setup.png");
        // Destroyed while the fixture is still alive, with events run once more, so that queued
        // clean-up can finish before the services go.
        screen.reset();
        test_support::HostFixture::settle();
    }
}

}  // namespace
}  // namespace veyra
