#include "convert/SurveyCalc.h"

#include <QByteArray>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include <locale.h>

#include "text/CSpace.h"
#include "text/CodePage.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kSixty = 60.0;
constexpr double kHalfCircleDegrees = 180.0;

// Truncation toward zero into an int. Values outside the int range (a cell holding 1e300) are
// held at the range's ends instead of being undefined; NaN gives 0.
int TruncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads the number at the start of [begin, end) as the C library's strtod does in the C locale:
// white space skipped, one optional sign, then a decimal or "0x" hexadecimal number, inf or nan,
// the longest such prefix. Returns where the number ends; `begin`, with 0, when there is none.
// from_chars does the reading; only the parts of strtod's rules it lacks are done here.
const char* ReadNumber(const char* begin, const char* end, double& value) {
    value = 0;
    const char* const text = CSpace::TrimLeading(QByteArrayView(begin, end)).data();
    const char* p = text;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) {
        ++p;  // from_chars takes no '+'
    }
    if (p == end || *p == '-' || *p == '+') {
        return begin;  // from_chars would take the '-' of "+-5"
    }
    double magnitude = 0;
    std::from_chars_result read{};
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // from_chars takes no "0x"; without a hexadecimal digit after it only the 0 counts.
        read = {p + 1, std::errc()};
        if (end - p > 2 && (IsHexDigit(p[2]) || p[2] == '.')) {
            const auto hex = std::from_chars(p + 2, end, magnitude, std::chars_format::hex);
            if (hex.ec != std::errc::invalid_argument) {
                read = hex;
            }
        }
    } else {
        read = std::from_chars(p, end, magnitude);
    }
    if (read.ec == std::errc::invalid_argument) {
        return begin;
    }
    if (read.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives infinity, or the nearest of zero and
        // the smallest subnormal. Rare enough for strtod itself, on the digits just read.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        value = strtod_l(std::string(text, read.ptr).c_str(), nullptr, cLocale);
        return read.ptr;
    }
    value = negative ? -magnitude : magnitude;
    return read.ptr;
}

}  // namespace

namespace SurveyCalc {

double DegToRad(double degrees) {
    return (std::pow(kHalfCircleDegrees, -1.0) * degrees) * kPi;
}

double HorizontalPart(double distance, double degrees) {
    const double r = std::sin(DegToRad(degrees)) * distance;
    return r < 0 ? r * -1.0 : r;
}

double VerticalPart(double distance, double degrees) {
    return std::cos(DegToRad(degrees)) * distance;
}

SlopeParts SplitSlope(double distance, double degrees) {
    // One angle in one variable: the compiler takes sine and cosine in one sincos call, which
    // gives the very bits that sin and cos give.
    const double radians = DegToRad(degrees);
    const double h = std::sin(radians) * distance;
    return {h < 0 ? h * -1.0 : h, std::cos(radians) * distance};
}

namespace {

struct Dms {
    int d = 0;
    int m = 0;
    int s = 0;
};

Dms DmsParts(double degrees) {
    const int d = TruncToInt(degrees);
    const int m = TruncToInt((degrees - d) * kSixty);
    const double totalMinutes = degrees * kSixty;
    const int s = TruncToInt((totalMinutes - TruncToInt(totalMinutes)) * kSixty);
    return {d, m, s};
}

void AppendInt(RecordBuffer& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

}  // namespace

QString FormatDms(double degrees) {
    const Dms dms = DmsParts(degrees);
    return QString::number(dms.d) + QChar(CodePage::kDegreeSign) + QString::number(dms.m) +
           QChar(CodePage::kMinuteSign) + QString::number(dms.s) + QChar(CodePage::kSecondSign);
}

void AppendDms(RecordBuffer& out, double degrees) {
    const Dms dms = DmsParts(degrees);
    AppendInt(out, dms.d);
    out += "\xA1\xE3";
    AppendInt(out, dms.m);
    out += "\xA1\xE4";
    AppendInt(out, dms.s);
    out += "\xA1\xE5";
}

QByteArrayView PadLeft10(QByteArrayView text, char (&room)[10]) {
    constexpr qsizetype kWidth = 10;
    if (text.size() >= kWidth) {
        return text;
    }
    const qsizetype spaces = kWidth - text.size();
    std::memset(room, ' ', static_cast<size_t>(spaces));
    if (!text.isEmpty()) {
        std::memcpy(room + spaces, text.data(), static_cast<size_t>(text.size()));
    }
    return QByteArrayView(room, kWidth);
}

}  // namespace SurveyCalc

double CellNumber(const QString& text) {
    return CellNumber(CodePage::Encode(text));
}

double CellNumber(QByteArrayView bytes) {
    double value = 0;
    ReadNumber(bytes.data(), bytes.data() + bytes.size(), value);
    return value;
}

double CellNumber(QByteArrayView bytes, bool& whole) {
    double value = 0;
    const char* const end = bytes.data() + bytes.size();
    const char* const read = ReadNumber(bytes.data(), end, value);
    whole = read != bytes.data() && std::isfinite(value) &&
            CSpace::TrimLeading(QByteArrayView(read, end)).isEmpty();
    return value;
}

std::optional<double> WholeCellNumber(QByteArrayView bytes) {
    const QByteArrayView text = CSpace::Trim(bytes);
    const char* const end = text.data() + text.size();
    double value = 0;
    if (text.isEmpty() || ReadNumber(text.data(), end, value) != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
