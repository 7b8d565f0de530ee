#pragma once
// The window tests' fixture: the program started as its start-up starts it, the controls of its
// windows found by their designed names and used as a user uses them, and the windows that the
// main window opens by their keys. A test object derives from MainWindowFixture, puts the
// program's globals back and starts the program in init() or in each test, and stops it in
// cleanup().

#include "common/ModalBoxCloser.h"
#include "common/ProgramWindows.h"
#include "common/WindowSystem.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QtTest>

#include <memory>

class MainWindowFixture : public QObject {
protected:
    // The program's globals as a fresh start finds them: no catalogue yet, the first Book
    // Price, and `settings`.
    static void ResetProgram(const vopra::TFormatSettings& settings = vopra::TFormatSettings{})
    {
        vopra::Catalogue = vopra::TCatalogue{};
        vopra::CurrentTotal = vopra::InitialTotal;
        vopra::FormatSettings = settings;
    }
    // Starts the program's windows on the catalogue `file`, the one beside the executable where
    // empty, and returns whether the main window became active (StartProgram).
    bool Start(const QString& file = QString()) { return StartProgram(application_, closer_, file); }
    // Closes the program's windows, the boxes' closer first.
    void Stop()
    {
        closer_.reset();
        application_.reset();
    }

    // The control named `name` in `window`, the main window where none is given.
    template <class T = QLineEdit>
    T* Control(const char* name, QWidget* window = nullptr) const
    {
        auto* control = (window ? window : vopra::MainForm)->findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(control);
        return control;
    }
    QString Text(const char* name, QWidget* window = nullptr) const { return Control(name, window)->text(); }
    void Click(const char* name, QWidget* window = nullptr)
    {
        QTest::mouseClick(Control<QWidget>(name, window), Qt::LeftButton);
    }
    // Types `text` over the Book Price's text, as a keyboard types each character, and leaves it
    // there, not taken yet.
    void TypeOverPrice(const QString& text)
    {
        QLineEdit* price = Control("Edit14");
        price->setFocus();
        price->selectAll();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(price, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, price, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Types `text` as the Book Price and presses Calculate.
    void TypePrice(const QString& text)
    {
        TypeOverPrice(text);
        Click("Button5");
    }

    // The main window's window of type TWindow, nullptr before it is first opened.
    template <class TWindow>
    static TWindow* Window()
    {
        return vopra::MainForm->findChild<TWindow*>();
    }
    // Opens the main window's window of type TWindow with `key` pressed where the keyboard is, and
    // returns whether it shows and has the keyboard.
    template <class TWindow>
    bool OpenWindow(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        TWindow* window = Window<TWindow>();
        // A compositor gives the keyboard to the window that opens, as the window asks for.
        return window && QTest::qWaitForWindowExposed(window)
               && (WindowSystemActivates() || ActivateWindow(window));
    }

    std::unique_ptr<vopra::TApplication> application_;
    std::unique_ptr<ModalBoxCloser> closer_;
};
