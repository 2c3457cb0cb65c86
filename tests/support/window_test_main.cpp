// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every window test program: Qt's notes about the machine left out, the windows
// drawn offscreen unless told otherwise, and no application made just to list the tests (at
// build time, where there is no display).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform_notes.h"

int main(int argc, char** argv) {
    qlix::test::LeaveOutPlatformNotes();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
