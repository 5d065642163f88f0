/*
 * Writes the GeoJSON text piece by piece into a RecordBuffer. A caller appends the header, then
 * features and lines (each told whether it is the first, so the comma between them is placed),
 * then the trailer (told whether anything was written). Longitude and latitude go through
 * AppendDegrees, which rebuilds the to_chars output from an exactly rounded integer; heights go
 * through AppendFixed3. Text properties reach AppendUtf8String, which escapes only what JSON
 * requires. AppendString turns code-page bytes into UTF-8 only when some byte lies outside ASCII.
 */
#include "convert/GeoJson.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "text/CodePage.h"

namespace GeoJson {

namespace {

// Below this, |value| * 10^8 fits 63 bits, and so the integer part printed below.
constexpr double kQuickDegrees = 9.0e10;

// |value| * 10^8 rounded to nearest, ties to even, exactly: the value is m * 2^e with a 53-bit
// m, and m * 10^8 fits 80 bits.
std::uint64_t RoundedHundredMillionths(double magnitude) {
    // Splits the IEEE 754 double into its 11-bit exponent field and 52-bit fraction. The callers
    // pass a magnitude, so the sign bit is 0.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int exponentField = static_cast<int>(bits >> 52) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // subnormal
    // A normal number gets its hidden leading 1, so value = m * 2^(field - 1075). For 1.5, field
    // 1023 gives m = 3 * 2^51 and exponent -52.
    if (exponentField != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = exponentField - 1075;
    }
    using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(mantissa) * 100000000U;
    if (exponent >= 0) {
        return static_cast<std::uint64_t>(product << exponent);  // kQuickDegrees bounds it
    }
    const int shift = -exponent;
    if (shift >= 127) {
        return 0;  // the product is below 2^80, far below half of 2^shift
    }
    // Dividing by 2^shift gives the quotient and remainder. A remainder above half rounds up, and
    // exactly half rounds to the even quotient. For 1.5, the product 3 * 2^51 * 10^8 shifted by 52
    // is exactly 150000000 with nothing left over.
    const Wide whole = product >> shift;
    const Wide rest = product & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    return static_cast<std::uint64_t>(whole) + (up ? 1 : 0);
}

}  // namespace

void AppendDegrees(RecordBuffer& out, double degrees) {
    char text[400];
    char* at = text;
    if (std::fabs(degrees) < kQuickDegrees) {  // false for NaN
        // What to_chars(fixed, 8) writes, in integers: about a third of its time, and two
        // numbers a point.
        const std::uint64_t scaled = RoundedHundredMillionths(std::fabs(degrees));
        // Uses signbit rather than a comparison, so -0.0 and tiny negatives print as
        // "-0.00000000", as to_chars writes them.
        if (std::signbit(degrees)) {
            *at++ = '-';
        }
        // The integer part comes before the point. For example, 29.5 gives scaled 2950000000,
        // which is written as 29, then the point, then fraction 50000000.
        at = std::to_chars(at, std::end(text), scaled / 100000000U).ptr;
        *at++ = '.';
        auto fraction = static_cast<std::uint32_t>(scaled % 100000000U);
        // Digits are filled from the last place backwards, so leading zeros stay: fraction 5
        // becomes "00000005".
        for (int i = 7; i >= 0; --i) {
            at[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        at += 8;
    } else {
        // Huge magnitudes, infinities and NaN take the library path. The 400 bytes of room hold
        // the longest such text of a double: 309 integer digits, a sign, a point and eight
        // decimals.
        at = std::to_chars(text, std::end(text), degrees, std::chars_format::fixed, 8).ptr;
    }
    out.append(text, static_cast<size_t>(at - text));
}

void AppendHeader(RecordBuffer& out, LineEnds ends) {
    AppendText(out,
               R"({"type":"FeatureCollection","features":[)"
               "\n",
               ends);
}

namespace {

// A line vertex as [lon,lat,height], in the same text AppendFeature writes inline.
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
    // Bytes from 0x80 upward belong to UTF-8 sequences and pass unchanged. Only a quote, a
    // backslash or a control byte below 0x20 needs escaping.
    const auto plain = [](char c) {
        return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    };
    // Names and codes rarely hold anything to escape: such a text goes in at once.
    if (std::all_of(utf8.begin(), utf8.end(), plain)) {
        out += utf8;
        out += '"';
        return;
    }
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

}  // namespace

void AppendLineStart(RecordBuffer& out, bool closed, bool first, LineEnds ends) {
    if (!first) {
        AppendText(out, ",\n", ends);
    }
    out += R"({"type":"Feature","geometry":{"type":")";
    // Leaves the coordinates array open. A Polygon also opens its single ring, which AppendLineEnd
    // closes.
    out += closed ? R"(Polygon","coordinates":[[)" : R"(LineString","coordinates":[)";
}

bool WrittenBackwards(const std::vector<Geo::LonLat>& vertices, bool closed) {
    // A closed ring runs counter-clockwise: one drawn the other way is written backwards.
    return WrittenBackwards(vertices.size(), closed,
                            [&vertices](size_t i) -> const Geo::LonLat& { return vertices[i]; });
}

void AppendLineVertex(RecordBuffer& out, const Geo::LonLat& at, size_t i) {
    if (i > 0) {
        out += ',';
    }
    AppendPosition(out, at);
}

void AppendLineEnd(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                   const Geo::LonLat& start) {
    // The ring must end where it starts, so the first vertex as written is repeated before the
    // ring's bracket closes.
    if (closed) {
        out += ',';
        AppendPosition(out, start);
        out += ']';
    }
    out += R"(]},"properties":{"code":)";
    // QString::toStdString yields UTF-8, which is what AppendUtf8String expects.
    AppendUtf8String(out, code.toStdString());
    out += R"(,"layer":)";
    AppendUtf8String(out, layer.toStdString());
    out += "}}";
}

void AppendLine(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                const std::vector<Geo::LonLat>& vertices, bool first, LineEnds ends) {
    AppendLineStart(out, closed, first, ends);
    // A clockwise ring is written from the last vertex to the first, so the vertex repeated at the
    // end is then the last one held.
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

// With no feature, the array closes right after the header's line end. Otherwise the last
// feature's line is ended first.
void AppendTrailer(RecordBuffer& out, bool empty, LineEnds ends) {
    AppendText(out, empty ? "]}\n" : "\n]}\n", ends);
}

void AppendString(RecordBuffer& out, QByteArrayView codePageText) {
    // ASCII is the same bytes in UTF-8: no conversion, no copy.
    if (std::all_of(codePageText.begin(), codePageText.end(),
                    [](char c) { return (c & 0x80) == 0; })) {
        AppendUtf8String(
            out, std::string_view(codePageText.data(), static_cast<size_t>(codePageText.size())));
        return;
    }
    // The buffer is reused per thread, so converting a text allocates nothing once the buffer has
    // grown large enough.
    thread_local std::string utf8;
    utf8.clear();
    CodePage::AppendUtf8(codePageText, utf8);
    AppendUtf8String(out, utf8);
}

}  // namespace GeoJson
