// Text from a catalogue or a file name, in every window, shown as the text it is: markup neither
// rendered nor lost, a right-to-left name isolated where it stands beside other text, and an
// amount too long for its field shown from its beginning, the whole of it in the tooltip. Each
// test writes the catalogues it reads.

#include "common/DecimalSettings.h"
#include "common/ModalBoxCloser.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"
#include "ui/ComparePlot.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

using namespace vopra;

namespace {

constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

// Each marked word of the markup catalogues, and what stands before it wherever it is shown as
// written: markup that Qt renders loses it (a tag), replaces it (an image) or decodes it (an
// entity), and a mnemonic takes the '&'.
struct TMarked {
    QString word;
    QString before;
};
const QList<TMarked> Marked = {
    {QStringLiteral("Zbold"), QStringLiteral("<b>")},
    {QStringLiteral("Zital"), QStringLiteral("<i>")},
    {QStringLiteral("Zund"), QStringLiteral("<u>")},
    {QStringLiteral("Zent"), QStringLiteral("&lt;")},
    {QStringLiteral("Zpic.png"), QStringLiteral("<img src=")},
    {QStringLiteral("Zpwd"), QStringLiteral("<a href=file:///etc/")},
};

// Every text of the catalogue is markup: the service, the currency (8 characters at most, no
// space), each format's names. The second format's base price overflows nothing but shows a
// loss; the added catalogue prints from 200 pages, so that its rows say so in their tooltips.
QByteArray MarkupCatalogue(int minPages)
{
    return QByteArrayLiteral("[General]\nBookCount=2\nService=<b>Zbold</b> <i>Zital</i> &lt;Zent\nCurrency=<u>Zund\n"
                             "SalesTax=0.07\nMinPages=")
           + QByteArray::number(minPages)
           + QByteArrayLiteral("\n"
                               "[Book0]\nQuality=<img src=Zpic.png>\nStyle=<a href=file:///etc/Zpwd>x</a>\n"
                               "Color=<b>Zbold</b>\nPaperColor=&lt;Zent\nPaperWeight=<i>Zital</i>\n"
                               "PaperSize=<img src=Zpic.png> &lt;Zent\nBasePrice=4.5\nPricePerPage=0.012\n"
                               "[Book1]\nQuality=<i>Zital</i> &lt;Zent\nStyle=<a href=file:///etc/Zpwd>x</a>\n"
                               "BasePrice=8.25\nPricePerPage=0.02\n");
}

// What a user sees of `text` shown in `format`, with a mnemonic where the control takes one;
// each image or link Qt would make of it is added to `interpreted`.
QString Shown(const QString& text, Qt::TextFormat format, bool mnemonic, QStringList& interpreted)
{
    QString shown = text;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat charFormat = fragment.fragment().charFormat();
                if (charFormat.isImageFormat())
                    interpreted << QStringLiteral("an image");
                if (charFormat.isAnchor())
                    interpreted << QStringLiteral("a link");
            }
        }
        shown = document.toPlainText();
    }
    if (mnemonic) {
        // "&&" shows one '&'; a single '&' marks the next character and is not shown.
        QString plain;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == u'&' && i + 1 < shown.size())
                ++i;
            plain += shown[i];
        }
        shown = plain;
    }
    return shown;
}

} // namespace

class TestFileText : public QObject {
    Q_OBJECT

    TScratchDir dir_;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<ModalBoxCloser> closer_;
    // What the walks found shown otherwise than written, and the marked words they found shown.
    QStringList faults_;
    QSet<QString> seenInTips_;
    QSet<QString> seenInCaptions_;

    template <class T = QLineEdit>
    T* Control(QWidget* window, const char* name)
    {
        auto* control = window->findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(control);
        return control;
    }
    TCompareForm* Compare() { return MainForm->findChild<TCompareForm*>(); }
    TAuthorCopiesForm* Copies() { return MainForm->findChild<TAuthorCopiesForm*>(); }
    bool Start(const QString& file)
    {
        application_ = std::make_unique<TApplication>();
        closer_ = std::make_unique<ModalBoxCloser>();
        application_->MainFormOnTaskBar = true;
        application_->CreateForm(MainForm, file);
        application_->CreateForm(AboutForm);
        MainForm->show();
        return ActivateWindow(MainForm);
    }
    bool Open(Qt::Key key, QWidget* (TestFileText::*window)())
    {
        if (!ActivateWindow(MainForm))
            return false;
        QTest::keyClick(QApplication::focusWidget(), key);
        QWidget* opened = (this->*window)();
        return opened && QTest::qWaitForWindowExposed(opened) && (WindowSystemActivates() || ActivateWindow(opened));
    }
    QWidget* CompareWindow() { return Compare(); }
    QWidget* CopiesWindow() { return Copies(); }

    // Checks one text as `where` shows it.
    void Check(const QString& where, const QString& text, Qt::TextFormat format, bool mnemonic, bool tip)
    {
        if (text.isEmpty())
            return;
        QStringList interpreted;
        QString shown = Shown(text, format, mnemonic, interpreted);
        shown.remove(FirstStrongIsolate).remove(PopDirectionalIsolate);
        for (const QString& what : interpreted)
            faults_ << QStringLiteral("%1 shows %2: %3").arg(where, what, text);
        for (const TMarked& marked : Marked) {
            if (!text.contains(marked.word))
                continue;
            (tip ? seenInTips_ : seenInCaptions_) << marked.word;
            if (shown.count(marked.word) != text.count(marked.word))
                faults_ << QStringLiteral("%1 loses %2: %3 shows as %4").arg(where, marked.word, text, shown);
            for (qsizetype at = shown.indexOf(marked.word); at >= 0; at = shown.indexOf(marked.word, at + 1)) {
                if (!shown.left(at).endsWith(marked.before))
                    faults_ << QStringLiteral("%1 renders %2%3: %4 shows as %5")
                                   .arg(where, marked.before, marked.word, text, shown);
            }
        }
    }

    // Every caption, button, menu entry, title and tooltip of `window` and its controls, and every
    // tooltip of the cells and headers of its tables.
    void Walk(QWidget* window)
    {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            const QString where = window->objectName() + u'.' + widget->objectName();
            Check(where + QStringLiteral(" title"), widget->windowTitle(), Qt::PlainText, false, false);
            Check(where + QStringLiteral(" tooltip"), widget->toolTip(), Qt::AutoText, false, true);
            if (auto* label = qobject_cast<QLabel*>(widget))
                Check(where, label->text(), label->textFormat(), label->buddy() != nullptr, false);
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                Check(where, button->text(), Qt::PlainText, true, false);
            for (const QAction* action : widget->actions())
                Check(where + u'.' + action->objectName(), action->text(), Qt::PlainText, true, false);
            if (auto* view = qobject_cast<QTableView*>(widget)) {
                const QAbstractItemModel* model = view->model();
                for (int column = 0; column < model->columnCount(); ++column) {
                    Check(where + QStringLiteral(" header %1").arg(column),
                          model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), Qt::AutoText,
                          false, true);
                    for (int row = 0; row < model->rowCount(); ++row)
                        Check(where + QStringLiteral(" cell %1,%2").arg(row).arg(column),
                              model->index(row, column).data(Qt::ToolTipRole).toString(), Qt::AutoText, false,
                              true);
                }
            }
        }
    }

    // The plot's tooltip at the middle of its height, where the price is.
    void WalkPlotTip()
    {
        auto* plot = Compare()->findChild<TComparePlot*>();
        QVERIFY(plot && plot->Shown());
        const TPlot& shown = *plot->Shown();
        const QPoint at = plot->ToPixel({shown.Price, (shown.Y.Min + shown.Y.Max) / 2}).toPoint();
        QHelpEvent help(QEvent::ToolTip, at, plot->mapToGlobal(at));
        QCoreApplication::sendEvent(plot, &help);
        const QString tip = QToolTip::text();
        QToolTip::hideText();
        QVERIFY(!tip.isEmpty());
        Check(QStringLiteral("plot tooltip"), tip, Qt::AutoText, false, true);
    }

    // The menu of the table's row `row`, each entry's text as written.
    QStringList RowMenu(int row)
    {
        QTableView* table = Control<QTableView>(Compare(), "FormatTable");
        QStringList items;
        bool handled = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || handled)
                return;
            handled = true;
            for (const QAction* action : menu->actions())
                items << action->text();
            menu->close();
        });
        poll.start();
        const QPoint position = table->visualRect(table->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, position, table->viewport()->mapToGlobal(position));
        QApplication::sendEvent(table->viewport(), &event);
        if (!QTest::qWaitFor([&] { return handled; }, 2000))
            items << QStringLiteral("no menu");
        return items;
    }

private Q_SLOTS:
    void init()
    {
        Catalogue = TCatalogue{};
        CurrentTotal = InitialTotal;
        FormatSettings = Settings(u'.');
        faults_.clear();
        seenInTips_.clear();
        seenInCaptions_.clear();
    }
    void cleanup()
    {
        closer_.reset();
        application_.reset();
    }

    void markupFromAFileIsShownAsWritten()
    {
        // The file names are markup too: a catalogue's own, one added, one compared with.
        const QString main = dir_.Place(QStringLiteral("<b>Zbold<img src=Zpic.png>&lt;Zent.ini"), MarkupCatalogue(100));
        const QString added = dir_.Place(QStringLiteral("<i>Zital&lt;Zent.ini"), MarkupCatalogue(200));
        const QString compared = dir_.Place(QStringLiteral("<u>Zund<img src=Zpic.png>.ini"), MarkupCatalogue(100));
        QVERIFY(Start(main));
        QCOMPARE(Catalogue.Terms.Service(), QStringLiteral("<b>Zbold</b> <i>Zital</i> &lt;Zent"));
        QCOMPARE(Catalogue.Terms.Currency(), QStringLiteral("<u>Zund"));
        Walk(MainForm);
        Walk(AboutForm);

        QVERIFY(Open(Qt::Key_F4, &TestFileText::CopiesWindow));
        Walk(Copies());

        QVERIFY(Open(Qt::Key_F3, &TestFileText::CompareWindow));
        Compare()->AskCatalogueFileName = [compared](QWidget*) { return compared; };
        Control<QAbstractButton>(Compare(), "CompareCatalogueButton")->click();
        QVERIFY(Control<QLabel>(Compare(), "InputsLabel")->text().contains(QStringLiteral("Zpic.png")));
        Walk(Compare());
        WalkPlotTip();

        // Several catalogues of one service: each named with its file, in the rows, the tooltips
        // and the menu that removes one.
        Compare()->AskAddedCatalogueFileName = [added](QWidget*) { return added; };
        Control<QAbstractButton>(Compare(), "AddCatalogueButton")->click();
        auto* table = Control<QTableView>(Compare(), "FormatTable");
        QCOMPARE(qobject_cast<TCompareModel*>(table->model())->CatalogueCount(), 2);
        table->selectAll();
        Walk(Compare());
        WalkPlotTip();
        const auto* model = qobject_cast<TCompareModel*>(table->model());
        int addedRow = 0;
        while (addedRow < model->rowCount() && model->CatalogueAt(addedRow) != 1)
            ++addedRow;
        const QStringList menu = RowMenu(addedRow);
        QVERIFY2(menu.size() > 2, qPrintable(menu.join(u'|')));
        for (const QString& item : menu)
            Check(QStringLiteral("table menu"), item, Qt::PlainText, true, false);

        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(u'\n')));
        // The walks met every marked word, in captions and in tooltips.
        for (const TMarked& marked : Marked) {
            QVERIFY2(seenInTips_.contains(marked.word), qPrintable(marked.word));
            QVERIFY2(seenInCaptions_.contains(marked.word), qPrintable(marked.word));
        }
    }
};

VOPRA_WINDOW_TEST_MAIN(TestFileText)
#include "tst_filetext.moc"
