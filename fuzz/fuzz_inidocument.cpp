// The text-keeping INI document over any file. Unedited, it gives back the file's very bytes and
// reads every section and key as the reader reads them. Then it is edited in every way, with
// names from the file itself and values that need quotes or cannot be written: after each edit
// the reader, over the document's bytes, reads exactly what the document says; the edit did what
// it says (a value set reads back, a key or section removed is gone, a renamed section holds what
// it held, an added one is empty and stands where it was put) and nothing else changed; an edit
// refused changed nothing.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "platform/IniDocument.h"
#include "platform/IniFile.h"

#include <QStringDecoder>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>

using namespace vopra;

namespace {

// A name as the reader compares it: each code point in simple case folding, an unpaired
// surrogate as it stands.
QString Folded(QStringView name)
{
    QString folded;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(code)));
    }
    return folded;
}

struct TContents {
    std::set<QString> Sections;
    std::map<std::pair<QString, QString>, QString> Values;
    bool operator==(const TContents&) const = default;

    bool Has(const QString& section) const { return Sections.count(Folded(section)) != 0; }
    void Erase(const QString& section)
    {
        Sections.erase(Folded(section));
        std::erase_if(Values, [&](const auto& value) { return value.first.first == Folded(section); });
    }
};

TContents OfDocument(const TIniDocument& document)
{
    TContents contents;
    for (const QString& section : document.SectionNames()) {
        FUZZ_CHECK(contents.Sections.insert(Folded(section)).second && document.HasSection(section),
                   "[%s] listed twice or not found", Printable(section).constData());
        for (const QString& key : document.KeyNames(section)) {
            const std::optional<QString> value = document.Value(section, key);
            FUZZ_CHECK(value && contents.Values.try_emplace({Folded(section), Folded(key)}, *value).second,
                       "[%s] %s listed twice or without a value", Printable(section).constData(),
                       Printable(key).constData());
        }
    }
    return contents;
}

TContents OfReader(const QByteArray& bytes)
{
    TIniFile reader(QStringLiteral("fuzz.ini"), bytes);
    TContents contents;
    for (const QStringView section : reader.SectionNames()) {
        contents.Sections.insert(Folded(section));
        const QString name = section.toString();
        for (const QStringView key : reader.KeyNames(name))
            contents.Values[{Folded(section), Folded(key)}] =
                reader.ReadString(name, key.toString(), QString());
    }
    return contents;
}

// A UTF-16 file whose text holds an unpaired surrogate, which its first edit replaces.
bool HoldsUnpairedSurrogates(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return false;
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                        : QStringConverter::Utf16BE);
    const QString text = decoder(bytes);
    return !QStringView(text).isValidUtf16();
}

class TEditor {
public:
    explicit TEditor(TIniDocument& document) : document_(document) {}

    // Applies `edit`, which says what it changes in the contents it is given and whether it
    // should succeed, and checks the document against that and against the reader.
    template <class TEdit>
    void Apply(const char* what, TEdit edit)
    {
        const QByteArray bytes = document_.Bytes();
        const TContents before = OfDocument(document_);
        TContents expected = before;
        try {
            edit(document_, expected);
        } catch (const EConvertError& e) {
            FUZZ_CHECK(document_.Bytes() == bytes, "%s refused (%s), yet the bytes changed", what, e.what());
            expected = before;
        }
        const TContents contents = OfDocument(document_);
        FUZZ_CHECK(contents == expected, "%s did otherwise than it says", what);
        FUZZ_CHECK(OfReader(document_.Bytes()) == contents, "after %s the reader reads otherwise", what);
    }

private:
    TIniDocument& document_;
};

const QString Values[] = {
    QStringLiteral(" lead"), QStringLiteral("\"q\""), QStringLiteral("'"), QStringLiteral("x"), QString(),
    QStringLiteral("a;b=c"), QStringLiteral("a\nb"),  QString(2048, u'z')};
constexpr int ValueCount = int(std::size(Values));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TIniDocument document(bytes);
    FUZZ_CHECK(!document.IsModified() && document.Bytes() == bytes, "the bytes not given back");
    FUZZ_CHECK(OfReader(bytes) == OfDocument(document), "the reader reads the file otherwise");

    // The first edit of a file with unpaired surrogates replaces them: a harmless one first, so
    // that what each later edit leaves alone can be compared.
    const QString probe = QStringLiteral("\x01probe");
    if (HoldsUnpairedSurrogates(bytes)) {
        if (!document.AddSection(probe))
            document.RemoveSection(probe);
        FUZZ_CHECK(OfReader(document.Bytes()) == OfDocument(document),
                   "the reader reads otherwise once replaced");
    }

    TEditor editor(document);
    const QStringList sections = document.SectionNames();
    int step = 0;
    for (const QString& section : sections.mid(0, 6)) {
        const QStringList keys = document.KeyNames(section);
        const QString key = keys.isEmpty() ? QStringLiteral("Key") : keys.first();
        const QString& value = Values[step++ % ValueCount];
        editor.Apply("SetValue", [&](TIniDocument& d, TContents& expected) {
            d.SetValue(section, key, value);
            expected.Sections.insert(Folded(section));
            expected.Values[{Folded(section), Folded(key)}] = value;
        });
        const QString added = QStringLiteral("Added%1").arg(step);
        const QString& other = Values[step++ % ValueCount];
        editor.Apply("SetValue of a new key", [&](TIniDocument& d, TContents& expected) {
            d.SetValue(section, added, other);
            expected.Sections.insert(Folded(section));
            expected.Values[{Folded(section), Folded(added)}] = other;
        });
        if (!keys.isEmpty())
            editor.Apply("RemoveKey", [&](TIniDocument& d, TContents& expected) {
                const bool had = expected.Values.erase({Folded(section), Folded(keys.last())}) != 0;
                FUZZ_CHECK(d.RemoveKey(section, keys.last()) == had, "RemoveKey says otherwise");
            });
        const QString renamed = section + QStringLiteral("-%1").arg(step % 3);
        editor.Apply("RenameSection", [&](TIniDocument& d, TContents& expected) {
            const bool done = d.RenameSection(section, renamed);
            const bool possible =
                expected.Has(section) && (!expected.Has(renamed) || Folded(renamed) == Folded(section));
            FUZZ_CHECK(done == possible, "RenameSection says %d", int(done));
            if (!done)
                return;
            TContents moved;
            for (const auto& [name, text] : expected.Values)
                if (name.first == Folded(section))
                    moved.Values[{Folded(renamed), name.second}] = text;
            expected.Erase(section);
            expected.Sections.insert(Folded(renamed));
            expected.Values.merge(moved.Values);
        });
        const QString placed = QStringLiteral("Placed%1").arg(step);
        editor.Apply("AddSection", [&](TIniDocument& d, TContents& expected) {
            const bool possible = !expected.Has(placed) && expected.Has(renamed);
            FUZZ_CHECK(d.AddSection(placed, renamed) == possible, "AddSection says otherwise");
            if (!possible)
                return;
            expected.Sections.insert(Folded(placed));
            const QStringList names = d.SectionNames();
            FUZZ_CHECK(names.indexOf(placed) > 0
                           && Folded(names[names.indexOf(placed) - 1]) == Folded(renamed),
                       "the section added is not after the one asked for");
        });
    }
    if (!sections.isEmpty())
        editor.Apply("RemoveSection", [&](TIniDocument& d, TContents& expected) {
            const bool had = expected.Has(sections.last());
            FUZZ_CHECK(d.RemoveSection(sections.last()) == had, "RemoveSection says otherwise");
            expected.Erase(sections.last());
        });
    editor.Apply("SetValue of a new section", [&](TIniDocument& d, TContents& expected) {
        d.SetValue(QStringLiteral("Fresh"), QStringLiteral("Key"), QStringLiteral(" v "));
        expected.Sections.insert(Folded(u"Fresh"));
        expected.Values[{Folded(u"Fresh"), Folded(u"Key")}] = QStringLiteral(" v ");
    });
    editor.Apply("AddSection at the end", [&](TIniDocument& d, TContents& expected) {
        const bool possible = !expected.Has(probe);
        FUZZ_CHECK(d.AddSection(probe) == possible, "AddSection at the end says otherwise");
        expected.Sections.insert(Folded(probe));
    });
    return 0;
}
