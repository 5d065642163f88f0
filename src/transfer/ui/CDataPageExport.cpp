// The data page's coordinate export (context menu "Coor Export").
#include <QCoreApplication>

#include "captions/InterfaceTexts.h"
#include "checks/CheckTolerances.h"
#include "checks/SurveyChecks.h"
#include "codes/CadDrawing.h"
#include "codes/CodeTableFile.h"
#include "codes/GisLines.h"
#include "convert/CoordinateExport.h"
#include "convert/ui/COutputTypeDlg.h"
#include "files/FileResult.h"
#include "geo/ProjectSystem.h"
#include "platform/Desktop.h"
#include "transfer/ui/CDataPage.h"

void CDataPage::ExportCoordinates() {
    COutputTypeDlg dialog(m_desktop, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const auto layout = static_cast<PointLayout>(dialog.Layout());
    // A stored system that cannot be used stops only the outputs that use one.
    const Geo::SystemLookup system = Geo::LoadProjectSystem();
    if (!system.Ok() && PointLayouts::UsesCoordinateSystem(layout)) {
        m_desktop.ShowMessage(system.error, Desktop::Icon::Exclamation);
        return;
    }
    // The outputs that draw line work read the code table in use.
    CodeTableFile::Loaded codes;
    if (layout == PointLayout::DxfCad || GisLines::CarriedBy(layout)) {
        codes =
            CodeTableFile::Load(CodeTableFile::PathInUse(QCoreApplication::applicationDirPath()));
        if (!codes.Ok()) {
            m_desktop.ShowMessage(codes.error, Desktop::Icon::Exclamation);
            return;
        }
    }
    CoordinateExport::Result result;
    if (layout == PointLayout::DxfCad) {
        result = CadDrawing::WriteFile(m_gridModel, codes.table, dialog.Path());
    } else {
        CoordinateExport::Options options{layout, FieldSeparator(dialog.Separator())};
        if (system.Ok()) {
            options.system = *system.system;
        }
        // GeoJSON gathers its lines during its own walk; the GIS files take them beforehand.
        GisLines::Collector lines(codes.table);
        if (layout == PointLayout::GeoJson) {
            options.lineCollector = &lines;
        } else if (GisLines::CarriedBy(layout)) {
            options.lines = GisLines::Of(m_gridModel, codes.table);
        }
        result = CoordinateExport::WriteFile(m_gridModel, options, dialog.Path());
    }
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
    const QString linesFile = CoordinateExport::LinesFileMessage(result, layout);
    if (!linesFile.isEmpty()) {
        m_desktop.ShowMessage(linesFile, Desktop::Icon::Information);
    }
    // A Shapefile gets its .shp when the name had none.
    const QString written = result.file.path.isEmpty() ? dialog.Path() : result.file.path;
    QString summary = LookupText(Texts::kStatusPointsWritten).arg(result.records).arg(written);
    // Not a reason to refuse the export, but worth saying before the file goes out.
    const int errors =
        SurveyChecks::Run(m_gridModel, CheckSettings::Load()).Count(SurveyChecks::Severity::Error);
    if (errors > 0) {
        summary += errors == 1
                       ? QStringLiteral("; ") + LookupText(Texts::kStatusOneCheckError)
                       : QStringLiteral("; ") + LookupText(Texts::kStatusCheckErrors).arg(errors);
    }
    ReportFileWritten(summary, written);
}
