// A file's text beside other text: isolated where it holds a character that turns direction,
// as written elsewhere, so that texts without one keep their exact strings.

#include "platform/Isolate.h"

#include <QtTest>

using namespace vopra;

class TestIsolate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isolatedWhereItTurnsDirection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isolated");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("Latin, digits, signs") << QStringLiteral("Store 1: A4, 80 g/m² (\"x\") – €") << false;
        QTest::newRow("left-to-right mark") << QStringLiteral("Pocket\u200e") << false;
        QTest::newRow("Hebrew") << QStringLiteral("\u05db\u05d9\u05e1") << true;
        QTest::newRow("Arabic beside Latin") << QStringLiteral("A5 \u0643\u062a\u0627\u0628") << true;
        QTest::newRow("Arabic digits") << QStringLiteral("\u0661\u0662") << true;
        QTest::newRow("right-to-left mark") << QStringLiteral("Pocket\u200f") << true;
        QTest::newRow("right-to-left override") << QStringLiteral("\u202e$") << true;
        QTest::newRow("a pop of an isolate") << QStringLiteral("x\u2069") << true;
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010900") << true; // Phoenician
    }
    void isolatedWhereItTurnsDirection()
    {
        QFETCH(QString, text);
        QFETCH(bool, isolated);
        QCOMPARE(Isolated(text), isolated ? QChar(0x2068) + text + QChar(0x2069) : text);
        if (isolated)
            QVERIFY(!(Isolated(text) + QStringLiteral(" Share")).isRightToLeft());
    }
};

QTEST_GUILESS_MAIN(TestIsolate)
#include "tst_isolate.moc"
