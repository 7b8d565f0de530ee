#pragma once
// Ends a process a test started (a server, a window manager, the program): asks it to end, and
// kills it when it has not within 5 s, so that no test leaves one running.

#include <QProcess>

inline void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}
