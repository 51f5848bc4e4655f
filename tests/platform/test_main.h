#pragma once

// The platform tests run under the real application object, as the program does.

#include "ui/platform/application.h"

#include <QTest>

#define TERVALO_PLATFORM_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        tervalo::platform::Application application(argc, argv);                                                        \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
