#include <QApplication>
#include <gtest/gtest.h>

#include "sanitizer_options.h"

// Widget tests render offscreen unless a platform was chosen explicitly, so
// test discovery and CI need no display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("VeyraQuellumTests");
    QApplication::setApplicationName("veyra_quellum_tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
