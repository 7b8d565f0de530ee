// The main window and the Compare Formats window on formats with page bands and page ranges of
// their own, made in code and shown with ReplaceFormats: the band in force in the format's fields
// and caption, the sentence beside them where the format does not print the page count, what a
// screen reader hears of it, and such a format's row in the table.

#include "common/Announcements.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinEdit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vopra;

namespace {

TBook Format(const QString& quality, const QString& style, double basePrice, double pricePerPage)
{
    TBook book;
    book.Quality = quality;
    book.Style = style;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// A store's formats: a paperback at $2.30 flat up to 108 pages and from 110 pages $1.00 and
// $0.012 for every page; a hardcover of 75 to 550 pages at $5.50 and $0.012 for every page; and
// a paperback priced alike at every count, whose base price covers the catalogue's 100 pages.
TCatalogue StoreFormats()
{
    TCatalogue catalogue;
    TBook paperback = Format(QStringLiteral("Standard"), QStringLiteral("Paperback"), 2.30, 0.0);
    paperback.Bands = {TPageBand{110, 1.00, 0.012, 0}};
    TBook hardcover = Format(QStringLiteral("Premium"), QStringLiteral("Hardcover"), 5.50, 0.012);
    hardcover.PagesInBasePrice = 0;
    hardcover.MinPages = 75;
    hardcover.MaxPages = 550;
    catalogue.Books = {paperback, hardcover, Format(QStringLiteral("Plain"), QString(), 4.50, 0.012)};
    catalogue.BookNumbers = {0, 1, 2};
    catalogue.BookCount = catalogue.FormatCount = 3;
    catalogue.Terms.SetService(QStringLiteral("Store"));
    catalogue.Terms.SetPageRange(24, 828);
    return catalogue;
}

} // namespace

class TestMainFormBands : public MainWindowFixture {
    Q_OBJECT

    QString Caption(const char* name) { return Control<QLabel>(name)->text(); }
    // The sentence beside the format's fields, empty while none is shown.
    QLabel* PageRange() { return MainForm->findChild<QLabel*>(QStringLiteral("PageRangeLabel")); }
    QString RangeShown() { return PageRange() && PageRange()->isVisible() ? PageRange()->text() : QString(); }
    TSpinEdit* Pages() { return Control<TSpinEdit>("SpinEdit1"); }
    // Types the page count over the one shown, key by key, and leaves the field.
    void TypePages(const QString& pages)
    {
        Pages()->setFocus();
        Pages()->selectAll();
        QTest::keyClicks(Pages(), pages);
        QTest::keyClick(Pages(), Qt::Key_Tab);
    }
    // Base Price and Price Per Page of the format, the caption's pages, and the print cost.
    QStringList Charges() { return {Text("Edit7"), Text("Edit8"), Caption("Label9"), Text("Edit9")}; }

    TScratchDir dir_;

private Q_SLOTS:
    void init()
    {
        ResetProgram(Settings(u'.'));
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"),
                                 "[General]\nBookCount=1\n[Book0]\nBasePrice=4.5\nPricePerPage=0.012\n")));
        MainForm->ReplaceFormats(StoreFormats());
    }
    void cleanup() { Stop(); }

    // The fields follow the band the page count is in, the caption its pages in the base price;
    // the tooltip lists every band of a format that has them.
    void theFieldsShowTheBandInForce()
    {
        QCOMPARE(Charges(), (QStringList{"$2.30", "$0.000", "Price Per Page (> 100)", "$02.30"}));
        const QString bands =
            QStringLiteral("Below 110 pages: Base Price $2.30, Price Per Page (> 100) $0.000\n"
                           "From 110 pages: Base Price $1.00, Price Per Page (> 0) $0.012");
        QCOMPARE(Control("Edit7")->toolTip(), bands);
        QCOMPARE(Control("Edit8")->toolTip(), bands);
        TypePages(QStringLiteral("112"));
        QCOMPARE(Charges(), (QStringList{"$1.00", "$0.012", "Price Per Page (> 0)", "$02.34"}));
        // The band's first page, and the one before it.
        TypePages(QStringLiteral("110"));
        QCOMPARE(Charges(), (QStringList{"$1.00", "$0.012", "Price Per Page (> 0)", "$02.32"}));
        TypePages(QStringLiteral("109"));
        QCOMPARE(Charges(), (QStringList{"$2.30", "$0.000", "Price Per Page (> 100)", "$02.30"}));

        // At 109 pages a format without bands: its own two prices and pages, 5.50 + 109 × 0.012,
        // and no tooltip; then the catalogue's, 4.50 + 9 × 0.012.
        Click("Button2");
        QCOMPARE(Charges(), (QStringList{"$5.50", "$0.012", "Price Per Page (> 0)", "$06.81"}));
        QVERIFY(Control("Edit7")->toolTip().isEmpty());
        Click("Button2");
        QCOMPARE(Charges(), (QStringList{"$4.50", "$0.012", "Price Per Page (> 100)", "$04.61"}));
        QVERIFY(Control("Edit8")->toolTip().isEmpty());
        QVERIFY(closer_->seen.isEmpty());
    }

    // Beside the format's fields, the pages it prints while it does not print the page count:
    // the page count stays as typed and the split is shown as computed. A format without a range
    // of its own never shows it, not even while a count outside the catalogue's is typed.
    void aFormatThatDoesNotPrintThePageCountSaysWhich()
    {
        TAnnouncements heard;
        QVERIFY(heard.Listening());
        Click("Button2");
        // Not made while every format shown prints the page count.
        QVERIFY(!PageRange());
        QCOMPARE(heard.Take(), QStringList{"Index 1: Premium, Hardcover"});
        TypePages(QStringLiteral("600"));
        const QString sentence = QStringLiteral("This format prints 75 to 550 pages.");
        QCOMPARE(RangeShown(), sentence);
        // 5.50 + 600 × 0.012 = 12.70
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("600"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$12.70"));
        // Said once as it appears, at the first key ("6"), not again at "60" and "600".
        QCOMPARE(heard.Take(), QStringList{sentence});

        // Beside Base Price and Price Per Page, right of their fields, within the panel, its
        // lines within its height; the page count is where it was designed.
        const QRect beside = PageRange()->geometry();
        QCOMPARE(PageRange()->parentWidget(), Control<QWidget>("Panel1"));
        QVERIFY(beside.left() > Control("Edit7")->geometry().right());
        QVERIFY(beside.top() >= Control("Edit7")->y()
                && beside.bottom() <= Control("Edit8")->geometry().bottom());
        QVERIFY(Control<QWidget>("Panel1")->contentsRect().contains(beside));
        QVERIFY(PageRange()->heightForWidth(beside.width()) <= beside.height());
        QCOMPARE(Pages()->geometry(), QRect(103, 8, 50, 22));

        // Previous brings a format that prints it; Next brings the hardcover again, said with it.
        Click("Button1");
        QVERIFY(RangeShown().isEmpty());
        QCOMPARE(heard.Take(), QStringList{"Index 0: Standard, Paperback"});
        Click("Button2");
        QCOMPARE(RangeShown(), sentence);
        QCOMPARE(heard.Take(), QStringList{"Index 1: Premium, Hardcover. " + sentence});
        TypePages(QStringLiteral("550"));
        QVERIFY(RangeShown().isEmpty());
        QCOMPARE(Text("Edit9"), QStringLiteral("$12.10"));

        Click("Button2");
        TypePages(QStringLiteral("5"));
        QVERIFY(RangeShown().isEmpty());
        QVERIFY(closer_->seen.isEmpty());
    }

    // In the Compare Formats window the hardcover's row at 600 pages is priced all the same, says
    // why to the eye and to a screen reader, and goes after the rows that print the page count.
    void aRowOfAFormatThatDoesNotPrintThePageCount()
    {
        TypePages(QStringLiteral("600"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        auto* compare = MainForm->findChild<TCompareForm*>();
        QVERIFY(compare && QTest::qWaitForWindowExposed(compare));
        TCompareModel* model = compare->Model();
        const auto cell = [model](int row, int column) {
            return model->index(row, model->SectionOf(column));
        };
        const QString why =
            QStringLiteral("Store does not print 600 pages in this format: its books have 75 to 550.");
        QCOMPARE(cell(1, TCompareModel::BaseColumn).data().toString(), QStringLiteral("$12.70"));
        QCOMPARE(cell(1, TCompareModel::BaseColumn).data(Qt::ToolTipRole).toString(), why);
        QCOMPARE(cell(1, TCompareModel::QualityColumn).data(Qt::AccessibleDescriptionRole).toString(), why);
        // The paperback by its band: 1.00 + 600 × 0.012 = 8.20.
        QCOMPARE(cell(0, TCompareModel::BaseColumn).data().toString(), QStringLiteral("$08.20"));
        QCOMPARE(cell(0, TCompareModel::BaseColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("The main window's current format"));
        // Highest print cost first: the plain paperback's 4.50 + 500 × 0.012 = 10.50, the band's
        // 8.20, then the hardcover's 12.70.
        auto* table = compare->findChild<QTableView*>(QStringLiteral("FormatTable"));
        table->sortByColumn(model->SectionOf(TCompareModel::BaseColumn), Qt::DescendingOrder);
        QList<qint32> formats;
        for (int row = 0; row < model->rowCount(); ++row)
            formats << model->FormatAt(row);
        QCOMPARE(formats, (QList<qint32>{2, 0, 1}));
        QVERIFY(closer_->seen.isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainFormBands)
#include "tst_mainform_bands.moc"
