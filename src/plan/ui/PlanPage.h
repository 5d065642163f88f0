#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "codes/CodeTable.h"
#include "geo/CoordinateSystem.h"

namespace Geo {
class Wgs84Transform;
}
class Desktop;
class GridModel;
class PlanCanvas;
class PlanModel;
class QCheckBox;
class QItemSelectionModel;
class QLabel;
class QPushButton;
class QTimer;

// The Plan tab: the grid's points drawn as the coordinate export computes them. It follows the
// grid: every change reloads the plan shortly after (at once when the tab is shown), selecting
// grid rows highlights their points, and clicking a point selects its row in the grid. Below the
// plan: the project's coordinate system and where the cursor is, north and east, and with a
// system its longitude and latitude in WGS 84.
class PlanPage : public QWidget {
    Q_OBJECT

public:
    PlanPage(GridModel& grid, QItemSelectionModel& gridSelection, Desktop& desktop,
             QWidget* parent = nullptr);
    ~PlanPage() override;

    PlanCanvas* Canvas() const { return m_canvas; }
    // The plan drawn now; reloads first if the grid changed since.
    const PlanModel& Model();
    // The text under the plan for the cursor at north, east.
    QString CursorText(double north, double east) const;

public Q_SLOTS:
    void SavePicture();
    // Grid rows the survey checks found something about: their points are ringed.
    void SetMarkedRows(const std::vector<int>& rows);
    // Reads the code table in use again (after the Codes dialog saved one) and redraws.
    void ReloadCodes();
    // The name Save picture offers, from the grid's file ("survey" for survey.txt).
    void SetPictureName(const QString& name) { m_pictureName = name; }

Q_SIGNALS:
    // A point was clicked; its grid row is now the grid's current cell.
    void rowChosen(int gridRow);
    // Save picture wrote `path`.
    void pictureWritten(const QString& summary, const QString& path, bool opened);
    // The north and east under the mouse ("N 1234.567  E 2345.678"); empty when it is away.
    void cursorPosition(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ScheduleReload();
    void Reload();
    void ShowGridSelection();
    void SelectRowOf(int point);
    void ShowMarks();
    // Takes up the stored coordinate system (the setting tab may have changed it).
    void LoadSystem();

    GridModel& m_grid;
    QItemSelectionModel& m_gridSelection;
    Desktop& m_desktop;
    std::unique_ptr<PlanModel> m_model;
    bool m_stale = true;
    int m_lastReloadMs = 0;
    QTimer* m_reloadTimer = nullptr;
    PlanCanvas* m_canvas = nullptr;
    QPushButton* m_fitButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QCheckBox* m_linesCheck = nullptr;
    QCheckBox* m_labelsCheck = nullptr;
    QCheckBox* m_codesCheck = nullptr;
    // The table the points are drawn by; none when the table in use cannot be read.
    std::unique_ptr<CodeTable> m_codes;
    QString m_codesError;
    QLabel* m_leftOutLabel = nullptr;
    std::vector<int> m_markedRows;
    QLabel* m_cursorLabel = nullptr;
    QLabel* m_systemLabel = nullptr;
    Geo::CoordinateSystem m_system;
    std::unique_ptr<Geo::Wgs84Transform> m_toWgs84;
    QString m_pictureName;
};
