#pragma once
// The New Catalogue dialog: the kind of service a new catalogue is for, its terms asked in the
// words of the services' own pages, the service's name and its currency. OK turns them into the
// keys of [General] as the kinds say (catalogue/ServiceKinds.h); an answer that does not read is
// reported with its field focused, and the dialog stays open. Modal over the window it was asked
// from; NewCatalogue (CatalogueEditorUnit.h) opens the Catalogue Editor on what it gives.
//
//   kind        three radio buttons, one page of questions each; the sales tax, the service and
//               the currency are asked of every kind
//   fields      each question a sentence with its figures in fields, each field's accessible name
//               the sentence it stands in; an optional figure left empty is not stated

#include "catalogue/ServiceKinds.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace vopra {

class TNewCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewCatalogueDialog(QWidget* parent = nullptr);

    TServiceKind Kind() const;
    void SetKind(TServiceKind kind);

    // The keys of [General] and their texts for the answers as they stand: Service and Currency
    // where given, then the kind's terms (KindTerms). An answer that does not read, or that the
    // reader refuses with the others, raises EConvertError with the message that names it, after
    // the field that holds it has taken the focus with its text selected.
    QList<std::pair<QString, QString>> Keys();
    // The keys taken when OK was pressed.
    const QList<std::pair<QString, QString>>& Accepted() const { return accepted_; }

    // OK: the keys taken, or their error reported and the dialog left open.
    void accept() override;

private:
    // The field that answers the kind's question, and the one whose answer gives the key.
    QLineEdit* FieldOf(TServiceKind kind, TServiceQuestion question) const;
    QLineEdit* FieldOfKey(TServiceKind kind, const QString& key) const;
    void ShowKind();

    QRadioButton* storeShare_;
    QRadioButton* wholesale_;
    QRadioButton* remainder_;
    QStackedWidget* questions_;
    QLineEdit* storePercent_;
    QLineEdit* lowPercent_;
    QLineEdit* lowPrice_;
    QLineEdit* discount_;
    QLineEdit* distributionPercent_;
    QLineEdit* authorPercent_;
    QLineEdit* salesTax_;
    QLineEdit* service_;
    QLineEdit* currency_;
    QList<std::pair<QString, QString>> accepted_;
};

} // namespace vopra
