#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace veyra {

// A plain page that names a screen not built yet: its title and route, shown
// as plain text in the middle of the page.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, const QString& route, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString route() const { return route_; }

private:
    QString title_;
    QString route_;
};

}  // namespace veyra
