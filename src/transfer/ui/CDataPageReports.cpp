// The data page's distance/angle and angle reports (context menu "D&A Export", "Angle Export").
#include "platform/Desktop.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "text/TextFileWriter.h"
#include "grid/GridModel.h"
#include "transfer/ui/CDataPage.h"

namespace {

using ReportFormat = QString (*)(const GridModel&);

// Asks for the target, writes the report and opens it in its associated program.
void WriteReport(Desktop& desktop, const GridModel& grid, ReportFormat format) {
    Desktop::FileDialogRequest request;
    request.filters = QStringLiteral("*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    request.promptOverwrite = true;
    const QString path = desktop.ChooseSaveFile(request);
    if (path.isEmpty()) {
        return;
    }
    const QString failure = TextFileWriter::Write(path, format(grid));
    if (!failure.isEmpty()) {
        desktop.ShowMessage(failure, Desktop::Icon::Exclamation);
        return;  // nothing complete to show
    }
    desktop.OpenWithAssociatedProgram(path);
}

}  // namespace

void CDataPage::ExportDistanceAngle() {
    WriteReport(m_desktop, m_gridModel, &DistanceAngleReport::Format);
}

void CDataPage::ExportAngles() {
    WriteReport(m_desktop, m_gridModel, &AngleReport::Format);
}
