// The Checks panel under the data page with one finding chosen, the Plan tab with the points
// that have findings ringed, and the checks report as a PDF (its first page is drawn from it by
// pdftoppm).
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <cstdio>

#include "ShotSupport.h"
#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "checks/render/ChecksPdf.h"
#include "checks/ui/ChecksPanel.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Two set-ups; the backsight of the second does not close by 34 mm, P17 was measured from both
// stations 45 mm apart, an instrument height of 15 m was typed for 1.5 m, one distance is zero.
void FillFaultySurvey(GridModel& grid) {
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    grid.SetRows(30);
    int row = 1;
    SetRow(grid, row++, {"C", "ST1", "STN", "5000.000", "3000.000", "101.250", "1.520"});
    SetRow(grid, row++, {"B", "ST2", "STN", "5041.300", "3052.800", "100.870"});
    for (int i = 0; i < 8; ++i) {
        SetRow(grid, row++,
               {"E", QStringLiteral("P%1").arg(11 + i), "TOPO",
                QString::number(88.5 + (i % 4) * 0.7, 'f', 4),
                QString::number(std::fmod(15 + i * 41.7, 360), 'f', 4), "1.500",
                QString::number(12 + (i * 7) % 25, 'f', 3)});
    }
    SetRow(grid, row++, {"E", "P19", "TOPO", "90.0000", "120.0000", "1.500", "0"});
    SetRow(grid, row++, {"C", "ST2", "STN", "5041.300", "3052.800", "100.870", "15"});
    SetRow(grid, row++, {"B", "ST1", "STN", "5000.000", "3000.000", "101.250"});
    // ST1 seen from ST2 (67.4 m away, 0.38 m higher), measured 34 mm long.
    const double dx = 5000.0 - 5041.3;
    const double dy = 3000.0 - 3052.8;
    const double horizontal = std::hypot(dx, dy) + 0.034;
    const double zenith = 90 - std::atan2(101.250 - 100.870, horizontal) * 180 / M_PI;
    const double bearing = std::fmod(std::atan2(dy, dx) * 180 / M_PI + 360, 360);
    SetRow(grid, row++,
           {"E", "ST1", "STN", QString::number(zenith, 'f', 5), QString::number(bearing, 'f', 4),
            "15", QString::number(std::hypot(horizontal, 101.250 - 100.870), 'f', 3)});
    for (int i = 0; i < 6; ++i) {
        SetRow(grid, row++,
               {"E", QStringLiteral("P%1").arg(21 + i), "KERB",
                QString::number(89 + (i % 3) * 0.6, 'f', 4),
                QString::number(std::fmod(200 + i * 27.3, 360), 'f', 4), "1.500",
                QString::number(10 + (i * 5) % 22, 'f', 3)});
    }
    SetRow(grid, row++, {"A", "CP1", "4985.120", "3061.440", "100.010"});
}

}  // namespace

bool SaveChecksShots(CMainFrame& frame, const QString& folder) {
    MainView* view = frame.View();
    GridModel& grid = view->DataPage()->Grid();
    view->TabControl()->setCurrentIndex(0);
    frame.resize(1000, 720);
    frame.show();
    FillFaultySurvey(grid);
    ChecksPanel* checks = frame.Checks();
    checks->RunNow();
    // The backsight that does not close, chosen: its rows selected in the grid.
    QTableWidget* table = checks->FindingsTable();
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->item(i, 2)->text().startsWith(QStringLiteral("Point ST1 measured"))) {
            table->selectRow(i);
            break;
        }
    }
    bool ok = SaveShot(frame, folder, QStringLiteral("checks-panel"));
    view->TabControl()->setCurrentIndex(2);
    view->Plan()->Model();
    view->Plan()->Canvas()->Fit();
    ok &= SaveShot(frame, folder, QStringLiteral("checks-plan"));

    const QString pdf = QDir(folder).filePath(QStringLiteral("checks-report.pdf"));
    const bool written = ChecksPdf::Write(pdf, checks->Report()).Ok();
    std::printf("%s %s\n", written ? "wrote" : "FAILED", qPrintable(pdf));
    view->TabControl()->setCurrentIndex(0);
    return ok && written;
}
