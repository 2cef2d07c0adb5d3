// SPDX-License-Identifier: MIT
#include "RunAndWait.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <memory>

RunResult RunAndWait(const QString& program, const QString& parameters) {
    RunResult result;
    // Owned here, except when the wait is cut short: the program then goes on on its own and
    // the process object is left to the end of the application (deleting it would kill it).
    auto owned = std::make_unique<QProcess>();
    QProcess& process = *owned;
    process.setProgram(program);
    process.setArguments(QProcess::splitCommand(parameters));
    process.setProcessChannelMode(QProcess::ForwardedChannels);

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop,
                     [&loop](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart)
                             loop.quit();
                     });
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);

    process.start();
    if (!process.waitForStarted(-1)) {
        result.status = QStringLiteral("Starting Error");
        return result;
    }
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        // The wait was cut short: the program goes on on its own.
        result.status = QStringLiteral("Timed Out");
        process.disconnect();
        (void)owned.release();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
