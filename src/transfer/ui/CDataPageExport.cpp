// The data page's coordinate export (context menu "Coor Export").
#include "convert/CoordinateExport.h"
#include "convert/ui/COutputTypeDlg.h"
#include "geo/ProjectSystem.h"
#include "platform/Desktop.h"
#include "text/FileResult.h"
#include "transfer/ui/CDataPage.h"

void CDataPage::ExportCoordinates() {
    COutputTypeDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CoordinateExport::Options options{static_cast<PointLayout>(dialog.Layout()),
                                      FieldSeparator(dialog.Separator())};
    // A stored system that cannot be used stops only the outputs that use one.
    const Geo::SystemLookup system = Geo::LoadProjectSystem();
    if (system.Ok()) {
        options.system = *system.system;
    } else if (PointLayouts::UsesCoordinateSystem(options.layout)) {
        m_desktop.ShowMessage(system.error, Desktop::Icon::Exclamation);
        return;
    }
    const CoordinateExport::Result result =
        CoordinateExport::WriteFile(m_gridModel, options, dialog.Path());
    if (!result.Ok()) {
        m_desktop.ShowMessage(FileMessages::For(result.file), Desktop::Icon::Exclamation);
        return;
    }
    // Points the format had no place for are named before the file is handed on.
    const QString leftOut = CoordinateExport::LeftOutMessage(result);
    if (!leftOut.isEmpty()) {
        m_desktop.ShowMessage(leftOut, Desktop::Icon::Information);
    }
    const QString cut = CoordinateExport::CutTextsMessage(result);
    if (!cut.isEmpty()) {
        m_desktop.ShowMessage(cut, Desktop::Icon::Information);
    }
    // A Shapefile gets its .shp when the name had none.
    const QString written = result.file.path.isEmpty() ? dialog.Path() : result.file.path;
    ReportFileWritten(QStringLiteral("%1 points written to %2").arg(result.records).arg(written),
                      written);
}
