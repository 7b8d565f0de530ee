#pragma once
// The main function of a window test: QTEST_MAIN's, except at the very end on Qt's Wayland
// platform, where the process ends with the tests' result, written already, without the
// application's teardown, which may never finish there (as the program itself does).

#include "platform/widgets/Application.h"

#include <QApplication>
#include <QTest>

inline int EndWindowTest(int result)
{
    return vopra::EndBeforePlatformTeardown(result);
}

#define VOPRA_WINDOW_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return EndWindowTest(QTest::qExec(&tc, argc, argv));                                                 \
    }
