#include <QtTest>
class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notWrittenYet() { QSKIP("not written yet"); }
};
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
