// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs grinwright-pack (GRINWRIGHT_PACK_EXE, set by the test's build) as scripts run it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun
{
    bool finished = false; // ended on its own within the time given
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A hang is a failure: the run is killed after timeoutMs and counts as not finished. Standard
// input is empty; standard output goes to standardOutput when one is named.
inline ToolRun runTool(const QStringList &arguments, const QString &standardOutput = QString(),
    int timeoutMs = 120000,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(GRINWRIGHT_PACK_EXE), arguments);
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
