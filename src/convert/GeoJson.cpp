#include "convert/GeoJson.h"

#include <charconv>
#include <iterator>

#include "text/CodePage.h"

namespace GeoJson {

void AppendHeader(RecordBuffer& out, LineEnds ends) {
    AppendText(out,
               R"({"type":"FeatureCollection","features":[)"
               "\n",
               ends);
}

namespace {

// Degrees with eight decimals: a millimetre on the ground, as the coordinates were measured.
void AppendDegrees(RecordBuffer& out, double degrees) {
    char text[32];
    const char* end = std::to_chars(text, std::end(text), degrees, std::chars_format::fixed, 8).ptr;
    out.append(text, static_cast<size_t>(end - text));
}

}  // namespace

void AppendFeature(RecordBuffer& out, const SurveyPoints::Point& point, const Geo::LonLat& at,
                   bool first, LineEnds ends) {
    if (!first) {
        AppendText(out, ",\n", ends);
    }
    out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)";
    AppendDegrees(out, at.lon);
    out += ',';
    AppendDegrees(out, at.lat);
    out += ',';
    AppendFixed3(out, at.height);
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
