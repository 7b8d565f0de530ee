#pragma once
// The main window.
//
//   layout      MainUnit.ui (positions at 96 dpi, fonts, colours, tab order)
//   state       Catalogue and CurrentTotal below: the run's catalogue, position and sale price;
//               the page count lives only in SpinEdit1's text
//   handlers    one per control event, each entered through Application->Dispatch
//   work        LoadConfig, RefreshBook, RefreshPrice
//   beside      the Compare Formats window (F3, or the context menu of the window's background
//               and captions), which follows Refreshed; break-even tooltips on Edit12 and Edit13;
//               Copy Split and Open Catalogue… (Ctrl+O) in the same menu; the Author Copies window
//               (F4, and the same menu), which follows Refreshed too
//   terms       the catalogue's service terms: the share's caption, the pages the base price
//               covers, the page range, the currency of every amount and the tax in the price

#include "catalogue/Catalogue.h"
#include "platform/widgets/Application.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class TMainForm;
}

namespace vopra {

class TAuthorCopiesForm;
class TCompareForm;

class TMainForm : public TForm {
    Q_OBJECT
public:
    // Reads the catalogue beside the executable.
    explicit TMainForm(QWidget* parent = nullptr);
    // Reads `catalogueFile` instead, a file the user chose: one that is no catalogue ends the
    // program as a missing one does. An empty name is the catalogue beside the executable.
    TMainForm(const QString& catalogueFile, QWidget* parent);
    ~TMainForm() override;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void SpinButton1UpClick(QObject* Sender);
    void SpinButton1DownClick(QObject* Sender);
    void SpinEdit1Change(QObject* Sender);

    void LoadConfig();
    void RefreshBook();
    void RefreshPrice();

    // What other windows read of this one and ask it for.
    // The page count as the split reads it.
    qint32 PageCount() const;
    // The sale price being worked on.
    double Price() const;
    // The catalogue shown, and the format shown from it.
    const TCatalogue& Formats() const;
    // The file the catalogue shown was read from.
    QString CatalogueFile() const;
    // Makes `price` the Book Price, as if typed and taken with Calculate, and `format` (unless
    // it is -1) the format shown; the window refreshes once.
    void TakePrice(double price, qint32 format = -1);
    // Shows `formats` in place of the catalogue read at start-up.
    void ReplaceFormats(TCatalogue formats);
    qint32 CurrentFormat() const;
    // Makes `format` of the catalogue the one shown.
    void ShowFormat(qint32 format);
    // The colour this window shows an amount in, read from the amount's designed field.
    enum class TAmount { PrintCost, DistributionFees, ServiceShare, YourMake, SalePrice };
    QColor AmountColour(TAmount amount) const;
    // Opens the Compare Formats window beside this one, or brings it to the front.
    void CompareFormatsClick(QObject* Sender);
    // Opens the Author Copies window beside this one, or brings it to the front.
    void AuthorCopiesClick(QObject* Sender);
    // Puts the split's five captions and amounts on the clipboard, and the tax with one.
    void CopySplitClick(QObject* Sender);
    // Asks for another catalogue file and shows it from its first format on, the price kept.
    void OpenCatalogueClick(QObject* Sender);

    // The catalogue file to open, or an empty text when the user cancels. Tests replace it; the
    // program asks with a file dialog starting in the example catalogues' folder.
    std::function<QString(QWidget* parent)> AskCatalogueFileName;

Q_SIGNALS:
    // At the end of every RefreshPrice, once the fields show the new split.
    void Refreshed();
    // When the catalogue has been replaced, before the window shows it.
    void FormatsReplaced();

private:
    void ShowBreakEvenTips();
    void ShowTerms();

    std::unique_ptr<Ui::TMainForm> ui;
    // The catalogue file the user named, at start-up or with Open Catalogue…; empty for the one
    // beside the program.
    QString catalogueFile_;
    QPointer<TCompareForm> compareForm_;
    QPointer<TAuthorCopiesForm> authorCopiesForm_;
};

extern TMainForm* MainForm;

// The folder of the example catalogues: beside the executable in the build tree, or the
// installed one under the data folder, found from the executable's resolved path; empty when
// there is none.
QString ExampleCataloguesFolder();

// What the progress dialog says while the catalogue file `fileName` is read.
QString ReadingCatalogueText(const QString& fileName);

// After a catalogue file the user named was read: the one warning that its prices that do not
// read count as 0, where it has any.
void ShowUnreadPrices(const QString& fileName, const TCatalogue& catalogue);

// The file dialog the program asks for a catalogue file with, starting in `folder` (the home
// folder when it is empty).
QString AskCatalogueFileByDialog(QWidget* parent, const QString& title, const QString& folder);

// The catalogue (Books, BookCount, BookIndex, PriceDate), written once by LoadConfig.
extern TCatalogue Catalogue;
// The sale price being worked on.
extern double CurrentTotal;

} // namespace vopra
