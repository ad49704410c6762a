#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <QStackedWidget>

namespace veyra {

// The stack of screens, each reached by a route name. Screens are built by the
// route factory, which answers nullptr for names it does not know. Screens find
// their navigator with Navigator::of(this). A page being popped or replaced
// has its screen lifetimes ended at once; the page itself is deleted later.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using RouteFactory = std::function<QWidget*(const std::string& name, const std::any& argument)>;

    static constexpr const char* kComponent = "Navigator";
    static constexpr const char* kUnknownRoute = "Unknown route: ";
    static constexpr const char* kLastRoute = "Cannot pop the last route";
    static constexpr const char* kNullPage = "Cannot push a null page: ";

    explicit Navigator(RouteFactory factory, QWidget* parent = nullptr);

    // Each answers false (and changes nothing) when the route is unknown.
    bool push(const std::string& name, const std::any& argument = {});
    // Pushes a page its caller built, under `name` ("" for an unnamed page).
    // The navigator takes the page. Answers false for a null page.
    bool push(QWidget* page, std::string name);
    bool replace(const std::string& name, const std::any& argument = {});
    // Closes the top screen; the last one stays.
    bool pop();

    std::string currentRoute() const;
    const std::vector<std::string>& routes() const { return routes_; }

    // The navigator that holds `widget`, or nullptr.
    static Navigator* of(QWidget* widget);

Q_SIGNALS:
    void routeChanged(const QString& name);

private:
    QWidget* build(const std::string& name, const std::any& argument);
    void showPage(QWidget* page, std::string name);

    RouteFactory factory_;
    std::vector<std::string> routes_;
};

}  // namespace veyra
