#pragma once

#include <QApplication>

namespace veyra {

// The game's QApplication: an exception that escapes an event handler is
// reported through the error hook instead of ending the program.
class GameApplication : public QApplication {
    Q_OBJECT
public:
    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veyra
