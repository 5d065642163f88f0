#include "convert/GeoJson.h"

#include <charconv>
#include <iterator>
#include <string_view>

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

void AppendPosition(RecordBuffer& out, const Geo::LonLat& at) {
    out += '[';
    AppendDegrees(out, at.lon);
    out += ',';
    AppendDegrees(out, at.lat);
    out += ',';
    AppendFixed3(out, at.height);
    out += ']';
}

// UTF-8 text as a JSON string, quotes included.
void AppendUtf8String(RecordBuffer& out, std::string_view utf8) {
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

// Twice the signed area in degrees: positive for a counter-clockwise ring.
double SignedArea(const std::vector<Geo::LonLat>& ring) {
    double sum = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].lon - ring[i].lon) * (ring[j].lat + ring[i].lat);
    }
    return sum;
}

}  // namespace

void AppendLineStart(RecordBuffer& out, bool closed, bool first, LineEnds ends) {
    if (!first) {
        AppendText(out, ",\n", ends);
    }
    out += R"({"type":"Feature","geometry":{"type":")";
    out += closed ? R"(Polygon","coordinates":[[)" : R"(LineString","coordinates":[)";
}

bool WrittenBackwards(const std::vector<Geo::LonLat>& vertices, bool closed) {
    // A closed ring runs counter-clockwise: one drawn the other way is written backwards.
    return closed && SignedArea(vertices) < 0;
}

void AppendLineVertex(RecordBuffer& out, const Geo::LonLat& at, size_t i) {
    if (i > 0) {
        out += ',';
    }
    AppendPosition(out, at);
}

void AppendLineEnd(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                   const Geo::LonLat& start) {
    if (closed) {
        out += ',';
        AppendPosition(out, start);
        out += ']';
    }
    out += R"(]},"properties":{"code":)";
    AppendUtf8String(out, code.toStdString());
    out += R"(,"layer":)";
    AppendUtf8String(out, layer.toStdString());
    out += "}}";
}

void AppendLine(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                const std::vector<Geo::LonLat>& vertices, bool first, LineEnds ends) {
    AppendLineStart(out, closed, first, ends);
    const bool backwards = WrittenBackwards(vertices, closed);
    const size_t last = vertices.size() - 1;
    for (size_t i = 0; i < vertices.size(); ++i) {
        AppendLineVertex(out, vertices[backwards ? last - i : i], i);
    }
    AppendLineEnd(out, code, layer, closed, vertices[backwards ? last : 0]);
}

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
    AppendUtf8String(out, utf8);
}

}  // namespace GeoJson
