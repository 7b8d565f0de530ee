#include <QtTest>
class TestPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
