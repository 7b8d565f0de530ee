#pragma once
// The program's file dialogs: Qt's own, not a desktop's native one (some of those keep a list of
// recent files; Qt's keeps its recent folders in no file, as TApplication sends its settings
// nowhere). Each starts in the folder of the file last chosen in any of them in this run, kept
// in memory only by the application object, and before that in a folder its caller names.

#include <QString>

class QWidget;

namespace vopra {

enum class TFileUse { Read, Write };

// Where a file dialog starts: in `chosen` (the folder of the file last chosen in this run), else
// in `first`, else in the home folder, each where it is a folder; for a file to write, a folder
// the user may not write into is no start, and the home folder is.
QString FileDialogFolder(const QString& chosen, const QString& first, TFileUse use);

// The folder of the file last chosen in a file dialog in this run; empty before the first.
QString ChosenFileFolder();

// Asks for an existing file with a dialog titled `title` showing the files `filter` names; the
// empty text when the user cancels.
QString AskFileToRead(QWidget* parent, const QString& title, const QString& filter, const QString& first);

// Asks for a file to write, suggesting the name `name`; the empty text when the user cancels.
QString AskFileToWrite(QWidget* parent, const QString& title, const QString& name, const QString& filter,
                       const QString& first);

} // namespace vopra
