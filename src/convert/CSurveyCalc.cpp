#include "convert/CSurveyCalc.h"

#include <QByteArray>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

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

QByteArray CSurveyCalc::PadLeft10(const QByteArray& bytes) const {
    constexpr qsizetype kWidth = 10;
    if (bytes.size() >= kWidth) {
        return bytes;
    }
    return QByteArray(kWidth - bytes.size(), ' ') + bytes;
}

double CellNumber(const QString& text) {
    return CellNumber(CodePage::Encode(text));
}

double CellNumber(const QByteArray& bytes) {
    // Always the C locale's decimal point: the desktop's locale (a decimal comma) must not
    // change how a survey file reads.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // constData() is NUL-terminated even for a null array, so strtod stops inside the bytes.
    return strtod_l(bytes.constData(), nullptr, cLocale);
}
