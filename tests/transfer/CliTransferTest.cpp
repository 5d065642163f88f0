#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include "serial/CSerialPort.h"
#include "support/DeviceHolder.h"
#include "support/InstrumentPty.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"

namespace {

using namespace std::chrono_literals;

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

// vellcomm-cli against a pseudo-terminal instrument, with settings of its own.
class CliTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_instrument.IsValid());
        TransferSettings::MapComPort(m_settings.Path(), 1, m_instrument.DevicePath());
        TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.path());
    }
    void TearDown() override {
        if (m_cli.state() != QProcess::NotRunning) {
            m_cli.kill();
            m_cli.waitForFinished();
        }
    }

    // Starts the CLI; with `onTerminal` its standard error is a terminal the test reads.
    void Start(const QStringList& args, bool onTerminal = false) {
        m_cli.setStandardErrorFile(onTerminal ? m_terminal.DevicePath() : QString());
        m_cli.start(QStringLiteral(VELLCOMM_CLI_PATH), args);
        ASSERT_TRUE(m_cli.waitForStarted());
    }
    // The download has opened and purged the port once its progress line shows.
    bool WaitUntilListening() { return m_terminal.WaitForReceived("Waiting:", 10s); }
    int Finish() {
        EXPECT_TRUE(m_cli.waitForFinished(20000));
        m_stdout = m_cli.readAllStandardOutput();
        m_stderr = m_cli.readAllStandardError();
        return m_cli.exitCode();
    }

    QTemporaryDir m_dir;
    ScopedSettingsFile m_settings;
    InstrumentPty m_instrument;
    InstrumentPty m_terminal;
    QProcess m_cli;
    QByteArray m_stdout;
    QByteArray m_stderr;
};

TEST_F(CliTransferTest, DownloadWritesTheRawFileAndPrintsPathAndCount) {
    const QString raw = m_dir.filePath("day1.raw");
    Start({"download", "--port", "1", "-o", raw}, /*onTerminal=*/true);
    ASSERT_TRUE(WaitUntilListening());
    m_instrument.Write(kLine1);
    m_instrument.Write(kLine2);
    ASSERT_TRUE(m_terminal.WaitForReceived("Downloading:", 5s));
    m_instrument.Write("\x04");
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(m_stdout, raw.toLocal8Bit() + "\n2 records\n");
    EXPECT_EQ(ReadFileBytes(raw), kLine1 + kLine2);
}

TEST_F(CliTransferTest, DownloadWithoutFileGoesToTheDefaultFolderUnderATimeStamp) {
    Start({"download", "--device", m_instrument.DevicePath()}, true);
    ASSERT_TRUE(WaitUntilListening());
    m_instrument.Write(kLine1 + "\x04");
    EXPECT_EQ(Finish(), 0);
    const QStringList files = QDir(m_dir.path()).entryList({"*.raw"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}-\\d\\d-\\d\\d(-\\d+)?\\.raw$")
                    .match(files[0])
                    .hasMatch());
    EXPECT_EQ(m_stdout, m_dir.filePath(files[0]).toLocal8Bit() + "\n1 records\n");
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(files[0])), kLine1);
}

TEST_F(CliTransferTest, DownloadIntoAMissingFolderFailsBeforeListening) {
    TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.filePath("missing"));
    Start({"download", "--port", "1"});
    EXPECT_EQ(Finish(), 1);
    EXPECT_TRUE(m_stderr.startsWith("Open file failed!\n"));
    EXPECT_TRUE(m_stderr.contains("missing"));
}

// Interrupted or timed out, the CLI closes the port and writes nothing.
TEST_F(CliTransferTest, DownloadInterruptedOrTimedOutWritesNothing) {
    const QString raw = m_dir.filePath("never.raw");
    Start({"download", "--port", "1", "-o", raw}, true);
    ASSERT_TRUE(WaitUntilListening());
    m_instrument.Write(kLine1);
    ASSERT_TRUE(m_terminal.WaitForReceived("Waiting: *--", 5s));
    ::kill(static_cast<pid_t>(m_cli.processId()), SIGINT);
    EXPECT_EQ(Finish(), 1);
    EXPECT_FALSE(QFile::exists(raw));
    EXPECT_TRUE(m_stdout.isEmpty());

    // Without a terminal there is no progress line, only the error.
    Start({"download", "--port", "1", "-o", raw, "--timeout", "0.3"});
    EXPECT_EQ(Finish(), 1);
    EXPECT_FALSE(QFile::exists(raw));
    EXPECT_EQ(m_stderr, "No data for 0.3 seconds: nothing written.\n");
    // The port was given back: it opens again.
    CSerialPort port;
    EXPECT_TRUE(port.OpenDevice(m_instrument.DevicePath(), 9600, 8, 0, 0));
}

TEST_F(CliTransferTest, PortHeldByAnotherProgramIsNamed) {
    TransferSettings::MapComPort(m_settings.Path(), 3, m_instrument.DevicePath());
    TransferSettings::StorePortPosition(m_settings.Path(), 2);
    DeviceHolder holder(m_instrument.DevicePath());
    ASSERT_TRUE(holder.IsHolding());

    Start({"download"});  // the stored port: position 2, COM3
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(m_stderr, "COM3 doesn't exist or be\nopened by another program!\n");

    const QString file = m_dir.filePath("points.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1,A,10.000\r\n");
    out.close();
    Start({"upload", "--port", "3", file});
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(m_stderr, "COM3 doesn't exist or be\nopened by another program!\n");
}

TEST_F(CliTransferTest, UploadSendsTheLinesAndPrintsTheCount) {
    const QString file = m_dir.filePath("points.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1,A,10.000\r\n\r\n3,C,30.000\r\n");
    out.close();
    Start({"upload", "--port", "1", file});
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(m_stdout, "2 lines sent\n");
    EXPECT_TRUE(m_stderr.isEmpty());
    ASSERT_TRUE(m_instrument.WaitForReceived("\x04", 2s));
    EXPECT_EQ(m_instrument.Received(), "1,A,10.000\r\n3,C,30.000\r\n\x04");
}

TEST_F(CliTransferTest, UploadOfAMissingFileOpensNoPort) {
    const QString missing = m_dir.filePath("gone.txt");
    Start({"upload", "--port", "1", missing});
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(m_stderr, "Open file failed!\n" + missing.toLocal8Bit() + "\n");
    EXPECT_TRUE(m_instrument.Received().isEmpty());
}

TEST_F(CliTransferTest, UsageErrorsExitWithTwo) {
    const QList<QStringList> cases = {
        {"download", "--port", "1", "--device", "/dev/null"},
        {"download", "--timeout", "soon"},
        {"download", "--parity", "mark"},
        {"download", "stray-argument"},
        {"upload"},
        {"upload", "a.txt", "b.txt"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Start(args);
        EXPECT_EQ(Finish(), 2);
        EXPECT_TRUE(m_stderr.contains("Usage:"));
    }
}

}  // namespace
