// The Plan tab with a small survey (a point hovered, one selected) and with 100,000 points.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <cstdio>

#include "app/CDUNEView.h"
#include "app/CMainFrame.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/PlanModel.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CMSFlexGrid.h"

namespace {

void SetRow(GridModel& grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        grid.SetTextMatrix(row, c + 1, cells[c]);
    }
}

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

bool Grab(QWidget& widget, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

bool SavePlanShots(CMainFrame& frame, const QString& folder) {
    CDUNEView* view = frame.View();
    GridModel& grid = view->DataPage()->Grid();
    PlanPage* plan = view->Plan();
    view->TabControl()->setCurrentIndex(2);
    frame.show();

    FillSmallSurvey(grid);
    const PlanModel& model = plan->Model();
    PlanCanvas* canvas = plan->Canvas();
    canvas->Fit();
    // P205 chosen in the grid, the cursor resting on P108.
    const int row205 = 2 + 14 + 2 + 5;
    view->DataPage()->GridView()->setCurrentIndex(grid.index(row205 - 1, 1));
    const int hovered = model.PointAtRow(2 + 8);
    QTest::mouseMove(canvas, canvas->PointPosition(hovered).toPoint());
    bool ok = Grab(frame, folder, QStringLiteral("plan-small-survey"));

    FillLargeSurvey(grid, 100000);
    plan->Model();
    canvas->Fit();
    ok &= Grab(frame, folder, QStringLiteral("plan-100k-points"));
    return ok;
}
