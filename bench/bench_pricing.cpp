#include <QtTest>
class BenchPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(BenchPricing)
#include "bench_pricing.moc"
