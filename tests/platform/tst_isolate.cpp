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
        QTest::addColumn<QString>("isolated");
        const auto wrapped = [](const QString& text) { return QChar(0x2068) + text + QChar(0x2069); };
        const auto row = [&](const char* name, const QString& text, bool isolated) {
            QTest::newRow(name) << text << (isolated ? wrapped(text) : text);
        };
        row("empty", QString(), false);
        row("Latin, digits, signs", QStringLiteral("Store 1: A4, 80 g/m\u00b2 (\"x\") \u2013 \u20ac"), false);
        row("left-to-right mark", QStringLiteral("Pocket\u200e"), false);
        row("Hebrew", QStringLiteral("\u05db\u05d9\u05e1"), true);
        row("Arabic beside Latin", QStringLiteral("A5 \u0643\u062a\u0627\u0628"), true);
        row("Arabic digits", QStringLiteral("\u0661\u0662"), true);
        row("right-to-left mark", QStringLiteral("Pocket\u200f"), true);
        row("right-to-left override", QStringLiteral("\u202e$"), true);
        row("outside the basic plane", QStringLiteral("\U00010900"), true); // Phoenician
        row("isolates of its own", QStringLiteral("a \u2067\u05d0\u2069 b"), true);
        // Its own isolates end within it: a pop with none open is dropped, one left open closed.
        QTest::newRow("a pop with no isolate open")
            << QStringLiteral("\u05d0\u2069b") << wrapped(QStringLiteral("\u05d0b"));
        QTest::newRow("an isolate left open")
            << QStringLiteral("a\u2067\u05d0") << wrapped(QStringLiteral("a\u2067\u05d0\u2069"));
    }
    void isolatedWhereItTurnsDirection()
    {
        QFETCH(QString, text);
        QFETCH(QString, isolated);
        QCOMPARE(Isolated(text), isolated);
        // Beside it, the words keep the direction of their own.
        QVERIFY(!(Isolated(text) + QStringLiteral(" Share")).isRightToLeft());
    }
};

QTEST_GUILESS_MAIN(TestIsolate)
#include "tst_isolate.moc"
