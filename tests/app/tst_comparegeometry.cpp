// The Compare Formats window under a window manager (openbox on the virtual X server), on the
// screen the test is given: 1600 by 1000 at scales 1 and 2, 1366 by 768, and 1920 by 1080 at the
// scale QT_SCALE_FACTOR sets. The real executable's window: its whole frame, title bar included,
// lies on the screen, and it keeps its size when it is closed and opened again. The same window
// made here, in this process at its scale: it opens with the format in words, Your Make,
// Break-even Price and Price for Target in sight, scrolled to the left, its frame within the
// screen's available area and its inputs line in two lines at most.

#include "XSession.h"
#include "common/ModalBoxCloser.h"
#include "common/ProgramWindows.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/FrozenColumnTable.h"
#include "ui/MainUnit.h"

#include <QLabel>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace vopra;

class TestCompareGeometry : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void theFrameFitsTheScreenAndKeepsItsSize_data()
    {
        // At the scale the test is given, else at 1 and at 2.
        QTest::addColumn<QString>("scale");
        const QString given = qEnvironmentVariable("QT_SCALE_FACTOR");
        for (const char* scale : {"1", "2"}) {
            if (given.isEmpty() || given == scale)
                QTest::addRow("scale %s", scale) << QString::fromLatin1(scale);
        }
    }
    void theFrameFitsTheScreenAndKeepsItsSize()
    {
        QFETCH(QString, scale);
        QProcess program;
        const XWindow main = StartProgramAt(program, scale);
        QVERIFY(!main.id.isEmpty());
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F3")});
        const XWindow compare = ShownWindow(program, QStringLiteral("Compare Formats"));
        QVERIFY(!compare.id.isEmpty());
        const QRect screen = RootRect();
        QVERIFY(screen.width() >= 1366 && screen.height() >= 768);
        const auto fits = [&](const QRect& frame) {
            return screen.contains(frame) && frame.height() > ClientRect(compare).height();
        };
        const QRect frame = FrameWhen(compare, fits);
        QVERIFY2(screen.contains(frame), qPrintable(FrameText(frame)));
        QVERIFY(frame.height() > ClientRect(compare).height()); // the title bar counted

        // Closed with Escape and opened again: the same size.
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), compare.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(
            WaitForWindows(program.processId(), [](const QList<XWindow>& shown) { return shown.size() == 1; })
                .size(),
            1);
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F3")});
        const XWindow again = ShownWindow(program, QStringLiteral("Compare Formats"));
        QVERIFY(!again.id.isEmpty());
        QCOMPARE(FrameWhen(again, [&](const QRect& shown) { return shown.size() == frame.size(); }).size(),
                 frame.size());

        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitCode(), 0);
    }

    void theAnswerIsInSightOnTheScreen()
    {
        std::unique_ptr<TApplication> application;
        std::unique_ptr<ModalBoxCloser> closer;
        QVERIFY(StartProgram(application, closer, QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz.ini")));
        QTest::keyClick(MainForm, Qt::Key_F3);
        auto* compare = MainForm->findChild<TCompareForm*>();
        QVERIFY(compare && QTest::qWaitForWindowExposed(compare));
        // Placed again once the window manager has decorated it.
        QVERIFY(QTest::qWaitFor([&] { return compare->property(TWindowPlacement::PlacedProperty).toBool(); },
                                10000));
        const QRect frame = compare->frameGeometry();
        QVERIFY(frame.height() > compare->height()); // the title bar counted
        const QRect area = compare->screen()->availableGeometry();
        QVERIFY2(
            area.contains(frame),
            qPrintable(FrameText(frame) + QStringLiteral(" in %1x%2").arg(area.width()).arg(area.height())));

        auto* table = compare->findChild<TFrozenColumnTable*>(QStringLiteral("FormatTable"));
        QVERIFY(table);
        const TCompareModel* model = compare->Model();
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        const int row = model->CurrentRow();
        QVERIFY(row >= 0);
        // The words on the overlay, whole in sight; the three amounts in the table's viewport, none
        // under the overlay.
        const QTableView* overlay = table->FrozenView();
        const QModelIndex words = model->index(row, model->SectionOf(TCompareModel::FormatColumn));
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->viewport()->rect().contains(overlay->visualRect(words)));
        for (const int column :
             {TCompareModel::YouColumn, TCompareModel::BreakEvenColumn, TCompareModel::TargetColumn}) {
            const QRect cell = table->visualRect(model->index(row, model->SectionOf(column)));
            QVERIFY2(table->viewport()->rect().contains(cell) && cell.left() >= overlay->width(),
                     qPrintable(model->Title(column)
                                + QStringLiteral(" at %1 to %2 of %3")
                                      .arg(cell.left())
                                      .arg(cell.right())
                                      .arg(table->viewport()->width())));
        }
        auto* inputs = compare->findChild<QLabel*>(QStringLiteral("InputsLabel"));
        QVERIFY(inputs->height() < 3 * inputs->fontMetrics().lineSpacing());
        QVERIFY(closer->seen.isEmpty());
        closer.reset();
        application.reset();
    }
};

QTEST_MAIN(TestCompareGeometry)
#include "tst_comparegeometry.moc"
