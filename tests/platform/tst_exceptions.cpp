/*
 * Checks small text and number helpers against tables: the full stop added to a reported message,
 * the message and class name drawn from an exception chain, the application title and settings
 * path derived from a file path, and the narrowing of a long double to a double. Each data
 * function fills the rows that the test of the same name then fetches one at a time. The tests
 * share no state and need no order, and a main without a GUI is enough.
 */
#include "platform/Exceptions.h"
#include "platform/ExeInfo.h"
#include "platform/ExtendedFloat.h"

#include <QtTest>

#include <limits>

using namespace vopra;

class TestExceptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fit one rule: a full stop is added when the last character's code is greater than
    // that of '.', U+002E. That is why a question mark gets one and an exclamation mark doesn't.
    void reportAppendsAFullStopAfterHigherCharacters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Range check error"
                                << "Range check error.";
        QTest::newRow("digit") << "Code 5"
                               << "Code 5.";
        QTest::newRow("colon") << "Reason:"
                               << "Reason:.";
        QTest::newRow("question") << "Why?"
                                  << "Why?.";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("bang") << "Stop!"
                              << "Stop!";
        QTest::newRow("paren") << "(x)"
                               << "(x)";
        QTest::newRow("quote") << "say \"x\""
                               << "say \"x\"";
        QTest::newRow("comma") << "a,"
                               << "a,";
        // The hyphen, U+002D, is the last code below the full stop; the slash in the next row,
        // U+002F, is the first above it. Together they pin the boundary.
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("blank") << "a "
                               << "a ";
        QTest::newRow("line break") << "a\n"
                                    << "a\n";
        QTest::newRow("non-latin") << QString::fromUtf8("\u00e9") << QString::fromUtf8("\u00e9.");
        // There is no last character to look at, so the text must stay empty.
        QTest::newRow("empty") << ""
                               << "";
    }
    void reportAppendsAFullStopAfterHigherCharacters()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFinalPeriod(message), shown);
    }

    void reportShowsTheInnermostNonEmptyMessage()
    {
        // Throws the innermost exception first and wraps it twice. Each throw_with_nested sits in
        // a handler because it captures the exception in flight there, so the result is the
        // outermost EOverflow holding the other two.
        auto chain = [](const char* outer, const char* middle, const char* inner) {
            try {
                try {
                    try {
                        throw EConvertError(QString::fromUtf8(inner));
                    } catch (...) {
                        std::throw_with_nested(ERangeError(QString::fromUtf8(middle)));
                    }
                } catch (...) {
                    std::throw_with_nested(EOverflow(QString::fromUtf8(outer)));
                }
            } catch (...) {
                // The pointer keeps the whole chain alive after the handler has ended.
                return std::current_exception();
            }
            return std::exception_ptr();
        };
        QCOMPARE(ExceptionMessage(chain("outer", "middle", "inner")), QStringLiteral("inner"));
        // An empty inner message is passed over and the next one outwards is used; only when all
        // three are empty is the result empty.
        QCOMPARE(ExceptionMessage(chain("outer", "middle", "")), QStringLiteral("middle"));
        QCOMPARE(ExceptionMessage(chain("outer", "", "")), QStringLiteral("outer"));
        QCOMPARE(ExceptionMessage(chain("", "", "")), QString());
        // The class name comes from the outermost exception, whereas the message is searched from
        // the inside.
        QCOMPARE(ExceptionClassName(chain("a", "b", "c")), QStringLiteral("EOverflow"));
    }

    void foreignExceptionsAreNamedAndReported()
    {
        const auto badAlloc = std::make_exception_ptr(std::bad_alloc());
        // The class name drops the namespace, while the message is the what() text with it.
        QCOMPARE(ExceptionClassName(badAlloc), QStringLiteral("bad_alloc"));
        QCOMPARE(ExceptionMessage(badAlloc), QStringLiteral("std::bad_alloc"));
        QCOMPARE(ExceptionClassName(std::make_exception_ptr(ERangeError(QString()))),
                 QStringLiteral("ERangeError"));
    }

    void titleIsTheFileNameUpToItsFirstDot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The first letter is kept as it is and the rest is lowered, so the inner E of the name
        // becomes e.
        QTest::newRow("plain") << "/opt/vopra/ZozivEduvodiriz"
                               << "Zoziveduvodiriz";
        QTest::newRow("two dots") << "/home/a/my.calc"
                                  << "my";
        QTest::newRow("windows name") << "/x/ZozivEduvodiriz.exe"
                                      << "Zoziveduvodiriz";
        // Only dots after the last slash count; otherwise the title would be cut inside the folder
        // name.
        QTest::newRow("dotted folder") << "/a.b/CALC"
                                       << "Calc";
        // The first letter isn't raised to a capital either.
        QTest::newRow("first kept") << "/x/aBC"
                                    << "abc";
        QTest::newRow("one char") << "/x/Q.bin"
                                  << "Q";
        // The first dot is also the first character, which leaves nothing before it.
        QTest::newRow("leading dot") << "/x/.hidden"
                                     << "";
        QTest::newRow("non-latin") << QString::fromUtf8("/x/\u00c9T\u00c9")
                                   << QString::fromUtf8("\u00c9t\u00e9");
        // The path is 250 + 8 = 258 characters long. Cut to 255, it keeps five of the eight
        // letters.
        QTest::newRow("cut at 255") << QString(250, u'/') + QStringLiteral("abcdefgh") << "abcde";
    }
    void titleIsTheFileNameUpToItsFirstDot()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }

    void extensionChangeReplacesFromTheLastDot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ini");
        QTest::newRow("no extension") << "/opt/v/ZozivEduvodiriz"
                                      << "/opt/v/ZozivEduvodiriz.ini";
        QTest::newRow("extension") << "/opt/v/calc.exe"
                                   << "/opt/v/calc.ini";
        // Here the last dot decides, unlike in the title, where "my.calc.exe" would give "my".
        QTest::newRow("last dot only") << "/opt/v/my.calc.exe"
                                       << "/opt/v/my.calc.ini";
        // A dot in a folder name is no extension, so the suffix is appended and the path stays
        // whole.
        QTest::newRow("dot in folder") << "/opt/v.1/calc"
                                       << "/opt/v.1/calc.ini";
        // The lone dot counts as an empty extension and is replaced, not doubled.
        QTest::newRow("trailing dot") << "/opt/calc."
                                      << "/opt/calc.ini";
    }
    void extensionChangeReplacesFromTheLastDot()
    {
        QFETCH(QString, path);
        QFETCH(QString, ini);
        QCOMPARE(ChangeFileExt(path, QStringLiteral(".ini")), ini);
    }

    void storeDoubleRaisesWhenAFiniteValueDoesNotFit_data()
    {
        QTest::addColumn<long double>("value");
        QTest::addColumn<bool>("overflows");
        constexpr long double max = std::numeric_limits<double>::max();
        QTest::newRow("max") << max << false;
        // Lies just under the midpoint between the largest double and 2^1024, so rounding to
        // nearest brings it back to the largest double.
        QTest::newRow("rounds down to max") << 0x1.fffffffffffff7fep+1023L << false;
        // Exactly the midpoint. The tie goes to the even neighbour, which is 2^1024 and out of
        // range.
        QTest::newRow("halfway rounds up") << 0x1.fffffffffffff8p+1023L << true;
        QTest::newRow("2^1024") << 0x1p+1024L << true;
        QTest::newRow("negative") << -0x1p+1024L << true;
        QTest::newRow("1e400") << 1e400L << true;
        // Too small for a double, it becomes zero; underflow raises nothing.
        QTest::newRow("tiny") << 1e-400L << false;
        // Infinity is not a finite value that failed to fit, so it passes through unchanged.
        QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << false;
    }
    void storeDoubleRaisesWhenAFiniteValueDoesNotFit()
    {
        QFETCH(long double, value);
        QFETCH(bool, overflows);
        if (overflows) {
            try {
                StoreDouble(value);
                // Reached only when StoreDouble returns instead of throwing.
                QFAIL("no overflow");
            } catch (const EOverflow& e) {
                QCOMPARE(e.Message, QStringLiteral("Floating point overflow"));
            }
        } else {
            QCOMPARE(StoreDouble(value), static_cast<double>(value));
        }
    }
};

QTEST_GUILESS_MAIN(TestExceptions)
#include "tst_exceptions.moc"
