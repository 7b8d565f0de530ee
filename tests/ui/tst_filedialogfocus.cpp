// After a file dialog is accepted with Return, the window that opened it is the active one again,
// with the keyboard focus, and screen readers are told of the focus there: also when Return is
// pressed while the completion list of the file name shows. The windows run in this process on
// the virtual X server under a window manager (openbox), which activates the window the dialog
// returns to; keys are sent to the window that has the keyboard, the list's while it shows.

#include "app/XSession.h"
#include "common/Catalogues.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace vopra;

namespace {

// The widgets screen readers are told have the focus, each with whether its window was the
// active one then: they read the focus only in the active window. Accessibility is on while it
// lives, as a screen reader turns it on.
class TFocusReports {
public:
    struct TReport {
        QPointer<QWidget> window;
        bool active = false;
    };

    TFocusReports()
    {
        Reports().clear();
        previous_ = QAccessible::installUpdateHandler(&Hear);
        if (QPlatformAccessibility* accessibility =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(true);
    }
    ~TFocusReports()
    {
        if (QPlatformAccessibility* accessibility =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    TFocusReports(const TFocusReports&) = delete;
    TFocusReports& operator=(const TFocusReports&) = delete;

    static QList<TReport>& Reports()
    {
        static QList<TReport> reports;
        return reports;
    }

private:
    static void Hear(QAccessibleEvent* event)
    {
        if (event->type() != QAccessible::Focus)
            return;
        if (auto* widget = qobject_cast<QWidget*>(event->object()))
            Reports() << TReport{widget->window(), widget->window() == QApplication::activeWindow()};
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

// Types `text` as a keyboard does: to the completion list while it shows, which passes it on.
void Type(QFileDialog* dialog, const QString& text)
{
    for (const QChar c : text) {
        QWidget* keyboard = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : dialog;
        QTest::keyClick(keyboard->windowHandle(), c.toLatin1());
    }
}

void Press(QFileDialog* dialog, Qt::Key key)
{
    QWidget* keyboard = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : dialog;
    QTest::keyClick(keyboard->windowHandle(), key);
}

} // namespace

class TestFileDialogFocus : public MainWindowFixture {
    Q_OBJECT

    TWindowManager windowManager_;
    TScratchDir dir_;

    TCompareForm* Compare() { return Window<TCompareForm>(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
        QVERIFY(dir_.Entered());
    }
    void cleanupTestCase() { windowManager_.Stop(); }
    void init()
    {
        ResetProgram();
        QVERIFY(Start(dir_.Place(QStringLiteral("main.ini"), StandardCatalogue)));
        // The test answers the file dialog itself.
        closer_.reset();
    }
    void cleanup() { Stop(); }

    void acceptedWithReturnTheWindowHasTheFocusAgain_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("listShowing");
        QTest::newRow("Add Catalogue, the completion list showing") << "Compare" << true;
        QTest::newRow("Add Catalogue, the completion list closed") << "Compare" << false;
        QTest::newRow("Open Catalogue, the completion list showing") << "main" << true;
        QTest::newRow("Open Catalogue, the completion list closed") << "main" << false;
    }
    void acceptedWithReturnTheWindowHasTheFocusAgain()
    {
        QFETCH(QString, window);
        QFETCH(bool, listShowing);
        const QString file = dir_.Place(QStringLiteral("shop.ini"), ShopCatalogue);
        QWidget* owner = MainForm;
        if (window == u"Compare") {
            QVERIFY(OpenWindow<TCompareForm>(Qt::Key_F3));
            owner = Compare();
            QVERIFY(QTest::qWaitForWindowActive(owner));
        }

        const TFocusReports focus;
        bool answered = false;
        QString failure;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (answered || !dialog || QApplication::activeWindow() != dialog)
                return;
            answered = true;
            poll.stop();
            // A screen reader's bridge has Qt handle the window system's events while the dialog
            // closes, before the keys' handlers have returned: so does this test, until the window
            // manager has given the window the keyboard.
            connect(dialog, &QDialog::finished, this, [owner] {
                TFocusReports::Reports().clear();
                (void)QTest::qWaitFor(
                    [owner] { return QGuiApplication::focusWindow() == owner->windowHandle(); }, 5000);
            });
            Type(dialog, file);
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
                failure = QStringLiteral("no completion list showed");
            if (!listShowing)
                Press(dialog, Qt::Key_Escape);
            Press(dialog, Qt::Key_Return);
        });
        poll.start();
        if (window == u"Compare") {
            auto* add = Control<QPushButton>("AddCatalogueButton", Compare());
            add->setFocus();
            QTest::keyClick(add, Qt::Key_Space);
        } else {
            QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        }
        QVERIFY(answered);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The file was taken.
        if (window == u"Compare")
            QCOMPARE(Compare()->Model()->CatalogueCount(), 2);
        else
            QCOMPARE(MainForm->CatalogueFile(), file);

        QVERIFY(QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; }, 5000));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->window(), owner);
        QVERIFY(
            std::any_of(focus.Reports().begin(), focus.Reports().end(),
                        [owner](const TFocusReports::TReport& r) { return r.window == owner && r.active; }));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestFileDialogFocus)
#include "tst_filedialogfocus.moc"
