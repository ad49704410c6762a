#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QStackedWidget>

#include "ui/kit/layers/go_back.h"
#include "ui/routes.h"

namespace veyra {

class Clock;
class CosmicFadePageRoute;
class FadeTransition;
class Pacer;

// The stack of screens, each reached by a route name. Screens are built by the
// route factory, which answers nullptr for names it does not know. Screens find
// their navigator with Navigator::of(this). A page being popped or replaced
// has its screen lifetimes ended at once; the page itself is deleted later.
class Navigator : public QStackedWidget, public BackStack {
    Q_OBJECT
public:
    using RouteFactory = std::function<QWidget*(const std::string& name, const RouteArgument& argument)>;

    static constexpr const char* kComponent = "Navigator";
    static constexpr const char* kUnknownRoute = "Unknown route: ";
    static constexpr const char* kLastRoute = "Cannot pop the last route";
    static constexpr const char* kNullPage = "Cannot push a null page: ";

    explicit Navigator(RouteFactory factory, QWidget* parent = nullptr);
    ~Navigator() override;

    // The clock and pacer that page transitions run on (the process's own
    // until set). Both must outlive the navigator.
    void setTimeSources(const Clock& clock, const Pacer& pacer);

    // Each answers false (and changes nothing) when the route is unknown.
    bool push(const std::string& name, const RouteArgument& argument = {});
    // Pushes a page its caller built, under `name` ("" for an unnamed page).
    // The navigator takes the page. Answers false for a null page.
    bool push(QWidget* page, std::string name);
    bool replace(const std::string& name, const RouteArgument& argument = {});
    // Replaces the top page with the route's page through the fade: the
    // route's name is current at once, the arriving page takes the focus and
    // fades in over the leaving one, which takes no more input and is
    // deleted when the arrival completes. Popping that page later runs the
    // fade backward. Answers false for a route without a page.
    bool replace(const CosmicFadePageRoute& route);
    // Closes the top screen; the last one stays.
    bool pop();
    // The way back (BackStack): pops the top page, or replaces the only one
    // with the main menu (routes::kBackFallback).
    bool goBackFromTop() override;

    std::string currentRoute() const;
    // A fade is running (forward on a replace, backward on a pop).
    bool isTransitioning() const;
    const std::vector<std::string>& routes() const { return routes_; }

    // The navigator that holds `widget`, or nullptr.
    static Navigator* of(QWidget* widget);

Q_SIGNALS:
    void routeChanged(const QString& name);

private:
    QWidget* build(const std::string& name, const RouteArgument& argument);
    void showPage(QWidget* page, std::string name);
    // Ends a running fade at once: its leaving page goes.
    void finishTransition();
    void startTransition(QWidget* arriving, QWidget* leaving, bool forward);

    RouteFactory factory_;
    std::vector<std::string> routes_;
    const Clock* clock_;
    const Pacer* pacer_;
    std::unique_ptr<FadeTransition> transition_;
};

}  // namespace veyra
