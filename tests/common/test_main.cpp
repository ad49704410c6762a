/*
 * Runs the linked GoogleTest tests without any Qt application object.
 */
#include <gtest/gtest.h>

#include "sanitizer_options.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
