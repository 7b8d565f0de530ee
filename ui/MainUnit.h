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
//               (F4, and the same menu) and the Book Size window (F5, and the same menu), which
//               follow Refreshed too; New Catalogue… (Ctrl+N) and Edit Catalogue… (Ctrl+E) in the
//               same menu open the Catalogue Editor, whose saved files CatalogueSaved shows again
//   terms       the catalogue's service terms: the share's caption, the pages the base price
//               covers, the page range, the currency of every amount and the tax in the price
//   channel     the split is priced under the catalogue's first sales channel until the user
//               chooses another from the menu's Sales Channel, which a catalogue of several
//               channels adds before Open Catalogue…; then the caption over the split names it,
//               a screen reader says it, and Copy Split copies it; a new catalogue starts on its
//               first channel
//   format      its charges at the page count: Base Price, Price Per Page and the pages in its
//               caption are the band's in force, its bands listed in their tooltip; and beside
//               them, while a format with a page range of its own does not print the page count,
//               PageRangeLabel says which it prints (spoken as it appears, and with the format
//               that Previous or Next brings), the page count and the split staying as they are

#include "catalogue/Catalogue.h"
#include "platform/widgets/Application.h"
#include "pricing/PriceSplit.h"

#include <QColor>
#include <QPointer>

class QAction;
class QActionGroup;
class QMenu;

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class TMainForm;
}

namespace vopra {

class TAuthorCopiesForm;
class TBookSizeForm;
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
    // The page count as the split reads it, and the caption of its field without the mnemonic.
    qint32 PageCount() const;
    QString PageCountCaption() const;
    // The sale price being worked on.
    double Price() const;
    // The texts of the Number of Pages and the Book Price fields, as typed, and typing `text`
    // into either in place of its text, as the user would: the page count follows its text at
    // once, the price only Calculate (Button5Click) or the price's arrows.
    QString PageCountText() const;
    void TypePageCount(const QString& text);
    // Makes `pages` the page count, as if typed and the field left: clamped to the catalogue's
    // page range as the field clamps.
    void EnterPageCount(qint32 pages);
    QString PriceText() const;
    void TypePrice(const QString& text);
    // The catalogue shown, and the format shown from it.
    const TCatalogue& Formats() const;
    // The file the catalogue shown was read from.
    QString CatalogueFile() const;
    // Makes `price` the Book Price, as if typed and taken with Calculate, `format` (unless it is
    // -1) the format shown and `channel` (unless it is -1) the sales channel; the window
    // refreshes once.
    void TakePrice(double price, qint32 format = -1, int channel = -1);
    // Shows `formats` in place of the catalogue read at start-up.
    void ReplaceFormats(TCatalogue formats);
    qint32 CurrentFormat() const;
    // Makes `format` of the catalogue the one shown, and `channel` (unless it is -1) the sales
    // channel.
    void ShowFormat(qint32 format, int channel = -1);
    // The catalogue's sales channel the split is priced under (0 for the first, whose terms are
    // [General]'s), and its terms.
    int SalesChannel() const { return channel_; }
    const TTerms& SalesTerms() const;
    // Prices under the catalogue's channel `channel`, as its entry in Sales Channel does.
    void ChooseSalesChannel(int channel);
    // The colour this window shows an amount in, read from the amount's designed field.
    enum class TAmount { PrintCost, DistributionFees, ServiceShare, YourMake, SalePrice };
    QColor AmountColour(TAmount amount) const;
    // Opens the Compare Formats window beside this one, or brings it to the front.
    void CompareFormatsClick(QObject* Sender);
    // Opens the Author Copies window beside this one, or brings it to the front.
    void AuthorCopiesClick(QObject* Sender);
    // Opens the Book Size window beside this one, or brings it to the front.
    void BookSizeClick(QObject* Sender);
    // Puts the split's five captions and amounts on the clipboard, and the tax with one.
    void CopySplitClick(QObject* Sender);
    // Asks for another catalogue file and shows it from its first format on, the price kept.
    void OpenCatalogueClick(QObject* Sender);
    // What Open Catalogue… does with the file chosen: reads it whole, with progress over the
    // active window, warns of its prices that do not read, and shows it from its first format on,
    // the price kept.
    void OpenCatalogueFile(const QString& fileName);
    // What the Compare window's Add Catalogue… does with the file chosen, the window opened
    // beside this one where it is not yet.
    void AddCatalogueToCompare(const QString& fileName);
    // After the catalogue file `fileName` was written: the catalogue this window shows, and those
    // the Compare window shows beside it or compares it with, where read from that file, are read
    // again and shown, this window's format, sales channel and price kept where they still
    // exist.
    // Each of these three reports its errors through the error report: a file that cannot be
    // used, or no longer can, leaves the windows as they were.
    void CatalogueSaved(const QString& fileName);
    // Opens the New Catalogue dialog, and the Catalogue Editor on the catalogue it makes.
    void NewCatalogueClick(QObject* Sender);
    // Opens the Catalogue Editor on the file of the catalogue shown, or brings it to the front.
    void EditCatalogueClick(QObject* Sender);
    // The same for any catalogue file: the editor's errors of reading it reach the error report.
    void EditCatalogue(const QString& fileName);
    // Compare Formats…, Author Copies…, Book Size…, Open Catalogue…, New Catalogue… and Edit
    // Catalogue…, whose keys each window of the program adds to its own (QWidget::addActions) so
    // that they work there too.
    QList<QAction*> WindowActions() const { return windowActions_; }

    // The catalogue file to open, or an empty text when the user cancels. Tests replace it; the
    // program asks with a file dialog (AskCatalogueFileByDialog) that starts in the example
    // catalogues' folder before another folder is used.
    std::function<QString(QWidget* parent)> AskCatalogueFileName;

Q_SIGNALS:
    // At the end of every RefreshPrice, once the fields show the new split.
    void Refreshed();
    // When the catalogue has been replaced, before the window shows it.
    void FormatsReplaced();
    // When the user has typed in the Book Price field: its text has changed, the price not.
    void PriceTyped();

private:
    void ShowBreakEvenTips();
    void ShowTerms();
    // The menu's Sales Channel and the caption over the split, for the catalogue's channels.
    void ShowChannels();
    // Makes `channel` the one priced under, shown and checked, without refreshing; returns
    // whether it changed.
    bool SetChannel(int channel);
    void ShowChannel();
    // Has a screen reader say the channel now priced under.
    void SayChannel();
    // The caption "Price Per Page (> N)" for `pages` covered by the base price.
    void ShowPagesCovered(qint32 pages);
    // The format's charges at the page count in Edit7 and Edit8, its bands in their tooltip.
    void ShowCharges(const TBook& book, const TPrintCharges& charges);
    // Shows or hides PageRangeLabel for the format at the page count, and has a screen reader say
    // the sentence as it appears, unless the format's words are spoken with it.
    void ShowPageRange(const TBook* book, qint32 pages);
    // The format in words, and the pages it prints where it does not print the page count.
    QString FormatInWords() const;

    std::unique_ptr<Ui::TMainForm> ui;
    // The catalogue file the user named, at start-up or with Open Catalogue…; empty for the one
    // beside the program.
    QString catalogueFile_;
    QPointer<TCompareForm> compareForm_;
    QPointer<TAuthorCopiesForm> authorCopiesForm_;
    QPointer<TBookSizeForm> bookSizeForm_;
    int channel_ = 0;
    QMenu* channelMenu_ = nullptr;
    QActionGroup* channelEntries_ = nullptr;
    QAction* openCatalogue_ = nullptr;
    QList<QAction*> windowActions_;
    // PageRangeLabel, once a format has not printed the page count.
    QLabel* pageRange_ = nullptr;
    // What the fields show: the charges in Edit7 and Edit8, none without a format, and the
    // pages in Label9's caption.
    std::optional<TPrintCharges> shownCharges_;
    qint32 shownCovered_ = -1;
    // While Previous or Next shows a format, whose words they speak with its page range.
    bool formatSpoken_ = false;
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

// The file dialog the program asks for a catalogue file with, starting in the folder of the file
// last chosen in one of its file dialogs in this run, in `folder` before that (the home folder
// when it is empty).
QString AskCatalogueFileByDialog(QWidget* parent, const QString& title, const QString& folder);

// The catalogue (Books, BookCount, BookIndex, PriceDate), written once by LoadConfig.
extern TCatalogue Catalogue;
// The sale price being worked on.
extern double CurrentTotal;

} // namespace vopra
