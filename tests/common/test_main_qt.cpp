#include <QCoreApplication>
#include <gtest/gtest.h>

#include "sanitizer_options.h"

// Tests of layers that wait on timers or events get one Qt event loop for the
// whole run; helpers such as runTask spin it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("VeyraQuellumTests");
    QCoreApplication::setApplicationName("veyra_quellum_tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
