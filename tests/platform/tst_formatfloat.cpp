#include <QtTest>
class TestFormatFloat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
