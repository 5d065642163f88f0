#include "convert/CSurveyCalc.h"

#include <QByteArray>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <locale.h>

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

// White space as the C library's isspace() sees it in the C locale.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Survey numbers are mostly plain decimals such as -1234.567: with at most 15 digits the digits
// and the power of ten are both exact doubles, so one division gives the correctly rounded value,
// the same strtod gives. Anything else (an exponent, a hexadecimal number, inf, more digits)
// gives nothing here.
std::optional<double> PlainDecimal(const char* p, const char* end) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || count > 15 ||
        (p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))) {
        return std::nullopt;
    }
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

}  // namespace

double CSurveyCalc::DegToRad(double degrees) const {
    return (std::pow(kHalfCircleDegrees, -1.0) * degrees) * kPi;
}

double CSurveyCalc::HorizontalPart(double distance, double degrees) const {
    const double r = std::sin(DegToRad(degrees)) * distance;
    return r < 0 ? r * -1.0 : r;
}

double CSurveyCalc::VerticalPart(double distance, double degrees) const {
    return std::cos(DegToRad(degrees)) * distance;
}

QString CSurveyCalc::FormatDms(double degrees) const {
    const int d = TruncToInt(degrees);
    const int m = TruncToInt((degrees - d) * kSixty);
    const double totalMinutes = degrees * kSixty;
    const int s = TruncToInt((totalMinutes - TruncToInt(totalMinutes)) * kSixty);
    return QString::number(d) + QChar(CodePage::kDegreeSign) + QString::number(m) +
           QChar(CodePage::kMinuteSign) + QString::number(s) + QChar(CodePage::kSecondSign);
}

QString CSurveyCalc::PadLeft10(const QString& text) const {
    constexpr qsizetype kWidth = 10;
    const qsizetype length = CodePage::EncodedLength(text);
    if (length >= kWidth) {
        return text;
    }
    return QString(kWidth - length, u' ') + text;
}

double CellNumber(const QString& text) {
    return CellNumber(CodePage::Encode(text));
}

double CellNumber(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end && IsCSpace(*p)) {
        ++p;
    }
    if (const std::optional<double> plain = PlainDecimal(p, end)) {
        return *plain;
    }
    // from_chars reads what strtod reads, several times faster, except a '+' sign, a
    // hexadecimal number and a value out of range: those go to strtod itself.
    const char* digits = (p < end && *p == '-') ? p + 1 : p;
    const bool hex =
        end - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (p < end && *p != '+' && !hex) {
        double value = 0;
        const std::from_chars_result result = std::from_chars(p, end, value);
        if (result.ec == std::errc()) {
            return value;
        }
        if (result.ec == std::errc::invalid_argument) {
            return 0;
        }
    }
    // Always the C locale's decimal point: the desktop's locale (a decimal comma) must not
    // change how a survey file reads.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // constData() is NUL-terminated even for a null array, so strtod stops inside the bytes.
    return strtod_l(bytes.constData(), nullptr, cLocale);
}

std::optional<double> WholeCellNumber(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && IsCSpace(bytes[begin])) {
        ++begin;
    }
    while (end > begin && IsCSpace(bytes[end - 1])) {
        --end;
    }
    if (begin == end) {
        return std::nullopt;
    }
    // strtod wants a terminated text; a cell is short, so the copy is cheap.
    const QByteArray text(bytes.data() + begin, end - begin);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* stop = nullptr;
    const double value = strtod_l(text.constData(), &stop, cLocale);
    if (stop != text.constData() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
