/*
 * Builds the checks report as one HTML string and lays it out on A4 pages by printing a
 * QTextDocument to a QPdfWriter. Html writes the heading and date, a status line with a count for
 * each severity, a table from the summary, a table of the tolerances and then the findings in
 * report order. Write renders into a byte array in memory and passes the finished bytes to
 * WriteOutputFile. The helpers escape every piece of text before it goes into a cell.
 */
#include "checks/render/ChecksPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "files/OutputFile.h"

namespace ChecksPdf {

namespace {

// Always shows three decimals, so 0.02 becomes "0.020 m".
QString Metres(double value) {
    return QString::number(value, 'f', 3) + QStringLiteral(" m");
}

// Escaping keeps a '<' or '&' in a point number or finding text from breaking the table markup.
QString Cell(const QString& text) {
    return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
}

QString Row(const QString& name, const QString& value) {
    return QStringLiteral("<tr>") + Cell(name) + Cell(value) + QStringLiteral("</tr>");
}

// Only exactly one takes the singular word, so zero reads "0 errors".
QString Counted(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Errors in red, warnings in amber: the report is often printed in black and white, so the word
// says it too.
QString SeverityCell(SurveyChecks::Severity severity) {
    const char* colour = severity == SurveyChecks::Severity::Error     ? "#b00000"
                         : severity == SurveyChecks::Severity::Warning ? "#a06000"
                                                                       : "#404040";
    // The severity word is not escaped; it comes from SeverityName's fixed set of words.
    return QStringLiteral("<td style=\"color:%1\"><b>%2</b></td>")
        .arg(QLatin1String(colour), QLatin1String(SurveyChecks::SeverityName(severity)));
}

}  // namespace

QString Html(const SurveyChecks::Report& report, const QDateTime& when) {
    using SurveyChecks::Severity;
    const SurveyChecks::Summary& data = report.summary;
    const CheckTolerances& t = report.tolerances;
    QString html = QStringLiteral(
        "<html><body style=\"font-family:sans-serif; font-size:10pt\">"
        "<h2>Survey checks report</h2>");
    // A fixed format, so the date reads the same whatever the system locale.
    html += QStringLiteral("<p>%1</p>").arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // Notes are counted here, but they add nothing to the status text before the colon.
    html += QStringLiteral("<p><b>%1</b>: %2, %3, %4.</p>")
                .arg(SurveyChecks::StatusText(report).toHtmlEscaped(),
                     Counted(report.Count(Severity::Error), "error", "errors"),
                     Counted(report.Count(Severity::Warning), "warning", "warnings"),
                     Counted(report.Count(Severity::Note), "note", "notes"));

    html += QStringLiteral("<h3>Data</h3><table cellpadding=\"2\">");
    html += Row(QStringLiteral("Stations"), QString::number(data.stations));
    html += Row(QStringLiteral("Given points (B, A)"), QString::number(data.givenPoints));
    html += Row(QStringLiteral("Measurements"), QString::number(data.measurements));
    html += Row(QStringLiteral("Points in all"), QString::number(data.points));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Tolerances</h3><table cellpadding=\"2\">");
    html += Row(QStringLiteral("Horizontal"), Metres(t.horizontal));
    html += Row(QStringLiteral("Height"), Metres(t.height));
    html += Row(QStringLiteral("Longest slope distance"), Metres(t.maxDistance));
    html += Row(QStringLiteral("Instrument and target heights"),
                Metres(t.minHeight) + QStringLiteral(" to ") + Metres(t.maxHeight));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Findings</h3>");
    // An empty report gets "None." rather than a table with only its header.
    if (report.findings.empty()) {
        html += QStringLiteral("<p>None.</p>");
    } else {
        html += QStringLiteral(
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
            "<tr><th align=\"left\">Severity</th><th align=\"left\">Rows</th>"
            "<th align=\"left\">Finding</th></tr>");
        // Rows are written with RowsText, so the PDF shows the same "2-5, 9" form as the panel's
        // table.
        for (const SurveyChecks::Finding& finding : report.findings) {
            html += QStringLiteral("<tr>") + SeverityCell(finding.severity) +
                    Cell(SurveyChecks::RowsText(finding.rows)) + Cell(finding.text) +
                    QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

// Lays out the whole report in memory first, so the file is touched only after the PDF is
// complete; any failure from WriteOutputFile is returned unchanged.
FileResult Write(const QString& path, const SurveyChecks::Report& report, const QDateTime& when) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Survey checks report"));
        // The creator string is joined at compile time, so VELLCOMM_VERSION must expand to a
        // string literal.
        writer.setCreator(QStringLiteral("VellComm " VELLCOMM_VERSION));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument document;
        document.setHtml(Html(report, when));
        document.print(&writer);
    }
    return WriteOutputFile(path, [&pdf](OutputFile& file) { return file.Write(pdf); });
}

}  // namespace ChecksPdf
