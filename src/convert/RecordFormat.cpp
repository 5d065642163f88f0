#include "convert/RecordFormat.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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

// Writes `value` as "%.3f" at `at` (at most kQuickRoom bytes); returns the end.
constexpr size_t kQuickRoom = 24;  // sign, 16 digits, point, 3 decimals
char* WriteFixed3Quick(char* at, double value) {
    const std::uint64_t scaled = RoundedThousandths(std::fabs(value));
    // printf keeps the sign of a negative value that rounds to zero ("-0.000").
    if (std::signbit(value)) {
        *at++ = '-';
    }
    at = std::to_chars(at, at + kQuickRoom, scaled / 1000).ptr;
    const auto thousandths = static_cast<unsigned>(scaled % 1000);
    *at++ = '.';
    *at++ = static_cast<char>('0' + thousandths / 100);
    *at++ = static_cast<char>('0' + thousandths / 10 % 10);
    *at++ = static_cast<char>('0' + thousandths % 10);
    return at;
}

// Room for the largest double written out in full (309 digits), sign, point and decimals.
constexpr size_t kFullRoom = 400;

bool IsQuick(double value) {
    return std::fabs(value) < kQuickLimit;  // false for NaN
}

// Writes `value` as "%.3f" at `at`, which has room for it (see IsQuick); returns the end.
char* WriteFixed3(char* at, double value) {
    if (IsQuick(value)) {
        return WriteFixed3Quick(at, value);
    }
    return std::to_chars(at, at + kFullRoom, value, std::chars_format::fixed, 3).ptr;
}

constexpr size_t kBlock = 16;

size_t PaddedSize(size_t size) {
    return (size + kBlock - 1) / kBlock * kBlock;
}

// Copies a padded literal piece in whole blocks: fixed-size copies the compiler writes inline.
// Up to 15 bytes past `size` are written; the caller's room covers them and later writes
// overwrite them.
char* CopyPadded(char* at, const std::string& padded, size_t size) {
    const char* from = padded.data();
    for (size_t done = 0; done < size; done += kBlock) {
        std::memcpy(at + done, from + done, kBlock);
    }
    return at + size;
}

// Writes text bytes at `at`, LF as CR LF on disk; returns the end. Room: twice the size.
char* WriteText(char* at, QByteArrayView text, LineEnds ends) {
    const size_t size = static_cast<size_t>(text.size());
    // Fields are a few bytes long: a plain scan beats a call to memchr here.
    if (ends == LineEnds::Memory || std::find(text.begin(), text.end(), '\n') == text.end()) {
        if (size != 0) {
            std::memcpy(at, text.data(), size);
        }
        return at + size;
    }
    for (char c : text) {
        if (c == '\n') {
            *at++ = '\r';
        }
        *at++ = c;
    }
    return at;
}

}  // namespace

void AppendFixed3(RecordBuffer& out, double value) {
    char buffer[kFullRoom];
    out.append(buffer, static_cast<size_t>(WriteFixed3(buffer, value) - buffer));
}

void AppendText(RecordBuffer& out, QByteArrayView text, LineEnds ends) {
    const size_t start = out.size();
    out.resize(start + 2 * static_cast<size_t>(text.size()));
    char* const begin = out.data() + start;
    out.resize(start + static_cast<size_t>(WriteText(begin, text, ends) - begin));
}

RecordFormat::RecordFormat(const char* printfTemplate) {
    const QByteArrayView text(printfTemplate);
    std::vector<std::string> pieces;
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
        pieces.push_back(piece);
        piece.clear();
    }
    pieces.push_back(piece);
    const auto add = [](Pieces& form, const std::string& bytes) {
        std::string padded = bytes;
        padded.resize(PaddedSize(bytes.size()), '\0');
        form.room += padded.size();
        form.padded.push_back(std::move(padded));
        form.sizes.push_back(bytes.size());
    };
    for (const std::string& memoryPiece : pieces) {
        std::string diskPiece;
        AppendText(diskPiece, QByteArrayView(memoryPiece.data(), memoryPiece.size()),
                   LineEnds::Disk);
        add(m_memoryPieces, memoryPiece);
        add(m_diskPieces, diskPiece);
    }
}

void RecordFormat::Append(RecordBuffer& out, std::initializer_list<Arg> args, LineEnds ends) const {
    Q_ASSERT(args.size() == m_conversions.size());
    const Pieces& pieces = ends == LineEnds::Disk ? m_diskPieces : m_memoryPieces;

    // The record is written in place: room for its largest form first, the unused tail cut off
    // at the end. This keeps the two dozen pieces of a drawing's point free of calls.
    size_t room = pieces.room;
    for (const Arg& arg : args) {
        if (const auto* text = std::get_if<QByteArrayView>(&arg)) {
            room += 2 * static_cast<size_t>(text->size());
        } else if (const auto* number = std::get_if<double>(&arg)) {
            room += IsQuick(*number) ? kQuickRoom : kFullRoom;
        } else {
            room += 16;  // an int
        }
    }
    const size_t start = out.size();
    out.resize(start + room);
    char* const begin = out.data() + start;
    char* at = begin;

    const Arg* arg = args.begin();
    for (size_t i = 0; i < m_conversions.size(); ++i) {
        at = CopyPadded(at, pieces.padded[i], pieces.sizes[i]);
        if (arg == args.end()) {
            continue;
        }
        switch (m_conversions[i]) {
            case Conversion::Text:
                if (const auto* text = std::get_if<QByteArrayView>(arg)) {
                    at = WriteText(at, *text, ends);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%s needs text");
                }
                break;
            case Conversion::Integer:
                if (const auto* number = std::get_if<int>(arg)) {
                    at = std::to_chars(at, at + 16, *number).ptr;
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%d needs an int");
                }
                break;
            case Conversion::Fixed3:
                if (const auto* number = std::get_if<double>(arg)) {
                    at = WriteFixed3(at, *number);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%.3f needs a double");
                }
                break;
        }
        ++arg;
    }
    at = CopyPadded(at, pieces.padded.back(), pieces.sizes.back());
    out.resize(start + static_cast<size_t>(at - begin));
}
