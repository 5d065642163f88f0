// The project's coordinate system: the setting tab with a system chosen, the chooser, and the
// Plan tab showing the cursor's longitude and latitude. The settings go to a file of their own
// for these shots, so the user's stay as they were.
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "ShotSupport.h"
#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "geo/ProjectSystem.h"
#include "geo/ui/CoordinateSystemDlg.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/ui/PlanCanvas.h"
#include "plan/ui/PlanPage.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSettingPage.h"
#include "transfer/ui/CDataPage.h"

namespace {

// A station in UTM zone 33N (near Graz) with a few points around it.
void FillUtmSurvey(GridModel& grid) {
    // The BulkUpdate below lives until the function returns, so every cell write happens inside
    // its scope, after the grid has been cleared and reset.
    GridLayout::ClearAndReset(grid);
    GridModel::BulkUpdate bulk(grid);
    const QStringList rows[] = {
        {"C", "ST1", "STN", "5214320.000", "533450.000", "365.200", "1.550"},
        {"B", "ST2", "STN", "5214391.250", "533512.700", "366.010"},
        {"E", "P1", "WALL", "89.5000", "35.0000", "1.500", "42.310"},
        {"E", "P2", "WALL", "89.8000", "78.0000", "1.500", "38.900"},
        {"E", "P3", "TREE", "90.2000", "140.0000", "1.500", "27.450"},
        {"E", "P4", "MH", "90.1000", "215.0000", "1.500", "33.120"},
        {"E", "P5", "KERB", "89.9000", "290.0000", "1.500", "45.700"},
        {"A", "CP1", "5214280.420", "533401.880", "364.870"},
    };
    // One row more than there are records, because the first record goes into row 1: eight records
    // give nine rows, and rows 1 to 8 are filled.
    grid.SetRows(static_cast<int>(std::size(rows)) + 1);
    int row = 0;
    for (const QStringList& cells : rows) {
        ++row;
        for (int c = 0; c < cells.size(); ++c) {
            // Cells start at column 1, as in SetRow, since column 0 holds the row's number.
            grid.SetTextMatrix(row, c + 1, cells[c]);
        }
    }
}

}  // namespace

bool SaveGeoShots(CMainFrame& frame, Desktop& desktop, const QString& folder) {
    QTemporaryDir settingsDir;
    // The earlier value is kept so it can be put back before returning.
    const QByteArray previous = qgetenv("VELLCOMM_CONFIG");
    // The settings file lies in a temporary directory that is removed when settingsDir goes out of
    // scope at the return.
    qputenv("VELLCOMM_CONFIG", settingsDir.filePath(QStringLiteral("VellComm.conf")).toLocal8Bit());
    SettingsStore::CreateSettingsKeys();
    Geo::SaveProjectSystem(*Geo::FindEpsg(32633).system);

    CComSettingPage settingPage(desktop);
    settingPage.resize(760, 560);
    bool ok = SaveShot(settingPage, folder, QStringLiteral("coordinate-system-setting"));
    settingPage.close();

    // The chooser opens on the same system that was just saved as the project's.
    CoordinateSystemDlg chooser(*Geo::FindEpsg(32633).system);
    chooser.Search()->setText(QStringLiteral("utm 33n"));
    // Row 0 is selected first so that something is selected even if no row matches below; if
    // several rows match, the last one stays selected.
    chooser.Table()->selectRow(0);
    for (int row = 0; row < chooser.VisibleRows(); ++row) {
        if (chooser.Table()->model()->index(row, 0).data().toString() == "EPSG:32633") {
            chooser.Table()->selectRow(row);
        }
    }
    ok &= SaveShot(chooser, folder, QStringLiteral("coordinate-system-chooser"));
    chooser.close();

    MainView* view = frame.View();
    FillUtmSurvey(view->DataPage()->Grid());
    view->TabControl()->setCurrentIndex(1);
    // The view ends on tab 2, the Plan tab.
    view->TabControl()->setCurrentIndex(2);
    frame.show();
    PlanPage* plan = view->Plan();
    plan->Model();
    PlanCanvas* canvas = plan->Canvas();
    canvas->Fit();
    // The cursor rests a third of the way in from the top-left of the fitted plan.
    QTest::mouseMove(canvas, QPoint(canvas->width() / 3, canvas->height() / 3));
    ok &= SaveShot(frame, folder, QStringLiteral("coordinate-system-plan"));

    // An empty earlier value is treated as unset, so the variable is removed rather than set to an
    // empty string.
    if (previous.isEmpty()) {
        qunsetenv("VELLCOMM_CONFIG");
    } else {
        qputenv("VELLCOMM_CONFIG", previous);
    }
    // Because of the &=, every shot is still taken after one fails, and ok is true only if all
    // three were saved.
    return ok;
}
