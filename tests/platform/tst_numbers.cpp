#include <QtTest>
class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
