// The baseline of the start benchmark: the plainest Qt Widgets program that
// shows a window of the game's size, started the same way as the game.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    window.setWindowTitle(QStringLiteral("Veyra Quellum"));
    window.show();
    return app.exec();
}
