#pragma once

#include <QDateTime>
#include <QString>

#include "checks/SurveyChecks.h"
#include "files/FileResult.h"

// The checks report a surveyor files with the job: the findings, the tolerances they were held
// to and a summary of the data, as a PDF (Qt's PDF writer: QtGui, no widgets).
namespace ChecksPdf {

// The report's text as HTML, laid out on pages by Write.
QString Html(const SurveyChecks::Report& report, const QDateTime& when);

// Writes the PDF; an existing file is replaced only once the whole report is written.
FileResult Write(const QString& path, const SurveyChecks::Report& report,
                 const QDateTime& when = QDateTime::currentDateTime());

}  // namespace ChecksPdf
