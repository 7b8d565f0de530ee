/*
 * Holds which catalogues are on show and derives from them the flat list of services, each a pair
 * of catalogue and channel. The state is a referenced main catalogue with its chosen channel, plus
 * either owned added catalogues or one owned catalogue to compare with. Operations that can refuse
 * do their checks before changing anything, then update that state and call MakeServices, as
 * services_ is a stored result that does not follow by itself. Service indexes are therefore good
 * only until the next change, while a TSource can be looked up again with ServiceOf.
 */
#include "catalogue/CompareSources.h"

#include "catalogue/ConfigLoader.h"
#include "platform/Isolate.h"

#include <QFileInfo>

#include <algorithm>

namespace vopra {

namespace {

// The same file however it is named: the path with links resolved where the file exists.
QString SameFileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // A missing file has an empty canonical path; its absolute path is used instead, or any two
    // missing files would compare equal.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString FileName(const QString& file)
{
    return QFileInfo(file).fileName();
}

QString AsWritten(const QString& text)
{
    return text;
}

// Why a catalogue in another currency than the main one's is not shown beside it, after what
// became of it: "…: it prices in $, the catalogue now shown in €, and amounts are not converted."
QString NowInAnotherCurrency(const QString& what, const TTerms& other, const TTerms& shown)
{
    // With an empty `what` the text starts at the colon, which lets MainReplaced append it to
    // ComparisonStoppedText: "The comparison with b.ini has stopped: it prices in …".
    return QStringLiteral(
               "%1: it prices in %2, the catalogue now shown in %3, and amounts are not converted.")
        .arg(what, other.Currency(), shown.Currency());
}

QString ComparisonStoppedText(const QString& otherFile, const QString& why)
{
    // `why` brings its own leading punctuation. It is joined on after arg(), so a percent sign in
    // it is not taken for a place marker.
    return QStringLiteral("The comparison with %1 has stopped").arg(FileName(otherFile)) + why;
}

} // namespace

bool SameFile(const QString& one, const QString& other)
{
    return SameFileKey(one) == SameFileKey(other);
}

TCompareSources::TCompareSources(const TCatalogue& main, const QString& mainFile)
    : main_(main),
      mainFile_(mainFile)
{
    MakeServices();
}

const TCatalogue& TCompareSources::At(int catalogue) const
{
    // Catalogue i is added_[i - 1]; at() throws std::out_of_range for an index outside the list.
    // The catalogue compared with has no index here and is reached through Other().
    return catalogue == 0 ? main_ : *added_.at(static_cast<std::size_t>(catalogue - 1)).catalogue;
}

QString TCompareSources::FileOf(int catalogue) const
{
    return catalogue == 0 ? mainFile_ : added_.at(static_cast<std::size_t>(catalogue - 1)).file;
}

QString TCompareSources::CatalogueName(int catalogue, int channel, QString (*shown)(const QString&)) const
{
    const TCatalogue& shownCatalogue = At(catalogue);
    // A negative channel asks for the catalogue's own service name. For a channel, the function
    // pointer itself picks the variant: AsWritten gives the plain name, and another function the
    // one to stand beside other text.
    const QString name = channel < 0 ? shown(shownCatalogue.Terms.Service())
                                     : (shown == AsWritten ? ChannelService(shownCatalogue, channel)
                                                           : ChannelServiceBeside(shownCatalogue, channel));
    for (int other = 0; other < Count(); ++other) {
        // The catalogues' service names are compared, not the channels', so two channels of one
        // catalogue do not bring in the file name. Count() leaves out the catalogue compared with,
        // so it does not either.
        if (other != catalogue && At(other).Terms.Service() == shownCatalogue.Terms.Service())
            return QStringLiteral("%1 (%2)").arg(name, shown(FileName(FileOf(catalogue))));
    }
    return name;
}

QString TCompareSources::CatalogueName(int catalogue) const
{
    return CatalogueName(catalogue, -1, AsWritten);
}

QString TCompareSources::CatalogueNameBeside(int catalogue) const
{
    return CatalogueName(catalogue, -1, Isolated);
}

int TCompareSources::OtherChannel() const
{
    if (!other_)
        return 0;
    // Looked up by name at each call, so it follows mainChannel_ without being stored. If the main
    // channel is the third and the other catalogue has that name second, this gives 1; with no
    // such name it gives 0.
    const QString name = ChannelName(main_, mainChannel_);
    for (int channel = 0; channel < ChannelCount(*other_); ++channel) {
        if (ChannelName(*other_, channel) == name)
            return channel;
    }
    return 0;
}

const TTerms& TCompareSources::OtherTerms() const
{
    return other_ ? ChannelTerms(*other_, OtherChannel()) : main_.Terms;
}

bool TCompareSources::SetMainChannel(int channel)
{
    // The channel is brought into range, not refused: with three channels, 7 becomes 2 and -1
    // becomes 0. std::clamp needs its lower bound not above its upper, so the main catalogue must
    // count at least one channel.
    const int chosen = std::clamp(channel, 0, ChannelCount(main_) - 1);
    if (chosen == mainChannel_)
        return false;
    mainChannel_ = chosen;
    // Without a comparison the list holds every channel whichever is chosen, so it comes out equal
    // and the result is false even though mainChannel_ has changed.
    const std::vector<TSource> before = services_;
    MakeServices();
    return services_ != before;
}

int TCompareSources::ServiceOf(const TSource& source) const
{
    const auto found = std::find(services_.cbegin(), services_.cend(), source);
    return found == services_.cend() ? -1 : static_cast<int>(found - services_.cbegin());
}

const TTerms& TCompareSources::ServiceTerms(int service) const
{
    // ServiceAt does not check its index: `service` must be from 0 to ServiceCount() - 1.
    const TSource source = ServiceAt(service);
    return ChannelTerms(At(source.Catalogue), source.Channel);
}

QString TCompareSources::ServiceName(int service) const
{
    const TSource source = ServiceAt(service);
    return CatalogueName(source.Catalogue, source.Channel, AsWritten);
}

QString TCompareSources::ServiceNameBeside(int service) const
{
    const TSource source = ServiceAt(service);
    return CatalogueName(source.Catalogue, source.Channel, Isolated);
}

// Must run after a change to the added catalogues, the comparison, the main channel or the main
// catalogue's contents; otherwise services_ may point at channels or catalogues that are gone.
void TCompareSources::MakeServices()
{
    services_.clear();
    if (other_) {
        services_.push_back({0, mainChannel_});
        return;
    }
    // A main catalogue with two channels and an added one with a single channel give {0, 0}, {0,
    // 1}, {1, 0}.
    for (int catalogue = 0; catalogue < Count(); ++catalogue) {
        for (int channel = 0; channel < ChannelCount(At(catalogue)); ++channel)
            services_.push_back({catalogue, channel});
    }
}

bool TCompareSources::IsShown(const QString& file) const
{
    // The file compared with is not looked at, so it may be added; Add then ends the comparison
    // and the file moves into the list.
    const QString key = SameFileKey(file);
    for (int catalogue = 0; catalogue < Count(); ++catalogue) {
        if (SameFileKey(FileOf(catalogue)) == key)
            return true;
    }
    return false;
}

void TCompareSources::CheckAddable(const QString& fileName) const
{
    const QString name = FileName(fileName);
    // Tested before the limit, so a file already shown gets this message even when the list is
    // full.
    if (IsShown(fileName))
        throw ECatalogueError(QStringLiteral("%1 is already shown.").arg(name));
    if (Count() >= MaxCatalogues)
        throw ECatalogueError(
            QStringLiteral(
                "%1 cannot be added: at most %2 catalogues are shown side by side; remove one first.")
                .arg(name, QString::number(MaxCatalogues)));
}

void TCompareSources::CheckCurrency(const QString& fileName, const TCatalogue& catalogue) const
{
    if (!SameCurrency(catalogue.Terms, main_.Terms))
        throw ECatalogueError(
            QStringLiteral("%1 prices in %2 and the catalogue shown in %3: amounts are not "
                           "converted, so the two cannot be compared.")
                .arg(FileName(fileName), catalogue.Terms.Currency(), main_.Terms.Currency()));
}

QStringList TCompareSources::Add(const QString& fileName, const TFormatSettings& settings,
                                 const TProgress& progress)
{
    // Refused before the reading where it can be.
    CheckAddable(fileName);
    return Add(fileName, ReadNamedCatalogueFile(fileName, settings, progress));
}

QStringList TCompareSources::Add(const QString& fileName, TCatalogue catalogue)
{
    // Both checks come before the first change, so a refusal leaves a running comparison as it
    // was.
    CheckAddable(fileName);
    CheckCurrency(fileName, catalogue);
    QStringList messages;
    if (other_) {
        // The message is made first, because StopComparing clears otherFile_.
        messages << ComparisonStoppedText(otherFile_,
                                          QStringLiteral(": the table shows the formats of several "
                                                         "catalogues side by side instead."));
        StopComparing();
    }
    added_.push_back(
        {QFileInfo(fileName).absoluteFilePath(), std::make_unique<const TCatalogue>(std::move(catalogue))});
    // StopComparing made the services before the new catalogue was in the list, so they are made
    // again.
    MakeServices();
    return messages;
}

void TCompareSources::Remove(int catalogue)
{
    if (catalogue < 1 || catalogue >= Count())
        return;
    // Later catalogues move down by one, and the services are renumbered to match.
    added_.erase(added_.begin() + (catalogue - 1));
    MakeServices();
}

QStringList TCompareSources::CompareWith(const QString& fileName, const TFormatSettings& settings,
                                         const TProgress& progress)
{
    // The reading finishes before the other overload touches anything, so an error or a stop in it
    // leaves the state unchanged.
    return CompareWith(fileName, ReadNamedCatalogueFile(fileName, settings, progress));
}

QStringList TCompareSources::CompareWith(const QString& fileName, TCatalogue other)
{
    CheckCurrency(fileName, other);
    QStringList dropped;
    // The names are taken while all the catalogues are still listed, since the bracketed file name
    // depends on the others. A comparison already running is replaced without a message.
    for (int catalogue = 1; catalogue < Count(); ++catalogue)
        dropped << CatalogueName(catalogue);
    added_.clear();
    other_ = std::make_unique<const TCatalogue>(std::move(other));
    otherFile_ = QFileInfo(fileName).absoluteFilePath();
    MakeServices();
    if (dropped.isEmpty())
        return {};
    return {
        QStringLiteral("The catalogues added are no longer shown (%1): the table compares the formats of one "
                       "catalogue with %2 instead.")
            .arg(dropped.join(QStringLiteral(", ")), FileName(fileName))};
}

void TCompareSources::StopComparing()
{
    // Resetting other_ frees the catalogue, so pointers and references got from Other() or
    // OtherTerms() end here.
    other_.reset();
    otherFile_.clear();
    MakeServices();
}

QStringList TCompareSources::MainReplaced(const QString& mainFile)
{
    mainFile_ = mainFile;
    // The old channel number means nothing in the new catalogue, which may have fewer channels.
    mainChannel_ = 0;
    const QString key = SameFileKey(mainFile);
    QStringList messages;
    std::erase_if(added_, [&](const TAdded& added) {
        // The same file is dropped silently, whatever its currency; the message below is only for
        // a currency that differs.
        if (SameFileKey(added.file) == key)
            return true;
        if (SameCurrency(added.catalogue->Terms, main_.Terms))
            return false;
        messages << NowInAnotherCurrency(FileName(added.file) + QStringLiteral(" is no longer shown"),
                                         added.catalogue->Terms, main_.Terms);
        return true;
    });
    if (other_ && !SameCurrency(other_->Terms, main_.Terms)) {
        messages << ComparisonStoppedText(otherFile_,
                                          NowInAnotherCurrency(QString(), other_->Terms, main_.Terms));
        StopComparing();
    }
    // Needed even when nothing was dropped, as the new main catalogue may have a different number
    // of channels.
    MakeServices();
    return messages;
}

bool TCompareSources::ShowsBeside(const QString& fileName) const
{
    // The main catalogue's file is left out on purpose of the test: a match with it alone gives
    // false.
    const QString key = SameFileKey(fileName);
    return (other_ && SameFileKey(otherFile_) == key)
           || std::any_of(added_.cbegin(), added_.cend(),
                          [&](const TAdded& added) { return SameFileKey(added.file) == key; });
}

bool TCompareSources::Reread(const QString& fileName, const TCatalogue& catalogue)
{
    if (!ShowsBeside(fileName))
        return false;
    // Checked once before the first replacement, so a refusal cannot leave some entries new and
    // others old.
    CheckCurrency(fileName, catalogue);
    const QString key = SameFileKey(fileName);
    for (TAdded& added : added_) {
        // Only the catalogue is exchanged; the entry keeps its place and its stored path. The old
        // object is destroyed, so references to it from At must not be kept across this call.
        if (SameFileKey(added.file) == key)
            added.catalogue = std::make_unique<const TCatalogue>(catalogue);
    }
    if (other_ && SameFileKey(otherFile_) == key)
        other_ = std::make_unique<const TCatalogue>(catalogue);
    // The file read anew may have gained or lost channels.
    MakeServices();
    return true;
}

} // namespace vopra
