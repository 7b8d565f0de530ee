#pragma once
// The application object and the window base class.
//
//   TApplication  owns every window made by CreateForm, shows the error reports, runs the loop
//   TForm         a top-level window with an OnCreate handler, run at the end of its creation
//   Dispatch      the one door through which toolkit callbacks enter program code: exceptions
//                 stop there and go to the error report, never unwinding through Qt's frames
//   Halt          the immediate stop; RunMainBlock turns it into the process's exit code

#include "platform/Exceptions.h"

#include <QEventLoop>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace vopra {

using TNotifyEvent = std::function<void(QObject* Sender)>;

inline constexpr int mrCancel = 2;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    TNotifyEvent OnCreate;

    // Shows the window modal to the whole application and returns when it is hidden again.
    int ShowModal();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* modalLoop_ = nullptr;
};

class TApplication {
public:
    // Needs a QApplication. Derives Title from the executable's path and takes the icon group
    // ":/MAINICON" when the executable carries one: images "<size>.argb32" as tools/iconbake
    // writes them, uncompressed.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title;
    bool MainFormOnTaskBar = false;
    // The folder of the file last chosen in one of the program's file dialogs in this run
    // (platform/widgets/FileDialog.h), kept for the next one to start in; written nowhere.
    QString ChosenFileFolder;

    void Initialize() {}
    TForm* MainForm() const { return mainForm_; }

    // Stores the new window in `reference` before constructing it, from `arguments` and the
    // parent. An exception from the constructor resets the reference and passes on; one from
    // OnCreate is reported and the creation completes.
    template <class T, class... Arguments>
    void CreateForm(T*& reference, Arguments&&... arguments);

    // Shows the main window and runs the loop until Terminate.
    void Run();
    void Terminate();

    // The default error report for the exception being handled, over the window of `Sender`
    // (a widget, or an object within one) while that is shown.
    void HandleException(QObject* Sender);
    // The report over `owner`; with none, over the active window, else the hidden one.
    void ShowException(const std::exception_ptr& e, QWidget* owner = nullptr);

    // Runs a handler the toolkit called. Nothing it throws gets past this point.
    void Dispatch(QObject* sender, const std::function<void()>& handler) noexcept;

    // Owns message boxes while no window of the program is active. Never shown.
    QWidget* HiddenWindow();

    // Windows in the order they were created.
    const std::vector<TForm*>& Forms() const { return forms_; }

private:
    void Adopt(TForm* form);
    void RunOnCreate(TForm* form);
    QWidget* NewFormParent() const;
    void DestroyWindows();
    [[noreturn]] void HaltFromLoop(int code);

    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    QWidget* hiddenWindow_ = nullptr;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// Stops the program at once: the windows are destroyed, the run's clean-up runs and the
// process exits with `exitCode`.
[[noreturn]] void Halt(int exitCode);

// The main block's frame: creates the application object, runs `body`, shows the last-resort
// report for an exception that escapes it, destroys the windows. Returns the exit code.
int RunMainBlock(const std::function<void()>& body);

// Returns the exit code, or on Qt's Wayland platform ends the process with it at once: the
// application's teardown there may never finish, leaving a process without windows. With Qt 6.4
// it now and then deadlocks (~QWaylandDisplay waits for the platform's event thread, which waits
// in wl_display_read_events for a reader that never reads); with Qt 6.8 the process stayed after
// the missing-catalogue message's OK. Called once the program's own objects are gone.
int EndBeforePlatformTeardown(int exitCode);

// The box shown for an exception that escapes the main block.
void ShowLastResortReport(const std::exception_ptr& e);

// Connects a control's signal to a window's event handler `handler(control, arguments...)`,
// entered through Application->Dispatch like every other way in from the toolkit. The handler
// takes the signal's first arguments after the control, as many as it names (none for most).
template <class Form, class Control, class Signal, class... Arguments>
void Bind(Form* form, Control* control, Signal signal, void (Form::*handler)(QObject*, Arguments...))
{
    QObject::connect(control, signal, form, [form, control, handler](Arguments... arguments) {
        Application->Dispatch(control, [=] { (form->*handler)(control, arguments...); });
    });
}

template <class T, class... Arguments>
void TApplication::CreateForm(T*& reference, Arguments&&... arguments)
{
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    T* form = nullptr;
    try {
        form = ::new (memory) T(std::forward<Arguments>(arguments)..., NewFormParent());
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    Adopt(form);
    RunOnCreate(form);
    if (!mainForm_) {
        mainForm_ = form;
        form->winId();
    }
}

} // namespace vopra
