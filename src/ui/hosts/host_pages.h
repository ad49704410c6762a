#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "ui/kit/icons.h"

namespace veyra {

class PaintedBox;
class UnifiedGameController;
class PaintedButton;
class PlainLabel;

// The parts the match hosts build their full pages from, so the loading,
// error and game-over pages of every host look alike.

// Fills the page with the hosts' near-black ground.
void setHostPageGround(QWidget* page);

// A centred plain label in the kit's sans face.
PlainLabel* hostPageLabel(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                          const char* name = nullptr);
// The bar across the top of a page, with its title ("pageTitle").
PaintedBox* hostTitleBar(const QString& title, std::uint32_t fill, QWidget* page, PlainLabel** label = nullptr);
// A filled page button with an optional icon.
PaintedButton* hostPageButton(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                              QWidget* parent);
// The outlined way back ("backButton").
PaintedButton* hostBackButton(const QString& text, QWidget* parent);

// "loadingPage": the title bar, a spinner and a status line ("statusText").
struct HostLoadingPage {
    QWidget* page = nullptr;
    PlainLabel* status = nullptr;
};
HostLoadingPage buildHostLoadingPage(const QString& title, QWidget* parent);

// "errorPage": the title bar, the error icon, the red text ("errorText"),
// "Retry" with the refresh icon ("retryButton") and the way back.
struct HostErrorPage {
    QWidget* page = nullptr;
    PlainLabel* text = nullptr;
    PaintedButton* retry = nullptr;
    PaintedButton* back = nullptr;
};
HostErrorPage buildHostErrorPage(const QString& title, const QString& retryText, const QString& backText,
                                 QWidget* parent);

// The loading page's status: the controller's status message, else
// `noController`.
QString hostStatusText(UnifiedGameController* controller, const QString& noController);
// The error page's text: the start error, else the controller's error
// message, else `unknown`.
QString hostErrorText(const std::optional<QString>& startError, UnifiedGameController* controller,
                      const QString& unknown);

}  // namespace veyra
