/*
 * Keeps a table of findings in step with the grid. Every model change calls ScheduleRun, which
 * marks the report stale and restarts a single-shot timer. On timeout, StartRun hands the grid and
 * tolerances to ChecksRunner, and TakeRun keeps the runner's result only if it is newer than what
 * is shown. RunNow runs the checks on this thread: at construction, after a tolerance edit, and
 * when Report() finds the data stale. The two selection handlers link findings and grid rows, and
 * m_selecting keeps each one from setting off the other.
 */
#include "checks/ui/ChecksPanel.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "captions/InterfaceTexts.h"
#include "checks/CheckTolerances.h"
#include "checks/ChecksRunner.h"
#include "checks/render/ChecksPdf.h"
#include "files/FileResult.h"
#include "grid/GridModel.h"
#include "platform/Desktop.h"
#include "platform/FileFilters.h"

namespace {

// Edits come in bursts (a download fills thousands of cells); one run follows the burst.
constexpr int kRunDelayMs = 60;

// Column indexes into m_table, in the order of the header labels.
enum Column { kSeverityColumn, kRowsColumn, kFindingColumn };

// The same colours ChecksPdf uses for errors and warnings; notes fall through to grey.
QColor SeverityColour(SurveyChecks::Severity severity) {
    switch (severity) {
        case SurveyChecks::Severity::Error:
            return QColor(0xb0, 0x00, 0x00);
        case SurveyChecks::Severity::Warning:
            return QColor(0xa0, 0x60, 0x00);
        case SurveyChecks::Severity::Note:
            break;
    }
    return QColor(0x50, 0x50, 0x50);
}

}  // namespace

ChecksPanel::ChecksPanel(GridModel& grid, QItemSelectionModel& gridSelection, Desktop& desktop,
                         QWidget* parent)
    : QWidget(parent), m_grid(grid), m_gridSelection(gridSelection), m_desktop(desktop) {
    setObjectName(QStringLiteral("ChecksPanel"));
    const CheckTolerances stored = CheckSettings::Load();
    m_horizontal = AddSpin(10, stored.horizontal, "horizontalToleranceSpin");
    m_height = AddSpin(10, stored.height, "heightToleranceSpin");
    m_maxDistance = AddSpin(100000, stored.maxDistance, "maxDistanceSpin");
    m_minHeight = AddSpin(100, stored.minHeight, "minHeightSpin");
    m_maxHeight = AddSpin(100, stored.maxHeight, "maxHeightSpin");
    // Each height limit bounds the other, so the minimum can never be set above the maximum.
    // TolerancesEdited keeps these bounds up to date after every change.
    m_minHeight->setMaximum(m_maxHeight->value());
    m_maxHeight->setMinimum(m_minHeight->value());

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("checksSummary"));
    m_saveButton = new QPushButton(LookupCaption(Texts::kChecksSave), this);
    m_saveButton->setObjectName(QStringLiteral("saveChecksReportButton"));
    m_saveButton->setAutoDefault(false);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("checksTable"));
    m_table->setHorizontalHeaderLabels({LookupText(Texts::kChecksSeverity),
                                        LookupText(Texts::kChecksRows),
                                        LookupText(Texts::kChecksFinding)});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Whole-row selection makes selectedRows() in SelectGridRowsOfFindings return one index for
    // each chosen finding.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setColumnWidth(kSeverityColumn, 70);
    m_table->setColumnWidth(kRowsColumn, 90);

    // Tolerances on one line, limits on the next: the panel must fit the window on a small screen.
    auto* tolerances = new QHBoxLayout;
    // Labels are parented to the panel, so Qt deletes them with it.
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    tolerances->addWidget(label(LookupText(Texts::kChecksHorizontal)));
    tolerances->addWidget(m_horizontal);
    tolerances->addWidget(label(LookupText(Texts::kChecksHeight)));
    tolerances->addWidget(m_height);
    tolerances->addStretch(1);
    auto* limits = new QHBoxLayout;
    limits->addWidget(label(LookupText(Texts::kChecksLongest)));
    limits->addWidget(m_maxDistance);
    limits->addSpacing(12);
    limits->addWidget(label(LookupText(Texts::kChecksHeights)));
    limits->addWidget(m_minHeight);
    limits->addWidget(label(LookupText(Texts::kChecksTo)));
    limits->addWidget(m_maxHeight);
    limits->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tolerances);
    layout->addLayout(limits);
    layout->addLayout(bar);
    layout->addWidget(m_table, 1);

    connect(m_saveButton, &QPushButton::clicked, this, &ChecksPanel::SaveReport);
    // The selection is linked both ways: table to grid here, and grid current row to table on the
    // next connect.
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &ChecksPanel::SelectGridRowsOfFindings);
    connect(&m_gridSelection, &QItemSelectionModel::currentChanged, this,
            &ChecksPanel::SelectFindingsOfGridRow);

    m_runner = new ChecksRunner(this);
    connect(m_runner, &ChecksRunner::finished, this, &ChecksPanel::TakeRun);
    // Each ScheduleRun restarts this single-shot timer, so a burst of changes leads to one
    // StartRun once the grid is quiet.
    m_runTimer = new QTimer(this);
    m_runTimer->setObjectName(QStringLiteral("checksRunTimer"));
    m_runTimer->setSingleShot(true);
    connect(m_runTimer, &QTimer::timeout, this, &ChecksPanel::StartRun);
    // Every way the grid changes: cell edits, downloads, Open, Clear, Coor Import.
    connect(&m_grid, &QAbstractItemModel::dataChanged, this, &ChecksPanel::ScheduleRun);
    connect(&m_grid, &QAbstractItemModel::modelReset, this, &ChecksPanel::ScheduleRun);
    connect(&m_grid, &QAbstractItemModel::rowsInserted, this, &ChecksPanel::ScheduleRun);
    connect(&m_grid, &QAbstractItemModel::rowsRemoved, this, &ChecksPanel::ScheduleRun);
    connect(&m_grid, &QAbstractItemModel::layoutChanged, this, &ChecksPanel::ScheduleRun);
    // Fills the table at once instead of waiting for the first grid change; m_stale starts true
    // until this run.
    RunNow();
}

QSize ChecksPanel::sizeHint() const {
    return {QWidget::sizeHint().width(), 190};
}

// The range runs from 0 to maximum, in metres to three decimals. The step is 100 for the 100000
// distance limit and 0.005 for the limits of 10 and 100. setValue runs before the connect, so
// loading the stored value never reaches TolerancesEdited; a stored value outside the range is
// clamped.
QDoubleSpinBox* ChecksPanel::AddSpin(double maximum, double value, const char* name) {
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(3);
    spin->setRange(0, maximum);
    spin->setSingleStep(maximum >= 1000 ? 100 : 0.005);
    spin->setSuffix(QStringLiteral(" m"));
    spin->setValue(value);
    // One run per value typed, not per key.
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::valueChanged, this, &ChecksPanel::TolerancesEdited);
    return spin;
}

// While data is stale, this runs the checks here, so the caller gets findings for the current grid
// even if a thread run is still pending. RunNow then sets m_shown, so that pending result is
// dropped when it arrives.
const SurveyChecks::Report& ChecksPanel::Report() {
    if (m_stale) {
        RunNow();
    }
    return m_report;
}

// Gathers the rows of errors and warnings, then sorts and de-duplicates them. For example,
// findings on {3,4} and {4,7} give {3,4,7}.
std::vector<int> ChecksPanel::MarkedRows() const {
    std::vector<int> rows;
    for (const SurveyChecks::Finding& finding : m_report.findings) {
        if (finding.severity != SurveyChecks::Severity::Note) {
            rows.insert(rows.end(), finding.rows.begin(), finding.rows.end());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Stays empty when the grid holds no point, so the status bar says nothing. Otherwise it uses the
// same counts as SurveyChecks::StatusText, with looked-up words.
QString ChecksPanel::StatusText() const {
    if (m_report.summary.points == 0) {
        return {};
    }
    const int count = m_report.NeedingALook();
    if (count == 0) {
        return LookupText(Texts::kStatusChecksPassed);
    }
    return count == 1 ? LookupText(Texts::kStatusOneCheck)
                      : LookupText(Texts::kStatusChecks).arg(count);
}

// The pause grows with the last start's cost: a start that took 40 ms gives 160 ms, and one that
// took 10 ms gives the 60 ms floor.
void ChecksPanel::ScheduleRun() {
    m_stale = true;
    // Counted so TakeRun can tell whether the grid changed after the run it receives was started.
    ++m_changes;
    // Edits come in bursts; a grid that keeps changing (an upload's progress row) must not keep
    // the window busy copying it: the pause is at least four times what the last copy took.
    m_runTimer->start(std::max(kRunDelayMs, 4 * m_lastStartMs));
}

CheckTolerances ChecksPanel::Tolerances() const {
    CheckTolerances tolerances;
    tolerances.horizontal = m_horizontal->value();
    tolerances.height = m_height->value();
    tolerances.maxDistance = m_maxDistance->value();
    tolerances.minHeight = m_minHeight->value();
    tolerances.maxHeight = m_maxHeight->value();
    return tolerances;
}

// Records the change count at the start, so TakeRun can compare it later. Only the time Start
// takes on this thread is measured, which is what ScheduleRun scales its pause by.
void ChecksPanel::StartRun() {
    QElapsedTimer clock;
    clock.start();
    m_changesAtStart = m_changes;
    m_lastStarted = m_runner->Start(m_grid, Tolerances());
    m_lastStartMs = static_cast<int>(clock.elapsed());
}

// A missing result is ignored. A result whose request is at or below m_shown is no newer than what
// is shown. For example, if RunNow ran while run 7 was working, m_shown is already 7 and run 7's
// result is dropped.
void ChecksPanel::TakeRun() {
    std::optional<ChecksRunner::Result> result = m_runner->TakeResult();
    if (!result || result->request <= m_shown) {
        return;
    }
    m_shown = result->request;
    m_report = std::move(result->report);
    // Findings of an older run are shown too (better than none), but a newer one is on its way.
    m_stale = result->request != m_lastStarted || m_changes != m_changesAtStart;
    ShowFindings();
    Q_EMIT checked();
}

// The timer is stopped because this run already covers every pending change.
void ChecksPanel::RunNow() {
    m_runTimer->stop();
    m_report = SurveyChecks::Run(m_grid, Tolerances());
    m_stale = false;
    // Whatever the thread is still working on is older than this.
    m_shown = m_lastStarted;
    ShowFindings();
    Q_EMIT checked();
}

// Rebuilds the table from m_report, one row per finding in report order; SelectGridRowsOfFindings
// relies on that order to index findings by table row. The blocker stops the rebuild from firing
// itemSelectionChanged and moving the grid's selection.
void ChecksPanel::ShowFindings() {
    using SurveyChecks::Severity;
    const QSignalBlocker quiet(m_table);
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(m_report.findings.size()));
    int row = 0;
    for (const SurveyChecks::Finding& finding : m_report.findings) {
        auto* severity = new QTableWidgetItem(
            LookupText(Texts::kChecksSeverities[static_cast<int>(finding.severity)]));
        severity->setForeground(SeverityColour(finding.severity));
        m_table->setItem(row, kSeverityColumn, severity);
        m_table->setItem(row, kRowsColumn,
                         new QTableWidgetItem(SurveyChecks::RowsText(finding.rows)));
        auto* text = new QTableWidgetItem(finding.text);
        // Word wrap is off and long texts are cut at the column edge, so the tooltip shows the
        // full text.
        text->setToolTip(finding.text);
        m_table->setItem(row, kFindingColumn, text);
        ++row;
    }
    if (m_report.summary.points == 0) {
        m_summary->setText(LookupText(Texts::kChecksNoPoints));
    } else {
        m_summary->setText(LookupText(Texts::kChecksSummary)
                               .arg(StatusText())
                               .arg(m_report.Count(Severity::Error))
                               .arg(m_report.Count(Severity::Warning))
                               .arg(m_report.Count(Severity::Note)));
    }
}

// Saves the tolerances and runs the checks here without the timer's delay, so a changed tolerance
// shows in the findings at once.
void ChecksPanel::TolerancesEdited() {
    m_minHeight->setMaximum(m_maxHeight->value());
    m_maxHeight->setMinimum(m_minHeight->value());
    // Kept for the next start and the command line; a file that will not take them changes
    // nothing here.
    CheckSettings::Save(Tolerances());
    RunNow();
}

// Collects the rows of every selected finding and maps finding row r to model row r - 1. Sorted
// runs become single ranges, and the <= also joins rows repeated by overlapping findings:
// {3,4,4,5,9} selects 3-5 and 9. An empty selection leaves the grid as it is.
void ChecksPanel::SelectGridRowsOfFindings() {
    if (m_selecting) {
        return;
    }
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        const SurveyChecks::Finding& finding = m_report.findings[static_cast<size_t>(index.row())];
        rows.insert(rows.end(), finding.rows.begin(), finding.rows.end());
    }
    if (rows.empty()) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    // Model row r is grid row r + 1 (row 0 is the titles); runs of rows become one range.
    QItemSelection selection;
    const int lastCol = m_grid.columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1] <= rows[end] + 1) {
            ++end;
        }
        selection.select(m_grid.index(rows[i] - 1, 0), m_grid.index(rows[end] - 1, lastCol));
        i = end + 1;
    }
    // Setting the current index emits currentChanged. Without this flag, SelectFindingsOfGridRow
    // would reselect the table in the middle of this change.
    m_selecting = true;
    // NoUpdate moves the current row to the first finding row without touching the selection,
    // which the next call replaces whole.
    m_gridSelection.setCurrentIndex(m_grid.index(rows.front() - 1, 1),
                                    QItemSelectionModel::NoUpdate);
    m_gridSelection.select(selection, QItemSelectionModel::ClearAndSelect);
    m_selecting = false;
    Q_EMIT rowChosen(rows.front());
}

// Does nothing while stale, because the findings' rows may no longer match the grid. An invalid
// current index becomes row -1, which matches no finding, so the table selection is cleared.
// binary_search relies on each finding's rows being ascending. Every finding that touches the row
// is selected, and the table scrolls to the first one.
void ChecksPanel::SelectFindingsOfGridRow() {
    if (m_selecting || m_stale) {
        return;
    }
    const QModelIndex current = m_gridSelection.currentIndex();
    const int gridRow = current.isValid() ? current.row() + 1 : -1;
    QItemSelection selection;
    int first = -1;
    for (size_t i = 0; i < m_report.findings.size(); ++i) {
        const std::vector<int>& rows = m_report.findings[i].rows;
        if (std::binary_search(rows.begin(), rows.end(), gridRow)) {
            const int row = static_cast<int>(i);
            selection.select(m_table->model()->index(row, 0),
                             m_table->model()->index(row, kFindingColumn));
            first = first < 0 ? row : first;
        }
    }
    m_selecting = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        m_table->scrollToItem(m_table->item(first, 0));
    }
    m_selecting = false;
}

// A cancelled dialog returns an empty path and nothing is written. Report() makes sure the PDF
// holds findings for the grid as it is now. If writing fails, a message is shown and no signal is
// sent. Otherwise the file is offered to its associated program and reportWritten says whether
// that worked.
void ChecksPanel::SaveReport() {
    Desktop::FileDialogRequest request;
    request.filters = LookupText(Texts::kFilterPdf) + QStringLiteral(" (*.pdf)|*.pdf|");
    request.defaultExtension = QStringLiteral("*.pdf");
    request.promptOverwrite = true;
    QString path = m_desktop.ChooseSaveFile(request);
    if (path.isEmpty()) {
        return;
    }
    path = WithDefaultExtension(path, request.defaultExtension);
    const FileResult written = ChecksPdf::Write(path, Report());
    if (!written.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(written), Desktop::Icon::Exclamation);
        return;
    }
    const bool opened = m_desktop.OpenWithAssociatedProgram(path);
    Q_EMIT reportWritten(LookupText(Texts::kStatusChecksReport).arg(path), path, opened);
}
