#pragma once
// The Compare Formats window: every format of the catalogue side by side at the main window's
// page count and price, with the break-even price, the price for a target, a plot and a CSV
// export. It belongs to the main window, opens beside it, is not modal, and follows it live.
//
//   layout      CompareUnit.ui
//   state       the target (starts at $1.00), the costs to recover (start at $0.00), the price
//               ending; the sources (the catalogues added beside the main window's, or the other
//               catalogue while one is compared) are the model's; everything else, the main
//               window's channel too, is read from the main window
//   inputs      the main window's Number of Pages and Book Price in fields of their own, which
//               type into the main window's (this window may cover them on a small screen);
//               the line under them says what the table is at, in at most two lines
//   table       TCompareModel (what is computed and when) in a TFrozenColumnTable: the format in
//               words stays in sight at the left, the amounts follow, Your Make, Break-even Price,
//               Price for Target and Copies to Recover first, the names hidden; the columns'
//               order and which are shown are the view's, so the model's columns stay as exported
//   sorting     by a click on a column's title, or from the header's menu (and the Columns entry
//               of the table's menu), which also shows and hides columns; what is chosen lasts
//               as long as the window, which the main window keeps while the program runs
//   plot        TComparePlot, for the selected formats or the current one, each with its line
//               under the other catalogue dashed
//   copy        Ctrl+C and the table's menu copy the selected rows as tab-separated text
//   menu        the table's menu: Copy, Add Catalogue…, Edit <Service> for the file of the row's
//               catalogue and of the one compared with (the main window opens the Catalogue
//               Editor), and Remove <Service> on a row of an added catalogue, in any of its
//               channels, which takes the whole catalogue out
//   handlers    each entered through Application->Dispatch, so errors reach the error report
//   long work   reading a catalogue, a sort and the export behind TProgressDialog, whose Cancel
//               leaves everything as it was

#include "catalogue/Catalogue.h"
#include "platform/widgets/Application.h"

#include <QModelIndex>

#include <functional>
#include <memory>
#include <vector>

class QHeaderView;
class QMenu;

namespace Ui {
class TCompareForm;
}

namespace vopra {

class TComparePlot;
class TCompareModel;
class TMainForm;
class TWindowPlacement;

class TCompareForm : public TForm {
    Q_OBJECT
public:
    explicit TCompareForm(TMainForm* mainForm);
    ~TCompareForm() override;

    // Shows the window beside the main window with the current inputs, or brings it to the front.
    void Open();

    void MainFormRefreshed(QObject* Sender);
    void MainFormFormatsReplaced(QObject* Sender);
    void TargetEditEnter(QObject* Sender);
    void CostsEditEnter(QObject* Sender);
    void EndingBoxChange(QObject* Sender, int index);
    void AddCatalogueButtonClick(QObject* Sender);
    // What Add Catalogue… does with the file the user chose: reads it whole, with progress, and
    // shows its formats beside the others; a file refused or unread leaves the table as it was.
    void AddCatalogueFile(const QString& fileName);
    // Whether an added catalogue or the one compared with was read from `fileName`.
    bool ShowsBeside(const QString& fileName) const;
    // After `fileName` was written anew and read again as `catalogue`: shown in place of the
    // added catalogue or the one compared with that was read from it. Refused (ECatalogueError)
    // where it cannot be shown beside the main catalogue; the table stays as it was then.
    void CatalogueReread(const QString& fileName, const TCatalogue& catalogue);
    void CompareCatalogueButtonClick(QObject* Sender);
    // Takes an added catalogue out of the table again.
    void RemoveCatalogue(int catalogue);
    void StopComparingButtonClick(QObject* Sender);
    void CopyClick(QObject* Sender);
    void ExportButtonClick(QObject* Sender);
    void CloseButtonClick(QObject* Sender);
    // Enter or a double click on a row makes its format current, and on a break-even price or a
    // price for the target makes that the Book Price; the selection that the plot follows.
    void FormatTableActivated(QObject* Sender, const QModelIndex& index);
    void FormatTableSelectionChanged(QObject* Sender);
    // A click on a column's title sorts by it, the next one the other way round.
    void FormatTableSortChanged(QObject* Sender, int section, Qt::SortOrder order);
    // Typing in the window's Number of Pages or Book Price types in the main window's; Enter in
    // the Book Price calculates, as the main window's Calculate does.
    void PagesEditChange(QObject* Sender);
    void PriceEditEdited(QObject* Sender);
    void PriceEditEnter(QObject* Sender);
    void MainFormPriceTyped(QObject* Sender);
    // Sorts by the table's column `section` through its header, as a click on its title does.
    void SortBy(int section, Qt::SortOrder order);
    // Shows or hides the table's column of the TCompareColumn `column`, wherever it is.
    void ShowColumn(int column, bool shown);
    bool IsColumnShown(int column) const;

    // Makes the format of a table row the main window's current format, and for a row of the main
    // catalogue its channel the main window's.
    void ActivateRow(int row);

    // The file the table is exported to, or an empty text when the user cancels. Tests replace
    // it; the program asks with a file dialog.
    std::function<QString(QWidget* parent)> AskExportFileName;
    // The other catalogue file to compare with, or an empty text when the user cancels.
    std::function<QString(QWidget* parent)> AskCatalogueFileName;
    // The catalogue file to add, or an empty text when the user cancels.
    std::function<QString(QWidget* parent)> AskAddedCatalogueFileName;

    double Target() const { return target_; }
    double Costs() const { return costs_; }
    TCompareModel* Model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void ShowTableMenu(const QPoint& position);
    void ShowHeaderMenu(QHeaderView* header, const QPoint& position);
    // Sort Ascending, Sort Descending for the column `section` (none for -1), and an entry for
    // each column that shows it or hides it.
    void AddColumnActions(QMenu* menu, int section);
    // The columns in the view's order, shown or hidden as chosen, the format in words frozen and
    // the sort indicator on the column sorted by: again each time the model's columns are made.
    void ArrangeColumns();
    void ShowSortIndicator();
    // The inputs line within two lines, the whole of it in its tooltip where it is cut short.
    void ShowInputs();
    // The main window's page count and price texts in the window's own fields.
    void ShowMainInputs();
    void Replot();
    void TakeTarget();
    void TakeCostsText();
    void ShowColumns();
    // The channel of a row of the main catalogue, -1 for a row of another.
    int MainChannelAt(int row) const;
    void SizeColumns();
    // The terms of the main window's catalogue, whose currency the window's amounts are in.
    const TTerms& Terms() const;

    std::unique_ptr<Ui::TCompareForm> ui;
    TMainForm* mainForm_;
    TCompareModel* model_;
    TComparePlot* plot_;
    double target_ = 1.0;
    bool targetEdited_ = false;
    double costs_ = 0.0;
    bool costsEdited_ = false;
    qint32 shownIndex_ = -1;
    int shownChannel_ = 0;
    QString hint_;   // the hint under the table, as designed
    QString inputs_; // the whole inputs line
    // The columns hidden, by TCompareColumn: the names, which the format in words repeats,
    // until shown again.
    std::vector<bool> hidden_;
    TWindowPlacement* placement_;
};

// The file dialogs start in the folder of the file last chosen in one of the program's file
// dialogs in this run, in the example catalogues' folder before that.
// The file dialog the program asks for the export file with, suggesting formats.csv; a folder the
// user may not write into is no start, the home folder is. It writes nothing of its own.
QString AskExportFileNameByDialog(QWidget* parent);
// The file dialog the program asks for another catalogue file with.
QString AskCatalogueFileNameByDialog(QWidget* parent);
// The file dialog the program asks for a catalogue to add with.
QString AskAddedCatalogueFileNameByDialog(QWidget* parent);

} // namespace vopra
