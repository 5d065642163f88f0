// How findings read: severity and kind names, rows, the status line and the JSON output.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checks/SurveyChecks.h"

namespace SurveyChecks {

// Gives the lowercase word for each severity, which is used in the JSON and the PDF. Every
// enumerator returns inside the switch, so the empty string is reached only by a value outside the
// enum.
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "";
}

// Gives the kind names that ToJson writes as "kind". A Kind added without a case here is written
// as an empty string.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::DuplicateNumber:
            return "duplicate-number";
        case Kind::BeforeStation:
            return "before-station";
        case Kind::KnownPoint:
            return "known-point";
        case Kind::RepeatedMeasurement:
            return "repeated-measurement";
        case Kind::ZenithAngle:
            return "zenith-angle";
        case Kind::Direction:
            return "direction";
        case Kind::SlopeDistance:
            return "slope-distance";
        case Kind::InstrumentHeight:
            return "instrument-height";
        case Kind::TargetHeight:
            return "target-height";
        case Kind::StationWithoutCoordinates:
            return "station-without-coordinates";
        case Kind::LeftOut:
            return "left-out";
    }
    return "";
}

// Walks the ascending rows once. For each start i, end moves on while the next row is exactly one
// more. For example {2,3,4,5,9}: i=0 reaches end=3 and writes "2-5", then i=4 writes "9", giving
// "2-5, 9". A run of two, such as {3,4}, writes only its first row and moves on by one, so "3, 4"
// results. A repeated row breaks a run, and an empty vector gives an empty string.
QString RowsText(const std::vector<int>& rows) {
    QString text;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) {
            ++end;
        }
        if (!text.isEmpty()) {
            text += QStringLiteral(", ");
        }
        text += QString::number(rows[i]);
        if (end >= i + 2) {
            text += QLatin1Char('-') + QString::number(rows[end]);
            i = end + 1;
        } else {
            ++i;  // two in a row read better listed
        }
    }
    return text;
}

// Counts only errors and warnings through NeedingALook. The text is fixed English, while
// ChecksPanel::StatusText takes its words from the looked-up texts.
QString StatusText(const Report& report) {
    const int count = report.NeedingALook();
    if (count == 0) {
        return QStringLiteral("All checks passed");
    }
    return count == 1 ? QStringLiteral("1 check needs a look")
                      : QStringLiteral("%1 checks need a look").arg(count);
}

// Writes one object per finding in report order. The tolerances and summary are left out. Figures
// become an object keyed by name, so if two figures share a name, QJsonObject::insert keeps the
// later value.
QByteArray ToJson(const Report& report) {
    QJsonArray array;
    for (const Finding& finding : report.findings) {
        QJsonArray rows;
        for (const int row : finding.rows) {
            rows.append(row);
        }
        QJsonObject figures;
        for (const auto& [name, value] : finding.figures) {
            figures.insert(QLatin1String(name), value);
        }
        array.append(
            QJsonObject{{QStringLiteral("kind"), QLatin1String(KindName(finding.kind))},
                        {QStringLiteral("severity"), QLatin1String(SeverityName(finding.severity))},
                        {QStringLiteral("rows"), rows},
                        {QStringLiteral("point"), finding.point},
                        {QStringLiteral("text"), finding.text},
                        {QStringLiteral("figures"), figures}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

}  // namespace SurveyChecks
