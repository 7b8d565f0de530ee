#include <QtTest>
class TestSpinControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_MAIN(TestSpinControls)
#include "tst_spincontrols.moc"
