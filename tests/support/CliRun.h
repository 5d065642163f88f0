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

// Runs vellcomm-cli with arguments given as bytes (QProcess would encode them as UTF-8, so a
// name in another code page could not be passed), in `folder` when one is given.
CliRun RunCliBytes(const QList<QByteArray>& arguments, const QByteArray& folder = {},
                   int timeoutMs = 30000);
