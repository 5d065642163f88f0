#include "convert/CoordinateReader.h"

#include <array>

#include "text/Fields.h"

namespace {

constexpr size_t kMaxFields = 10;

QChar DetectSeparator(QStringView line) {
    for (QChar candidate : {QChar(u','), QChar(u';'), QChar(u' ')}) {
        if (line.contains(candidate)) {
            return candidate;
        }
    }
    return QChar(u'\t');
}

}  // namespace

std::optional<CoordinatePoint> ReadCoordinateLine(QStringView line, int layout) {
    if (layout < 0 || layout >= InputLayout::kCount) {
        return std::nullopt;
    }
    while (line.endsWith(u'\r') || line.endsWith(u'\n')) {
        line.chop(1);
    }
    const QChar separator = DetectSeparator(line);
    const qsizetype first = line.indexOf(separator);
    if (first <= 0) {
        return std::nullopt;  // no separator, or the line starts with one
    }

    std::array<QString, kMaxFields> fields;
    CutFields(line, separator, fields);

    switch (layout) {
        case InputLayout::kPtXYZCode:
            return CoordinatePoint{fields[0], fields[1], fields[2], fields[3], fields[4]};
        case InputLayout::kPtYXZCode:
            return CoordinatePoint{fields[0], fields[2], fields[1], fields[3], fields[4]};
        case InputLayout::kPtCodeXYZ:
            return CoordinatePoint{fields[0], fields[2], fields[3], fields[4], fields[1]};
        case InputLayout::kPtCodeYXZ:
            return CoordinatePoint{fields[0], fields[3], fields[2], fields[4], fields[1]};
        default:
            return CoordinatePoint{fields[1], fields[4], fields[3], fields[5], fields[2]};
    }
}
