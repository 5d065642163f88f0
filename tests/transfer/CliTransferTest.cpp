// vellcomm-cli download and upload against the instrument stand-in.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include <fcntl.h>

#include "serial/CSerialPort.h"
#include "support/CliRun.h"
#include "support/InstrumentPty.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"

namespace {

using namespace std::chrono_literals;

const QByteArray kLine1 = "1,A,100.000,200.000,10.000\r\n";
const QByteArray kLine2 = "2,B,101.500,201.000,10.100\r\n";

class CliTransferTest : public ::testing::Test {
protected:
    void SetUp() override { TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.path()); }
    void TearDown() override {
        if (m_cli.state() != QProcess::NotRunning) {
            m_cli.kill();
            m_cli.waitForFinished();
        }
    }

    QString Temp(const QString& name, const QByteArray& bytes) {
        QString path = m_dir.filePath(name);
        EXPECT_TRUE(StandIn::WriteFile(path, bytes));
        return path;
    }
    // A stand-in on COM1 with these arguments.
    void StartInstrument(const QStringList& args) {
        ASSERT_TRUE(m_instrument.Start(args));
        ASSERT_TRUE(StandIn::MapPort(1, m_instrument.DevicePath()));
    }
    // A stand-in on COM1 that sends `bytes` exactly, a second after the download opened the port
    // (time enough to purge its input first, even on a loaded machine).
    void StartSending(const QByteArray& bytes, const QString& baud = "115200") {
        StartInstrument({"--send-raw", Temp("sent.bin", bytes), "--baud", baud, "--pause", "1000"});
    }

    // Starts the CLI; with `onTerminal` its standard error is a terminal the test reads.
    void Start(const QStringList& args, bool onTerminal = false) {
        m_cli.setStandardErrorFile(onTerminal ? m_terminal.DevicePath() : QString());
        m_cli.start(QStringLiteral(VELLCOMM_CLI_PATH), args);
        ASSERT_TRUE(m_cli.waitForStarted());
    }
    int Finish() {
        EXPECT_TRUE(m_cli.waitForFinished(20000));
        m_stdout = m_cli.readAllStandardOutput();
        m_stderr = m_cli.readAllStandardError();
        return m_cli.exitCode();
    }
    int Run(const QStringList& args) {
        Start(args);
        return Finish();
    }

    QTemporaryDir m_dir;
    ScopedSettingsFile m_settings;
    StandIn m_instrument;
    InstrumentPty m_terminal;
    QProcess m_cli;
    QByteArray m_stdout;
    QByteArray m_stderr;
};

TEST_F(CliTransferTest, DownloadWritesTheRawFileAndPrintsPathAndCount) {
    StartSending(kLine1 + kLine2 + "\x04", "1200");
    const QString raw = m_dir.filePath("day1.raw");
    Start({"download", "--port", "1", "-o", raw}, /*onTerminal=*/true);
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(m_stdout, raw.toLocal8Bit() + "\n2 records\n");
    EXPECT_EQ(ReadFileBytes(raw), kLine1 + kLine2);
    EXPECT_TRUE(m_terminal.WaitForReceived(": *-->", 5s));  // progress on a terminal
    EXPECT_EQ(m_instrument.WaitForExit(), StandIn::kDone);
}

TEST_F(CliTransferTest, DownloadKeepsEveryLineByteForByte) {
    struct Case {
        const char* name;
        QByteArray sent;
        QByteArray file;
        const char* baud;
        int records;
    };
    const Case cases[] = {
        {"spaces, empty fields, no comma, nine fields",
         "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n\x04",
         "7, X , 5 ,,9\r\nno comma\r\na,b,c,d,e,f,g,h,i\r\n", "115200", 3},
        // Sent in one piece, the text after EOT arrives with it but is no record.
        {"text after eot",
         kLine1 + "\x04"
                  "after\r\n",
         kLine1, "0", 1},
        {"cr-only line ends", "1,A\r2,B\r3,C\r\x04", "1,A\r\n2,B\r\n3,C\r\n", "115200", 3},
        {"lf-only line ends", "1,A\n2,B\n\x04", "1,A\r\n2,B\r\n", "115200", 2},
        // An EOT before the records ends nothing; the records after it are the download.
        {"leading eot", "\x04" + kLine1 + "\x04", kLine1, "115200", 1},
        {"code page bytes and a nul", QByteArray("C,\xB2\xE2\0\xD5\xBE\r\n\x04", 10),
         QByteArray("C,\xB2\xE2\0\xD5\xBE\r\n", 9), "115200", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn instrument;
        ASSERT_TRUE(instrument.Start(
            {"--send-raw", Temp("sent.bin", c.sent), "--baud", c.baud, "--pause", "1000"}));
        const QString raw = m_dir.filePath("out.raw");
        EXPECT_EQ(Run({"download", "--device", instrument.DevicePath(), "-o", raw}), 0);
        EXPECT_EQ(ReadFileBytes(raw), c.file);
        EXPECT_TRUE(m_stdout.endsWith("\n" + QByteArray::number(c.records) + " records\n"));
    }
}

TEST_F(CliTransferTest, EndMarkAloneIsAnEmptyDownloadAndWritesNothing) {
    StartSending("\x04");
    const QString raw = m_dir.filePath("empty.raw");
    EXPECT_EQ(Run({"download", "--port", "1", "-o", raw, "--timeout", "5"}), 1);
    EXPECT_TRUE(m_stderr.startsWith("No records received")) << m_stderr.constData();
    EXPECT_FALSE(QFile::exists(raw));
    EXPECT_FALSE(QFile::exists(raw + ".partial"));
}

TEST_F(CliTransferTest, DownloadWithoutFileGoesToTheDefaultFolderUnderATimeStamp) {
    StartSending(kLine1 + "\x04");
    EXPECT_EQ(Run({"download"}), 0);  // the stored port: COM1 by default
    const QStringList files = QDir(m_dir.path()).entryList({"*.raw", "*.bin"}, QDir::Files);
    ASSERT_EQ(files.size(), 2);  // the stand-in's sent.bin and the download
    const QString saved = files.filter(".raw").value(0);
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}-\\d\\d-\\d\\d(-\\d+)?\\.raw$")
                    .match(saved)
                    .hasMatch());
    EXPECT_EQ(m_stdout, m_dir.filePath(saved).toLocal8Bit() + "\n1 records\n");
    EXPECT_EQ(ReadFileBytes(m_dir.filePath(saved)), kLine1);
}

TEST_F(CliTransferTest, DownloadIntoAMissingFolderFailsBeforeListening) {
    TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.filePath("missing"));
    EXPECT_EQ(Run({"download", "--device", "/dev/null"}), 1);
    EXPECT_TRUE(m_stderr.startsWith("Open file failed!\n"));
    EXPECT_TRUE(m_stderr.contains("missing"));
}

TEST_F(CliTransferTest, InterruptBeforeAnyByteClosesThePortAndWritesNothing) {
    StartInstrument({"--send-raw", Temp("sent.bin", kLine1 + "\x04"), "--pause", "60000"});
    const QString raw = m_dir.filePath("never.raw");
    Start({"download", "--port", "1", "-o", raw}, true);
    ASSERT_TRUE(m_terminal.WaitForReceived("Waiting:", 10s));
    ::kill(static_cast<pid_t>(m_cli.processId()), SIGINT);
    EXPECT_EQ(Finish(), 1);
    EXPECT_FALSE(QFile::exists(raw));
    EXPECT_FALSE(QFile::exists(raw + ".partial"));
    EXPECT_TRUE(m_stdout.isEmpty());
    // The port was given back: it opens again.
    CSerialPort port;
    EXPECT_TRUE(port.OpenDevice(m_instrument.DevicePath(), 9600, 8, Parity::None, StopBits::One));
}

// A download that ends without its end mark keeps what arrived in FILE.partial and exits 1:
// SIGTERM, the time-out after bytes came, the instrument hanging up.
TEST_F(CliTransferTest, EndWithoutTheEndMarkWritesThePartialFile) {
    const QByteArray cut = kLine1 + kLine2 + "3,C";
    struct Case {
        const char* name;
        QStringList instrument;
        QStringList extra;
        bool terminate;
        const char* says;
    };
    const QList<Case> cases = {
        {"Terminated", {"--linger", "30"}, {}, true, "Interrupted."},
        {"TimedOut", {"--linger", "30"}, {"--timeout", "0.5"}, false, "No data for 0.5 seconds."},
        {"HungUp",
         {"--hangup-after", QString::number(cut.size())},
         {},
         false,
         "The instrument was disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn instrument;
        ASSERT_TRUE(instrument.Start(
            QStringList{"--send-raw", Temp("cut.bin", cut), "--baud", "115200", "--pause", "100"} +
            c.instrument));
        const QString raw = m_dir.filePath(QStringLiteral("%1.raw").arg(c.name));
        Start(QStringList{"download", "--device", instrument.DevicePath(), "-o", raw} + c.extra,
              /*onTerminal=*/c.terminate);
        if (c.terminate) {
            // Both line ends have come once the progress counts 2; the rest of the bytes come
            // right behind them, and are on disk within a write period.
            ASSERT_TRUE(m_terminal.WaitForReceived("> 2", 10s));
            ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(raw + ".partial") == cut; }, 10s));
            ::kill(static_cast<pid_t>(m_cli.processId()), SIGTERM);
        }
        EXPECT_EQ(Finish(), 1);
        EXPECT_FALSE(QFile::exists(raw));
        EXPECT_EQ(ReadFileBytes(raw + ".partial"), cut);
        const QByteArray lastWords = "2 lines arrived; the end mark never came.";
        if (c.terminate) {  // its standard error was the terminal
            EXPECT_TRUE(m_terminal.WaitForReceived(lastWords, 2s));
            m_stderr = m_terminal.Received();
        }
        EXPECT_TRUE(m_stderr.contains(c.says)) << m_stderr.constData();
        EXPECT_TRUE(m_stderr.contains(lastWords));
        instrument.Terminate();
    }
}

// Names in another code page (GBK here) keep their bytes: the raw file of a finished download,
// the partial file of one that timed out, the upload's input; the summary shows them escaped.
TEST_F(CliTransferTest, NamesThatAreNotUtf8KeepTheirBytes) {
    const auto bytesAt = [](const QByteArray& path) {
        QFile file;
        const int fd = ::open(path.constData(), O_RDONLY);
        return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
                   ? file.readAll()
                   : QByteArray("<missing>");
    };
    const QByteArray folder = QFile::encodeName(m_dir.path()) + '/';
    const QByteArray name = folder + "\xB2\xE2\xC1\xBF";  // 测量

    StartSending(kLine1 + "\x04");
    CliRun run = RunCliBytes({"download", "--port", "1", "-o", name + ".raw"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(bytesAt(name + ".raw"), kLine1);
    EXPECT_EQ(run.out, folder + "\\xB2\\xE2\\xC1\\xBF.raw\n1 records\n");

    StandIn cut;
    ASSERT_TRUE(cut.Start({"--send-raw", Temp("cut.bin", kLine1), "--baud", "115200", "--pause",
                           "100", "--linger", "30"}));
    run = RunCliBytes({"download", "--device", QFile::encodeName(cut.DevicePath()), "-o",
                       name + "-cut.raw", "--timeout", "0.5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(bytesAt(name + "-cut.raw.partial"), kLine1);
    cut.Terminate();

    StandIn receiver;
    const QString received = m_dir.filePath("received.bin");
    ASSERT_TRUE(receiver.Start({"--receive", received}));
    ASSERT_TRUE(StandIn::WriteFile(m_dir.filePath("plain.txt"), kLine1));
    ASSERT_EQ(::rename(QFile::encodeName(m_dir.filePath("plain.txt")).constData(),
                       (name + ".txt").constData()),
              0);
    run = RunCliBytes(
        {"upload", "--device", QFile::encodeName(receiver.DevicePath()), name + ".txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    ASSERT_EQ(receiver.WaitForExit(), StandIn::kDone);
    EXPECT_EQ(ReadFileBytes(received), kLine1 + "\x04");
    for (const char* made : {".raw", "-cut.raw.partial", ".txt"}) {
        ::unlink((name + made).constData());  // QTemporaryDir removes only names it can decode
    }
}

TEST_F(CliTransferTest, AnOutputThatCannotBeCreatedIsRefusedBeforeListening) {
    const QString file = Temp("plain.txt", "x");
    const QStringList outputs = {m_dir.path(), file + "/under-a-file.raw"};
    for (const QString& output : outputs) {
        SCOPED_TRACE(output.toStdString());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Run({"download", "--device", "/nonexistent/tty", "-o", output}), 1);
        EXPECT_TRUE(m_stderr.startsWith("Open file failed!\n")) << m_stderr.constData();
        EXPECT_FALSE(m_stderr.contains("doesn't exist"));  // refused before the port
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
}

// A write error (here the instrument hanging up) ends an upload with the reason, never with
// "lines sent".
TEST_F(CliTransferTest, UploadOnADeadLineFails) {
    const QString received = m_dir.filePath("received.bin");
    StartInstrument({"--receive", received, "--hangup-after", "5"});
    const QString file = Temp("points.txt", "AAA\r\nBBB\r\nCCC\r\n");
    EXPECT_EQ(Run({"upload", "--port", "1", file}), 1);
    EXPECT_FALSE(m_stdout.contains("lines sent"));
    EXPECT_TRUE(m_stderr.startsWith("The upload stopped after 1 lines.\n")) << m_stderr.constData();
    EXPECT_TRUE(m_stderr.contains("disconnected"));
}

TEST_F(CliTransferTest, PortHeldByAnotherProgramIsNamed) {
    StartInstrument({"--busy"});
    ASSERT_TRUE(StandIn::MapPort(3, m_instrument.DevicePath()));
    TransferSettings::StorePortPosition(m_settings.Path(), 2);
    EXPECT_EQ(Run({"download"}), 1);  // the stored port: position 2, COM3
    // The system's message first, then the reason with the holder's pid and command.
    EXPECT_TRUE(m_stderr.startsWith("COM3 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_TRUE(m_stderr.contains("held by another program. In use by process "))
        << m_stderr.constData();
    EXPECT_TRUE(m_stderr.contains("(vell-instrument)"));
    EXPECT_EQ(Run({"upload", "--port", "3", Temp("points.txt", "1,A,10.000\r\n")}), 1);
    EXPECT_TRUE(m_stderr.startsWith("COM3 doesn't exist or be\nopened by another program!\n\n"));
}

// The command keeps the instrument's pauses (about 1.4 s for one line); they, and the framing of
// short and long lines, are checked on the send thread itself.
TEST_F(CliTransferTest, UploadSendsTheLinesAndTheEndMark) {
    const QString received = m_dir.filePath("received.bin");
    StartInstrument({"--receive", received});
    const QString file = Temp("points.txt", kLine1);
    EXPECT_EQ(Run({"upload", "--port", "1", file}), 0);
    EXPECT_EQ(m_stdout, "1 lines sent\n");
    EXPECT_TRUE(m_stderr.isEmpty());
    ASSERT_EQ(m_instrument.WaitForExit(), StandIn::kDone);
    EXPECT_EQ(ReadFileBytes(received), kLine1 + "\x04");
}

TEST_F(CliTransferTest, UploadOfAMissingFileOpensNoPort) {
    StartInstrument({"--receive", m_dir.filePath("received.bin")});
    const QString missing = m_dir.filePath("gone.txt");
    EXPECT_EQ(Run({"upload", "--port", "1", missing}), 1);
    EXPECT_EQ(m_stderr, "Open file failed!\n" + missing.toLocal8Bit() + "\n");
    EXPECT_EQ(m_instrument.Terminate(), StandIn::kTerminated);  // no session ever began
}

TEST_F(CliTransferTest, UsageErrorsExitWithTwo) {
    const QList<QStringList> cases = {
        {"download", "--port", "1", "--device", "/dev/null"},
        {"download", "--timeout", "soon"},
        // Finite, above 0, at most a day: the seconds must never overflow the wait.
        {"download", "--timeout", "1e10"},
        {"download", "--timeout", "inf"},
        {"download", "--timeout", "nan"},
        {"download", "--timeout", "1e308"},
        {"download", "--timeout", "0"},
        {"download", "--timeout", "86401"},
        {"download", "--parity", "mark"},
        {"download", "stray-argument"},
        {"upload"},
        {"upload", "a.txt", "b.txt"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(Run(args), 2);
        EXPECT_TRUE(m_stderr.contains("Usage:"));
    }
}

}  // namespace
