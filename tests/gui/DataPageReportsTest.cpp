/*
 * Runs both grid reports, distance-angle and angle, through one parameterized fixture. Each
 * ReportCommand pairs a test-name suffix with a pointer to the CDataPage member that runs the
 * report, and with the exact bytes that report writes for the two rows SetUp fills. A report asks
 * for a save path through the scripted desktop, writes the file and opens it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QFileInfo>

#include "grid/GridModel.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

struct ReportCommand {
    const char* name;
    // Called on the fixture's page through Run.
    void (CDataPage::*run)();
    QByteArray expected;  // the file for the grid below
};

// gtest prints a parameter through this, so failures show the report's name.
void PrintTo(const ReportCommand& c, std::ostream* os) {
    *os << c.name;
}

class DataPageReports : public ::testing::TestWithParam<ReportCommand> {
protected:
    void SetUp() override {
        // An E row and a D row; each report writes only the one row seen in its expected bytes.
        const QStringList rows[] = {{"E", "P1", "TREE", "60", "45.5125", "1.500", "100"},
                                    {"D", "", "AXIS", "10.2525", "-1.5", "f"}};
        for (int row = 1; row <= 2; ++row) {
            for (int col = 1; col <= rows[row - 1].size(); ++col) {
                page.Grid().SetTextMatrix(row, col, rows[row - 1].at(col - 1));
            }
        }
    }

    // A pointer-to-member call, so one fixture runs either report.
    void Run() { (page.*GetParam().run)(); }

    ScopedCurrentDir dir;
    ScriptedDesktop desktop;
    CDataPage page{desktop};
};

TEST_P(DataPageReports, WritesTheReportAndOpensIt) {
    const QString path = dir.FilePath("report.txt");
    desktop.saveAnswers = {path};
    Run();
    ASSERT_EQ(desktop.saveRequests.size(), 1);
    EXPECT_EQ(desktop.saveRequests.first().filters, "*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    // The reports ask for no default extension.
    EXPECT_EQ(desktop.saveRequests.first().defaultExtension, "");
    EXPECT_TRUE(desktop.saveRequests.first().promptOverwrite);
    EXPECT_EQ(ReadFileBytes(path), GetParam().expected);
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_P(DataPageReports, AnEmptyReportIsStillWrittenAndOpened) {
    // Clear leaves no rows to report, yet the file is still created, with zero bytes, and opened.
    page.Grid().Clear();
    const QString path = dir.FilePath("empty.txt");
    desktop.saveAnswers = {path};
    Run();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ReadFileBytes(path), QByteArray());
    EXPECT_EQ(desktop.openedFiles, QStringList{path});
}

TEST_P(DataPageReports, FailuresAreReportedAndNothingIsOpened) {
    dir.WriteFile("a-file", "x");
    // The first path cannot be opened because 'a-file' is a file, /dev/full fails on writing, and
    // the third run finds no answer left.
    desktop.saveAnswers = {dir.FilePath("a-file/report.txt"), QStringLiteral("/dev/full")};
    Run();
    Run();
    Run();  // cancelled: nothing
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(desktop.messages[0].text, "Open file failed!");
    EXPECT_EQ(desktop.messages[0].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(desktop.messages[1].text.startsWith("Write file failed!\n/dev/full"))
        << desktop.messages[1].text.toStdString();
    EXPECT_EQ(desktop.messages[1].icon, Desktop::Icon::Exclamation);
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
}

// In the DistanceAngle bytes, 45.5125 becomes 45, 30, 45 (0.5125 × 60 = 30.75, and 0.75 × 60 =
// 45), and 86.603 and 50.000 are 100·sin 60° and 100·cos 60° from the row's 60 and 100.
INSTANTIATE_TEST_SUITE_P(BothReports, DataPageReports,
                         ::testing::Values(ReportCommand{"DistanceAngle",
                                                         &CDataPage::ExportDistanceAngle,
                                                         "P1\tTREE\t45\xA1\xE3"
                                                         "30\xA1\xE4"
                                                         "45\xA1\xE5\t86.603\t50.000\t1.500\r\n"},
                                           ReportCommand{"Angle", &CDataPage::ExportAngles,
                                                         "0\tAXIS\t10\xA1\xE3"
                                                         "15\xA1\xE4"
                                                         "8\xA1\xE5\t-1\xA1\xE3-30\xA1\xE4"
                                                         "0\xA1\xE5\tf\r\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
