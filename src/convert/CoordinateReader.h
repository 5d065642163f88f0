#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// One point read from a line of a coordinate (NEZ) file. The texts are kept exactly as they
// stand in the file: nothing is trimmed or parsed.
struct CoordinatePoint {
    QString pointNumber;
    QString x;  // north
    QString y;  // east
    QString z;  // height
    QString code;
};

// The input layouts, by their position in the Input data type list.
namespace InputLayout {
inline constexpr int kPtXYZCode = 0;     // (1) PT#,X,Y,Z,PCode
inline constexpr int kPtYXZCode = 1;     // (2) PT#,Y,X,Z,PCode
inline constexpr int kPtCodeXYZ = 2;     // (3) PT#,PCode,X,Y,Z
inline constexpr int kPtCodeYXZ = 3;     // (4) PT#,PCode,Y,X,Z
inline constexpr int kNumPtCodeYXZ = 4;  // (5) Num,PT#,PCode,Y,X,Z (record number not used)
inline constexpr int kCount = 5;
}  // namespace InputLayout

// Cuts one line of a coordinate file into fields and maps them onto a point by the input layout
// position. Trailing CR and LF are ignored. The separator is detected per line: a comma if the
// line holds one, else a semicolon, else a space, else a tab. A line without its separator, or
// starting with it, gives no point; so does a layout position outside 0-4. At most ten fields
// are cut; fields the line does not reach are empty.
std::optional<CoordinatePoint> ReadCoordinateLine(QStringView line, int layout);

// The same point as views into a line's code-page bytes.
struct CoordinateBytes {
    QByteArrayView pointNumber;
    QByteArrayView x;
    QByteArrayView y;
    QByteArrayView z;
    QByteArrayView code;
};

// ReadCoordinateLine over code-page bytes, without a copy: for importing large files.
std::optional<CoordinateBytes> ReadCoordinateBytes(QByteArrayView line, int layout);
