#include <QtTest>
class BenchCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(BenchCatalogue)
#include "bench_catalogue.moc"
