#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/match_screen/host/match_host.h"
#include "ui/kit/paint/icons.h"

class QStackedWidget;
class QWidget;

namespace veyra {

class PaintedBox;
class PaintedButton;
class PlainLabel;
class UISettings;
class UnifiedGameController;
class UnifiedGameScreenBody;

// The pieces the host screens build their loading, error and game-over pages
// from, so the hosts look alike.
namespace hostpage {

inline constexpr std::uint32_t kPageGround = 0xFF121212;
inline constexpr int kTitleBarHeight = 56;

// A centred plain label in the kit's sans face.
PlainLabel* label(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                  const char* name = nullptr);
// The bar across the top of a page ("titleBar") with its title ("pageTitle").
PaintedBox* titleBar(const QString& text, std::uint32_t fill, QWidget* page, PlainLabel** titleLabel = nullptr);
// The same bar led by the back arrow every full page has ("backButton", with
// the keys of the way back), which goes back from the page.
PaintedBox* titleBarWithBack(const QString& text, std::uint32_t fill, QWidget* page);
// A filled page button.
PaintedButton* button(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                      QWidget* parent);
// The outlined way back ("backButton").
PaintedButton* backButton(const QString& text, QWidget* parent);

inline constexpr const char* kUnknownError = "Unknown error";

// The loading page's line: the controller's status while there is one.
QString statusText(UnifiedGameController* controller, const QString& fallback);
// The error page's text: the host's own start error, else the controller's
// error, else "Unknown error".
QString errorText(const std::optional<QString>& startError, UnifiedGameController* controller);

// Fills the page with the hosts' near-black ground.
void setGround(QWidget* page);

// "loadingPage": the title bar, a spinner and a status line ("statusText").
struct LoadingPage {
    QWidget* page = nullptr;
    PlainLabel* status = nullptr;
};
LoadingPage loadingPage(const QString& title, QWidget* parent);

// "errorPage": the title bar, the error icon, the red text ("errorText"),
// "Retry" with the refresh icon ("retryButton") and the way back.
struct ErrorPage {
    QWidget* page = nullptr;
    PlainLabel* text = nullptr;
    PaintedButton* retry = nullptr;
    PaintedButton* back = nullptr;
};
ErrorPage errorPage(const QString& title, const QString& retryText, const QString& backText, QWidget* parent);

}  // namespace hostpage

// The match page's gameplay body, made once per controller: the body a host
// shows belongs to the controller it shows, and a new controller gets a new
// body. The body builds the host's side panel with `buildPanel`, and each
// of its rebuilds calls `onRebuilt` (the panel's refresh).
class MatchBodySlot {
public:
    using PanelBuilder = std::function<QWidget*(QWidget* parent)>;

    // The body goes at the end of `matchPage`'s box layout.
    MatchBodySlot(QWidget* matchPage, UISettings& settings, PanelBuilder buildPanel, std::function<void()> onRebuilt);

    // Makes the body for `controller` unless it already shows it.
    void follow(UnifiedGameController& controller);
    // Forgets the body (the host deletes it as it stops the match).
    void forget();

    UnifiedGameScreenBody* body() const;

private:
    QWidget* matchPage_;
    UISettings& settings_;
    PanelBuilder buildPanel_;
    std::function<void()> onRebuilt_;
    QPointer<UnifiedGameScreenBody> body_;
    QPointer<UnifiedGameController> controller_;
};

}  // namespace veyra
