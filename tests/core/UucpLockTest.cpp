// UUCP lock files over a temporary lock folder, and the port driver honouring them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include "serial/CSerialPort.h"
#include "serial/UucpLock.h"
#include "support/PtyPair.h"

namespace {

// A process that lives while the test runs: its pid is a live owner, its command "sleep".
class LiveProcess {
public:
    // Starts "sleep 60" so the pid stays alive for the whole test. waitForStarted makes processId
    // valid before any lock is written with it, and the refusal text expected below names this
    // command as "sleep".
    LiveProcess() {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    // Kills and reaps the child so it never outlives the test that made it.
    ~LiveProcess() {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 Pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// The pid of a process that has ended (and been reaped).
qint64 DeadPid() {
    // Waiting for the finish reaps the child, so the returned pid names no running process; the
    // Stale row writes it as a lock whose owner is gone.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// ASCII lock format: the pid right-justified to ten characters, then a newline. For example, pid
// 4321 gives six spaces, "4321" and "\n", 11 bytes in all.
QByteArray AsciiPid(qint64 pid) {
    return QByteArray::number(pid).rightJustified(10) + '\n';
}

// Binary lock format: the pid narrowed to int, written as its raw sizeof(int) bytes in host byte
// order, with no newline.
QByteArray BinaryPid(qint64 pid) {
    const int value = static_cast<int>(pid);
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// An unopenable path reads as an empty array, so a missing lock compares equal to an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Folder says how the lock folder is prepared. Existing says what already sits at the lock path
// before Acquire runs.
enum class Folder { Present, Missing, IsAFile };
enum class Existing { None, LiveAscii, LiveBinary, Stale, Garbled, OwnPid, Unreadable };

// acquired is what Acquire must return. writesOurs says whether the lock must then report Holds
// and contain this process's own pid.
struct LockRow {
    const char* name;
    Folder folder;
    Existing existing;
    bool acquired;
    bool writesOurs;
};

// Lets gtest print the row's name in failure output instead of a byte dump of the struct.
void PrintTo(const LockRow& row, std::ostream* os) {
    *os << row.name;
}

class UucpLockTest : public ::testing::TestWithParam<LockRow> {};

}  // namespace

TEST_P(UucpLockTest, HonoursLiveOwnersOnlyAndNeverFailsForLackOfAFolder) {
    const LockRow& row = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The lock folder is a child of the temp dir, so the Missing row can leave it absent. For
    // IsAFile, an empty plain file takes its name.
    QString folder = temp.filePath(QStringLiteral("lock"));
    if (row.folder == Folder::Present) {
        ASSERT_TRUE(QDir().mkpath(folder));
    } else if (row.folder == Folder::IsAFile) {
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString device = QStringLiteral("/dev/ttyUSB0");
    // The lock name follows FileName's rule for /dev/ttyUSB0, checked separately in the naming
    // test below.
    const QString lockPath = folder + QStringLiteral("/LCK..ttyUSB0");

    // Started for every row because the refusal message checked below needs a live pid, even where
    // the row writes none.
    LiveProcess owner;
    QByteArray before;
    switch (row.existing) {
        case Existing::None:
            break;
        case Existing::LiveAscii:
            before = AsciiPid(owner.Pid());
            break;
        case Existing::LiveBinary:
            before = BinaryPid(owner.Pid());
            break;
        case Existing::Stale:
            before = AsciiPid(DeadPid());
            break;
        case Existing::Garbled:
            before = "not a pid\n";
            break;
        case Existing::OwnPid:
            before = AsciiPid(::getpid());
            break;
        case Existing::Unreadable:
            // A folder at the lock path cannot be read or written as a file. This row expects
            // Acquire to succeed without holding a lock.
            ASSERT_TRUE(QDir().mkpath(lockPath));  // a folder where the lock should be
            break;
    }
    // Only rows with prepared bytes write a file. The None and Unreadable rows leave no lock file
    // at the path.
    if (!before.isEmpty()) {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    {
        // The lock lives in an inner scope, so its destructor runs before the after-release checks
        // that follow the block.
        UucpLock lock(folder);
        EXPECT_EQ(lock.Acquire(device), row.acquired);
        // Holds is expected only where our pid was written. The OwnPid, Unreadable, missing-folder
        // and folder-is-a-file rows all acquire without holding.
        EXPECT_EQ(lock.Holds(), row.writesOurs);
        if (row.writesOurs) {
            EXPECT_EQ(ReadAll(lockPath), AsciiPid(::getpid()));
        } else if (!before.isEmpty()) {
            EXPECT_EQ(ReadAll(lockPath), before) << "someone else's lock is left alone";
        }
        // Only the two live-owner rows are refused, so the expected message always names the sleep
        // process and the lock path.
        if (!row.acquired) {
            EXPECT_EQ(
                lock.Refusal(),
                QStringLiteral("In use by process %1 (sleep): %2").arg(owner.Pid()).arg(lockPath));
        }
    }
    // Ours is gone once released; anything else stays as it was.
    if (row.writesOurs || before.isEmpty()) {
        // Reached when our lock was written or nothing was placed. The path still exists
        // afterwards only in the Unreadable row, where the placed folder stays.
        EXPECT_EQ(QFileInfo::exists(lockPath), row.existing == Existing::Unreadable);
    } else {
        // A live owner's lock, a lock naming our own pid, and the other prepared bytes all survive
        // release byte for byte.
        EXPECT_EQ(ReadAll(lockPath), before);
    }
}

// The name lambda turns each row's name into the test case name, e.g.
// Cases/UucpLockTest.StaleOwner.
INSTANTIATE_TEST_SUITE_P(
    Cases, UucpLockTest,
    ::testing::Values(LockRow{"NoLock", Folder::Present, Existing::None, true, true},
                      LockRow{"LiveOwner", Folder::Present, Existing::LiveAscii, false, false},
                      LockRow{"LiveOwnerBinaryPid", Folder::Present, Existing::LiveBinary, false,
                              false},
                      LockRow{"StaleOwner", Folder::Present, Existing::Stale, true, true},
                      LockRow{"GarbledLock", Folder::Present, Existing::Garbled, true, true},
                      LockRow{"UnreadableLock", Folder::Present, Existing::Unreadable, true, false},
                      LockRow{"OurOwnProcess", Folder::Present, Existing::OwnPid, true, false},
                      LockRow{"LockFolderMissing", Folder::Missing, Existing::None, true, false},
                      LockRow{"LockFolderIsAFile", Folder::IsAFile, Existing::None, true, false}),
    [](const ::testing::TestParamInfo<LockRow>& test) { return test.param.name; });

// The cases show the rule: a leading /dev/ is dropped, and the remaining slashes become
// underscores.
TEST(UucpLock, NamesTheDeviceUnderDevWithUnderscores) {
    EXPECT_EQ(UucpLock::FileName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("LCK..ttyUSB0"));
    EXPECT_EQ(UucpLock::FileName(QStringLiteral("/dev/pts/3")), QStringLiteral("LCK..pts_3"));
    EXPECT_EQ(UucpLock::FileName(QStringLiteral("/tmp/x/tty")), QStringLiteral("LCK..tmp_x_tty"));
}

TEST(UucpLock, ReleaseLeavesALockThatIsNoLongerOurs) {
    QTemporaryDir folder;
    UucpLock lock(folder.path());
    ASSERT_TRUE(lock.Acquire(QStringLiteral("/dev/ttyACM0")));
    const QString path = folder.filePath(QStringLiteral("LCK..ttyACM0"));
    // After acquiring, another live process's pid is written over our lock file. Release must then
    // see the lock is no longer ours and leave it as it is.
    LiveProcess other;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AsciiPid(other.Pid()));
    }
    lock.Release();
    EXPECT_EQ(ReadAll(path), AsciiPid(other.Pid()));
}

// The driver: the real lock folder, on a pseudo-terminal of the test's own.
TEST(SerialPortLockFile, RefusesALiveOwnerAndKeepsOursWhileOpen) {
    // Uses the system lock folder that the port driver itself consults. The test is skipped where
    // that folder is missing or not writable.
    const QString folder = QStringLiteral("/var/lock");
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        GTEST_SKIP() << "no writable /var/lock";
    }
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    // The pty slave's path gives the lock name, e.g. /dev/pts/3 gives LCK..pts_3.
    const QString lockPath = folder + u'/' + UucpLock::FileName(pty.SlavePath());
    LiveProcess owner;
    {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AsciiPid(owner.Pid()));
    }
    CSerialPort port;
    // A lock naming a live process makes OpenDevice fail, leave the port closed and explain why in
    // lockRefusal.
    EXPECT_FALSE(port.OpenDevice(pty.SlavePath(), 9600, 8, Parity::None, StopBits::One));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastError().lockRefusal,
              QStringLiteral("In use by process %1 (sleep): %2").arg(owner.Pid()).arg(lockPath));
    // Removing the foreign lock frees the device for the second open.
    ASSERT_TRUE(QFile::remove(lockPath));

    // Once open, the lock file holds this process's pid. ClosePort must remove it again.
    ASSERT_TRUE(port.OpenDevice(pty.SlavePath(), 9600, 8, Parity::None, StopBits::One));
    EXPECT_TRUE(port.LastError().lockRefusal.isEmpty());
    EXPECT_EQ(ReadAll(lockPath), AsciiPid(::getpid()));
    port.ClosePort();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}
