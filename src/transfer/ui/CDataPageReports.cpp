// The data page's distance/angle and angle reports (context menu "D&A Export", "Angle Export").
#include "captions/InterfaceTexts.h"
#include "files/FileResult.h"
#include "files/TextFileWriter.h"
#include "grid/GridModel.h"
#include "platform/Desktop.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "transfer/ui/CDataPage.h"

namespace {

using ReportFormat = QString (*)(const GridModel&);

// Asks for the target and writes the report; the written file's path, or an empty text.
QString WriteReport(Desktop& desktop, const GridModel& grid, ReportFormat format,
                    qsizetype* lines) {
    Desktop::FileDialogRequest request;
    request.filters = QStringLiteral("*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    request.promptOverwrite = true;
    const QString path =
        RecentFolders::ChooseSaveFile(desktop, RecentFolders::Kind::Report, request);
    if (path.isEmpty()) {
        return {};
    }
    const QString text = format(grid);
    const FileResult written = TextFileWriter::Write(path, text);
    if (!written.Ok()) {
        desktop.ShowMessage(FileMessages::For(written), Desktop::Icon::Exclamation);
        return {};  // nothing complete to show
    }
    *lines = text.count(u'\n') + (text.isEmpty() || text.endsWith(u'\n') ? 0 : 1);
    return path;
}

}  // namespace

void CDataPage::ExportDistanceAngle() {
    qsizetype lines = 0;
    const QString path = WriteReport(m_desktop, m_gridModel, &DistanceAngleReport::Format, &lines);
    if (!path.isEmpty()) {
        ReportFileWritten(LookupText(Texts::kStatusLinesWritten).arg(lines).arg(path), path);
    }
}

void CDataPage::ExportAngles() {
    qsizetype lines = 0;
    const QString path = WriteReport(m_desktop, m_gridModel, &AngleReport::Format, &lines);
    if (!path.isEmpty()) {
        ReportFileWritten(LookupText(Texts::kStatusLinesWritten).arg(lines).arg(path), path);
    }
}
