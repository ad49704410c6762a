#pragma once

#include <QString>
#include <QWidget>

#include "ui/screen_services.h"

class QLabel;

namespace veyra {

// A stand-in page for navigation tests: its title and route as plain text in
// the middle of the page, and a "Back" button, so a test can tell which route
// is shown without building the real screen.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const ScreenServices& services, const QString& title, const QString& route,
                      QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString route() const { return route_; }
    const ScreenServices& services() const { return services_; }

private:
    ScreenServices services_;
    QString title_;
    QString route_;
};

}  // namespace veyra
