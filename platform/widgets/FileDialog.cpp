#include "platform/widgets/FileDialog.h"

#include "platform/widgets/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace vopra {

namespace {

// Qt's file dialog, which closes the completion list of its file name before it closes itself.
// Return in the field while the list shows reaches the dialog first: the dialog would close with
// the list still open and holding the keyboard, and Qt ignores a window's activation while a list
// like it is open, so the window manager's activation of the window the dialog returns to went
// unnoticed wherever it came before the list closed (a screen reader's bridge has the events
// handled meanwhile). That window then held the keyboard focus without being the active one, and
// a screen reader, which reads the focus only in the active window, said nothing.
class TFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QFileDialog::accept();
    }
};

QString AskFile(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                TFileUse use)
{
    QPointer<TFileDialog> dialog = new TFileDialog(parent, title, start, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (use == TFileUse::Write)
        dialog->setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog->setFileMode(QFileDialog::ExistingFile);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog goes with its parent, should that close meanwhile.
    if (!dialog)
        return {};
    const QStringList files = accepted ? dialog->selectedFiles() : QStringList();
    delete dialog;
    if (files.isEmpty())
        return {};
    if (Application)
        Application->ChosenFileFolder = QFileInfo(files.constFirst()).absolutePath();
    return files.constFirst();
}

} // namespace

QString FileDialogFolder(const QString& chosen, const QString& first, TFileUse use)
{
    for (const QString& folder : {chosen, first}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        if (use == TFileUse::Write && !QFileInfo(folder).isWritable())
            break;
        return folder;
    }
    return QDir::homePath();
}

QString ChosenFileFolder()
{
    return Application ? Application->ChosenFileFolder : QString();
}

QString AskFileToRead(QWidget* parent, const QString& title, const QString& filter, const QString& first)
{
    return AskFile(parent, title, FileDialogFolder(ChosenFileFolder(), first, TFileUse::Read), filter,
                   TFileUse::Read);
}

QString AskFileToWrite(QWidget* parent, const QString& title, const QString& name, const QString& filter,
                       const QString& first)
{
    const QString folder = FileDialogFolder(ChosenFileFolder(), first, TFileUse::Write);
    return AskFile(parent, title, QDir(folder).filePath(name), filter, TFileUse::Write);
}

} // namespace vopra
