#pragma once
// The program's exception types. Each carries the message the user sees; the class name is
// what the last-resort report prints. Halt travels as EHalt, which is deliberately not an
// Exception so that no error report ever catches it.

#include <QString>

#include <exception>

namespace vopra {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toUtf8()) {}

    const char* what() const noexcept override { return utf8_.constData(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

    QString Message;

private:
    QByteArray utf8_;
};

#define VOPRA_EXCEPTION(Name, Base)                                                                          \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const noexcept override { return #Name; }                                    \
    }

// Raised to stop a handler silently: the error report shows nothing for it.
VOPRA_EXCEPTION(EAbort, Exception);
VOPRA_EXCEPTION(EConvertError, Exception);
VOPRA_EXCEPTION(EMathError, Exception);
VOPRA_EXCEPTION(EOverflow, EMathError);
VOPRA_EXCEPTION(ERangeError, Exception);
VOPRA_EXCEPTION(EOutOfMemory, Exception);
VOPRA_EXCEPTION(EOSError, Exception);
VOPRA_EXCEPTION(EStreamError, Exception);
VOPRA_EXCEPTION(EReadError, EStreamError);
VOPRA_EXCEPTION(EFOpenError, EStreamError);
VOPRA_EXCEPTION(EInvalidGraphic, Exception);

#undef VOPRA_EXCEPTION

// The immediate stop. Carries the exit code to the main block.
class EHalt {
public:
    explicit EHalt(int code) : ExitCode(code) {}
    int ExitCode;
};

// The message an error report shows for the exception held in `e`: for a chain built with
// std::throw_with_nested, the innermost non-empty message.
QString ExceptionMessage(const std::exception_ptr& e);

// The class name the last-resort report prints for `e`.
QString ExceptionClassName(const std::exception_ptr& e);

// Appends "." to a non-empty message whose last character's code lies above the full stop's.
QString WithFinalPeriod(const QString& message);

} // namespace vopra
