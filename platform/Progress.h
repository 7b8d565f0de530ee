#pragma once
// What a long piece of work reports how far it has come to: `done` of `total` steps. The report
// returns false when the user asks the work to stop; the work then raises EAbort, which no error
// report shows, and leaves what it was about to change as it was.

#include "platform/Exceptions.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace vopra {

using TProgress = std::function<bool(qint64 done, qint64 total)>;

// Reports to `progress`, where there is one; raises EAbort when it says stop.
inline void ReportProgress(const TProgress& progress, qint64 done, qint64 total)
{
    if (progress && !progress(done, total))
        throw EAbort(QStringLiteral("Operation aborted"));
}

// What one stretch of a longer piece of work reports to: its `done` of `total` steps go to
// `progress` as the share of the whole from `begin` to `end` of `whole`, so that the stretches of
// one piece of work fill one bar. Nothing where there is no `progress`.
inline TProgress ProgressSpan(const TProgress& progress, qint64 begin, qint64 end, qint64 whole)
{
    if (!progress)
        return {};
    return [progress, begin, end, whole](qint64 done, qint64 total) {
        constexpr qint64 Scale = qint64(1) << 20;
        const qint64 share = total > 0 ? std::clamp(done, qint64{0}, total) * Scale / total : Scale;
        return progress(begin * Scale + share * (end - begin), whole * Scale);
    };
}

} // namespace vopra
