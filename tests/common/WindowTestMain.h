#pragma once
// The main function of a window test: QTEST_MAIN's, except at the very end on Qt 6.4's Wayland
// platform. There the application's teardown now and then deadlocks, after the tests have run
// and their results are written: the main thread waits in ~QWaylandDisplay for the platform's
// event thread, which waits in wl_display_read_events for another reader that never reads. The
// process then ends with the tests' result, without that teardown.

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

inline int EndWindowTest(int result)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
#endif
    return result;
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
