#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("VeyraQuellum");
    QApplication::setApplicationName("Veyra Quellum");
    QMainWindow window;
    window.setWindowTitle("Veyra Quellum");
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
