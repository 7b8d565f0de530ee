#pragma once
// A temporary folder that is the current directory while it lives, for tests that place files
// by hand; the previous current directory comes back before the folder is removed.

#include "common/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

class TScratchDir : public QTemporaryDir {
public:
    TScratchDir() : saved_(QDir::currentPath()) { entered_ = isValid() && QDir::setCurrent(path()); }
    ~TScratchDir() { QDir::setCurrent(saved_); }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    bool Entered() const { return entered_; }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    QString Place(const QString& name, const QByteArray& bytes) const
    {
        const QString file = filePath(name);
        if (!WriteAll(file, bytes))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private:
    QString saved_;
    bool entered_ = false;
};
