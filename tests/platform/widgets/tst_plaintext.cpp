// A tooltip that shows a file's text exactly, and a caption with a mnemonic that shows each '&'
// and makes no shortcut of it.

#include "platform/widgets/PlainText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QVBoxLayout>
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
        // A service's name as the caption of a field's label, which gives the field a mnemonic.
        const QString service = QStringLiteral("A&B && C&");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit;
        auto* buddy = new QLineEdit;
        auto* label = new QLabel(service);
        label->setBuddy(buddy);
        // The name as written, in a label with no mnemonic.
        auto* written = new QLabel(service);
        written->setTextFormat(Qt::PlainText);
        for (QWidget* widget : QList<QWidget*>{label, buddy, written, other})
            layout->addWidget(widget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // As written, the '&' before B would take Alt+B to the field.
        other->setFocus();
        QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), buddy);

        label->setText(MnemonicFree(service));
        other->setFocus();
        QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), other);
        // The label draws what the other draws.
        QCOMPARE(label->size(), written->size());
        QCOMPARE(label->grab().toImage(), written->grab().toImage());
        label->setText(service);
        QVERIFY(label->grab().toImage() != written->grab().toImage());
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
