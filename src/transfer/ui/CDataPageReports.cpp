// The data page's distance/angle and angle reports (context menu "D&A Export", "Angle Export").
#include "captions/InterfaceTexts.h"
#include "files/FileResult.h"
#include "grid/GridModel.h"
#include "platform/Desktop.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "transfer/ui/CDataPage.h"

namespace {

using ReportWrite = ReportFile::Written (*)(const GridModel&, const FilePath&);

// Asks for the target and writes the report; the written file's path, or an empty text.
QString WriteReport(Desktop& desktop, const GridModel& grid, ReportWrite write, qsizetype* lines) {
    Desktop::FileDialogRequest request;
    request.filters = QStringLiteral("*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    request.promptOverwrite = true;
    QString path = RecentFolders::ChooseSaveFile(desktop, RecentFolders::Kind::Report, request);
    if (path.isEmpty()) {
        return {};
    }
    // Streamed from the grid to the file: a large grid's report never sits in memory whole.
    const ReportFile::Written written = write(grid, path);
    if (!written.file.Ok()) {
        desktop.ShowMessage(FileMessages::For(written.file), Desktop::Icon::Exclamation);
        return {};  // nothing complete to show
    }
    *lines = written.lines;
    return path;
}

}  // namespace

void CDataPage::ExportDistanceAngle() {
    qsizetype lines = 0;
    const QString path =
        WriteReport(m_desktop, m_gridModel, &DistanceAngleReport::WriteFile, &lines);
    if (!path.isEmpty()) {
        ReportFileWritten(LookupText(Texts::kStatusLinesWritten).arg(lines).arg(path), path);
    }
}

void CDataPage::ExportAngles() {
    qsizetype lines = 0;
    const QString path = WriteReport(m_desktop, m_gridModel, &AngleReport::WriteFile, &lines);
    if (!path.isEmpty()) {
        ReportFileWritten(LookupText(Texts::kStatusLinesWritten).arg(lines).arg(path), path);
    }
}
