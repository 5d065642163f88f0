// The partial file of a running download: on disk as the bytes arrive, renamed at the end mark,
// never replacing another file, and somewhere else when its folder takes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/InstrumentPty.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"
#include "transfer/DownloadSpool.h"
#include "transfer/ReceivedText.h"

namespace {

using namespace std::chrono_literals;

// Sets an environment variable while the object lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class DownloadSpoolTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    ReceivedText m_received;
    DownloadSpool m_spool;
};

TEST_F(DownloadSpoolTest, BytesReachThePartialFileWhileTheyArriveAndItBecomesTheRawFile) {
    const QString chosen = m_dir.filePath("day1.raw");
    m_spool.Start(m_received, {chosen, m_dir.path()});
    m_received.Append("1,A\r");
    m_received.Append("\n2,B\r2");
    // Written out within the write period, long before the end.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadFileBytes(chosen + ".partial") == "1,A\r\n2,B\r\n2"; }, 2s));
    m_received.Append("\n3,C\r\n\x04");
    const RawDownloadFile::SaveResult result = m_spool.SaveFinished(m_received.Bytes());
    EXPECT_TRUE(result.written.Ok());
    EXPECT_EQ(result.written.path, chosen);
    EXPECT_EQ(ReadFileBytes(chosen), "1,A\r\n2,B\r\n2\r\n3,C\r\n");
    EXPECT_FALSE(QFile::exists(chosen + ".partial"));
}

// A partial file of an earlier download, and a time-stamped name taken in the same minute, stay
// as they are: the new files get "-2".
TEST_F(DownloadSpoolTest, NeverReplacesAnotherPartialOrRawFile) {
    const QString chosen = m_dir.filePath("day1.raw");
    ASSERT_TRUE(StandIn::WriteFile(chosen + ".partial", "1600 records\r\n"));
    m_spool.Start(m_received, {chosen, m_dir.path()});
    m_received.Append("84 records\r\n");
    const RawDownloadFile::SaveResult partial = m_spool.SavePartial(m_received.Bytes());
    EXPECT_EQ(partial.written.path, m_dir.filePath("day1.raw-2.partial"));
    EXPECT_EQ(ReadFileBytes(partial.written.path), "84 records\r\n");
    EXPECT_EQ(ReadFileBytes(chosen + ".partial"), "1600 records\r\n");

    // Two downloads ending in the same minute into the same folder.
    QStringList saved;
    for (const QByteArray record : {"first\r\n\x04", "second\r\n\x04"}) {
        ReceivedText received;
        DownloadSpool spool;
        spool.Start(received, {QString(), m_dir.path()});
        received.Append(record);
        const RawDownloadFile::SaveResult result = spool.SaveFinished(received.Bytes());
        ASSERT_TRUE(result.written.Ok());
        saved << result.written.path;
        EXPECT_EQ(ReadFileBytes(result.written.path), record.chopped(1));
    }
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*-partial*"}, QDir::Files).size(), 0);
}

// Neither the download's folder nor the recovery folder takes a file (a path under a plain
// file stands in for a full disk); $TMPDIR does, and the message can say so.
TEST_F(DownloadSpoolTest, GoesToTheNextFolderThatTakesTheFile) {
    const QString plain = m_dir.filePath("plain");
    ASSERT_TRUE(StandIn::WriteFile(plain, "x"));
    QTemporaryDir temporary;
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(plain + "/data"));
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(temporary.path()));
    m_spool.Start(m_received, {plain + "/day1.raw", m_dir.path()});
    m_received.Append("1,A\r\n2,B");
    const RawDownloadFile::SaveResult result = m_spool.SavePartial(m_received.Bytes());
    EXPECT_FALSE(result.written.Ok());
    EXPECT_EQ(result.written.path, plain + "/day1.raw.partial");
    ASSERT_TRUE(result.Kept());
    EXPECT_TRUE(result.recoveredPath.startsWith(temporary.path() + "/"));
    EXPECT_TRUE(result.recoveredPath.endsWith("-partial.raw"));
    EXPECT_EQ(ReadFileBytes(result.recoveredPath), "1,A\r\n2,B");
    EXPECT_TRUE(RawDownloadFile::SaveFailedMessage(result).contains(result.recoveredPath));
}

// A device is written to at the end, never renamed over, and no file is made beside it.
TEST_F(DownloadSpoolTest, ADeviceIsWrittenNeverReplaced) {
    QTemporaryDir data;
    const ScopedEnv home("XDG_DATA_HOME", QFile::encodeName(data.path()));
    m_spool.Start(m_received, {QStringLiteral("/dev/null"), m_dir.path()});
    m_received.Append("1,A\r\n\x04");
    const RawDownloadFile::SaveResult result = m_spool.SaveFinished(m_received.Bytes());
    EXPECT_TRUE(result.written.Ok());
    EXPECT_FALSE(QFile::exists("/dev/null.partial"));
    EXPECT_FALSE(QFileInfo("/dev/null").isFile());
    EXPECT_TRUE(QDir(data.path() + "/vellcomm/recovered").entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadSpoolTest, NothingReceivedLeavesNoFile) {
    m_spool.Start(m_received, {m_dir.filePath("x.raw"), m_dir.path()});
    m_spool.Finish();
    EXPECT_TRUE(m_spool.PartialPath().isEmpty());
    EXPECT_FALSE(m_spool.SavePartial({}).Kept());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
