/*
 * Keeps a list of catalogues led by one it does not own: index 0 stands for the referenced main
 * catalogue and index i for entry i - 1 of added_, which owns the rest. An addition passes the
 * file and count checks, then the currency check, and only then changes the list. Names are worked
 * out on request from what the list holds at that moment, so they can change after an addition or
 * removal. The referenced catalogue must outlive the set, and MainReplaced has to follow a change
 * of its contents, since it compares against main_ as it then stands.
 */
#include "catalogue/CatalogueSet.h"

#include "catalogue/ConfigLoader.h"
#include "platform/Isolate.h"

#include <QFileInfo>

namespace vopra {

namespace {

// The same file however it is named: the path with links resolved where the file exists.
QString SameFileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; without the fallback all
    // missing files would share one key and count as the same file.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

TCatalogueSet::TCatalogueSet(const TCatalogue& main, const QString& mainFile)
    : main_(main),
      mainFile_(mainFile)
{}

const TCatalogue& TCatalogueSet::At(int index) const
{
    // at() throws std::out_of_range for an index past the end, and for a negative one, which the
    // cast turns into a huge number.
    return index == 0 ? main_ : *added_.at(static_cast<std::size_t>(index - 1)).catalogue;
}

QString TCatalogueSet::FileOf(int index) const
{
    return index == 0 ? mainFile_ : added_.at(static_cast<std::size_t>(index - 1)).file;
}

QString TCatalogueSet::ServiceName(int index, QString (*shown)(const QString&)) const
{
    const QString name = At(index).Terms.Service();
    for (int other = 0; other < Count(); ++other) {
        // The raw names are compared, not the ones passed through `shown`, so both forms get
        // brackets in the same cases.
        if (other != index && At(other).Terms.Service() == name)
            return QStringLiteral("%1 (%2)").arg(shown(name), shown(QFileInfo(FileOf(index)).fileName()));
    }
    return shown(name);
}

QString TCatalogueSet::ServiceName(int index) const
{
    return ServiceName(index, [](const QString& text) { return text; });
}

QString TCatalogueSet::ServiceNameBeside(int index) const
{
    return ServiceName(index, Isolated);
}

bool TCatalogueSet::IsShown(const QString& file) const
{
    const QString key = SameFileKey(file);
    for (int index = 0; index < Count(); ++index) {
        if (SameFileKey(FileOf(index)) == key)
            return true;
    }
    return false;
}

void TCatalogueSet::Add(const QString& fileName, const TProgress& progress)
{
    // Refused before the reading where it can be.
    CheckAddable(fileName);
    Add(fileName, ReadNamedCatalogueFile(fileName, progress));
}

void TCatalogueSet::CheckAddable(const QString& fileName) const
{
    const QString name = QFileInfo(fileName).fileName();
    if (IsShown(fileName))
        throw ECatalogueError(QStringLiteral("%1 is already shown.").arg(name));
    // Count() includes the main catalogue, so this refuses once seven have been added.
    if (Count() >= MaxCatalogues)
        throw ECatalogueError(
            QStringLiteral(
                "%1 cannot be added: at most %2 catalogues are shown side by side; remove one first.")
                .arg(name, QString::number(MaxCatalogues)));
}

void TCatalogueSet::Add(const QString& fileName, TCatalogue catalogue)
{
    // Checked again here because this overload can be called directly.
    CheckAddable(fileName);
    // The currency is known only after the reading, so this cannot be part of CheckAddable.
    if (!SameCurrency(catalogue.Terms, main_.Terms))
        throw ECatalogueError(OtherCurrencyText(fileName, catalogue.Terms, main_.Terms));
    // The absolute path keeps the entry's meaning if the working directory changes later. The
    // catalogue sits behind a pointer, so references from At stay valid when the vector grows.
    added_.push_back(
        {QFileInfo(fileName).absoluteFilePath(), std::make_unique<const TCatalogue>(std::move(catalogue))});
}

void TCatalogueSet::Remove(int index)
{
    // Index 0 and indexes out of range are ignored. Removing 2 erases added_[1], and the catalogue
    // that was 3 becomes 2.
    if (index >= 1 && index < Count())
        added_.erase(added_.begin() + (index - 1));
}

QStringList TCatalogueSet::MainReplaced(const QString& mainFile)
{
    mainFile_ = mainFile;
    const QString key = SameFileKey(mainFile);
    QStringList messages;
    std::erase_if(added_, [&](const TAdded& added) {
        // Tested before the currency, so a catalogue from the main one's own file goes without a
        // message.
        if (SameFileKey(added.file) == key)
            return true;
        if (SameCurrency(added.catalogue->Terms, main_.Terms))
            return false;
        messages << QStringLiteral(
                        "%1 is no longer shown: it prices in %2, the catalogue now shown in %3, and "
                        "amounts are not converted.")
                        .arg(QFileInfo(added.file).fileName(), added.catalogue->Terms.Currency(),
                             main_.Terms.Currency());
        return true;
    });
    return messages;
}

QString OtherCurrencyText(const QString& fileName, const TTerms& other, const TTerms& shown)
{
    return QStringLiteral(
               "%1 prices in %2 and the catalogue shown in %3: amounts are not converted, so the two "
               "cannot be compared.")
        .arg(QFileInfo(fileName).fileName(), other.Currency(), shown.Currency());
}

} // namespace vopra
