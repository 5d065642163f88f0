/*
 * Builds the Plan tab from a toolbar, the canvas and status labels, and keeps a PlanModel in step
 * with the grid. Each grid model signal marks the plan stale and restarts a single-shot timer; on
 * timeout a visible page rebuilds the model from the grid, applies the code table, hands it to the
 * canvas and works out the marked and selected points again. A hidden page waits for showEvent or
 * Model() to reload. Grid selection reaches the canvas through ShowGridSelection, and a clicked
 * point goes back to the grid through SelectRowOf. The stored coordinate system is read on
 * construction and on each show, and its WGS 84 transform feeds the cursor text.
 */
#include "plan/ui/PlanPage.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "captions/InterfaceTexts.h"
#include "codes/CodeTableFile.h"
#include "files/FileResult.h"
#include "geo/ProjectSystem.h"
#include "geo/Wgs84Transform.h"
#include "grid/GridModel.h"
#include "plan/PlanModel.h"
#include "plan/render/PlanPicture.h"
#include "plan/ui/PlanCanvas.h"
#include "platform/Desktop.h"
#include "platform/FileFilters.h"
#include "settings/ui/RecentFolderChoosers.h"

namespace {

// Edits come in bursts (a download fills thousands of cells); one reload follows the burst.
constexpr int kReloadDelayMs = 60;

}  // namespace

// m_model is never null: it starts as an empty model and each Reload replaces it.
PlanPage::PlanPage(GridModel& grid, QItemSelectionModel& gridSelection, Desktop& desktop,
                   QWidget* parent)
    : QWidget(parent),
      m_grid(grid),
      m_gridSelection(gridSelection),
      m_desktop(desktop),
      m_model(std::make_unique<PlanModel>()) {
    setObjectName(QStringLiteral("PlanPage"));

    m_canvas = new PlanCanvas(this);
    m_fitButton = new QPushButton(LookupCaption(Texts::kPlanFit), this);
    m_fitButton->setObjectName(QStringLiteral("fitButton"));
    m_fitButton->setToolTip(LookupText(Texts::kTipFit));
    m_linesCheck = new QCheckBox(LookupCaption(Texts::kPlanStationLines), this);
    m_linesCheck->setObjectName(QStringLiteral("stationLinesCheck"));
    m_linesCheck->setChecked(true);
    m_labelsCheck = new QCheckBox(LookupCaption(Texts::kPlanLabels), this);
    m_labelsCheck->setObjectName(QStringLiteral("labelsCheck"));
    m_labelsCheck->setChecked(true);
    m_codesCheck = new QCheckBox(LookupCaption(Texts::kPlanCodes), this);
    m_codesCheck->setObjectName(QStringLiteral("codesCheck"));
    m_codesCheck->setToolTip(LookupText(Texts::kTipCodes));
    m_codesCheck->setChecked(true);
    m_saveButton = new QPushButton(LookupCaption(Texts::kPlanSavePicture), this);
    m_saveButton->setObjectName(QStringLiteral("savePictureButton"));
    for (QPushButton* button : {m_fitButton, m_saveButton}) {
        // Enter does not press these buttons.
        button->setAutoDefault(false);
    }
    m_leftOutLabel = new QLabel(this);
    m_leftOutLabel->setObjectName(QStringLiteral("leftOutLabel"));
    // Wraps rather than being cut off or widening the window: a translation may be longer.
    m_leftOutLabel->setWordWrap(true);
    m_cursorLabel = new QLabel(this);
    m_cursorLabel->setObjectName(QStringLiteral("cursorLabel"));
    m_systemLabel = new QLabel(this);
    m_systemLabel->setObjectName(QStringLiteral("systemLabel"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_fitButton);
    bar->addSpacing(12);
    bar->addWidget(m_linesCheck);
    bar->addWidget(m_labelsCheck);
    bar->addWidget(m_codesCheck);
    bar->addStretch(1);
    bar->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_canvas, 1);
    auto* below = new QHBoxLayout;
    below->addWidget(m_leftOutLabel, 1);
    below->addWidget(m_cursorLabel);
    below->addSpacing(16);
    below->addWidget(m_systemLabel);
    layout->addLayout(below);

    connect(m_fitButton, &QPushButton::clicked, m_canvas, &PlanCanvas::Fit);
    connect(m_saveButton, &QPushButton::clicked, this, &PlanPage::SavePicture);
    connect(m_linesCheck, &QCheckBox::toggled, m_canvas, &PlanCanvas::SetStationLines);
    connect(m_labelsCheck, &QCheckBox::toggled, m_canvas, &PlanCanvas::SetLabels);
    connect(m_codesCheck, &QCheckBox::toggled, m_canvas, &PlanCanvas::SetCodes);
    connect(m_canvas, &PlanCanvas::pointClicked, this, &PlanPage::SelectRowOf);
    connect(m_canvas, &PlanCanvas::cursorMoved, this,
            [this](bool inside, double north, double east) {
                // The label also gets longitude and latitude; the signal carries only north and
                // east to three decimals, so north 1234.5 reads "N 1234.500".
                m_cursorLabel->setText(inside ? CursorText(north, east) : QString());
                Q_EMIT cursorPosition(
                    inside ? QStringLiteral("N %1  E %2").arg(north, 0, 'f', 3).arg(east, 0, 'f', 3)
                           : QString());
            });
    // The system label is filled before the first cursor move can ask for the transform.
    LoadSystem();

    // The timer must exist before ReloadCodes below, whose Reload stops it.
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setObjectName(QStringLiteral("planReloadTimer"));
    m_reloadTimer->setSingleShot(true);
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        // A hidden page stays stale and is reloaded by showEvent.
        if (isVisible()) {
            Reload();
        }
    });
    // Every way the grid changes: cell edits, downloads, Open, Clear, Coor Import.
    connect(&m_grid, &QAbstractItemModel::dataChanged, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::modelReset, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::rowsInserted, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::rowsRemoved, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::columnsInserted, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::columnsRemoved, this, &PlanPage::ScheduleReload);
    connect(&m_grid, &QAbstractItemModel::layoutChanged, this, &PlanPage::ScheduleReload);
    connect(&m_gridSelection, &QItemSelectionModel::selectionChanged, this,
            &PlanPage::ShowGridSelection);
    // Reads the table and marks the plan stale; Reload runs here only if the page is already
    // visible.
    ReloadCodes();
    connect(&m_gridSelection, &QItemSelectionModel::currentChanged, this,
            &PlanPage::ShowGridSelection);
}

PlanPage::~PlanPage() {
    // The canvas goes with the page's children, after the model: let go of it first.
    m_canvas->SetModel(nullptr);
}

// Save picture goes through here, so the picture never shows a plan older than the grid.
const PlanModel& PlanPage::Model() {
    if (m_stale) {
        Reload();
    }
    return *m_model;
}

void PlanPage::ScheduleReload() {
    m_stale = true;
    // A large grid that keeps changing (the progress row of an upload) must not keep the
    // window busy reloading: the pause is at least four times what the last reload took.
    m_reloadTimer->start(std::max(kReloadDelayMs, 4 * m_lastReloadMs));
}

void PlanPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read on every show, as the stored system may have changed while the tab was hidden.
    LoadSystem();
    // A plan hidden while the grid changed is brought up to date before it is seen.
    if (m_stale) {
        Reload();
    }
}

void PlanPage::LoadSystem() {
    const Geo::SystemLookup stored = Geo::LoadProjectSystem();
    const Geo::CoordinateSystem system = stored.Ok() ? *stored.system : Geo::CoordinateSystem{};
    m_systemLabel->setText(!stored.Ok()       ? stored.error
                           : system.IsLocal() ? LookupText(Texts::kSystemLocal)
                                              : system.Caption());
    // The transform is kept when the system is unchanged and a transform exists exactly when the
    // system is not local; otherwise it is rebuilt or dropped.
    if (system == m_system && (m_toWgs84 != nullptr) == !system.IsLocal()) {
        return;
    }
    m_system = system;
    m_toWgs84.reset();
    if (!system.IsLocal()) {
        m_toWgs84 = std::make_unique<Geo::Wgs84Transform>(system);
    }
}

QString PlanPage::CursorText(double north, double east) const {
    QString text = QStringLiteral("N %1  E %2").arg(north, 0, 'f', 3).arg(east, 0, 'f', 3);
    Geo::LonLat at;
    // Latitude and longitude appear only with a transform that converts the point (at height 0);
    // signs become hemisphere letters, so latitude -33.5 reads "33.50000000° S".
    if (m_toWgs84 != nullptr && m_toWgs84->ToLonLat(north, east, 0, at)) {
        text += QStringLiteral("   %1\u00B0 %2  %3\u00B0 %4")
                    .arg(std::fabs(at.lat), 0, 'f', 8)
                    .arg(at.lat < 0 ? QLatin1Char('S') : QLatin1Char('N'))
                    .arg(std::fabs(at.lon), 0, 'f', 8)
                    .arg(at.lon < 0 ? QLatin1Char('W') : QLatin1Char('E'));
    }
    return text;
}

void PlanPage::Reload() {
    // A reload from showEvent or Model() happens now, so a pending timeout must not reload again.
    m_reloadTimer->stop();
    QElapsedTimer clock;
    clock.start();
    auto model = std::make_unique<PlanModel>(m_grid);
    if (m_codes) {
        model->ApplyCodes(*m_codes);
    }
    // The time covers building the model and applying codes, not painting; it sets the next pause
    // in ScheduleReload.
    m_lastReloadMs = static_cast<int>(clock.elapsed());
    // The canvas gets the new model before the move assignment destroys the old one, so it never
    // holds a freed pointer.
    m_canvas->SetModel(model.get());
    m_model = std::move(model);
    m_stale = false;
    // The empty-plan hint appears only when there are no points and none were left out; the
    // left-out text may be empty, which the join below allows for.
    QString below = m_model->Count() == 0 && m_model->LeftOut() == 0
                        // An empty plan says why, rather than showing a blank square.
                        ? LookupText(Texts::kHintEmptyPlan)
                        : PlanPicture::LeftOutText(m_model->LeftOut());
    if (!m_codesError.isEmpty()) {
        // A broken table draws no codes; the plan says why.
        below += (below.isEmpty() ? QString() : QStringLiteral("   ")) +
                 QString(m_codesError).replace(u'\n', QStringLiteral(" - "));
    }
    m_leftOutLabel->setText(below);
    // Point indices belong to the new model, so marks and selection are mapped from the rows
    // again.
    ShowMarks();
    ShowGridSelection();
}

void PlanPage::SetMarkedRows(const std::vector<int>& rows) {
    m_markedRows = rows;
    // While stale, the next Reload shows the new marks.
    if (!m_stale) {
        ShowMarks();
    }
}

void PlanPage::ShowMarks() {
    std::vector<int> points;
    for (const int row : m_markedRows) {
        // These are grid rows, passed as they are; rows without a point are skipped.
        const int point = m_model->PointAtRow(row);
        if (point >= 0) {
            points.push_back(point);
        }
    }
    m_canvas->SetMarked(std::move(points));
}

void PlanPage::ShowGridSelection() {
    if (m_stale) {
        return;  // the reload shows it
    }
    std::vector<int> points;
    auto add = [&](int modelRow) {
        // Model row r is grid row r + 1 (row 0 is the titles).
        const int point = m_model->PointAtRow(modelRow + 1);
        if (point >= 0) {
            points.push_back(point);
        }
    };
    for (const QItemSelectionRange& range : m_gridSelection.selection()) {
        // Every row of each selected range counts, whatever its columns.
        for (int r = range.top(); r <= range.bottom(); ++r) {
            add(r);
        }
    }
    const QModelIndex current = m_gridSelection.currentIndex();
    // The current cell is used only when the selection gives no point.
    if (points.empty() && current.isValid()) {
        add(current.row());
    }
    m_canvas->SetSelected(std::move(points));
}

void PlanPage::SelectRowOf(int point) {
    // The point's grid row is one more than its model row, the reverse of ShowGridSelection.
    const int row = m_model->Point(point).row;
    // Column 1 holds the record's kind: the first cell of the record proper.
    const QModelIndex cell = m_grid.index(row - 1, 1);
    // Replacing the selection fires selectionChanged, which highlights the clicked point through
    // ShowGridSelection.
    m_gridSelection.setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    Q_EMIT rowChosen(row);
}

void PlanPage::SavePicture() {
    Desktop::FileDialogRequest request;
    // Names without their patterns: the chooser adds those ("PNG picture (*.png)").
    request.filters = LookupText(Texts::kFilterPng) + QStringLiteral("|*.png|") +
                      LookupText(Texts::kFilterSvg) + QStringLiteral("|*.svg|");
    request.defaultExtension = QStringLiteral("*.png");
    request.promptOverwrite = true;
    // The suggested name is "plan.png" until a picture name is set.
    request.suggestedName =
        (m_pictureName.isEmpty() ? QStringLiteral("plan") : m_pictureName) + QStringLiteral(".png");
    QString path = RecentFolders::ChooseSaveFile(m_desktop, RecentFolders::Kind::Picture, request);
    if (path.isEmpty()) {
        return;
    }
    // The chooser may return a name without extension; "*.png" then turns "site" into "site.png".
    path = WithDefaultExtension(path, request.defaultExtension);
    // The ring round the grid's current row is for the screen, not for the picture.
    PlanStyle style = m_canvas->Style();
    style.selected.clear();
    // Model() reloads a stale plan; view and style come from the canvas, so the picture shows what
    // the screen does, marks included.
    const FileResult saved = PlanPicture::Save(path, Model(), m_canvas->View(), style);
    if (!saved.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(saved), Desktop::Icon::Exclamation);
        return;
    }
    Q_EMIT pictureWritten(LookupText(Texts::kStatusPlanPicture).arg(path), path, true);
}

void PlanPage::contextMenuEvent(QContextMenuEvent* event) {
    // The actions toggle the checkboxes, whose toggled signals drive the canvas, so menu and bar
    // stay in step; exec blocks until the menu closes.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("planContextMenu"));
    menu.addAction(LookupCaption(Texts::kPlanFit), m_canvas, &PlanCanvas::Fit);
    menu.addAction(LookupCaption(Texts::kPlanSavePicture), this, &PlanPage::SavePicture);
    menu.addSeparator();
    QAction* lines = menu.addAction(LookupCaption(Texts::kPlanStationLines));
    lines->setCheckable(true);
    lines->setChecked(m_linesCheck->isChecked());
    connect(lines, &QAction::toggled, m_linesCheck, &QCheckBox::setChecked);
    QAction* labels = menu.addAction(LookupCaption(Texts::kPlanLabels));
    labels->setCheckable(true);
    labels->setChecked(m_labelsCheck->isChecked());
    connect(labels, &QAction::toggled, m_labelsCheck, &QCheckBox::setChecked);
    menu.exec(event->globalPos());
}

void PlanPage::ReloadCodes() {
    const CodeTableFile::Loaded loaded =
        CodeTableFile::Load(CodeTableFile::PathInUse(QCoreApplication::applicationDirPath()));
    // A table that fails to load leaves no table, and its error is shown under the plan by the
    // next Reload.
    m_codes = loaded.Ok() ? std::make_unique<CodeTable>(loaded.table) : nullptr;
    m_codesError = loaded.error;
    // A hidden page takes up the new table when it is next shown.
    m_stale = true;
    if (isVisible()) {
        Reload();
    }
}
