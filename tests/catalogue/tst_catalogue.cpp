#include <QtTest>
class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
