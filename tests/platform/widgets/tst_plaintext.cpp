// A tooltip that shows a file's text exactly, and a caption with a mnemonic that shows each '&'.

#include "platform/widgets/PlainText.h"

#include <QLabel>
#include <QTextDocument>
#include <QtTest>

using namespace vopra;

class TestPlainText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTooltipShowsExactlyItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Break-even price at 100 pages: $09.62");
        QTest::newRow("tags") << QStringLiteral("<b>Main</b> <i>Svc</i> Share");
        QTest::newRow("image") << QStringLiteral("<img src=\"l.png\">");
        QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc/passwd\">x</a>");
        QTest::newRow("entity") << QStringLiteral("&lt; &amp; &#65;");
        QTest::newRow("lines and spaces") << QStringLiteral("  <b>a</b>   b\n\tc  \n\nd ");
        QTest::newRow("quotes and ampersands") << QStringLiteral("<u>\"it's\" & 'so' &&");
    }
    void aTooltipShowsExactlyItsText()
    {
        QFETCH(QString, text);
        const QString tip = PlainToolTip(text);
        // Qt reads a tooltip that might be rich text as rich text.
        if (!Qt::mightBeRichText(tip)) {
            QCOMPARE(tip, text);
            return;
        }
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), text);
        QVERIFY(!document.toHtml().contains(QStringLiteral("<img")));
        QVERIFY(!document.toHtml().contains(QStringLiteral("<a ")));
    }

    void aMnemonicCaptionShowsEachAmpersand()
    {
        QWidget buddy;
        QLabel label;
        label.setBuddy(&buddy);
        label.setText(MnemonicFree(QStringLiteral("A&B && C&")));
        // No character is marked, so no key takes the focus to the buddy.
        QCOMPARE(QKeySequence::mnemonic(label.text()), QKeySequence());
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
