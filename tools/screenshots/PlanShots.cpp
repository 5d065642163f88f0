// The Plan tab with a small survey (a point hovered, one selected), with 100,000 points, and
// with line work from the code table (its grid also written out, for the CAD rendering).
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <cmath>

#include "ShotSupport.h"
#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "checks/ui/ChecksPanel.h"
#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "plan/PlanModel.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "text/CodePage.h"
#include "text/TextFile.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Two set-ups of a small topographic survey: each station sights the other, then measures the
// points around it; two control points as coordinate records, one record without coordinates.
void FillSmallSurvey(GridModel& grid) {
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    grid.SetRows(40);
    int row = 1;
    SetRow(grid, row++, {"C", "ST1", "STN", "5000.000", "3000.000", "101.250", "1.520"});
    SetRow(grid, row++, {"B", "ST2", "STN", "5041.300", "3052.800", "100.870"});
    const char* codes[] = {"WALL", "TREE", "KERB", "MH", "FENCE"};
    for (int i = 0; i < 14; ++i) {
        SetRow(grid, row++,
               {"E", QStringLiteral("P%1").arg(101 + i), QString::fromLatin1(codes[i % 5]),
                QString::number(88.5 + (i % 4) * 0.7, 'f', 4),
                QString::number(std::fmod(15 + i * 23.7, 360), 'f', 4), "1.500",
                QString::number(12 + (i * 7) % 25, 'f', 3)});
    }
    SetRow(grid, row++, {"C", "ST2", "STN", "5041.300", "3052.800", "100.870", "1.480"});
    SetRow(grid, row++, {"B", "ST1", "STN", "5000.000", "3000.000", "101.250"});
    for (int i = 0; i < 12; ++i) {
        SetRow(grid, row++,
               {"E", QStringLiteral("P%1").arg(201 + i), QString::fromLatin1(codes[(i + 2) % 5]),
                QString::number(89 + (i % 3) * 0.6, 'f', 4),
                QString::number(std::fmod(200 + i * 17.3, 360), 'f', 4), "1.500",
                QString::number(10 + (i * 5) % 22, 'f', 3)});
    }
    SetRow(grid, row++, {"A", "CP1", "4985.120", "3061.440", "100.010"});
    SetRow(grid, row++, {"A", "CP2", "5062.700", "2991.310", "99.870"});
    SetRow(grid, row++, {"A", "CP3", "n/a", "3010.000", "99.000"});
}

// The survey of bench/export_cli.sh.
void FillLargeSurvey(GridModel& grid, int rows) {
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    grid.SetRows(rows + 1);
    for (int i = 1; i <= rows; ++i) {
        const QString x = QString::number(3000 + (i % 991) * 0.419, 'f', 3);
        const QString y = QString::number(5000 + (i % 997) * 0.731, 'f', 3);
        if (i % 5 == 0) {
            SetRow(grid, i, {"B", QString::number(i), "FENCE", x, y, "101.275"});
        } else if (i % 50 == 1) {
            SetRow(grid, i, {"C", QString::number(i), "STN", x, y, "102.350", "1.550"});
        } else if (i % 5 == 1) {
            SetRow(grid, i, {"A", QString::number(i), x, y, "100.900"});
        } else {
            SetRow(grid, i,
                   {"E", QString::number(i), "TOPO", QString::number(85 + (i % 100) * 0.1, 'f', 4),
                    QString::number((i * 7) % 360, 'f', 4), "1.500",
                    QString::number(10 + (i % 300), 'f', 3)});
        }
    }
}

// A small site measured from one station: a building (closed), two kerbs along the road (KERB1,
// KERB2, recorded in turn), a fence in two runs (ST starts the second), trees, a manhole, a pole
// and a code the table does not know.
void FillLineWorkSurvey(GridModel& grid) {
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    struct Target {
        const char* code;
        double north;
        double east;
    };
    const Target targets[] = {
        {"BLDG", 20, 10},      {"BLDG", 20, 30},   {"BLDG", 36, 30},   {"BLDG", 36, 10},
        {"KERB1", 6, -25},     {"KERB2", -2, -25}, {"KERB1", 6, 0},    {"KERB2", -2, 0},
        {"KERB1", 6, 25},      {"KERB2", -2, 25},  {"KERB1", 7, 50},   {"KERB2", -1, 50},
        {"FENCE", 45, -20},    {"FENCE", 45, 5},   {"FENCE", 46, 30},  {"FENCE END", 45, 52},
        {"FENCE ST", 42, -24}, {"FENCE", 25, -24}, {"FENCE", 10, -24}, {"TREE", 30, -10},
        {"TREE", 14, 42},      {"TREE", 30, 44},   {"MH", 2, 12},      {"POLE", 12, -6},
        {"电杆", 12, 36},      {"HEDGE", 40, 40},
    };
    grid.SetRows(static_cast<int>(std::size(targets)) + 3);
    SetRow(grid, 1, {"C", "ST1", "", "5000.000", "3000.000", "100.000", "1.500"});
    SetRow(grid, 2, {"B", "ST2", "", "5060.000", "3040.000", "100.300"});
    int row = 3;
    for (const Target& t : targets) {
        const double degrees = std::atan2(t.east, t.north) * 180 / M_PI;
        SetRow(grid, row,
               {"E", QStringLiteral("P%1").arg(row - 2), QString::fromUtf8(t.code), "90.0000",
                QString::number(degrees < 0 ? degrees + 360 : degrees, 'f', 4), "1.500",
                QString::number(std::hypot(t.north, t.east), 'f', 3)});
        ++row;
    }
}

}  // namespace

bool SavePlanShots(CMainFrame& frame, const QString& folder) {
    MainView* view = frame.View();
    GridModel& grid = view->DataPage()->Grid();
    PlanPage* plan = view->Plan();
    view->TabControl()->setCurrentIndex(2);
    frame.show();

    // The small and the large survey by their points' kinds; the line work by its codes.
    auto* codes = plan->findChild<QCheckBox*>(QStringLiteral("codesCheck"));
    codes->setChecked(false);
    FillSmallSurvey(grid);
    // The checks panel shows the survey's findings, not the wait before the first run.
    frame.Checks()->RunNow();
    const PlanModel& model = plan->Model();
    PlanCanvas* canvas = plan->Canvas();
    canvas->Fit();
    // P205 chosen in the grid, the cursor resting on P108.
    const int row205 = 2 + 14 + 2 + 5;
    view->DataPage()->GridWidget()->setCurrentIndex(grid.index(row205 - 1, 1));
    const int hovered = model.PointAtRow(2 + 8);
    QTest::mouseMove(canvas, canvas->PointPosition(hovered).toPoint());
    bool ok = SaveShot(frame, folder, QStringLiteral("plan-small-survey"));

    codes->setChecked(true);
    FillLineWorkSurvey(grid);
    frame.Checks()->RunNow();
    plan->Model();
    canvas->Fit();
    // The line work stands out without the lines to the station.
    auto* stationLines = plan->findChild<QCheckBox*>(QStringLiteral("stationLinesCheck"));
    stationLines->setChecked(false);
    view->DataPage()->GridWidget()->clearSelection();
    QTest::mouseMove(canvas, QPoint(2, 2));
    ok &= SaveShot(frame, folder, QStringLiteral("plan-line-work"));
    QFile survey(QDir(folder).filePath(QStringLiteral("line-work-survey.txt")));
    ok &= survey.open(QIODevice::WriteOnly) &&
          survey.write(TextFile::ToDiskLineEnds(CodePage::Encode(GridFile::Format(grid)))) > 0;
    survey.close();
    stationLines->setChecked(true);
    codes->setChecked(false);

    FillLargeSurvey(grid, 100000);
    plan->Model();
    canvas->Fit();
    ok &= SaveShot(frame, folder, QStringLiteral("plan-100k-points"));
    return ok;
}
