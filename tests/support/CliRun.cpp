/*
 * Runs the CLI binary, whose path is built in as VELLCOMM_CLI_PATH, in two ways. RunCli goes
 * through QProcess. RunCliBytes forks and execs directly, so arguments and the working folder pass
 * as raw bytes. RunCliBytes drains stdout and stderr with poll until both close or the time runs
 * out. Each returns a CliRun whose exitCode stays -1 unless the program ended normally in time.
 */
#include "support/CliRun.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

CliRun RunCli(const QStringList& arguments, int timeoutMs) {
    QProcess cli;
    cli.start(QStringLiteral(VELLCOMM_CLI_PATH), arguments);
    CliRun run;
    // On timeout the process is killed and reaped, and run goes back with no output and exitCode
    // -1.
    if (!cli.waitForFinished(timeoutMs)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    // A crash counts as -1, not as whatever exitCode() reports.
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = cli.readAllStandardOutput();
    run.err = cli.readAllStandardError();
    return run;
}

CliRun RunCliBytes(const QList<QByteArray>& arguments, const QByteArray& folder, int timeoutMs) {
    CliRun run;
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        return run;
    }
    std::vector<char*> argv;
    QByteArray program = VELLCOMM_CLI_PATH;
    argv.push_back(program.data());
    // execv needs non-const char pointers, so the arguments are copied. The copies must live until
    // execv runs.
    QList<QByteArray> words = arguments;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // In the child, stdout and stderr go to the pipes' write ends. A failed chdir or execv exits
    // with 127, like a failed exec in a shell.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Both read ends are watched together, so a child that fills one pipe while the test reads the
    // other cannot stall.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray* sinks[2] = {&run.out, &run.err};
    QElapsedTimer clock;
    clock.start();
    int open = 2;
    while (open > 0 && clock.elapsed() < timeoutMs) {
        // The 100 ms poll wait lets the timeout be checked even when the child prints nothing.
        if (::poll(fds, 2, 100) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            // A read of zero (end of file) or an error closes that stream. A negative fd makes
            // poll and this loop skip it.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, n);
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            ::close(fd.fd);
        }
    }
    // A stream still open here means the time ran out, so the child is killed before waitpid,
    // which would otherwise wait on it for good.
    if (open > 0) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit code counts only when both streams reached end of file and the child exited
    // normally. For example, a killed run gives -1.
    run.exitCode = open == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
