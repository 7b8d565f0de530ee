#pragma once
// The main window.
//
//   layout      MainUnit.ui (positions at 96 dpi, fonts, colours, tab order)
//   state       Catalogue and CurrentTotal below: the run's catalogue, position and sale price;
//               the page count lives only in SpinEdit1's text
//   handlers    one per control event, each entered through Application->Dispatch
//   work        LoadConfig, RefreshBook, RefreshPrice

#include "catalogue/Catalogue.h"
#include "platform/widgets/Application.h"

#include <memory>

namespace Ui {
class TMainForm;
}

namespace vopra {

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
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

private:
    std::unique_ptr<Ui::TMainForm> ui;
};

extern TMainForm* MainForm;

// The catalogue (Books, BookCount, BookIndex, PriceDate), written once by LoadConfig.
extern TCatalogue Catalogue;
// The sale price being worked on.
extern double CurrentTotal;

} // namespace vopra
