// The main window over a catalogue whose loading fails: tst_mainform_badcount.ini beside this
// executable holds a negative count.

#include "common/ModalBoxCloser.h"
#include "common/WindowTestMain.h"
#include "platform/widgets/Application.h"
#include "ui/MainUnit.h"

#include <QLineEdit>
#include <QtTest>

using namespace vopra;

// Creates the main window over a catalogue with a count of -1 and checks what is left after
// loading breaks off. The error arrives as one message box, the values read before it stay in
// Catalogue, and the controls keep their designed texts. A click on Next then shows that the
// window still refreshes.
class TestMainFormBadCount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFailedLoadingIsReportedAndTheDesignedTextsStay()
    {
        TApplication application;
        // Declared after the application, so it is destroyed first, and before CreateForm, which
        // opens the box.
        ModalBoxCloser closer;
        application.CreateForm(MainForm);
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen.front().text, QStringLiteral("Range check error."));
        QCOMPARE(closer.seen.front().owner.data(), application.HiddenWindow());
        QCOMPARE(Catalogue.BookCount, -1);
        QCOMPARE(Catalogue.PriceDate, QStringLiteral("x"));
        QVERIFY(Catalogue.Books.isEmpty());
        for (const char* name : {"Edit1", "Edit7", "Edit9", "Edit10", "Edit13"})
            QCOMPARE(MainForm->findChild<QLineEdit*>(QString::fromLatin1(name))->text(),
                     QStringLiteral("Edit1"));
        // The designed text has no leading zero; a refresh would have written $05.99, so none has
        // run.
        QCOMPARE(MainForm->findChild<QLineEdit*>(QStringLiteral("Edit14"))->text(), QStringLiteral("$5.99"));
        QCOMPARE(MainForm->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"))->text(), QStringLiteral("100"));

        // The window works on, with no format to show.
        QTest::mouseClick(MainForm->findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(Catalogue.BookIndex, 0);
        // Half of the initial 5.99, now in place of a designed text: this refresh did run.
        QCOMPARE(MainForm->findChild<QLineEdit*>(QStringLiteral("Edit11"))->text(), QStringLiteral("$03.00"));
        QCOMPARE(closer.seen.size(), 1);
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainFormBadCount)
#include "tst_mainform_badcount.moc"
