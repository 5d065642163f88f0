// The ways a download used to lose records, each over the stand-in and a real pseudo-terminal:
// signals at a random point, an instrument that sends as the port opens, another reader on the
// port, two downloads at once, a full disk with a full recovery folder, and a stopped upload.
// Every run must keep what was sent (or a byte-exact prefix of it) and never exit 0 after a loss.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <random>
#include <thread>

#include <sys/mount.h>

#include "serial/PortHolders.h"
#include "serial/UucpLock.h"
#include "support/InstrumentPty.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"

namespace {

using namespace std::chrono_literals;

// Records as the instrument sends them: `count` lines, CR LF, then EOT.
QByteArray Records(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "E," + QByteArray::number(i) + ",PT" + QByteArray::number(i) +
                 ",123.456,234.567,345.678\r\n";
    }
    return bytes + '\x04';
}

class DownloadFaultTest : public ::testing::Test {
protected:
    void SetUp() override { TransferSettings::StoreDefaultPath(m_settings.Path(), m_dir.path()); }
    void TearDown() override {
        for (QProcess* cli : {&m_cli, &m_second}) {
            if (cli->state() != QProcess::NotRunning) {
                cli->kill();
                cli->waitForFinished();
            }
        }
    }

    QString Temp(const QString& name, const QByteArray& bytes) {
        QString path = m_dir.filePath(name);
        EXPECT_TRUE(StandIn::WriteFile(path, bytes));
        return path;
    }
    static void Start(QProcess& cli, const QStringList& args) {
        cli.start(QStringLiteral(VELLCOMM_CLI_PATH), args);
        ASSERT_TRUE(cli.waitForStarted());
    }
    static int Finish(QProcess& cli) {
        EXPECT_TRUE(cli.waitForFinished(30000));
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    ScopedSettingsFile m_settings;
    QProcess m_cli;
    QProcess m_second;
};

// Each signal at a random moment of a transmission: the partial file is a byte-exact prefix of
// what was sent (the CLI catches every one but SIGKILL, so nothing is missing at all then), exit
// 1, and the port's lock file is gone. SIGKILL loses at most the last write period.
TEST_F(DownloadFaultTest, ASignalAtARandomPointKeepsAByteExactPrefix) {
    const QByteArray sent = Records(200);  // about 9 KB: 4.5 s at 19200 baud
    std::random_device seed;
    const unsigned int seedValue = seed();
    std::mt19937 random(seedValue);
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGKILL}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        StandIn instrument;
        ASSERT_TRUE(instrument.Start({"--send-raw", Temp("sent.bin", sent), "--baud", "19200",
                                      "--pause", "1000", "--linger", "30"}));
        const QString raw = m_dir.filePath(QStringLiteral("%1.raw").arg(signal));
        const QString lock = "/var/lock/" + UucpLock::FileName(instrument.DevicePath());
        Start(m_cli, {"download", "--device", instrument.DevicePath(), "-o", raw});
        // The random moment falls inside the transmission, however slowly the program started.
        EXPECT_TRUE(WaitUntil([&] { return !ReadFileBytes(raw + ".partial").isEmpty(); }, 20s));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution(0, 2200)(random)));
        ::kill(static_cast<pid_t>(m_cli.processId()), signal);
        const int exitCode = Finish(m_cli);
        const QByteArray kept = ReadFileBytes(raw + ".partial");
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(sent.startsWith(kept)) << kept.size() << " bytes";
        EXPECT_FALSE(QFile::exists(raw));
        if (signal == SIGKILL) {
            EXPECT_EQ(exitCode, -1);
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_TRUE(m_cli.readAllStandardError().contains("Interrupted."));
            EXPECT_TRUE(m_cli.readAllStandardOutput().startsWith(QFile::encodeName(raw)));
            EXPECT_FALSE(QFile::exists(lock));
        }
        instrument.Terminate();
    }
}

// An instrument that sends the moment the port opens loses no byte: the purge comes before the
// line is set up.
TEST_F(DownloadFaultTest, AnInstrumentThatSendsAtOnceLosesNothing) {
    const QByteArray sent = Records(60);
    const QString file = Temp("sent.bin", sent);
    constexpr int kRuns = 20;
    int exact = 0;
    for (int run = 0; run < kRuns; ++run) {
        StandIn instrument;
        ASSERT_TRUE(instrument.Start({"--send-raw", file, "--send-at-once", "--baud", "115200"}));
        const QString raw = m_dir.filePath(QStringLiteral("at-once-%1.raw").arg(run));
        Start(m_cli,
              {"download", "--device", instrument.DevicePath(), "-o", raw, "--timeout", "5"});
        const int exitCode = Finish(m_cli);
        const bool whole = exitCode == 0 && ReadFileBytes(raw) == sent.chopped(1);
        exact += whole ? 1 : 0;
        EXPECT_TRUE(whole) << "run " << run << ": exit " << exitCode << ", "
                           << ReadFileBytes(raw).size() << " bytes";
    }
    EXPECT_EQ(exact, kRuns);
}

// A program reading the port without a lock file would take the bytes: the download refuses the
// port and names it, as for a lock.
TEST_F(DownloadFaultTest, AnotherReaderOfThePortIsRefused) {
    StandIn instrument;
    ASSERT_TRUE(instrument.Start({"--send-raw", Temp("sent.bin", Records(5))}));
    QProcess cat;
    cat.start("cat", {instrument.DevicePath()});
    ASSERT_TRUE(cat.waitForStarted());
    ASSERT_TRUE(
        WaitUntil([&] { return !PortHolders::Find(instrument.DevicePath()).isEmpty(); }, 5s));
    const QString raw = m_dir.filePath("read.raw");
    Start(m_cli, {"download", "--device", instrument.DevicePath(), "-o", raw});
    EXPECT_EQ(Finish(m_cli), 1);
    const QByteArray error = m_cli.readAllStandardError();
    EXPECT_TRUE(error.contains(
        QStringLiteral("In use by process %1 (cat)").arg(cat.processId()).toLocal8Bit()))
        << error.constData();
    EXPECT_FALSE(QFile::exists(raw));
    cat.kill();
    cat.waitForFinished();
}

// Two downloads ending in the same second into the same folder under time-stamped names: two
// files, each with its own records.
TEST_F(DownloadFaultTest, TwoDownloadsInTheSameSecondKeepBoth) {
    const QByteArray first = "1,A,first\r\n\x04";
    const QByteArray second = "1,A,second\r\n\x04";
    StandIn one;
    StandIn two;
    ASSERT_TRUE(one.Start({"--send-raw", Temp("one.bin", first), "--pause", "500"}));
    ASSERT_TRUE(two.Start({"--send-raw", Temp("two.bin", second), "--pause", "500"}));
    Start(m_cli, {"download", "--device", one.DevicePath()});
    Start(m_second, {"download", "--device", two.DevicePath()});
    EXPECT_EQ(Finish(m_cli), 0);
    EXPECT_EQ(Finish(m_second), 0);
    QList<QByteArray> contents;
    for (const QString& name : QDir(m_dir.path()).entryList({"*.raw"}, QDir::Files)) {
        contents << ReadFileBytes(m_dir.filePath(name));
    }
    ASSERT_EQ(contents.size(), 2);
    EXPECT_TRUE(contents.contains(first.chopped(1)));
    EXPECT_TRUE(contents.contains(second.chopped(1)));
}

// A small tmpfs that is full: neither the output's folder nor the recovery folder takes the
// bytes; the next folder ($TMPDIR) does, and the message says where. Needs mount (root).
TEST_F(DownloadFaultTest, AFullDiskAndAFullRecoveryFolderStillKeepEveryByte) {
    QTemporaryDir target;
    QTemporaryDir data;
    QTemporaryDir temporary;
    for (const QTemporaryDir* dir : {&target, &data}) {
        if (::mount("tmpfs", QFile::encodeName(dir->path()).constData(), "tmpfs", 0, "size=16k") !=
            0) {
            GTEST_SKIP() << "no tmpfs can be mounted here";
        }
    }
    auto unmount = qScopeGuard([&] {
        ::umount2(QFile::encodeName(target.path()).constData(), MNT_DETACH);
        ::umount2(QFile::encodeName(data.path()).constData(), MNT_DETACH);
    });
    ::mkdir(QFile::encodeName(data.path() + "/vellcomm").constData(), 0755);
    ::mkdir(QFile::encodeName(data.path() + "/vellcomm/recovered").constData(), 0755);
    for (const QString& filler : {target.filePath("filler"), data.filePath("filler")}) {
        QFile file(filler);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    const QByteArray sent = Records(100);
    StandIn instrument;
    ASSERT_TRUE(instrument.Start({"--send-raw", Temp("sent.bin", sent), "--baud", "0"}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data.path());
    environment.insert("TMPDIR", temporary.path());
    m_cli.setProcessEnvironment(environment);
    const QString raw = target.filePath("full.raw");
    Start(m_cli, {"download", "--device", instrument.DevicePath(), "-o", raw});
    EXPECT_EQ(Finish(m_cli), 1);
    const QString error = QString::fromLocal8Bit(m_cli.readAllStandardError());
    EXPECT_TRUE(error.startsWith("Write file failed!")) << error.toStdString();
    const QStringList saved = QDir(temporary.path()).entryList({"*.raw"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(error.contains(temporary.filePath(saved[0])));
    EXPECT_EQ(ReadFileBytes(temporary.filePath(saved[0])), sent.chopped(1));
}

// Stopped midway, an upload sends no end mark: the instrument never takes a shortened list for
// the whole one, and the count is what it got.
TEST_F(DownloadFaultTest, AStoppedUploadSendsNoEndMark) {
    const QString received = m_dir.filePath("received.bin");
    StandIn instrument;
    ASSERT_TRUE(instrument.Start({"--receive", received}));
    QByteArray list;
    for (int i = 1; i <= 7; ++i) {
        list += "P" + QByteArray::number(i) + ",1.000,2.000,3.000\r\n";
    }
    Start(m_cli, {"upload", "--device", instrument.DevicePath(), Temp("points.txt", list)});
    // Interrupted once the port is open (the upload catches Ctrl+C from then on) and the first
    // lines have gone: the third goes at about 840 ms, the end mark after about 4 s.
    const auto holdsPort = [&] {
        const QList<PortHolders::Holder> holders = PortHolders::Find(instrument.DevicePath());
        return std::any_of(holders.begin(), holders.end(), [&](const PortHolders::Holder& h) {
            return h.pid == m_cli.processId();
        });
    };
    EXPECT_TRUE(WaitUntil(holdsPort, 20s));
    std::this_thread::sleep_for(1000ms);
    ::kill(static_cast<pid_t>(m_cli.processId()), SIGINT);
    EXPECT_EQ(Finish(m_cli), 1);
    EXPECT_EQ(instrument.WaitForExit(), StandIn::kClosedEarly);
    const QByteArray got = ReadFileBytes(received);
    EXPECT_FALSE(got.contains('\x04'));
    const QByteArray error = m_cli.readAllStandardError();
    EXPECT_TRUE(error.contains("after " + QByteArray::number(got.count("\r\n")) +
                               " lines sent. No end mark was sent"))
        << error.constData() << got.constData();
}

}  // namespace
