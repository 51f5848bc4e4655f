#pragma once

// The platform tests run under the real application object, as the program
// does, with the watchdog for boxes that no test expects.

#include "box_watchdog.h"
#include "ui/platform/application.h"

#include <QTest>

#define TERVALO_PLATFORM_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        tervalo::platform::Application application(argc, argv);                                                        \
        tervalo::test::BoxWatchdog watchdog;                                                                           \
        TestClass test;                                                                                                \
        return watchdog.failOutsideTests(QTest::qExec(&test, argc, argv));                                             \
    }
