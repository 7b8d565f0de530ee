// Text from a catalogue or a file name, in every window, shown as the text it is: markup neither
// rendered nor lost, a right-to-left name isolated where it stands beside other text, and an
// amount too long for its field shown from its beginning, the whole of it in the tooltip. Each
// test writes the catalogues it reads.

#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ProgramWindows.h"
#include "common/ProgressWatcher.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ProgressDialog.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/BookSizeUnit.h"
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
    return CatalogueText()
        .General("Service=<b>Zbold</b> <i>Zital</i> &lt;Zent\nCurrency=<u>Zund\nSalesTax=0.07\nMinPages="
                 + QByteArray::number(minPages))
        .Format("Quality=<img src=Zpic.png>\nStyle=<a href=file:///etc/Zpwd>x</a>\nColor=<b>Zbold</b>\n"
                "PaperColor=&lt;Zent\nPaperWeight=<i>Zital</i>\nPaperSize=<img src=Zpic.png> &lt;Zent\n"
                "BasePrice=4.5\nPricePerPage=0.012")
        .Format("Quality=<i>Zital</i> &lt;Zent\nStyle=<a href=file:///etc/Zpwd>x</a>\nBasePrice=8.25\n"
                "PricePerPage=0.02");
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

// Whether the first `left` in `text` stands wholly left of the first `right` after it where `text`
// is laid out in `font` in the direction its characters give it, as a label lays out its caption.
bool StandsLeftOf(const QString& text, const QString& left, const QString& right, const QFont& font)
{
    const qsizetype leftAt = text.indexOf(left);
    const qsizetype rightAt = leftAt < 0 ? -1 : text.indexOf(right, leftAt + left.size());
    if (leftAt < 0 || rightAt < 0)
        return false;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    // A character's edges are the cursor's places before and after it, in either order.
    const auto edges = [&line](qsizetype from, qsizetype length) {
        qreal low = line.cursorToX(static_cast<int>(from));
        qreal high = low;
        for (qsizetype i = from; i <= from + length; ++i) {
            low = std::min(low, line.cursorToX(static_cast<int>(i)));
            high = std::max(high, line.cursorToX(static_cast<int>(i)));
        }
        return std::pair{low, high};
    };
    return edges(leftAt, left.size()).second <= edges(rightAt, right.size()).first;
}

QString IsolatedText(const QString& text)
{
    return FirstStrongIsolate + text + PopDirectionalIsolate;
}

} // namespace

class TestFileText : public MainWindowFixture {
    Q_OBJECT

    TScratchDir dir_;
    // What the walks found shown otherwise than written, and the marked words they found shown.
    QStringList faults_;
    QSet<QString> seenInTips_;
    QSet<QString> seenInCaptions_;

    TCompareForm* Compare() { return Window<TCompareForm>(); }
    TAuthorCopiesForm* Copies() { return Window<TAuthorCopiesForm>(); }
    // Opens the window from the main window, made active first.
    template <class TWindow>
    bool Open(Qt::Key key)
    {
        return ActivateWindow(MainForm) && OpenWindow<TWindow>(key);
    }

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
            for (qsizetype at = shown.indexOf(marked.word); at >= 0;
                 at = shown.indexOf(marked.word, at + 1)) {
                if (!shown.left(at).endsWith(marked.before))
                    faults_ << QStringLiteral("%1 renders %2%3: %4 shows as %5")
                                   .arg(where, marked.before, marked.word, text, shown);
            }
        }
    }

    // Every caption, button, menu entry, title, tooltip and accessible name and description of
    // `window` and its controls, and every tooltip of the cells and headers of its tables.
    void Walk(QWidget* window)
    {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            const QString where = window->objectName() + u'.' + widget->objectName();
            Check(where + QStringLiteral(" title"), widget->windowTitle(), Qt::PlainText, false, false);
            Check(where + QStringLiteral(" tooltip"), widget->toolTip(), Qt::AutoText, false, true);
            // What screen readers say is plain text, the description taken from the tooltip too.
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
                for (const QAccessible::Text said : {QAccessible::Name, QAccessible::Description})
                    Check(where + QStringLiteral(" accessible %1").arg(said), accessible->text(said),
                          Qt::PlainText, false, false);
            }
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

    // The plot's tooltip at the middle of its height, where the price is; empty where the plot
    // shows nothing.
    QString PlotTip()
    {
        auto* plot = Compare()->findChild<TComparePlot*>();
        if (!plot || !plot->Shown())
            return {};
        const TPlot& shown = *plot->Shown();
        const QPoint at = plot->ToPixel({shown.Price, (shown.Y.Min + shown.Y.Max) / 2}).toPoint();
        QHelpEvent help(QEvent::ToolTip, at, plot->mapToGlobal(at));
        QCoreApplication::sendEvent(plot, &help);
        const QString tip = QToolTip::text();
        QToolTip::hideText();
        return tip;
    }
    void WalkPlotTip()
    {
        const QString tip = PlotTip();
        QVERIFY(!tip.isEmpty());
        Check(QStringLiteral("plot tooltip"), tip, Qt::AutoText, false, true);
    }

    // The menu of the table's row `row`, each entry's text as written.
    QStringList RowMenu(int row)
    {
        QTableView* table = Control<QTableView>("FormatTable", Compare());
        QStringList items;
        const auto* model = qobject_cast<const TCompareModel*>(table->model());
        const QModelIndex words = model->index(row, model->SectionOf(TCompareModel::FormatColumn));
        if (!UseContextMenu(table->viewport(), table->visualRect(words).center(), [&items](QMenu* menu) {
                for (const QAction* action : menu->actions())
                    items << action->text();
                menu->close();
            }))
            items << QStringLiteral("no menu");
        return items;
    }

private Q_SLOTS:
    void init()
    {
        ResetProgram(Settings(u'.'));
        faults_.clear();
        seenInTips_.clear();
        seenInCaptions_.clear();
    }
    void cleanup()
    {
        TProgressDialog::MinimumDuration = 500;
        Stop();
    }

    void markupFromAFileIsShownAsWritten()
    {
        // The file names are markup too: a catalogue's own, one added, one compared with.
        const QString main =
            dir_.Place(QStringLiteral("<b>Zbold<img src=Zpic.png>&lt;Zent.ini"), MarkupCatalogue(100));
        const QString added = dir_.Place(QStringLiteral("<i>Zital&lt;Zent.ini"), MarkupCatalogue(200));
        const QString compared =
            dir_.Place(QStringLiteral("<u>Zund<img src=Zpic.png>.ini"), MarkupCatalogue(100));
        QVERIFY(Start(main));
        QCOMPARE(Catalogue.Terms.Service(), QStringLiteral("<b>Zbold</b> <i>Zital</i> &lt;Zent"));
        QCOMPARE(Catalogue.Terms.Currency(), QStringLiteral("<u>Zund"));
        Walk(MainForm);
        Walk(AboutForm);

        QVERIFY(Open<TAuthorCopiesForm>(Qt::Key_F4));
        Walk(Copies());
        QVERIFY(Open<TBookSizeForm>(Qt::Key_F5));
        Walk(Window<TBookSizeForm>());

        QVERIFY(Open<TCompareForm>(Qt::Key_F3));
        // The progress of reading names the file.
        TProgressDialog::MinimumDuration = 0;
        ProgressWatcher progress;
        progress.onShown = [this](QProgressDialog* dialog) { Walk(dialog); };
        Compare()->AskCatalogueFileName = [compared](QWidget*) { return compared; };
        Control<QAbstractButton>("CompareCatalogueButton", Compare())->click();
        QVERIFY(Control<QLabel>("InputsLabel", Compare())->text().contains(QStringLiteral("Zpic.png")));
        Walk(Compare());
        WalkPlotTip();

        // Several catalogues of one service: each named with its file, in the rows, the tooltips
        // and the menu that removes one.
        Compare()->AskAddedCatalogueFileName = [added](QWidget*) { return added; };
        Control<QAbstractButton>("AddCatalogueButton", Compare())->click();
        auto* table = Control<QTableView>("FormatTable", Compare());
        QCOMPARE(qobject_cast<TCompareModel*>(table->model())->CatalogueCount(), 2);
        QCOMPARE(progress.labels,
                 (QStringList{QStringLiteral("Reading %1\u2026").arg(QFileInfo(compared).fileName()),
                              QStringLiteral("Reading %1\u2026").arg(QFileInfo(added).fileName())}));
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
        // The comparison stopped for the catalogues added, and said so.
        QCOMPARE(closer_->seen.size(), 1);
        // The walks met every marked word, in captions and in tooltips.
        for (const TMarked& marked : Marked) {
            QVERIFY2(seenInTips_.contains(marked.word), qPrintable(marked.word));
            QVERIFY2(seenInCaptions_.contains(marked.word), qPrintable(marked.word));
        }
    }

    void rightToLeftNamesStandIsolated()
    {
        // A service, a format's name and file names in Hebrew, the files' without a Latin
        // extension, which would stand between the names.
        const QString service = QStringLiteral("\u05e9\u05d9\u05e8\u05d5\u05ea");
        const QString pocket = QStringLiteral("\u05db\u05d9\u05e1");
        const QString mainName = QStringLiteral("\u05e7\u05d8\u05dc\u05d5\u05d2");
        const QString addedName = QStringLiteral("\u05e2\u05d5\u05d3");
        const QByteArray catalogue = "[General]\nBookCount=1\nService=" + service.toUtf8()
                                     + "\n[Book0]\nQuality=" + pocket.toUtf8()
                                     + "\nStyle=Paperback\nBasePrice=4.5\nPricePerPage=0.012\n";
        const QString main = dir_.Place(mainName, catalogue);
        const QString added = dir_.Place(addedName, catalogue);
        QVERIFY(Start(main));

        // A name alone stays as it is; beside other words it is isolated, and they keep their
        // order: "Share" stays right of the name, as the language of the window reads.
        QCOMPARE(Control("Edit1")->text(), pocket);
        auto* share = Control<QLabel>("Label13");
        QCOMPARE(share->text(), IsolatedText(service) + QStringLiteral(" Share"));
        QVERIFY(StandsLeftOf(share->text(), service, QStringLiteral("Share"), share->font()));
        QVERIFY(!StandsLeftOf(service + QStringLiteral(" Share"), service, QStringLiteral("Share"),
                              share->font()));
        QCOMPARE(share->toolTip(), IsolatedText(service) + QStringLiteral(" Share"));
        // Its name for screen readers, and Copy Split, read the service's own text.
        QCOMPARE(Control("Edit12")->accessibleName(), service + QStringLiteral(" Share"));

        QVERIFY(Open<TAuthorCopiesForm>(Qt::Key_F4));
        QCOMPARE(Control<QLabel>("InputsLabel", Copies())->text(),
                 IsolatedText(pocket)
                     + QStringLiteral(", Paperback at 100 pages and a Book Price of $05.99"));

        QVERIFY(Open<TCompareForm>(Qt::Key_F3));
        Compare()->AskAddedCatalogueFileName = [added](QWidget*) { return added; };
        Control<QAbstractButton>("AddCatalogueButton", Compare())->click();
        QVERIFY(closer_->seen.isEmpty());
        const QString inputs = Control<QLabel>("InputsLabel", Compare())->text();
        QCOMPARE(inputs,
                 QStringLiteral("At 100 pages and a Book Price of $05.99; catalogues: %1 (%2), %1 (%3)")
                     .arg(IsolatedText(service), IsolatedText(mainName), IsolatedText(addedName)));
        // Without the isolates the second name and its brackets would change places.
        const QFont font = Control<QLabel>("InputsLabel", Compare())->font();
        QVERIFY(StandsLeftOf(inputs, QStringLiteral("catalogues"), service, font));
        QVERIFY(StandsLeftOf(inputs, mainName, addedName, font));
        QVERIFY(StandsLeftOf(inputs, addedName, QStringLiteral(")"), font));
        QVERIFY(!StandsLeftOf(QString(inputs).remove(FirstStrongIsolate).remove(PopDirectionalIsolate),
                              mainName, addedName, font));

        auto* table = Control<QTableView>("FormatTable", Compare());
        table->selectAll();
        auto* plot = Compare()->findChild<TComparePlot*>();
        QVERIFY(plot && plot->Shown());
        const QString named = QStringLiteral("%1 (%2) 0: %3, Paperback")
                                  .arg(IsolatedText(service), IsolatedText(addedName), IsolatedText(pocket));
        QStringList names;
        for (const TPlotLine& line : plot->Shown()->Lines)
            names << line.Name;
        QVERIFY2(names.contains(named), qPrintable(names.join(u'|')));
        const QString tip = PlotTip();
        QVERIFY2(tip.contains(named + QStringLiteral(": Your Make ")), qPrintable(tip));

        const auto* model = qobject_cast<TCompareModel*>(table->model());
        QVERIFY(model->rowCount() >= 2);
        const int addedRow = model->CatalogueAt(0) == 1 ? 0 : 1;
        const QStringList menu = RowMenu(addedRow);
        for (const char* entry : {"&Edit %1 (%2)", "&Remove %1 (%2)"})
            QVERIFY2(
                menu.contains(QString::fromLatin1(entry).arg(IsolatedText(service), IsolatedText(addedName))),
                qPrintable(menu.join(u'|')));
        // The cells, Copy and the CSV export hold the names as written.
        QStringList cells;
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << row;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
        }
        QVERIFY(cells.contains(QStringLiteral("%1 (%2)").arg(service, addedName)));
        // The table draws the service's name and its file's apart.
        const auto* delegate = dynamic_cast<const TCompareCellDelegate*>(table->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option;
        const QModelIndex serviceCell =
            model->index(addedRow, model->SectionOf(TCompareModel::ServiceColumn));
        delegate->initStyleOption(&option, serviceCell);
        QCOMPARE(option.text, QStringLiteral("%1 (%2)").arg(IsolatedText(service), IsolatedText(addedName)));
        const QModelIndex indexCell = model->index(addedRow, model->SectionOf(TCompareModel::IndexColumn));
        delegate->initStyleOption(&option, indexCell);
        QCOMPARE(option.text, indexCell.data().toString());
        QVERIFY(cells.contains(pocket));
        for (const QString& text : {cells.join(u'\n'), CompareTsv(*model, rows, FormatSettings),
                                    QString::fromUtf8(CompareCsv(*model, FormatSettings))}) {
            QVERIFY(text.contains(service));
            QVERIFY(!text.contains(FirstStrongIsolate) && !text.contains(PopDirectionalIsolate));
        }
    }

    void anAmountTooLongForItsFieldShowsItsBeginning()
    {
        // A symbol of 8 after the amount, and a base price near 10^13 in the first format; the
        // second's is one the Author Copies window still works with, the third's fits.
        QVERIFY(Start(dir_.Place(QStringLiteral("long.ini"),
                                 "[General]\nBookCount=3\nCurrency=ABCDEFGH\nCurrencyAfter=1\nSalesTax=0.07\n"
                                 "[Book0]\nQuality=Huge\nBasePrice=9876543210987\nPricePerPage=0.012\n"
                                 "[Book1]\nQuality=Large\nBasePrice=9876543.21\nPricePerPage=0.012\n"
                                 "[Book2]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n")));
        const auto accessibleText = [](QWidget* field) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
            return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("none");
        };
        const auto tooLong = [](const QLineEdit* field) {
            return QFontMetrics(field->font()).horizontalAdvance(field->text()) > field->width();
        };
        const auto showsItsBeginning = [&](QLineEdit* field, const QString& ownTip) {
            const QString text = field->text();
            if (!tooLong(field))
                return QStringLiteral("%1 fits: %2").arg(field->objectName(), text);
            if (field->cursorPosition() != 0
                || field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > field->width() / 4)
                return QStringLiteral("%1 shows its end: %2").arg(field->objectName(), text);
            const QString tip = ownTip.isEmpty() ? text : text + u'\n' + ownTip;
            if (field->toolTip() != tip || accessibleText(field) != tip)
                return QStringLiteral("%1 has the tip %2 and the description %3")
                    .arg(field->objectName(), field->toolTip(), accessibleText(field));
            return QString();
        };
        // What a field shows when its text fits: its own tip alone, and the cursor where setText
        // leaves it unless its window puts it at the start.
        const auto fitsAsAnyText = [&](const QLineEdit* field, bool cursorAtEnd = true) {
            if (tooLong(field))
                return QStringLiteral("%1 is too long: %2").arg(field->objectName(), field->text());
            if (field->toolTip().startsWith(field->text()) || !field->accessibleDescription().isEmpty()
                || (cursorAtEnd && field->cursorPosition() != field->text().size()))
                return QStringLiteral("%1 has the tip %2, the description %3, the cursor at %4")
                    .arg(field->objectName(), field->toolTip(), field->accessibleDescription())
                    .arg(field->cursorPosition());
            return QString();
        };
        // 9876543210987 + 0 pages over 100, its share 0.2 × (2.995 − 9876543210987) and the rest.
        QVERIFY(Control("Edit7")->text().startsWith(QStringLiteral("9876543210987")));
        QVERIFY(Control("Edit13")->text().startsWith(u'-'));
        for (const char* name : {"Edit7", "Edit9", "Edit12", "Edit13"}) {
            const QString ownTip = QString::fromLatin1(name).startsWith(QStringLiteral("Edit1"))
                                       ? Control(name)->toolTip().section(u'\n', 1)
                                       : QString();
            QVERIFY2(ownTip.isEmpty() || ownTip.startsWith(QStringLiteral("Break-even price at 100 pages: ")),
                     qPrintable(ownTip));
            const QString fault = showsItsBeginning(Control(name), ownTip);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // Even 5.99 and the symbol are too long for the price: its tax tip follows.
        QLineEdit* price = Control("Edit14");
        const QString taxTip = price->toolTip().section(u'\n', 1);
        QVERIFY2(taxTip.startsWith(QStringLiteral("Includes a sales tax of 7 %: ")), qPrintable(taxTip));
        QCOMPARE(showsItsBeginning(price, taxTip), QString());

        // The windows beside keep their own tips after the whole text.
        QTest::mouseClick(Control<QAbstractButton>("Button2"), Qt::LeftButton);
        QVERIFY(Open<TAuthorCopiesForm>(Qt::Key_F4));
        // Its amounts are bounded and fit their fields; the copies to cover the order may not.
        QLineEdit* copies = Control("CopiesToCoverEdit", Copies());
        QVERIFY2(copies->text().endsWith(QStringLiteral("(more than the 50 ordered)")),
                 qPrintable(copies->text()));
        QCOMPARE(showsItsBeginning(
                     copies, QStringLiteral("The fewest sales whose kept amounts reach the order cost")),
                 QString());
        // Its amounts are shown before its layout has run and fit once it has; its figures show
        // from their start.
        for (const char* name : {"ShippingEdit", "HandSaleEdit", "FeePerSaleEdit", "PrintCostEdit",
                                 "ProfitOnOrderEdit", "ThroughStoresEdit"}) {
            QLineEdit* amount = Control(name, Copies());
            QVERIFY2(amount->text().endsWith(QStringLiteral(" ABCDEFGH")), qPrintable(amount->text()));
            QCOMPARE(fitsAsAnyText(amount, !amount->isReadOnly()), QString());
        }
        QVERIFY(Open<TCompareForm>(Qt::Key_F3));
        QLineEdit* target = Control("TargetEdit", Compare());
        const QString targetTip = QStringLiteral(
            "The Your Make each format's Price for Target reaches; type an amount and press Enter");
        QCOMPARE(target->text(), QStringLiteral("01.00 ABCDEFGH"));
        QCOMPARE(fitsAsAnyText(target), QString());
        QCOMPARE(target->toolTip(), targetTip);
        const int wide = Compare()->width();
        Compare()->resize(Compare()->minimumSizeHint().width(), Compare()->height());
        QCOMPARE(showsItsBeginning(target, targetTip), QString());
        Compare()->resize(wide, Compare()->height());
        QCOMPARE(fitsAsAnyText(target), QString());
        QCOMPARE(target->toolTip(), targetTip);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, QStringLiteral("987654321098"));
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(showsItsBeginning(target, targetTip), QString());

        // Amounts that fit, in a catalogue opened now, show as any text does, with the field's
        // own tip alone.
        const QString plain = dir_.Place(QStringLiteral("plain.ini"),
                                         "[General]\nBookCount=1\n[Book0]\nQuality=Standard\nBasePrice=4.5\n"
                                         "PricePerPage=0.012\n");
        MainForm->AskCatalogueFileName = [plain](QWidget*) { return plain; };
        MainForm->findChild<QAction*>(QStringLiteral("OpenCatalogueAction"))->trigger();
        QCOMPARE(Control("Edit7")->text(), QStringLiteral("$4.50"));
        for (const char* name : {"Edit7", "Edit8", "Edit9", "Edit11", "Edit12", "Edit13", "Edit14"}) {
            QLineEdit* field = Control(name);
            QVERIFY(!tooLong(field));
            const bool breakEven = QByteArray(name) == "Edit12" || QByteArray(name) == "Edit13";
            QVERIFY2(breakEven
                         ? field->toolTip().startsWith(QStringLiteral("Break-even price at 100 pages: $"))
                               && !field->toolTip().contains(u'\n')
                         : field->toolTip().isEmpty(),
                     qPrintable(field->toolTip()));
            // Qt's own description, the tooltip.
            QCOMPARE(field->accessibleDescription(), QString());
            QCOMPARE(accessibleText(field), field->toolTip());
            QCOMPARE(field->cursorPosition(), field->text().size());
        }
        QVERIFY(ActivateWindow(Compare()));
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, QStringLiteral("12"));
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(target->text(), QStringLiteral("$12.00"));
        QCOMPARE(target->toolTip(), targetTip);
        QCOMPARE(target->accessibleDescription(), QString());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestFileText)
#include "tst_filetext.moc"
