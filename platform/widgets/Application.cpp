#include "platform/widgets/Application.h"

#include "platform/ExeInfo.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/ContextMenuKey.h"
#include "platform/widgets/MaximiseGuard.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QResource>
#include <QSettings>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace vopra {

TApplication* Application = nullptr;

namespace {

// An image of the icon group as the build writes it (tools/iconbake.cpp): width and height, then
// the pixels as its PNG image reads back, straight ARGB32, read in place from the uncompressed
// resource, so that start-up needs no image decoder. A null image for anything else.
QImage IconGroupImage(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression
        || resource.size() < 8)
        return {};
    const uchar* data = resource.data();
    const auto width = qFromLittleEndian<quint32>(data);
    const auto height = qFromLittleEndian<quint32>(data + 4);
    if (width == 0 || height == 0 || width > 1024 || height > 1024
        || quint64(resource.size()) != 8 + quint64(width) * height * 4)
        return {};
    return QImage(data + 8, int(width), int(height), int(width) * 4, QImage::Format_ARGB32);
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    ReportPanelsAsGroupings();
}

int TForm::ShowModal()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    loop.exec();
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return mrCancel;
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_)
        modalLoop_->quit();
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window of fixed size (its layout gives it equal minimum and maximum sizes) is never
    // maximised. An X11 window manager offers no maximise button for it; the maximise box of the
    // title bar that Qt draws on Wayland is kept from the compositor (MaximiseGuard). Should a
    // compositor maximise the window all the same, the state is withdrawn here.
    if (event->type() == QEvent::WindowStateChange && isMaximized() && minimumSize() == maximumSize())
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt 6.8 on Wayland takes the size of the compositor's answer to a maximise request (which
    // changeEvent has already withdrawn) over the window's fixed size: the window returns to it.
    if (minimumSize() == maximumSize() && size() != minimumSize() && !isMaximized())
        resize(minimumSize());
}

void TForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && Application && Application->MainForm() == this)
        Application->Terminate();
}

TApplication::TApplication() : Title(ApplicationTitle(ExeName()))
{
    Application = this;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    InstallMaximiseGuard();
    InstallContextMenuKey();
    // The program keeps no settings. Qt's own dialogs would keep theirs (the file dialog its
    // recent folders and view) in a settings file; it is sent where no file can be made.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    QIcon icon;
    const QDir group(QStringLiteral(":/MAINICON"));
    for (const QFileInfo& file : group.entryInfoList(QDir::Files)) {
        if (const QImage image = IconGroupImage(file.filePath()); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

TApplication::~TApplication()
{
    DestroyWindows();
    if (Application == this)
        Application = nullptr;
}

void TApplication::DestroyWindows()
{
    // The last created first, so the About window goes before the main window.
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        forms_.pop_back();
        if (form == mainForm_)
            mainForm_ = nullptr;
        delete form;
    }
    delete hiddenWindow_;
    hiddenWindow_ = nullptr;
}

QWidget* TApplication::NewFormParent() const
{
    return MainFormOnTaskBar ? mainForm_ : nullptr;
}

void TApplication::Adopt(TForm* form)
{
    forms_.push_back(form);
}

void TApplication::RunOnCreate(TForm* form)
{
    try {
        if (form->OnCreate)
            form->OnCreate(form);
    } catch (const EHalt&) {
        throw;
    } catch (...) {
        HandleException(form);
    }
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

QWidget* TApplication::HiddenWindow()
{
    if (!hiddenWindow_) {
        hiddenWindow_ = new QWidget(nullptr, Qt::Window);
        hiddenWindow_->setObjectName(QStringLiteral("HiddenApplicationWindow"));
    }
    return hiddenWindow_;
}

void TApplication::HandleException(QObject* Sender)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const std::exception_ptr e = std::current_exception();
    try {
        std::rethrow_exception(e);
    } catch (const EAbort&) {
        return;
    } catch (...) {
    }
    // Over the window whose control reported it, while it is shown: once a file dialog has
    // closed, no window may be active yet, and the box would stand alone in a corner.
    QWidget* owner = nullptr;
    for (QObject* object = Sender; object != nullptr && owner == nullptr; object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            if (widget->window()->isVisible())
                owner = widget->window();
            break;
        }
    }
    ShowException(e, owner);
}

void TApplication::ShowException(const std::exception_ptr& e, QWidget* owner)
{
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = HiddenWindow();
    ShowMessageBox(owner, Title, WithFinalPeriod(ExceptionMessage(e)), QMessageBox::Critical);
}

void TApplication::Dispatch(QObject* sender, const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const EHalt& halt) {
        HaltFromLoop(halt.ExitCode);
    } catch (...) {
        try {
            HandleException(sender);
        } catch (...) {
            std::fputs("error report failed\n", stderr);
        }
    }
}

void TApplication::HaltFromLoop(int code)
{
    // Qt's frames lie between here and the main block, so no exception may cross them: the
    // clean-up the main block would do happens here, then the process ends.
    DestroyWindows();
    std::exit(code);
}

void Halt(int exitCode)
{
    throw EHalt(exitCode);
}

void ShowLastResortReport(const std::exception_ptr& e)
{
    const QString message = ExceptionMessage(e);
    const QString text = QStringLiteral("Exception ") + ExceptionClassName(e) + QStringLiteral(" in module ")
                         + QFileInfo(ExeName()).fileName() + QStringLiteral(" at ")
                         + QStringLiteral("%1")
                               .arg(reinterpret_cast<quintptr>(&ShowLastResortReport), 16, 16, QChar(u'0'))
                               .toUpper()
                         + QStringLiteral(".\r\n") + message
                         + (message.isEmpty() || message.endsWith(u'.') ? QString() : QStringLiteral("."))
                         + QStringLiteral("\r\n");
    std::fputs(text.toLocal8Bit().constData(), stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        ShowMessageBox(nullptr, QStringLiteral("Application Error"), text, QMessageBox::Critical);
}

int EndBeforePlatformTeardown(int exitCode)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

int RunMainBlock(const std::function<void()>& body)
{
    LoadFormatSettings();
    int exitCode = 0;
    {
        TApplication application;
        try {
            body();
        } catch (const EHalt& halt) {
            exitCode = halt.ExitCode;
        } catch (...) {
            ShowLastResortReport(std::current_exception());
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace vopra
