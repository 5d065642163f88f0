/*
 * Runs the command-line program on small files in the test's folder and compares the exact bytes
 * it writes. The import test turns a tab- and semicolon-separated coordinate list into
 * comma-separated grid lines. The report test reads one grid file twice, once for each report
 * kind. A parameterised table then checks that file access failures end with exit 1 and argument
 * errors with exit 2 and the program's name on standard error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/CliRun.h"
#include "support/TestDirs.h"

namespace {

class CliImportReport : public ::testing::Test {
protected:
    // Makes the test's folder the current one, so relative names given to the program, such as
    // coords.txt and grid.txt, are the same files that WriteFile and FilePath use.
    ScopedCurrentDir dir;
};

TEST_F(CliImportReport, ImportWritesTheGridAsSaveDoes) {
    // Layout 5 keeps the name, then the fifth and fourth fields swapped, then the sixth: 200.5 and
    // 100.25 come out as 100.25,200.5. The bare P2 line gives no output line, and the semicolon
    // line with an empty code still gives P3.
    dir.WriteFile("coords.txt", "1\tP1\tWALL\t200.5\t100.25\t3.0\r\nP2\r\n3;P3;;202;102;5\r\n");
    const CliRun run = RunCli({"import", "--layout", "5", "coords.txt", "-o", "grid.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(dir.FilePath("grid.txt")), "P1,100.25,200.5,3.0\r\nP3,102,202,5\r\n");
}

TEST_F(CliImportReport, ReportsReadTheGridAsOpenDoes) {
    // In the E line, 45.5125 is decimal degrees shown as 45, 30 and 45 (0.5125 × 60 = 30.75, 0.75
    // × 60 = 45). The 60 with distance 100 gives 86.603 and 50.000, that is 100·sin 60° and
    // 100·cos 60°. The da report lists only this line.
    dir.WriteFile("grid.raw", "E,P1,TREE,60,45.5125,1.500,100\r\nD,,AXIS,10.2525,-1.5,f\r\n");
    CliRun run = RunCli({"report", "da", "grid.raw", "-o", "da.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(dir.FilePath("da.txt")),
              "P1\tTREE\t45\xA1\xE3"
              "30\xA1\xE4"
              "45\xA1\xE5\t86.603\t50.000\t1.500\r\n");
    // The angle report lists only the D line: its missing point name shows as 0, -1.5 keeps its
    // sign on both the degree and the minute parts, and the last field f is copied as text.
    run = RunCli({"report", "angle", "grid.raw", "-o", "angle.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(dir.FilePath("angle.txt")),
              "0\tAXIS\t10\xA1\xE3"
              "15\xA1\xE4"
              "8\xA1\xE5\t-1\xA1\xE3-30\xA1\xE4"
              "0\xA1\xE5\tf\r\n");
}

// One failing command: its arguments, the expected exit code, and the text standard error must
// begin with. Exit 1 is for a file that cannot be opened or written, exit 2 for a usage error.
struct FailureCase {
    const char* name;
    QStringList args;
    int exitCode;
    const char* stderrStart;
};

// Shows the case's name in gtest's output instead of a byte dump of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CliImportReportFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliImportReportFailures, ExitWithTheMessage) {
    ScopedCurrentDir dir;
    // The input holds a valid grid line, so every failure here comes from the arguments or the
    // output path, never from the content.
    dir.WriteFile("in.txt", "E,1,,90,0,,10\r\n");
    const FailureCase& c = GetParam();
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.err.startsWith(c.stderrStart)) << run.err.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliImportReportFailures,
    ::testing::Values(
        FailureCase{"ReportMissingInput",
                    {"report", "da", "missing.txt", "-o", "out.txt"},
                    1,
                    "Open file failed!"},
        FailureCase{"ReportFullDisk",
                    {"report", "da", "in.txt", "-o", "/dev/full"},
                    1,
                    "Write file failed!\n/dev/full"},
        FailureCase{"ImportOutputUnderAFile",
                    {"import", "--layout", "1", "in.txt", "-o", "in.txt/x"},
                    1,
                    "Open file failed!"},
        FailureCase{"ImportFullDisk",
                    {"import", "--layout", "1", "in.txt", "-o", "/dev/full"},
                    1,
                    "Write file failed!\n/dev/full"},
        FailureCase{
            "UnknownReport", {"report", "dxf", "in.txt", "-o", "out.txt"}, 2, "vellcomm-cli:"},
        FailureCase{"ReportWithoutOutput", {"report", "da", "in.txt"}, 2, "vellcomm-cli:"},
        FailureCase{"LayoutOutOfRange",
                    {"import", "--layout", "6", "in.txt", "-o", "out.txt"},
                    2,
                    "vellcomm-cli:"},
        FailureCase{
            "ImportWithoutLayout", {"import", "in.txt", "-o", "out.txt"}, 2, "vellcomm-cli:"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
