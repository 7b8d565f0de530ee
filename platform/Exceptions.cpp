/*
 * Turns a caught exception into report text: its message, its class name and a closing full stop.
 * The message comes from walking the nested chain, the class name from the outermost exception
 * alone.
 */
#include "platform/Exceptions.h"

#include <cxxabi.h>

#include <memory>
#include <typeinfo>

namespace vopra {
namespace {

QString OwnMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message;
    return QString::fromUtf8(e.what());
}

QString Demangled(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    QString text = QString::fromUtf8(status == 0 && name ? name.get() : type.name());
    const qsizetype scope = text.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? text : text.mid(scope + 2);
}

} // namespace

QString ExceptionMessage(const std::exception_ptr& e)
{
    QString found;
    std::exception_ptr current = e;
    // Goes from the outermost exception inwards, so a later non-empty message replaces an earlier
    // one. A null pointer gives an empty text, and an exception not derived from std::exception
    // ends the walk.
    while (current) {
        std::exception_ptr inner;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& ex) {
            const QString own = OwnMessage(ex);
            if (!own.isEmpty())
                found = own;
            if (auto* nested = dynamic_cast<const std::nested_exception*>(&ex))
                inner = nested->nested_ptr();
        } catch (...) {
        }
        current = inner;
    }
    return found;
}

QString ExceptionClassName(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const Exception& ex) {
        return QString::fromLatin1(ex.ClassName());
    } catch (const std::exception& ex) {
        return Demangled(typeid(ex));
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? Demangled(*type) : QStringLiteral("Exception");
    }
}

QString WithFinalPeriod(const QString& message)
{
    // "Failed" gains a full stop; "Failed." and "Failed!" stay, as "!" (0x21) lies below "."
    // (0x2E).
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace vopra
