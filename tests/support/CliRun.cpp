#include "support/CliRun.h"

#include <QProcess>

CliRun RunCli(const QStringList& arguments, int timeoutMs) {
    QProcess cli;
    cli.start(QStringLiteral(VELLCOMM_CLI_PATH), arguments);
    CliRun run;
    if (!cli.waitForFinished(timeoutMs)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = cli.readAllStandardOutput();
    run.err = cli.readAllStandardError();
    return run;
}
