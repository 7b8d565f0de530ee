// The main window on a screen of 144 dpi (scale 1.5): Qt's high-DPI scaling enlarges the whole
// window, and edges that meet at 96 dpi still meet.

#include "common/WindowTestMain.h"
#include "platform/widgets/Application.h"
#include "ui/MainUnit.h"

#include <QtTest>

using namespace vopra;

namespace {

// Both edges scaled and rounded, as the window system places the control in device pixels.
QRect DeviceRect(const QWidget* control, const QWidget* window, qreal scale)
{
    const QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
    const int left = qRound(r.left() * scale);
    const int top = qRound(r.top() * scale);
    const int right = qRound((r.right() + 1) * scale);
    const int bottom = qRound((r.bottom() + 1) * scale);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

class TestMainLayoutHiDpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowIsScaledByOneAndAHalf()
    {
        TApplication application;
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), 1.5);
        QCOMPARE(form.size(), QSize(507, 341));
        QCOMPARE(form.grab().size(), QSize(761, 512));

        auto device = [&](const char* name) {
            return DeviceRect(form.findChild<QWidget*>(QString::fromLatin1(name)), &form, 1.5);
        };
        QCOMPARE(device("Button5"), QRect(381, 456, 113, 38));
        QCOMPARE(device("Panel1"), QRect(18, 41, 399, 385));
        QCOMPARE(device("Edit14").right() + 1, device("SpinButton1").left());
        QCOMPARE(device("Label9").right(), device("Label8").right());
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication application(argc, argv);
    TestMainLayoutHiDpi test;
    return EndWindowTest(QTest::qExec(&test, argc, argv));
}

#include "tst_mainlayout_hidpi.moc"
