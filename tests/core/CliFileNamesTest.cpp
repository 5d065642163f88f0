// File names that are not UTF-8 (GBK names from a Windows share) read and written by every
// file command of vellcomm-cli exactly as given, and named in messages with their odd bytes
// escaped.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

// 测量 and 结果 in GBK: neither is valid UTF-8.
const QByteArray kInput = "\xB2\xE2\xC1\xBF";
const QByteArray kOutput = "\xBD\xE1\xB9\xFB";
const QByteArray kInputShown = "\\xB2\\xE2\\xC1\\xBF";
const QByteArray kOutputShown = "\\xBD\\xE1\\xB9\\xFB";

QSet<QByteArray> FilesIn(const QByteArray& folder) {
    QSet<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    return names;
}

bool PutBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    return ::close(fd) == 0 && written;
}

struct NameCase {
    const char* name;
    // "IN" stands for the input's name, "OUT" is replaced by the output's name.
    QList<QByteArray> args;
    QList<QByteArray> outputs;  // the files the command makes, by the output's name
    int exitCode = 0;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// A temporary folder holding the inputs under GBK names: a grid file, a coordinate file and a
// code table.
class GbkFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QFile::encodeName(m_dir.path());
        ASSERT_TRUE(PutBytes(Path(kInput + ".raw"),
                             "C,1,STN,1000,2000,50,1.5\r\nE,2,,90,90,1.5,100\r\n"
                             "A,3,WALL,2010,51\r\nA,4,WALL,1010,2010,51\r\n"));
        ASSERT_TRUE(PutBytes(Path(kInput + ".txt"), "1\tP1\tWALL\t200.5\t100.25\t3.0\r\n"));
        QFile table(QStringLiteral(VELLCOMM_SOURCE_DIR "/res/codes/code-table.txt"));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        ASSERT_TRUE(PutBytes(Path(kInput + ".codes"), table.readAll()));
        m_before = FilesIn(m_folder);
    }

    // QTemporaryDir removes only names it can decode.
    void TearDown() override {
        for (const QByteArray& name : FilesIn(m_folder)) {
            ::unlink(Path(name).constData());
        }
    }

    QByteArray Path(const QByteArray& name) const { return m_folder + '/' + name; }

    // The case's arguments with `input` for IN, relative names run in the folder.
    static QList<QByteArray> Arguments(const NameCase& c, const QByteArray& input) {
        QList<QByteArray> args;
        for (QByteArray arg : c.args) {
            arg.replace("IN", input).replace("OUT", kOutput);
            args.append(arg);
        }
        return args;
    }

    QTemporaryDir m_dir;
    ScopedSettingsFile m_settings;
    QByteArray m_folder;
    QSet<QByteArray> m_before;
};

class CliFileNames : public GbkFolder, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CliFileNames, ReadsAndWritesTheNamesBytes) {
    const NameCase& c = GetParam();
    const CliRun run = RunCliBytes(Arguments(c, kInput), m_folder);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();

    QSet<QByteArray> expected = m_before;
    for (const QByteArray& output : c.outputs) {
        expected.insert(QByteArray(output).replace("OUT", kOutput));
    }
    EXPECT_EQ(FilesIn(m_folder), expected);  // under exactly those bytes, and nothing else
    for (const QByteArray& output : c.outputs) {
        struct stat info {};
        EXPECT_EQ(::stat(Path(QByteArray(output).replace("OUT", kOutput)).constData(), &info), 0);
        EXPECT_GT(info.st_size, 0) << output.constData();
    }
    // A summary that names the output names it readably.
    if (!c.outputs.isEmpty() && !run.out.isEmpty()) {
        EXPECT_TRUE(run.out.contains(kOutputShown)) << run.out.constData();
        EXPECT_FALSE(run.out.contains(kOutput));
    }
}

TEST_P(CliFileNames, AMissingInputIsNamedWithItsBytesEscaped) {
    const CliRun run = RunCliBytes(Arguments(GetParam(), kInput + "-gone"), m_folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(kInputShown + "-gone")) << run.err.constData();
    EXPECT_FALSE(run.err.contains(kInput));
    EXPECT_EQ(FilesIn(m_folder), m_before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileCommand, CliFileNames,
    ::testing::Values(
        NameCase{
            "ExportLayout", {"export", "--layout", "1", "IN.raw", "-o", "OUT.txt"}, {"OUT.txt"}},
        NameCase{
            "ExportCadWithCodes",
            {"export", "--layout", "dxf-cad", "--codes", "IN.codes", "IN.raw", "-o", "OUT.dxf"},
            {"OUT.dxf"}},
        NameCase{"ExportShapefile",
                 {"export", "--layout", "shp", "IN.raw", "-o", "OUT"},
                 {"OUT.shp", "OUT.shx", "OUT.dbf", "OUT.cpg"}},
        NameCase{"ExportGeoPackage",
                 {"export", "--layout", "gpkg", "IN.raw", "-o", "OUT.gpkg"},
                 {"OUT.gpkg"}},
        NameCase{"Report", {"report", "da", "IN.raw", "-o", "OUT.txt"}, {"OUT.txt"}},
        NameCase{"Import", {"import", "--layout", "5", "IN.txt", "-o", "OUT.txt"}, {"OUT.txt"}},
        NameCase{"Plan", {"plan", "IN.raw", "-o", "OUT.png", "--size", "64x48"}, {"OUT.png"}},
        NameCase{"Check", {"check", "IN.raw"}, {}}),
    [](const ::testing::TestParamInfo<NameCase>& test) { return std::string(test.param.name); });

// Two names that differ only in their odd bytes are two files (as U+FFFD they were one).
TEST_F(GbkFolder, TwoSuchNamesAreTwoFiles) {
    const QByteArray other = "\xD7\xF8\xB1\xEA.a";  // 坐标
    for (const QByteArray& output : {kOutput + ".a", other}) {
        const CliRun run = RunCliBytes({"report", "da", kInput + ".raw", "-o", output}, m_folder);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    }
    QSet<QByteArray> expected = m_before;
    expected << kOutput + ".a" << other;
    EXPECT_EQ(FilesIn(m_folder), expected);
}

// VELLCOMM_CONFIG naming a file by such a name: its port mapping is used, and a folder there is
// named escaped.
TEST_F(GbkFolder, TheSettingsFileMayHaveSuchAName) {
    const QByteArray old = qgetenv("VELLCOMM_CONFIG");
    ASSERT_TRUE(PutBytes(Path(kInput + ".conf"), "[Ports]\nCOM7=/nonexistent/gbk-tty\n"));
    qputenv("VELLCOMM_CONFIG", Path(kInput + ".conf"));
    CliRun run = RunCliBytes({"test-port", "--port", "7"});
    EXPECT_TRUE(run.err.contains("looked for /nonexistent/gbk-tty")) << run.err.constData();

    ASSERT_EQ(::mkdir(Path(kOutput).constData(), 0755), 0);
    qputenv("VELLCOMM_CONFIG", Path(kOutput));
    run = RunCliBytes({"test-port", "--port", "7"});
    qputenv("VELLCOMM_CONFIG", old);
    ::rmdir(Path(kOutput).constData());
    EXPECT_TRUE(run.err.startsWith("The settings file cannot be read: " + m_folder + '/' +
                                   kOutputShown + ": "))
        << run.err.constData();
}

}  // namespace
