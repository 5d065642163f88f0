#include "convert/RecordFormat.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Below this, |value| * 1000 fits 63 bits and the quick path applies (9e15 < 2^53).
constexpr double kQuickLimit = 9.0e15;

// |value| * 1000 rounded to nearest, ties to even, computed exactly in integers: the value is
// m * 2^e with a 53-bit m, and m * 1000 fits 63 bits. This is the rounding printf does, at a
// fraction of its cost (and without touching the floating-point control word).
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
        return product << exponent;  // the caller's limit keeps this within 64 bits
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

void AppendFixed3Quick(RecordBuffer& out, double value) {
    const std::uint64_t scaled = RoundedThousandths(std::fabs(value));
    char text[32];
    char* end = text;
    // printf keeps the sign of a negative value that rounds to zero ("-0.000").
    if (std::signbit(value)) {
        *end++ = '-';
    }
    end = std::to_chars(end, text + sizeof text, scaled / 1000).ptr;
    const auto thousandths = static_cast<unsigned>(scaled % 1000);
    *end++ = '.';
    *end++ = static_cast<char>('0' + thousandths / 100);
    *end++ = static_cast<char>('0' + thousandths / 10 % 10);
    *end++ = static_cast<char>('0' + thousandths % 10);
    out.append(text, static_cast<size_t>(end - text));
}

}  // namespace

void AppendFixed3(RecordBuffer& out, double value) {
    if (std::fabs(value) < kQuickLimit) {  // false for NaN
        AppendFixed3Quick(out, value);
        return;
    }
    // Room for the largest double written out in full (309 digits), sign, point and decimals.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

void AppendText(RecordBuffer& out, QByteArrayView text, LineEnds ends) {
    // Fields are a few bytes long: a plain scan beats a call to memchr here.
    if (ends == LineEnds::Memory || std::find(text.begin(), text.end(), '\n') == text.end()) {
        out.append(text.data(), static_cast<size_t>(text.size()));
        return;
    }
    for (char c : text) {
        if (c == '\n') {
            out.push_back('\r');
        }
        out.push_back(c);
    }
}

RecordFormat::RecordFormat(const char* printfTemplate) {
    const QByteArrayView text(printfTemplate);
    std::string piece;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            piece.push_back(text[i]);
            ++i;
            continue;
        }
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
            Q_ASSERT_X(false, "RecordFormat", "unsupported conversion");
            piece.push_back('%');
            ++i;
            continue;
        }
        m_memoryPieces.push_back(piece);
        piece.clear();
    }
    m_memoryPieces.push_back(piece);
    for (const std::string& memoryPiece : m_memoryPieces) {
        std::string diskPiece;
        AppendText(diskPiece, QByteArrayView(memoryPiece.data(), memoryPiece.size()),
                   LineEnds::Disk);
        m_diskPieces.push_back(diskPiece);
    }
}

void RecordFormat::Append(RecordBuffer& out, std::initializer_list<Arg> args, LineEnds ends) const {
    Q_ASSERT(args.size() == m_conversions.size());
    const std::vector<std::string>& pieces = ends == LineEnds::Disk ? m_diskPieces : m_memoryPieces;
    const Arg* arg = args.begin();
    for (size_t i = 0; i < m_conversions.size(); ++i) {
        out.append(pieces[i]);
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
                    const std::to_chars_result result =
                        std::to_chars(digits, digits + sizeof digits, *number);
                    out.append(digits, static_cast<size_t>(result.ptr - digits));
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
    out.append(pieces.back());
}
