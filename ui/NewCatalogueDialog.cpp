/*
 * Asks for the terms of a new catalogue in a modal form, checks them and opens an editor on a
 * catalogue that holds them. The checked radio button is the one record of the kind chosen:
 * ShowKind turns it into a page of the stack, and Keys asks it which fields to read. OK runs Keys,
 * which either returns pairs of key and text, kept in accepted_ before the dialog closes, or
 * throws EConvertError and so leaves the dialog open. NewCatalogue reads Accepted only once exec
 * has reported acceptance, then sets the same pairs in a fresh TCatalogueEdit.
 */
#include "ui/NewCatalogueDialog.h"

#include "catalogue/CatalogueEdit.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PlainText.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vopra {

namespace {

// A field for a figure, wide enough for a rate such as 62.5 or a price such as 12.99, spoken as
// the sentence it stands in.
QLineEdit* FigureField(QWidget* parent, const char* name, const QString& sentence, const QString& text = {})
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(sentence);
    // The width is measured in the font the field has now and is not measured again, so the
    // dialog's font must be set before its fields are made. The 16 pixels are room beyond the
    // seven characters.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 16);
    return field;
}

// A field's name without its "Edit": the stem of its labels' names.
QString FieldStem(const QWidget* field)
{
    // "StorePercentEdit" gives "StorePercent"; a name without the ending comes back whole.
    QString name = field->objectName();
    if (name.endsWith(u"Edit"))
        name.chop(4);
    return name;
}

// Words of a sentence beside its fields, the first of them the caption whose mnemonic reaches
// `buddy`, named after it ("StorePercentLabel").
QLabel* Words(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from guessing at markup in the words. The ampersand still works as a
    // mnemonic, but only in a label with a buddy, so words without one must not contain it.
    label->setTextFormat(Qt::PlainText);
    if (buddy) {
        label->setBuddy(buddy);
        // The buddy must already have its object name here, or the label would be called just
        // "Label".
        label->setObjectName(FieldStem(buddy) + QStringLiteral("Label"));
    }
    return label;
}

// The sentence's words and fields in one line, in the order given; words after a field that
// are no caption are named after that field ("DiscountSuffixLabel").
QHBoxLayout* Sentence(std::initializer_list<QWidget*> parts)
{
    auto* line = new QHBoxLayout;
    const QWidget* previous = nullptr;
    for (QWidget* part : parts) {
        // A caption got its name in Words and is passed over, even between two fields: "% &below a
        // price of" stays LowPriceLabel although it follows lowPercent_. An unnamed label at the
        // start of a line would stay unnamed, having nothing before it.
        if (auto* label = qobject_cast<QLabel*>(part); label && label->objectName().isEmpty() && previous)
            label->setObjectName(FieldStem(previous) + QStringLiteral("SuffixLabel"));
        line->addWidget(part);
        previous = part;
    }
    // The stretch takes the spare width, so that the words stay close to their fields.
    line->addStretch(1);
    return line;
}

// Qt selects a line edit's text by itself when Tab or a mnemonic brings the focus, but not for
// this reason, hence the explicit selectAll. What is typed next replaces the refused text.
void Focus(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

TNewCatalogueDialog::TNewCatalogueDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewCatalogueDialog"));
    setWindowTitle(QStringLiteral("New Catalogue"));
    // Set before any child is made: the fields inherit this font, and FigureField fixes their
    // width by it.
    setFont(DesignFont(11));
    auto* layout = new QVBoxLayout(this);

    auto* kinds = new QGroupBox(QStringLiteral("Kind of service"), this);
    kinds->setObjectName(QStringLiteral("KindBox"));
    auto* kindLines = new QVBoxLayout(kinds);
    storeShare_ =
        new QRadioButton(QStringLiteral("A &store that pays a share of the list price less printing"), kinds);
    storeShare_->setObjectName(QStringLiteral("StoreShareButton"));
    wholesale_ = new QRadioButton(QStringLiteral("A &wholesale discount"), kinds);
    wholesale_->setObjectName(QStringLiteral("WholesaleDiscountButton"));
    remainder_ = new QRadioButton(QStringLiteral("A share of what &remains"), kinds);
    remainder_->setObjectName(QStringLiteral("RemainderShareButton"));
    // The group is exclusive, as Qt makes it by default: checking one button unchecks the one
    // before, which SetKind relies on.
    auto* kindGroup = new QButtonGroup(this);
    for (QRadioButton* kind : {storeShare_, wholesale_, remainder_}) {
        kindGroup->addButton(kind);
        kindLines->addWidget(kind);
    }
    // One kind is checked from the start. The toggled signals are not connected yet, so the
    // constructor calls ShowKind itself at its end.
    storeShare_->setChecked(true);
    layout->addWidget(kinds);

    auto* terms = new QGroupBox(QStringLiteral("Terms"), this);
    terms->setObjectName(QStringLiteral("TermsBox"));
    auto* termLines = new QVBoxLayout(terms);
    questions_ = new QStackedWidget(terms);
    questions_->setObjectName(QStringLiteral("QuestionsStack"));
    // One page a kind, in TServiceKind's order.
    const QChar point = FormatSettings.DecimalSeparator;
    {
        auto* page = new QWidget(questions_);
        page->setObjectName(QStringLiteral("StoreSharePage"));
        auto* lines = new QVBoxLayout(page);
        lines->setContentsMargins(0, 0, 0, 0);
        // The 60 is real text, which Keys reads as an answer if it is left alone.
        storePercent_ = FigureField(page, "StorePercentEdit",
                                    QStringLiteral("The store pays % of the list price less printing"),
                                    QStringLiteral("60"));
        lines->addLayout(
            Sentence({Words(page, QStringLiteral("The store &pays"), storePercent_), storePercent_,
                      Words(page, QStringLiteral("% of the list price less printing"))}));
        lowPercent_ =
            FigureField(page, "LowPercentEdit", QStringLiteral("and % below a price before any sales tax"));
        // A placeholder is not text: a field left untouched reads as empty, so the 50 and the 9.99
        // shown here are examples and never become terms.
        lowPercent_->setPlaceholderText(QStringLiteral("50"));
        lowPrice_ =
            FigureField(page, "LowPriceEdit", QStringLiteral("below a price before any sales tax of"));
        // The example is built with the separator of FormatSettings, which also goes to the check
        // of the answers: where that is a comma, it shows 9,99.
        lowPrice_->setPlaceholderText(QStringLiteral("9") + point + QStringLiteral("99"));
        lines->addLayout(Sentence({Words(page, QStringLiteral("&and"), lowPercent_), lowPercent_,
                                   Words(page, QStringLiteral("% &below a price of"), lowPrice_), lowPrice_,
                                   Words(page, QStringLiteral("before any sales tax (optional)"))}));
        questions_->addWidget(page);
    }
    {
        auto* page = new QWidget(questions_);
        page->setObjectName(QStringLiteral("WholesaleDiscountPage"));
        auto* lines = new QVBoxLayout(page);
        lines->setContentsMargins(0, 0, 0, 0);
        discount_ =
            FigureField(page, "DiscountEdit", QStringLiteral("Wholesale discount %"), QStringLiteral("55"));
        lines->addLayout(Sentence({Words(page, QStringLiteral("Wholesale &discount"), discount_), discount_,
                                   Words(page, QStringLiteral("%"))}));
        // The stack is as tall as its tallest page, so the stretch holds this page's single line
        // at the top.
        lines->addStretch(1);
        questions_->addWidget(page);
    }
    {
        auto* page = new QWidget(questions_);
        page->setObjectName(QStringLiteral("RemainderSharePage"));
        auto* lines = new QVBoxLayout(page);
        lines->setContentsMargins(0, 0, 0, 0);
        distributionPercent_ =
            FigureField(page, "DistributionPercentEdit", QStringLiteral("Distribution takes % of the price"),
                        QStringLiteral("50"));
        lines->addLayout(Sentence({Words(page, QStringLiteral("&Distribution takes"), distributionPercent_),
                                   distributionPercent_, Words(page, QStringLiteral("% of the price"))}));
        authorPercent_ =
            FigureField(page, "AuthorPercentEdit",
                        QStringLiteral("You get % of what remains after printing and distribution"),
                        QStringLiteral("80"));
        lines->addLayout(
            Sentence({Words(page, QStringLiteral("You &get"), authorPercent_), authorPercent_,
                      Words(page, QStringLiteral("% of what remains after printing and distribution"))}));
        questions_->addWidget(page);
    }
    termLines->addWidget(questions_);
    // This field belongs to the group box and not to a page, so it stays in view, with its text,
    // when the kind changes.
    salesTax_ = FigureField(terms, "SalesTaxEdit", QStringLiteral("The price includes a sales tax of %"));
    termLines->addLayout(
        Sentence({Words(terms, QStringLiteral("The price includes a sales &tax of"), salesTax_), salesTax_,
                  Words(terms, QStringLiteral("% (optional)"))}));
    layout->addWidget(terms);

    auto* names = new QFormLayout;
    service_ = new QLineEdit(this);
    service_->setObjectName(QStringLiteral("ServiceEdit"));
    service_->setAccessibleName(QStringLiteral("Service name"));
    names->addRow(Words(this, QStringLiteral("Service &name"), service_), service_);
    currency_ = new QLineEdit(this);
    currency_->setObjectName(QStringLiteral("CurrencyEdit"));
    currency_->setAccessibleName(QStringLiteral("Currency"));
    currency_->setPlaceholderText(QStringLiteral("$"));
    // storePercent_ has its final width already, since setFixedWidth resizes a widget at once,
    // before any layout runs. It must therefore be made before this line.
    currency_->setFixedWidth(storePercent_->width());
    names->addRow(Words(this, QStringLiteral("&Currency"), currency_), currency_);
    layout->addLayout(names);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    // The button box only signals; closing is left to accept, which can decline by way of an
    // exception from Keys.
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewCatalogueDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNewCatalogueDialog::reject);
    layout->addWidget(buttons);
    // The window keeps to its layout's size hint. The stack's hint covers its largest page, hidden
    // or not, so changing the kind does not make the window jump.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The questions of the kind chosen, the others hidden and out of the keyboard's way.
    for (QRadioButton* kind : {storeShare_, wholesale_, remainder_})
        connect(kind, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of kind emits toggled twice, false from the old button and true from the
            // new one; the second is enough to act on.
            if (checked)
                ShowKind();
        });
    // The first page's fields first, then the others', each page's in its reading order.
    QWidget* reading[] = {
        storeShare_,    wholesale_, remainder_, storePercent_, lowPercent_, lowPrice_, distributionPercent_,
        authorPercent_, discount_,  salesTax_,  service_,      currency_,   buttons};
    // Each call places the second widget straight after the first, so the pairs must be linked
    // from the front: thirteen widgets, twelve calls. Fields on hidden pages are in the chain too,
    // and Tab skips them.
    for (std::size_t i = 1; i < std::size(reading); ++i)
        setTabOrder(reading[i - 1], reading[i]);
    ShowKind();
}

// Store share is the answer whenever neither of the other two buttons is checked.
TServiceKind TNewCatalogueDialog::Kind() const
{
    if (wholesale_->isChecked())
        return TServiceKind::WholesaleDiscount;
    if (remainder_->isChecked())
        return TServiceKind::RemainderShare;
    return TServiceKind::StoreShare;
}

// The page follows through the toggled signal. Setting the kind already chosen emits nothing, and
// its page is showing anyway.
void TNewCatalogueDialog::SetKind(TServiceKind kind)
{
    switch (kind) {
    case TServiceKind::StoreShare: storeShare_->setChecked(true); break;
    case TServiceKind::WholesaleDiscount: wholesale_->setChecked(true); break;
    case TServiceKind::RemainderShare: remainder_->setChecked(true); break;
    }
}

void TNewCatalogueDialog::ShowKind()
{
    // The enum's value serves as the page index, so the pages must be added in the enum's order,
    // counted from 0. A new kind needs its page in the same place.
    questions_->setCurrentIndex(static_cast<int>(Kind()));
}

// Percent is one question with three fields, one on each page; the other questions have a single
// field whatever the kind. Keys uses the result without a null check, so a question added to the
// enum needs a case here.
QLineEdit* TNewCatalogueDialog::FieldOf(TServiceKind kind, TServiceQuestion question) const
{
    switch (question) {
    case TServiceQuestion::Percent:
        return kind == TServiceKind::StoreShare          ? storePercent_
               : kind == TServiceKind::WholesaleDiscount ? discount_
                                                         : distributionPercent_;
    case TServiceQuestion::AuthorPercent: return authorPercent_;
    case TServiceQuestion::LowPriceBelow: return lowPrice_;
    case TServiceQuestion::LowPercent: return lowPercent_;
    case TServiceQuestion::SalesTaxPercent: return salesTax_;
    }
    return nullptr;
}

QLineEdit* TNewCatalogueDialog::FieldOfKey(TServiceKind kind, const QString& key) const
{
    if (key == u"Service")
        return service_;
    if (key == u"Currency")
        return currency_;
    // The same key comes from a different field for each kind: for a wholesale discount it leads
    // to discount_.
    if (key == u"DistributionRate")
        return FieldOf(kind, TServiceQuestion::Percent);
    // This field is on the remainder page alone. For another kind the key falls through to
    // nullptr, so that the focus is not sent to a hidden field.
    if (key == u"AuthorShare" && kind == TServiceKind::RemainderShare)
        return authorPercent_;
    if (key == u"LowPriceBelow")
        return lowPrice_;
    if (key == u"LowPriceDistributionRate")
        return lowPercent_;
    if (key == u"SalesTax")
        return salesTax_;
    return nullptr;
}

QList<std::pair<QString, QString>> TNewCatalogueDialog::Keys()
{
    const TServiceKind kind = Kind();
    TServiceAnswers answers;
    // Indexed below by the question's enum value, so the order must be that of TServiceQuestion:
    // value 0 is written to Percent.
    QString* const texts[] = {&answers.Percent, &answers.AuthorPercent, &answers.LowPriceBelow,
                              &answers.LowPercent, &answers.SalesTaxPercent};
    // Only the chosen kind's questions are read. A discount of 40 typed before switching to the
    // store share stays in its hidden field, and Percent comes from storePercent_. The first
    // answer with a problem ends the loop.
    for (const TServiceQuestion question : KindQuestions(kind)) {
        QLineEdit* field = FieldOf(kind, question);
        *texts[static_cast<int>(question)] = field->text();
        if (const QString problem = AnswerProblem(kind, question, field->text(), FormatSettings);
            !problem.isEmpty()) {
            Focus(field);
            throw EConvertError(problem);
        }
    }
    QList<std::pair<QString, QString>> keys;
    for (const auto& [field, key] :
         {std::pair{service_, QStringLiteral("Service")}, std::pair{currency_, QStringLiteral("Currency")}}) {
        // Spaces alone count as not given, and " $ " is kept as "$".
        if (const QString text = field->text().trimmed(); !text.isEmpty())
            keys.append({key, text});
    }
    // KindTerms can still refuse answers that passed one by one. With a price of 9.99 and no share
    // the focus goes to the share; with the price empty it goes to the price.
    try {
        keys += KindTerms(kind, answers, FormatSettings);
    } catch (const EConvertError&) {
        // Each answer reads: a low price without its share, or a share without its price.
        Focus(lowPrice_->text().trimmed().isEmpty() ? lowPrice_ : lowPercent_);
        // Rethrows the same exception, so its own message reaches the user.
        throw;
    }
    // What the reader refuses of the keys together (a share below the price above the main one),
    // and of the service's name and currency, with its message.
    TCatalogueEdit edit(UntitledName);
    // This edit is a trial that ends with the method; NewCatalogue sets the pairs again in the one
    // it hands to the editor.
    for (const auto& [key, text] : keys)
        edit.SetText(QStringLiteral("General"), key, text);
    if (const std::optional<TCatalogueProblem> problem = edit.Problem(FormatSettings)) {
        // With no field for the key the focus stays where it is, but the pairs are refused all the
        // same.
        if (QLineEdit* field = FieldOfKey(kind, problem->Key))
            Focus(field);
        throw EConvertError(problem->Message);
    }
    return keys;
}

void TNewCatalogueDialog::accept()
{
    // Qt does not support exceptions passing through its signal and slot calls, so the work runs
    // inside Dispatch. If Keys throws, accepted_ keeps its old value and QDialog::accept is not
    // reached.
    Application->Dispatch(this, [this] {
        accepted_ = Keys();
        QDialog::accept();
    });
}

void NewCatalogue(TMainForm* mainForm)
{
    // Over the window it was asked from, which has the keyboard again afterwards.
    TNewCatalogueDialog dialog(QApplication::activeWindow() ? QApplication::activeWindow() : mainForm);
    // exec returns only when the dialog is closed; on Cancel nothing has been created yet.
    if (dialog.exec() != QDialog::Accepted)
        return;
    TCatalogueEdit edit(UntitledName);
    for (const auto& [key, text] : dialog.Accepted())
        edit.SetText(QStringLiteral("General"), key, text);
    // The edit is moved into the editor and must not be used here afterwards.
    auto* editor = new TCatalogueEditorForm(mainForm, std::move(edit), true);
    editor->Open();
}

} // namespace vopra
