// What vellcomm-cli says about inputs it cannot use: devices and folders given as files, a
// device that is not a terminal, a settings file it cannot read, control characters on a
// terminal.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "support/CliRun.h"
#include "support/InstrumentPty.h"
#include "support/TestDirs.h"

namespace {

using namespace std::chrono_literals;

TEST(CliInputs, DevicesAndFoldersAreRefusedByName) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        QByteArray says;
    };
    const QList<Case> cases = {
        {{"export", "--layout", "1", "/dev/zero", "-o", dir.filePath("a.txt")},
         "/dev/zero is a device, not a file."},
        {{"report", "da", dir.path(), "-o", dir.filePath("b.txt")},
         (dir.path() + " is a folder, not a file.").toLocal8Bit()},
        {{"upload", "--device", "/dev/null", "/dev/urandom"}, "/dev/urandom is a device"},
        {{"test-port", "--device", "/dev/urandom"}, "/dev/urandom is not a terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = RunCli(c.args, 10000);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(CliInputs, AnUnreadableSettingsFileIsNamedBeforeThePortOpens) {
    QTemporaryDir dir;
    const QByteArray old = qgetenv("VELLCOMM_CONFIG");
    qputenv("VELLCOMM_CONFIG", QFile::encodeName(dir.path()));  // a folder, not a file
    const CliRun run = RunCli({"test-port", "--device", "/nonexistent/tty"}, 10000);
    qputenv("VELLCOMM_CONFIG", old);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(
        "The settings file cannot be read: " + QFile::encodeName(dir.path()) + ": "))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains("doesn't exist"));
}

// ESC and BEL from a file name reach a terminal as ^[ and ^G; a pipe gets the bytes unchanged.
TEST(CliInputs, ControlCharactersNeverReachATerminalRaw) {
    InstrumentPty terminal;
    ASSERT_TRUE(terminal.IsValid());
    const QString name = QStringLiteral("/nonexistent/x\x1b[31mred\x07.txt");
    QProcess cli;
    cli.setStandardErrorFile(terminal.DevicePath());
    cli.start(QStringLiteral(VELLCOMM_CLI_PATH), {"report", "da", name, "-o", "/tmp/never.txt"});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_TRUE(terminal.WaitForReceived("/nonexistent/x^[[31mred^G.txt", 2s))
        << terminal.Received().constData();
    EXPECT_FALSE(terminal.Received().contains('\x1b'));

    const CliRun piped = RunCli({"report", "da", name, "-o", "/tmp/never.txt"}, 10000);
    EXPECT_TRUE(piped.err.contains("\x1b[31mred\x07")) << piped.err.constData();
}

}  // namespace
