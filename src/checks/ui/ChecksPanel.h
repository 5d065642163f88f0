#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "checks/SurveyChecks.h"

class ChecksRunner;
class Desktop;
class GridModel;
class QDoubleSpinBox;
class QItemSelectionModel;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// The "Checks" panel: the survey checks over the grid, run again shortly after every change
// (download, Open, Coor Import, Clear, an edit) on a thread of their own (ChecksRunner), with
// the tolerances they hold the data to.
// Selecting a finding selects its rows in the grid (and so its points in the plan); moving in
// the grid selects the findings about the current row. "Save checks report..." writes a PDF.
class ChecksPanel : public QWidget {
    Q_OBJECT

public:
    ChecksPanel(GridModel& grid, QItemSelectionModel& gridSelection, Desktop& desktop,
                QWidget* parent = nullptr);

    // The findings for the grid as it is now; runs the checks first if it changed since.
    const SurveyChecks::Report& Report();
    QTableWidget* FindingsTable() const { return m_table; }
    // Grid rows of the findings that need a look (errors and warnings).
    std::vector<int> MarkedRows() const;
    // What the status bar says: "3 checks need a look", "All checks passed"; empty while the
    // grid holds no point.
    QString StatusText() const;

    // Low enough that the grid above keeps most of the window; the user can drag it taller.
    QSize sizeHint() const override;

public Q_SLOTS:
    // Runs the checks here and now, on this thread (a tolerance changed, a report is wanted).
    void RunNow();
    void SaveReport();

Q_SIGNALS:
    // The checks ran; Report() holds their findings.
    void checked();
    // A finding was chosen: its first row is now the grid's current row.
    void rowChosen(int gridRow);
    // The report was written to `path`; `opened` whether a program took it.
    void reportWritten(const QString& summary, const QString& path, bool opened);

private:
    void ScheduleRun();
    void StartRun();
    void TakeRun();
    CheckTolerances Tolerances() const;
    void ShowFindings();
    void TolerancesEdited();
    void SelectGridRowsOfFindings();
    void SelectFindingsOfGridRow();
    QDoubleSpinBox* AddSpin(double maximum, double value, const char* name);

    GridModel& m_grid;
    QItemSelectionModel& m_gridSelection;
    Desktop& m_desktop;
    SurveyChecks::Report m_report;
    bool m_stale = true;
    // What the window paid for the last start (the copy of the grid), for the pause before the
    // next.
    int m_lastStartMs = 0;
    ChecksRunner* m_runner = nullptr;
    // Grid changes seen, and how many there were when the latest run was started.
    std::uint64_t m_changes = 0;
    std::uint64_t m_changesAtStart = 0;
    // The latest run started, and the latest whose findings are shown (or older than a run made
    // here meanwhile): results of runs up to it are no news.
    std::uint64_t m_lastStarted = 0;
    std::uint64_t m_shown = 0;
    // Set while the panel moves the grid's selection, so that move does not come back here.
    bool m_selecting = false;
    QTimer* m_runTimer = nullptr;
    QDoubleSpinBox* m_horizontal = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QDoubleSpinBox* m_maxDistance = nullptr;
    QDoubleSpinBox* m_minHeight = nullptr;
    QDoubleSpinBox* m_maxHeight = nullptr;
    QLabel* m_summary = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_saveButton = nullptr;
};
