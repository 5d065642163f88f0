// The support bundle: what the dialog lists is what the archive holds, read back by libarchive
// and by tar; vellcomm-cli doctor writes it.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include "diag/Diagnosis.h"
#include "diag/SupportBundle.h"
#include "support/CliRun.h"
#include "support/TestDirs.h"
#include "support/TransferSettings.h"

namespace {

// Every file of a .tar.gz by name, read with libarchive.
QMap<QString, QByteArray> ReadArchive(const QString& path) {
    QMap<QString, QByteArray> files;
    // The reader accepts only gzip-compressed tar. If opening fails, the map stays empty and the
    // callers' size and content checks fail.
    archive* a = archive_read_new();
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            // The buffer is sized from the entry header and filled in a single read call.
            QByteArray bytes(static_cast<qsizetype>(archive_entry_size(entry)), '\0');
            archive_read_data(a, bytes.data(), static_cast<size_t>(bytes.size()));
            files.insert(QString::fromUtf8(archive_entry_pathname(entry)), bytes);
        }
    }
    // Freeing the reader also closes it, on both the success and the failure path.
    archive_read_free(a);
    return files;
}

class SupportBundleTest : public ::testing::Test {
protected:
    // COM1 is mapped to a device that does not exist, so the doctor command reports a problem. A
    // complete download and a partial one are created; the partial one holds arbitrary bytes that
    // the archive must keep unchanged.
    void SetUp() override {
        ASSERT_TRUE(SettingsStore::SaveValue("Ports", "COM1", "/dev/vellcomm-test-none"));
        m_raw = m_downloads.filePath("13-12-2026-05-00.raw");
        m_partial = m_downloads.filePath("13-12-2026-05-10-partial.raw");
        ASSERT_TRUE(WriteBytes(m_raw, "1,A,100.000,200.000,10.000\r\n"));
        ASSERT_TRUE(WriteBytes(m_partial, "\x86\xe0\x87\xf8"));
    }
    // This helper returns a bool, so the call sites can use ASSERT_TRUE on it.
    static bool WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Members are built before SetUp runs, so the settings file is in place before SaveValue
    // writes the COM1 mapping.
    ScopedSettingsFile m_settings;
    QTemporaryDir m_downloads;
    QTemporaryDir m_out;
    QString m_raw;
    QString m_partial;
};

TEST_F(SupportBundleTest, HoldsWhatIsListedAndReadsBack) {
    Diagnosis::Result result;
    result.device = "/dev/ttyUSB0";
    result.findings = {{Finding::Level::Problem, "permission", "not in dialout", "usermod"}};
    const QList<SupportBundle::Item> items = SupportBundle::Collect(result, {m_downloads.path()});

    // Describe gives one line per item in a fixed order: the diagnosis at index 0, the settings
    // file at 2, the last download at 4 and the partial download at 5.
    const QStringList listed = SupportBundle::Describe(items);
    ASSERT_EQ(listed.size(), 6);
    EXPECT_TRUE(listed[0].startsWith("diagnosis.txt: the diagnosis"));
    EXPECT_TRUE(listed[2].startsWith("VellComm.conf: the settings file (" + m_settings.Path()));
    EXPECT_TRUE(
        listed[4].startsWith("downloads/13-12-2026-05-00.raw: the last download (" + m_raw));
    EXPECT_TRUE(listed[5].contains("the last partial download (" + m_partial));

    const QString bundle = m_out.filePath("support.tar.gz");
    ASSERT_TRUE(SupportBundle::Write(bundle, items).Ok());
    const QMap<QString, QByteArray> files = ReadArchive(bundle);
    // The archive must hold exactly the collected items, with each entry's bytes equal to those of
    // the item of the same name.
    ASSERT_EQ(files.size(), items.size());
    for (const SupportBundle::Item& item : items) {
        EXPECT_EQ(files.value(item.name), item.bytes) << item.name.toStdString();
    }
    EXPECT_TRUE(files.value("vellcomm-support/diagnosis.txt")
                    .contains("problem  permission: not in dialout  Fix: usermod"));
    EXPECT_TRUE(
        files.value("vellcomm-support/version.txt").startsWith("vellcomm " VELLCOMM_VERSION));
    EXPECT_EQ(files.value("vellcomm-support/VellComm.conf"), ReadFileBytes(m_settings.Path()));
    EXPECT_EQ(files.value("vellcomm-support/downloads/13-12-2026-05-10-partial.raw"),
              "\x86\xe0\x87\xf8");

    // tar, which the person helping will use, sees the same names.
    QProcess tar;
    // `tar -tzf` lists the entry names, one per line.
    tar.start("tar", {"-tzf", bundle});
    ASSERT_TRUE(tar.waitForFinished());
    QStringList names =
        QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList expected = files.keys();
    // Both lists are sorted, so only the set of names is compared, not their order.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

// Whole or not at all: a bundle that cannot be written leaves no file, and an existing one
// stays as it was.
TEST_F(SupportBundleTest, FailedWriteLeavesNothingBehind) {
    // Because "plain" is a regular file, no path beneath it can be created. The write with an
    // empty item list must fail and leave the file untouched.
    const QString blocker = m_out.filePath("plain");
    ASSERT_TRUE(WriteBytes(blocker, "x"));
    const FileResult under = SupportBundle::Write(blocker + "/support.tar.gz", {});
    EXPECT_FALSE(under.Ok());
    EXPECT_EQ(ReadFileBytes(blocker), "x");
}

TEST_F(SupportBundleTest, DoctorWritesTheBundle) {
    // Pointing the default path at the test downloads lets the doctor command find the raw files
    // it bundles.
    TransferSettings::StoreDefaultPath(m_settings.Path(), m_downloads.path());
    // The recovery folder is looked in too: an empty one of this test's, not the user's, where
    // other tests leave newer downloads.
    QTemporaryDir data;
    // The variable is restored afterwards: unset if it was empty before, otherwise set back to its
    // previous value.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString bundle = m_out.filePath("doctor.tar.gz");
    const CliRun run = RunCli({"doctor", "--bundle", bundle});
    if (previous.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", previous);
    }
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();  // COM1's device is not present
    EXPECT_TRUE(
        run.out.contains("problem  device: COM1 maps to /dev/vellcomm-test-none "
                         "(settings file), which is not present."))
        << run.out.constData();
    EXPECT_TRUE(run.out.contains("Support bundle: " + bundle.toLocal8Bit()));
    const QMap<QString, QByteArray> files = ReadArchive(bundle);
    EXPECT_TRUE(files.value("vellcomm-support/diagnosis.txt").contains("COM1 maps to"));
    EXPECT_TRUE(files.contains("vellcomm-support/downloads/13-12-2026-05-00.raw"));

    struct Usage {
        QStringList args;
        const char* says;
    };
    // Each usage error must exit with 2 and name the problem on stderr.
    for (const Usage& usage : {Usage{{"doctor", "--port", "0"}, "--port wants a port number"},
                               Usage{{"doctor", "--port", "1", "--device", "/dev/x"}, "exclude"},
                               Usage{{"doctor", "extra"}, "unexpected argument 'extra'"}}) {
        const CliRun bad = RunCli(usage.args);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_TRUE(bad.err.contains(usage.says)) << bad.err.constData();
    }
}

}  // namespace
