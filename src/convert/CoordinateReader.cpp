#include "convert/CoordinateReader.h"

#include <array>

namespace {

constexpr size_t kMaxFields = 10;

// The separators are ASCII below any double-byte character's bytes, so code-page bytes and
// decoded text are cut alike.
template <typename View>
auto DetectSeparator(View line) {
    for (const char candidate : {',', ';', ' '}) {
        if (line.contains(candidate)) {
            return candidate;
        }
    }
    return '\t';
}

template <typename View>
void CutViews(View text, char separator, std::array<View, kMaxFields>& fields) {
    for (View& field : fields) {
        const qsizetype next = text.indexOf(separator);
        if (next < 0) {
            field = text;
            return;
        }
        field = text.first(next);
        text = text.sliced(next + 1);
    }
}

// The rules of ReadCoordinateLine over either form; `make` builds the point from the fields in
// the order number, X, Y, Z, code.
template <typename View, typename Make>
auto ReadLine(View line, int layout, Make make)
    -> std::optional<decltype(make(line, line, line, line, line))> {
    if (layout < 0 || layout >= InputLayout::kCount) {
        return std::nullopt;
    }
    while (line.endsWith('\r') || line.endsWith('\n')) {
        line.chop(1);
    }
    const char separator = DetectSeparator(line);
    const qsizetype first = line.indexOf(separator);
    if (first <= 0) {
        return std::nullopt;  // no separator, or the line starts with one
    }

    std::array<View, kMaxFields> f{};
    CutViews(line, separator, f);

    switch (layout) {
        case InputLayout::kPtXYZCode:
            return make(f[0], f[1], f[2], f[3], f[4]);
        case InputLayout::kPtYXZCode:
            return make(f[0], f[2], f[1], f[3], f[4]);
        case InputLayout::kPtCodeXYZ:
            return make(f[0], f[2], f[3], f[4], f[1]);
        case InputLayout::kPtCodeYXZ:
            return make(f[0], f[3], f[2], f[4], f[1]);
        default:
            return make(f[1], f[4], f[3], f[5], f[2]);
    }
}

}  // namespace

std::optional<CoordinatePoint> ReadCoordinateLine(QStringView line, int layout) {
    return ReadLine(line, layout,
                    [](QStringView n, QStringView x, QStringView y, QStringView z, QStringView c) {
                        return CoordinatePoint{n.toString(), x.toString(), y.toString(),
                                               z.toString(), c.toString()};
                    });
}

std::optional<CoordinateBytes> ReadCoordinateBytes(QByteArrayView line, int layout) {
    return ReadLine(line, layout,
                    [](QByteArrayView n, QByteArrayView x, QByteArrayView y, QByteArrayView z,
                       QByteArrayView c) {
                        return CoordinateBytes{n, x, y, z, c};
                    });
}
