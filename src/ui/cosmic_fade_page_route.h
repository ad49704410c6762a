#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <string>

#include "ui/routes.h"

namespace veyra {

// A route's name and its argument, as the navigator records them.
struct RouteSettings {
    std::string name;
    RouteArgument arguments;
};

// The page change between the title screen and the main menu: the arriving
// page fades in while it grows from 97 % to full size about its centre. The
// navigator runs it forward over 1000 ms on a replace and backward over
// 600 ms when the page is popped. Nothing moves it when another page is
// pushed over it.
class CosmicFadePageRoute {
public:
    static constexpr std::chrono::milliseconds kForwardDuration{1000};
    static constexpr std::chrono::milliseconds kReverseDuration{600};
    static constexpr bool kOpaque = true;
    static constexpr bool kBarrierDismissible = false;
    static constexpr bool kMaintainState = true;
    static constexpr double kStartScale = 0.97;

    CosmicFadePageRoute(QWidget* page, RouteSettings settings) : page_(page), settings_(std::move(settings)) {}

    // The same screen every time it is asked.
    QWidget* page() const { return page_; }
    const RouteSettings& settings() const { return settings_; }

    // The page's opacity at transition value a (0..1): ease-out over 0..0.6.
    static double opacityAt(double a);
    // Its scale about its centre: 0.97 + 0.03 x ease-out-quartic over 0.2..1.
    static double scaleAt(double a);

private:
    QPointer<QWidget> page_;
    RouteSettings settings_;
};

}  // namespace veyra
