#include "convert/GeoJson.h"

#include "text/CodePage.h"

namespace GeoJson {

void AppendHeader(RecordBuffer& out, LineEnds ends) {
    AppendText(out,
               R"({"type":"FeatureCollection","features":[)"
               "\n",
               ends);
}

void AppendFeature(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
                   bool first, LineEnds ends) {
    if (!first) {
        AppendText(out, ",\n", ends);
    }
    out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)";
    AppendFixed3(out, at.y);
    out += ',';
    AppendFixed3(out, at.x);
    out += ',';
    AppendFixed3(out, at.z);
    out += R"(]},"properties":{"name":)";
    AppendString(out, point.fields.number);
    out += R"(,"code":)";
    AppendString(out, point.fields.code);
    out += R"(,"kind":")";
    out += SurveyPoints::KindName(point.kind);
    out += R"("}})";
}

void AppendTrailer(RecordBuffer& out, bool empty, LineEnds ends) {
    AppendText(out, empty ? "]}\n" : "\n]}\n", ends);
}

void AppendString(RecordBuffer& out, QByteArrayView codePageText) {
    thread_local std::string utf8;
    utf8.clear();
    CodePage::AppendUtf8(codePageText, utf8);
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace GeoJson
