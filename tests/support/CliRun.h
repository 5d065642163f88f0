#pragma once

#include <QByteArray>
#include <QStringList>

// One run of vellcomm-cli: its exit code (-1 when it crashed or had to be killed) and what it
// printed.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vellcomm-cli with these arguments, waiting at most `timeoutMs`.
CliRun RunCli(const QStringList& arguments, int timeoutMs = 30000);
