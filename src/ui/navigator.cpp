#include "ui/navigator.h"

#include "base/log.h"
#include "ui/screen_lifetime.h"

namespace veyra {

Navigator::Navigator(RouteFactory factory, QWidget* parent) : QStackedWidget(parent), factory_(std::move(factory)) {}

QWidget* Navigator::build(const std::string& name, const std::any& argument) {
    QWidget* screen = factory_ ? factory_(name, argument) : nullptr;
    if (!screen) Log::write(kComponent, kUnknownRoute + name);
    return screen;
}

void Navigator::showPage(QWidget* page, std::string name) {
    addWidget(page);
    setCurrentWidget(page);
    routes_.push_back(std::move(name));
    Q_EMIT routeChanged(QString::fromStdString(routes_.back()));
}

bool Navigator::push(const std::string& name, const std::any& argument) {
    QWidget* screen = build(name, argument);
    if (!screen) return false;
    showPage(screen, name);
    return true;
}

bool Navigator::push(QWidget* page, std::string name) {
    if (!page) {
        Log::write(kComponent, kNullPage + name);
        return false;
    }
    showPage(page, std::move(name));
    return true;
}

bool Navigator::replace(const std::string& name, const std::any& argument) {
    QWidget* screen = build(name, argument);
    if (!screen) return false;
    QWidget* old = routes_.empty() ? nullptr : currentWidget();
    addWidget(screen);
    setCurrentWidget(screen);
    if (old) {
        ScreenLifetime::endAllWithin(old);
        removeWidget(old);
        old->deleteLater();
        routes_.back() = name;
    } else {
        routes_.push_back(name);
    }
    Q_EMIT routeChanged(QString::fromStdString(name));
    return true;
}

bool Navigator::pop() {
    if (routes_.size() <= 1) {
        Log::write(kComponent, kLastRoute);
        return false;
    }
    QWidget* top = widget(count() - 1);
    ScreenLifetime::endAllWithin(top);
    removeWidget(top);
    top->deleteLater();
    routes_.pop_back();
    setCurrentIndex(count() - 1);
    Q_EMIT routeChanged(QString::fromStdString(routes_.back()));
    return true;
}

std::string Navigator::currentRoute() const { return routes_.empty() ? std::string() : routes_.back(); }

Navigator* Navigator::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
    }
    return nullptr;
}

}  // namespace veyra
