// The Checks panel in the main window: findings after every change, selection shared with the
// grid both ways, points with findings ringed in the plan, the status bar, the stored
// tolerances, and the checks report read back from its PDF.
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "app/MainStatusBar.h"
#include "app/MainView.h"
#include "checks/CheckTolerances.h"
#include "checks/ui/ChecksPanel.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "plan/PlanModel.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "support/GridRows.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Findings in row order: P17 measured 0.034 m off its given position (rows 2-3), a zero
// distance (row 4), a target height of 15 m (row 5).
const std::vector<GridRows::Cells> kSurvey = {
    {"C", "ST2", "", "1000", "2000", "50", "1.5"}, {"A", "P17", "1010", "2000", "50"},
    {"E", "P17", "", "90", "0", "1.5", "10.034"},  {"E", "P18", "", "90", "90", "1.5", "0"},
    {"E", "P19", "", "90", "180", "15", "12"},     {"E", "P20", "", "90", "270", "1.5", "12"},
};

// Each test gets a shown main window whose grid holds kSurvey, and starts only once the three
// findings appear. dir, settings and desktop are declared before frame, so they are built before
// the frame that takes desktop and destroyed after it.
class ChecksPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.resize(1000, 760);
        frame.show();
        checks = frame.Checks();
        table = checks->FindingsTable();
        // The checks run by themselves shortly after the grid changes, so this polls for up to
        // five seconds. The three findings are P17's position, P18's zero distance and P19's 15 m
        // target height.
        GridRows::Fill(Grid(), kSurvey);
        // The checks follow the grid by themselves, shortly after it changes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 3; }, 5000));
    }

    // Grid is the data page's model. GridSelection is its view's selection, which the Checks panel
    // both reads and drives.
    GridModel& Grid() { return frame.View()->DataPage()->Grid(); }
    QItemSelectionModel& GridSelection() {
        return *frame.View()->DataPage()->GridWidget()->selectionModel();
    }
    // The grid rows selected now (model row r is grid row r + 1).
    std::vector<int> SelectedGridRows() {
        std::vector<int> rows;
        // selectedRows(1) returns only rows whose every column is selected, given by their
        // column-1 index.
        for (const QModelIndex& index : GridSelection().selectedRows(1)) {
            rows.push_back(index.row() + 1);
        }
        // Sorted so the comparisons do not depend on the order the selection was made in.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Findings-table rows currently selected, 0-based and sorted.
    std::vector<int> SelectedFindings() {
        std::vector<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
    // Built over the scripted desktop, so save dialogs answer from saveAnswers, and opened files
    // and messages are recorded for the tests to read.
    CMainFrame frame{desktop};
    ChecksPanel* checks = nullptr;
    QTableWidget* table = nullptr;
};

TEST_F(ChecksPanelTest, ListsFindingsAndTellsTheStatusBar) {
    // P17 is given 10 m from ST2 (1000 to 1010 on one axis), but the sight measured 10.034. That
    // gives 0.034 m, over the 0.020 m tolerance, so this is an error spanning grid rows 2 and 3.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("error"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("2, 3"));
    EXPECT_EQ(table->item(0, 2)->text(),
              QStringLiteral("Point P17 measured from station ST2 is 0.034 m from its given "
                             "position (tolerance 0.020 m) and 0.000 m from its given height "
                             "(tolerance 0.030 m)"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("warning"));
    EXPECT_EQ(frame.StatusBar()->ChecksText(), QStringLiteral("3 checks need a look"));

    // Mending the faults by hand is seen as it is typed.
    Grid().setData(Grid().index(2, 7), QStringLiteral("10.000"));
    Grid().setData(Grid().index(3, 7), QStringLiteral("8"));
    Grid().setData(Grid().index(4, 6), QStringLiteral("1.5"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 0; }, 5000));
    EXPECT_EQ(frame.StatusBar()->ChecksText(), QStringLiteral("All checks passed"));
}

TEST_F(ChecksPanelTest, ChoosingAFindingSelectsItsRowsAndPoints) {
    // Choosing finding 0 selects both its grid rows, 2 and 3, and makes the first of them current.
    table->selectRow(0);
    EXPECT_EQ(SelectedGridRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(GridSelection().currentIndex().row() + 1, 2);

    // Tab 2 is the plan page. Its canvas style keeps point indices, so the grid rows are mapped to
    // points through PointAtRow.
    frame.View()->TabControl()->setCurrentIndex(2);
    PlanPage* plan = frame.View()->Plan();
    const PlanModel& model = plan->Model();
    std::vector<int> selected = plan->Canvas()->Style().selected;
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{model.PointAtRow(2), model.PointAtRow(3)}));
    // Points with findings are ringed: errors and warnings, rows 2 to 5.
    std::vector<int> marked = plan->Canvas()->Style().marked;
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<int>{model.PointAtRow(2), model.PointAtRow(3),
                                        model.PointAtRow(4), model.PointAtRow(5)}));
}

TEST_F(ChecksPanelTest, MovingInTheGridSelectsItsFindings) {
    // Grid row 4 is model row 3, the P18 line; only finding 1, the zero distance, covers it.
    GridSelection().setCurrentIndex(Grid().index(4 - 1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(SelectedFindings(), std::vector<int>{1});
    // Grid row 3 belongs to finding 0, which spans rows 2 and 3.
    GridSelection().setCurrentIndex(Grid().index(3 - 1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(SelectedFindings(), std::vector<int>{0});
    // A row without findings leaves none selected.
    GridSelection().setCurrentIndex(Grid().index(6 - 1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(SelectedFindings().empty());
}

TEST_F(ChecksPanelTest, TolerancesAreStoredAndApplied) {
    auto* horizontal =
        checks->findChild<QDoubleSpinBox*>(QStringLiteral("horizontalToleranceSpin"));
    auto* maxHeight = checks->findChild<QDoubleSpinBox*>(QStringLiteral("maxHeightSpin"));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(maxHeight, nullptr);
    // A horizontal tolerance of 0.034 no longer flags P17's 0.034 m, and a 15 m maximum no longer
    // flags P19. The count is read straight away, with no wait.
    horizontal->setValue(0.034);
    maxHeight->setValue(15);
    EXPECT_EQ(table->rowCount(), 1);  // the zero distance is left
    // Load reads the tolerances back from the scoped settings file, showing the spin boxes stored
    // them.
    const CheckTolerances stored = CheckSettings::Load();
    EXPECT_DOUBLE_EQ(stored.horizontal, 0.034);
    EXPECT_DOUBLE_EQ(stored.maxHeight, 15);
    EXPECT_EQ(frame.StatusBar()->ChecksText(), QStringLiteral("1 check needs a look"));
}

TEST_F(ChecksPanelTest, ReportIsAPdfWithTheFindings) {
    // The scripted save answer has no extension; the report is written with ".pdf" appended and
    // then opened once through the desktop.
    const QString path = dir.FilePath("job-checks");
    desktop.saveAnswers = {path};
    QTest::mouseClick(checks->findChild<QPushButton*>(QStringLiteral("saveChecksReportButton")),
                      Qt::LeftButton);
    const QString pdf = path + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(desktop.openedFiles, QStringList{pdf});
    EXPECT_TRUE(frame.StatusBar()->Message().startsWith(QStringLiteral("Checks report written")));

    // The "-" argument makes pdftotext write to standard output. simplified collapses all
    // whitespace, so phrases the page wraps across lines still match.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    // Words as the page lays them out: one space between them, lines joined.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const char* expected :
         {"Survey checks report", "3 checks need a look: 2 errors, 1 warning, 0 notes.",
          "Stations 1", "Measurements 4", "Horizontal 0.020 m", "Longest slope distance 5000.000 m",
          "0.034 m from its", "Slope distance of point P18 is zero",
          "Target height 15 m of point P19"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }
}

TEST_F(ChecksPanelTest, ReportThatCannotBeWrittenSaysSo) {
    // A plain file named "file" makes the path "file/report.pdf" unwritable. The save must then
    // report one failure message and open nothing.
    dir.WriteFile("file", "x");
    desktop.saveAnswers = {dir.FilePath("file/report.pdf")};
    checks->SaveReport();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.contains(QStringLiteral("failed")))
        << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.openedFiles.isEmpty());
}

}  // namespace
