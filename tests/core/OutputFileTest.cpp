#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/OutputFile.h"

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct stat Stat(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info;
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    OutputFile file(path);
    return file.Open() && file.Write(bytes) && file.Commit();
}

// Runs `body` in a child process and returns its exit status. As root it runs as user nobody,
// since root may create files in any folder and a folder closed to writing shows only to others.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(90);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A folder that takes no new file, holding one file the child may write.
class ClosedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/shared");
        ASSERT_TRUE(QDir().mkdir(m_folder));
        m_file = m_folder + QStringLiteral("/points.txt");
        Put(m_file, kOld);
        const QByteArray dir = QFile::encodeName(m_dir.path());
        const QByteArray folder = QFile::encodeName(m_folder);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chmod(dir.constData(), 0755), 0);
            ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
            ASSERT_EQ(::chown(QFile::encodeName(m_file).constData(), kNobody, kNobody), 0);
        } else {
            ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        }
    }
    void TearDown() override { ::chmod(QFile::encodeName(m_folder).constData(), 0755); }

    static inline const QByteArray kOld = "1,100.000,200.000,10.000,OLD\r\n2,101.000,201.000\r\n";

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_file;
};

}  // namespace

TEST(OutputFileTest, ReplacementKeepsModeAndOwner) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    Put(path, "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    // Only root can give a file to someone else; others check the mode alone.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), 4321, 4322), 0);
    }

    ASSERT_TRUE(WriteWhole(path, "new\r\n"));

    EXPECT_EQ(Read(path), "new\r\n");
    const struct stat after = Stat(path);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
}

TEST_F(ClosedFolder, FileIsWrittenInPlaceWhetherShorterOrLonger) {
    for (const QByteArray& bytes : {QByteArray("1,1,1\r\n"), QByteArray(5000, 'x')}) {
        EXPECT_EQ(InChild([&] { return WriteWhole(m_file, bytes) ? 0 : 1; }), 0);
        EXPECT_EQ(Read(m_file), bytes);
    }
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("points.txt")});
}

TEST_F(ClosedFolder, OpenFailsWhenTheFileIsNotWritableEither) {
    ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0444), 0);
    EXPECT_EQ(InChild([&] { return OutputFile(m_file).Open() ? 1 : 0; }), 0);
    EXPECT_EQ(Read(m_file), kOld);
}

// A write that fails midway (here: past the process's file size limit, as a full disk would)
// and a writer that gives up before Commit both leave the old bytes.
TEST_F(ClosedFolder, FailedInPlaceWriteLeavesTheOldBytes) {
    const QByteArray big(8192, 'n');
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        OutputFile file(m_file);
        if (!file.Open()) {
            return 11;
        }
        const bool wrote = file.Write(big);
        return (!wrote && !file.Commit() && file.ErrorString() == QStringLiteral("File too large"))
                   ? 0
                   : 12;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read(m_file), kOld);

    EXPECT_EQ(InChild([&] {
                  OutputFile file(m_file);
                  return file.Open() && file.Write("half a line") ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Read(m_file), kOld);
}
