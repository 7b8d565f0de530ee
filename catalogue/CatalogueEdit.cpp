#include "catalogue/CatalogueEdit.h"

#include "catalogue/ConfigLoader.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/StrToInt.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vopra {

namespace {

using enum TKeySection;

const QString& BookCountKey()
{
    static const QString name = KeyName(CatalogueKey(General, u"BookCount"));
    return name;
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The number a section's name ends in, written plainly (no leading zero, at most ten digits, as
// the reader takes one); nullopt for a name that ends in none.
std::optional<qint64> EndingNumber(QStringView name, qsizetype* stemLength = nullptr)
{
    qsizetype first = name.size();
    while (first > 0 && name[first - 1] >= u'0' && name[first - 1] <= u'9')
        --first;
    const QStringView digits = name.sliced(first);
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
        return std::nullopt;
    if (stemLength)
        *stemLength = first;
    return digits.toLongLong();
}

// The numbers N of the sections <stem>N the document holds, ascending, found as the reader finds
// them: a name ending in N, and the section of that name there.
QList<qint64> NumberedSections(const TIniDocument& document, TKeySection section)
{
    QList<qint64> numbers;
    for (const QString& name : document.SectionNames()) {
        const std::optional<qint64> number = EndingNumber(name);
        if (number && document.HasSection(SectionName(section, *number)))
            numbers.append(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void Rename(TIniDocument& document, TKeySection section, qint64 from, qint64 to)
{
    // The numbering leaves the new name free, so a refusal means the document is not as read.
    if (!document.RenameSection(SectionName(section, from), SectionName(section, to)))
        throw EConvertError(QStringLiteral("[%1] cannot be renamed [%2].")
                                .arg(SectionName(section, from), SectionName(section, to)));
}

// Renumbers every section <stem>N from `first` on by `by` (1 or -1), each keeping its place.
void Shift(TIniDocument& document, TKeySection section, qint64 first, int by)
{
    QList<qint64> numbers = NumberedSections(document, section);
    numbers.erase(numbers.begin(), std::lower_bound(numbers.begin(), numbers.end(), first));
    // Upwards from the last, downwards from the first, so that each new name is free.
    if (by > 0)
        std::reverse(numbers.begin(), numbers.end());
    for (const qint64 number : std::as_const(numbers))
        Rename(document, section, number, number + by);
}

// A copy of `document` with only what the reader reads before and with a key of [General], of a
// channel or, given `format`, of that format's section: every section but the formats' sections,
// and the format's own, the values as the reader reads them. Where a value cannot be copied so
// (an unpaired surrogate of a UTF-16 file), the whole document.
TIniDocument ReaderCopy(const TIniDocument& document, std::optional<qint64> format)
{
    try {
        TIniDocument copy;
        for (const QString& name : document.SectionNames()) {
            const std::optional<qint64> number = EndingNumber(name);
            if (number && Same(name, SectionName(Book, *number)) && number != format)
                continue;
            copy.AddSection(name);
            for (const QString& key : document.KeyNames(name))
                copy.SetValue(name, key, *document.Value(name, key));
        }
        if (format)
            copy.SetValue(SectionName(General), BookCountKey(), QString::number(*format + 1));
        return copy;
    } catch (const EConvertError&) {
        return document;
    }
}

qsizetype KeyCount(const TIniDocument& document)
{
    qsizetype count = 0;
    for (const QString& name : document.SectionNames())
        count += document.KeyNames(name).size();
    return count;
}

// Which of a format's two prices, each read alone, goes beyond a double: the reader says only
// that one did.
QString OverflowingPrice(const TIniDocument& document, const QString& section,
                         const TFormatSettings& settings)
{
    const QString base = KeyName(CatalogueKey(Book, u"BasePrice"));
    const QString perPage = KeyName(CatalogueKey(Book, u"PricePerPage"));
    TIniDocument alone;
    alone.SetValue(SectionName(General), BookCountKey(), QStringLiteral("1"));
    alone.SetValue(SectionName(Book, 0), base, document.Value(section, base).value_or(QString()));
    TIniFile IniFile(QString(), alone.Bytes());
    TCatalogue catalogue;
    try {
        ReadCatalogue(IniFile, catalogue, settings);
    } catch (const EOverflow&) {
        return base;
    }
    return perPage;
}

// A value the reader takes for a key a channel needs, `name` in section `section`: a rate of 0,
// a name no channel has. Empty for any other key.
QString StandIn(const TIniDocument& document, const QString& section, const QString& name)
{
    for (const TCatalogueKey& key : AllCatalogueKeys()) {
        if (!key.Required || key.Banded || key.Section != Channel || !Same(KeyName(key), name)
            || !SectionNumber(Channel, section))
            continue;
        if (key.Kind == TKeyKind::Fraction)
            return QStringLiteral("0");
        QString standIn = QStringLiteral("\u2026");
        const auto taken = [&] {
            if (document.Value(SectionName(General), KeyName(CatalogueKey(General, u"ChannelName")))
                == standIn)
                return true;
            for (const qint64 number : NumberedSections(document, Channel))
                if (document.Value(SectionName(Channel, number), name) == standIn)
                    return true;
            return false;
        };
        while (taken())
            standIn += u'\u2026';
        return standIn;
    }
    return {};
}

void CheckIndex(qint64 index, qint64 count)
{
    if (index < 0 || index >= count)
        throw ERangeError(QStringLiteral("Range check error"));
}

} // namespace

std::optional<qint64> SectionNumber(TKeySection section, const QString& name)
{
    qsizetype stem = 0;
    const std::optional<qint64> number = EndingNumber(name, &stem);
    if (!number || !Same(name.first(stem), SectionStem(section)))
        return std::nullopt;
    return number;
}

struct TCatalogueEdit::TRefusal {
    QString Section;
    QString Key;
    QString OtherKey;
    QString Message;
};

TCatalogueEdit::TCatalogueEdit(QString fileName) : fileName_(std::move(fileName))
{
    document_.SetValue(SectionName(General), BookCountKey(), QStringLiteral("0"));
}

TCatalogueEdit::TCatalogueEdit(QString fileName, QByteArray bytes)
    : fileName_(std::move(fileName)),
      document_(std::move(bytes))
{}

void TCatalogueEdit::SetDocument(TIniDocument document)
{
    document_ = std::move(document);
}

QString TCatalogueEdit::Text(const QString& section, const QString& key) const
{
    return document_.Value(section, key).value_or(QString());
}

void TCatalogueEdit::SetText(const QString& section, const QString& key, const QString& text)
{
    if (text.isEmpty()) {
        document_.RemoveKey(section, key);
        return;
    }
    if (!document_.HasSection(section)) {
        for (const TKeySection numbered : {Book, Channel}) {
            if (const std::optional<qint64> number = SectionNumber(numbered, section)) {
                // On a copy, so that a value refused leaves no section behind.
                const TIniDocument before = document_;
                try {
                    AddInOrder(numbered, *number);
                    document_.SetValue(section, key, text);
                } catch (...) {
                    document_ = before;
                    throw;
                }
                return;
            }
        }
    }
    document_.SetValue(section, key, text);
}

void TCatalogueEdit::AddInOrder(TKeySection section, qint64 number)
{
    const QString name = SectionName(section, number);
    const QList<qint64> numbers = NumberedSections(document_, section);
    const auto next = std::upper_bound(numbers.begin(), numbers.end(), number);
    if (next != numbers.begin()) {
        document_.AddSection(name, SectionName(section, *(next - 1)));
        return;
    }
    if (next != numbers.end()) {
        // Before the first after it: after the section the file holds before that one.
        const QStringList names = document_.SectionNames();
        const QString later = SectionName(section, *next);
        const auto at =
            std::find_if(names.begin(), names.end(), [&](const QString& n) { return Same(n, later); });
        if (at != names.begin() && at != names.end()) {
            document_.AddSection(name, *(at - 1));
            return;
        }
    }
    if (section == Channel && document_.HasSection(SectionName(General)))
        document_.AddSection(name, SectionName(General));
    else
        document_.AddSection(name);
}

qint32 TCatalogueEdit::FormatCount() const
{
    qint32 count = 0;
    if (!TryStrToInt(Text(SectionName(General), BookCountKey()), count))
        return 0;
    return std::max(count, 0);
}

void TCatalogueEdit::SetFormatCount(TIniDocument& document, qint64 count)
{
    document.SetValue(SectionName(General), BookCountKey(), QString::number(count));
}

// Each change of the formats is made on a copy, so that one that raises changes nothing.

void TCatalogueEdit::AddFormat()
{
    const qint32 count = FormatCount();
    if (count == std::numeric_limits<qint32>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    qint32 unread = 0;
    if (!TryStrToInt(Text(SectionName(General), BookCountKey()), unread)) {
        // No count to keep: the formats are the sections the file holds from [Book0] on.
        qint64 found = 0;
        for (const qint64 number : NumberedSections(document_, Book)) {
            if (number != found || found == std::numeric_limits<qint32>::max())
                break;
            ++found;
        }
        TIniDocument document = document_;
        SetFormatCount(document, std::max<qint64>(found, 1));
        document_ = std::move(document);
        return;
    }
    // A section [Book<count>] already there, which the reader passed over, is the new format.
    TIniDocument document = document_;
    SetFormatCount(document, qint64(count) + 1);
    document_ = std::move(document);
}

void TCatalogueEdit::DuplicateFormat(qint32 index)
{
    const qint32 count = FormatCount();
    CheckIndex(index, count);
    if (count == std::numeric_limits<qint32>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    TIniDocument document = document_;
    Shift(document, Book, qint64(index) + 1, 1);
    const QString original = SectionName(Book, index);
    if (document.HasSection(original)) {
        const QString copy = SectionName(Book, qint64(index) + 1);
        document.AddSection(copy, original);
        for (const QString& key : document.KeyNames(original))
            document.SetValue(copy, key, *document.Value(original, key));
    }
    SetFormatCount(document, qint64(count) + 1);
    document_ = std::move(document);
}

void TCatalogueEdit::RemoveFormat(qint32 index)
{
    const qint32 count = FormatCount();
    CheckIndex(index, count);
    TIniDocument document = document_;
    document.RemoveSection(SectionName(Book, index));
    Shift(document, Book, qint64(index) + 1, -1);
    SetFormatCount(document, qint64(count) - 1);
    document_ = std::move(document);
}

void TCatalogueEdit::MoveFormat(qint32 from, qint32 to)
{
    const qint32 count = FormatCount();
    CheckIndex(from, count);
    CheckIndex(to, count);
    if (from == to)
        return;
    TIniDocument document = document_;
    // The moved one's section stands aside under a name no section has while the others move.
    QString aside = QStringLiteral("Moving");
    while (document.HasSection(aside))
        aside += u'~';
    const bool moved = document.RenameSection(SectionName(Book, from), aside);
    const QList<qint64> numbers = NumberedSections(document, Book);
    if (from < to) {
        for (const qint64 number : numbers)
            if (number > from && number <= to)
                Rename(document, Book, number, number - 1);
    } else {
        for (auto n = numbers.crbegin(); n != numbers.crend(); ++n)
            if (*n >= to && *n < from)
                Rename(document, Book, *n, *n + 1);
    }
    if (moved)
        document.RenameSection(aside, SectionName(Book, to));
    document_ = std::move(document);
}

int TCatalogueEdit::ChannelCount() const
{
    int count = 0;
    for (const qint64 number : NumberedSections(document_, Channel))
        if (number >= 1 && number <= MaxChannels)
            count = int(number);
    return count;
}

void TCatalogueEdit::AddChannel()
{
    const int count = ChannelCount();
    if (count >= MaxChannels)
        throw ERangeError(
            QStringLiteral("A catalogue has at most %1 channels beside its own.").arg(MaxChannels));
    AddInOrder(Channel, count + 1);
}

void TCatalogueEdit::RemoveChannel(int channel)
{
    CheckIndex(qint64(channel) - 1, ChannelCount());
    TIniDocument document = document_;
    document.RemoveSection(SectionName(Channel, channel));
    Shift(document, Channel, qint64(channel) + 1, -1);
    document_ = std::move(document);
}

std::optional<TCatalogueEdit::TRefusal> TCatalogueEdit::Refusal(const TIniDocument& document,
                                                                bool isCatalogue, TCatalogue& catalogue,
                                                                const TFormatSettings& settings) const
{
    TIniFile IniFile(fileName_, document.Bytes());
    try {
        if (isCatalogue)
            CheckIsCatalogue(IniFile);
        ReadCatalogue(IniFile, catalogue, settings);
    } catch (const ECatalogueError& e) {
        return TRefusal{e.Section, e.Key, e.OtherKey, e.Message};
    } catch (const ERangeError& e) {
        // The count is the one key whose value the reader takes as a range's size.
        return TRefusal{SectionName(General),
                        BookCountKey(),
                        {},
                        WithFinalPeriod(fileName_ + QStringLiteral(": ") + e.Message)};
    } catch (const EOverflow& e) {
        // The format read last is the one whose price went beyond a double.
        const QString section =
            catalogue.BookNumbers.isEmpty() ? QString() : SectionName(Book, catalogue.BookNumbers.back());
        return TRefusal{section,
                        OverflowingPrice(document, section, settings),
                        {},
                        WithFinalPeriod(fileName_ + QStringLiteral(": ") + e.Message)};
    }
    return std::nullopt;
}

std::optional<TCatalogueProblem> TCatalogueEdit::Problem(const TFormatSettings& settings) const
{
    TCatalogue catalogue;
    if (const std::optional<TRefusal> refusal = Refusal(document_, true, catalogue, settings))
        return TCatalogueProblem{refusal->Section, refusal->Key, refusal->Message};
    if (!catalogue.UnreadPrices.isEmpty()) {
        const TUnreadPrice& first = catalogue.UnreadPrices.front();
        return TCatalogueProblem{first.Section, first.Key, UnreadPricesText(fileName_, catalogue)};
    }
    return std::nullopt;
}

std::optional<TCatalogueProblem> TCatalogueEdit::ProblemOf(const QString& section, const QString& key,
                                                           const QString& text,
                                                           const TFormatSettings& settings) const
{
    if (text.isEmpty())
        return std::nullopt;
    TIniDocument copy = ReaderCopy(document_, SectionNumber(Book, section));
    try {
        copy.SetValue(section, key, text);
    } catch (const EConvertError& e) {
        return TCatalogueProblem{section, key, e.Message};
    }
    const bool isCatalogue = Same(section, SectionName(General)) && Same(key, BookCountKey());
    QList<std::pair<QString, QString>> takenOut;
    const auto wasTakenOut = [&takenOut](const QString& inSection, const QString& name) {
        return std::any_of(takenOut.cbegin(), takenOut.cend(), [&](const std::pair<QString, QString>& k) {
            return Same(k.first, inSection) && Same(k.second, name);
        });
    };
    // Each read but the last takes a key or a section out, or puts in one of two stand-ins.
    for (qsizetype reads = KeyCount(copy) + copy.SectionNames().size() + 3; reads > 0; --reads) {
        TCatalogue catalogue;
        const std::optional<TRefusal> refusal = Refusal(copy, isCatalogue, catalogue, settings);
        if (!refusal) {
            for (const TUnreadPrice& price : std::as_const(catalogue.UnreadPrices)) {
                if (Same(price.Section, section) && Same(price.Key, key)) {
                    TCatalogue unread;
                    unread.UnreadPrices = {price};
                    return TCatalogueProblem{section, key, UnreadPricesText(fileName_, unread)};
                }
            }
            return std::nullopt;
        }
        if (Same(refusal->Section, section) && (Same(refusal->Key, key) || Same(refusal->OtherKey, key))) {
            // Of this key, unless with a key taken out: a pair's other half, the band before.
            const QString& other = Same(refusal->Key, key) ? refusal->OtherKey : refusal->Key;
            if (!other.isEmpty() && wasTakenOut(section, other))
                return std::nullopt;
            return TCatalogueProblem{section, key, refusal->Message};
        }
        if (Same(refusal->Section, section) && !refusal->Key.isEmpty()
            && !copy.Value(section, refusal->Key).has_value()) {
            // A key its section needs that is not there yet (a channel's Name while its rate is
            // typed): a value the reader takes stands in for it.
            const QString standIn = StandIn(copy, section, refusal->Key);
            if (standIn.isEmpty())
                return std::nullopt;
            copy.SetValue(section, refusal->Key, standIn);
            continue;
        }
        if (!refusal->Key.isEmpty() && copy.RemoveKey(refusal->Section, refusal->Key)) {
            takenOut.append({refusal->Section, refusal->Key});
            continue;
        }
        // A key that is missing (a channel's Name), or a section refused whole: the section goes,
        // unless it is this key's, which then cannot be read.
        if (refusal->Section.isEmpty() || Same(refusal->Section, section)
            || !copy.RemoveSection(refusal->Section))
            return std::nullopt;
    }
    return std::nullopt;
}

TCatalogue TCatalogueEdit::Catalogue(const TFormatSettings& settings) const
{
    TIniFile IniFile(fileName_, document_.Bytes());
    CheckIsCatalogue(IniFile);
    TCatalogue catalogue;
    ReadCatalogue(IniFile, catalogue, settings);
    return catalogue;
}

} // namespace vopra
