// Start-up of the program's windows, in process on the offscreen platform: the application
// object, the main window with its catalogue loading and first refresh, the About window with
// its version and picture, until the main window is exposed. Reads bench_startup.ini (the
// sample catalogue) and bench_startup.ico (the program's icon file) beside this executable.
//
//   QT_QPA_PLATFORM=offscreen ./build/dev/bench/bench_startup

#include "platform/widgets/Application.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

using namespace vopra;

class BenchStartup : public QObject {
    Q_OBJECT

    static qint64 StartOnce()
    {
        Catalogue = TCatalogue{};
        CurrentTotal = InitialTotal;
        QElapsedTimer clock;
        clock.start();
        qint64 shown = 0;
        {
            TApplication application;
            application.MainFormOnTaskBar = true;
            application.CreateForm(MainForm);
            application.CreateForm(AboutForm);
            MainForm->show();
            if (!QTest::qWaitForWindowExposed(MainForm))
                return -1;
            shown = clock.nsecsElapsed();
        }
        return shown;
    }

private Q_SLOTS:
    void startUp()
    {
        const qint64 first = StartOnce();
        QVERIFY(first > 0);
        QList<qint64> later;
        for (int i = 0; i < 20; ++i)
            later << StartOnce();
        std::sort(later.begin(), later.end());
        qInfo("first start-up until the main window is exposed: %.2f ms", double(first) / 1e6);
        qInfo("later ones (fonts and icons cached), median of 20: %.2f ms", double(later[10]) / 1e6);
        QVERIFY(Catalogue.BookCount > 0);
    }
};

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
