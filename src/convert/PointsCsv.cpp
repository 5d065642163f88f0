/*
 * Writes points as CSV: AppendHeader once, then AppendRow for each point that has numeric
 * coordinates. Text fields go through AppendField, which converts code-page bytes to UTF-8 and
 * quotes them only when needed.
 */
#include "convert/PointsCsv.h"

#include "text/CodePage.h"

namespace PointsCsv {

void AppendHeader(RecordBuffer& out, LineEnds ends) {
    AppendText(out, "name,code,x,y,z,kind\n", ends);
}

void AppendRow(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
               LineEnds ends) {
    AppendField(out, point.fields.number);
    out += ',';
    AppendField(out, point.fields.code);
    out += ',';
    AppendFixed3(out, at.x);
    out += ',';
    AppendFixed3(out, at.y);
    out += ',';
    AppendFixed3(out, at.z);
    out += ',';
    // The kind name is appended unquoted.
    out += SurveyPoints::KindName(point.kind);
    AppendText(out, "\n", ends);
}

void AppendField(RecordBuffer& out, QByteArrayView codePageText) {
    thread_local std::string utf8;
    utf8.clear();
    CodePage::AppendUtf8(codePageText, utf8);
    // For example, say "hi" becomes "say ""hi""", with the whole field quoted and each inner quote
    // doubled.
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace PointsCsv
