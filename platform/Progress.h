#pragma once
// What a long piece of work reports how far it has come to: `done` of `total` steps. The report
// returns false when the user asks the work to stop; the work then raises EAbort, which no error
// report shows, and leaves what it was about to change as it was.

#include "platform/Exceptions.h"

#include <QtGlobal>

#include <functional>

namespace vopra {

using TProgress = std::function<bool(qint64 done, qint64 total)>;

// Reports to `progress`, where there is one; raises EAbort when it says stop.
inline void ReportProgress(const TProgress& progress, qint64 done, qint64 total)
{
    if (progress && !progress(done, total))
        throw EAbort(QStringLiteral("Operation aborted"));
}

} // namespace vopra
