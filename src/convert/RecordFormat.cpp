#include "convert/RecordFormat.h"

#include <QtGlobal>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "text/TextFile.h"

namespace {

// to_chars(value, fixed, 3) writes exactly "%.3f", but costs about three times the integer path
// below (47 ns against 15 ns a number). With three numbers per measured point, the text layouts
// of a 100,000-point survey (bench/core BM_Format) took about 30 % longer than with the earlier
// hand-written formatting when to_chars did every number, about 10 % with this path. So values
// below kQuickLimit take the integer path; larger ones, inf and nan go to to_chars.

// Below this, |value| * 1000 fits 63 bits (9e15 < 2^53).
constexpr double kQuickLimit = 9.0e15;

// |value| * 1000 rounded to nearest, ties to even, computed exactly in integers: the value is
// m * 2^e with a 53-bit m, and m * 1000 fits 63 bits. This is the rounding printf does.
std::uint64_t RoundedThousandths(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int exponentField = static_cast<int>(bits >> 52) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // subnormal
    if (exponentField != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = exponentField - 1075;
    }
    const std::uint64_t product = mantissa * 1000;
    if (exponent >= 0) {
        return product << exponent;  // kQuickLimit keeps this within 64 bits
    }
    const int shift = -exponent;
    if (shift >= 64) {
        return 0;  // the product is below 2^63, so below half of 2^shift
    }
    const std::uint64_t whole = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
}

}  // namespace

double Fixed3Value(double value) {
    if (std::fabs(value) < kQuickLimit) {
        const std::uint64_t scaled = RoundedThousandths(std::fabs(value));
        // Below 2^53 the thousandths are an exact double, and one division rounds correctly,
        // as reading the decimal text does.
        if (scaled < (std::uint64_t{1} << 53)) {
            const double magnitude = static_cast<double>(scaled) / 1000.0;
            return std::signbit(value) ? -magnitude : magnitude;
        }
    }
    RecordBuffer text;
    AppendFixed3(text, value);
    const bool negative = !text.empty() && text.front() == '-';
    double magnitude = 0;
    std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), magnitude);
    return negative ? -magnitude : magnitude;
}

void AppendFixed3(RecordBuffer& out, double value) {
    // Room for the largest double written out in full (309 digits), sign, point and decimals.
    char text[400];
    char* at = text;
    if (std::fabs(value) < kQuickLimit) {  // false for NaN
        const std::uint64_t scaled = RoundedThousandths(std::fabs(value));
        // printf keeps the sign of a negative value that rounds to zero ("-0.000").
        if (std::signbit(value)) {
            *at++ = '-';
        }
        at = std::to_chars(at, std::end(text), scaled / 1000).ptr;
        const auto thousandths = static_cast<unsigned>(scaled % 1000);
        *at++ = '.';
        *at++ = static_cast<char>('0' + thousandths / 100);
        *at++ = static_cast<char>('0' + thousandths / 10 % 10);
        *at++ = static_cast<char>('0' + thousandths % 10);
    } else {
        at = std::to_chars(text, std::end(text), value, std::chars_format::fixed, 3).ptr;
    }
    out.append(text, static_cast<size_t>(at - text));
}

void AppendText(RecordBuffer& out, QByteArrayView text, LineEnds ends) {
    if (ends == LineEnds::Disk) {
        TextFile::AppendDiskLineEnds(out, text);
    } else {
        out.append(text.data(), static_cast<size_t>(text.size()));
    }
}

RecordFormat::RecordFormat(const char* printfTemplate) {
    const QByteArrayView text(printfTemplate);
    std::string piece;
    const auto endPiece = [&] {
        m_memoryPieces.push_back(piece);
        m_diskPieces.emplace_back();
        AppendText(m_diskPieces.back(), QByteArrayView(piece.data(), qsizetype(piece.size())),
                   LineEnds::Disk);
        piece.clear();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QByteArrayView rest = text.sliced(i);
        if (rest.startsWith("%s")) {
            m_conversions.push_back(Conversion::Text);
            i += 2;
        } else if (rest.startsWith("%d")) {
            m_conversions.push_back(Conversion::Integer);
            i += 2;
        } else if (rest.startsWith("%.3f")) {
            m_conversions.push_back(Conversion::Fixed3);
            i += 4;
        } else {
            Q_ASSERT_X(text[i] != '%', "RecordFormat", "unsupported conversion");
            piece.push_back(text[i]);
            ++i;
            continue;
        }
        endPiece();
    }
    endPiece();
}

void RecordFormat::Append(RecordBuffer& out, std::initializer_list<Arg> args, LineEnds ends) const {
    Q_ASSERT(args.size() == m_conversions.size());
    const std::vector<std::string>& pieces = ends == LineEnds::Disk ? m_diskPieces : m_memoryPieces;
    const Arg* arg = args.begin();
    for (size_t i = 0; i < m_conversions.size(); ++i) {
        out += pieces[i];
        if (arg == args.end()) {
            continue;
        }
        switch (m_conversions[i]) {
            case Conversion::Text:
                if (const auto* text = std::get_if<QByteArrayView>(arg)) {
                    AppendText(out, *text, ends);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%s needs text");
                }
                break;
            case Conversion::Integer:
                if (const auto* number = std::get_if<int>(arg)) {
                    char digits[16];
                    out.append(digits, std::to_chars(digits, std::end(digits), *number).ptr);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%d needs an int");
                }
                break;
            case Conversion::Fixed3:
                if (const auto* number = std::get_if<double>(arg)) {
                    AppendFixed3(out, *number);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%.3f needs a double");
                }
                break;
        }
        ++arg;
    }
    out += pieces.back();
}
