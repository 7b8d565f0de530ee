#pragma once
// A read-only INI file. Creating it touches no file; the first read loads and indexes the
// whole file once. The rules it follows are written down in IniFile.cpp.

#include "platform/FormatSettings.h"
#include "platform/Progress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace vopra {

class TIniFile {
public:
    explicit TIniFile(QString fileName);
    // A reader of the bytes of the file `fileName`, read already by the caller, who has told its
    // own failures to read it; the bytes are indexed on the first read, as a file's are.
    TIniFile(QString fileName, QByteArray bytes);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return fileName_; }

    // Loads and indexes the file now, where the first read would, each step of the decoding and
    // of the indexing (every few thousand lines) reported to `progress`. Stopped there (EAbort),
    // nothing is indexed and the next read starts anew.
    void Load(const TProgress& progress);

    // The value's text, or `fallback` when the file, section or key is absent.
    QString ReadString(const QString& section, const QString& key, const QString& fallback);
    // The value by the integer syntax; `fallback` for anything that does not convert.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 fallback);
    // The value by the decimal-number rule with the decimal separator of `settings`, stored as a
    // double; `fallback` for an empty or invalid text. A value beyond the range of a double but
    // within the extended range raises EOverflow "Floating point overflow"; one beyond the
    // extended range (about 1.19e4932) makes the text invalid and so gives `fallback`.
    double ReadFloat(const QString& section, const QString& key, double fallback,
                     const TFormatSettings& settings);

    // Whether the file has a section of that name. Lets a reader skip the keys of a section
    // that is not there, since each of them would give its default anyway.
    bool SectionExists(const QString& section);

    // The names of the file's sections, each spelt as its first header has it, in no order;
    // the views stay valid while the reader lives.
    QList<QStringView> SectionNames();
    // The names of a section's keys, each spelt as its first line has it, in no order; none for a
    // section the file does not have. The views stay valid while the reader lives.
    QList<QStringView> KeyNames(const QString& section);

private:
    struct Index;
    const Index& Loaded();

    QString fileName_;
    std::optional<QByteArray> bytes_;
    std::unique_ptr<Index> index_;
};

} // namespace vopra
