#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include "convert/RecordFormat.h"

// The numeric helpers shared by the coordinate export and the distance/angle reports. Angles
// are decimal degrees; the order of operations is fixed so results match to the last bit.
namespace SurveyCalc {

// (180^-1 * a) * pi.
double DegToRad(double degrees);
// |d * sin(a)|: the horizontal distance of slope distance d at zenith angle a.
double HorizontalPart(double distance, double degrees);
// d * cos(a), sign kept: the height difference along the line of sight.
double VerticalPart(double distance, double degrees);
// Both parts from one angle, each to the last bit what the two functions above give.
struct SlopeParts {
    double horizontal = 0;
    double vertical = 0;
};
SlopeParts SplitSlope(double distance, double degrees);
// "D°M′S″" with each part truncated toward zero on its own (no rounding, no carry); a
// negative angle carries its sign in every part.
QString FormatDms(double degrees);
// The same text appended as code-page bytes (the signs are A1 E3, A1 E4 and A1 E5).
void AppendDms(RecordBuffer& out, double degrees);
// The code-page text right-aligned in ten bytes (a double-byte character counts two);
// longer texts are returned unchanged. A short text is padded in `room`, so a drawing of
// many points allocates nothing per label.
QByteArrayView PadLeft10(QByteArrayView text, char (&room)[10]);

}  // namespace SurveyCalc

// Reads a number from a cell text as the C library's strtod does: leading white space skipped,
// the longest valid prefix taken, 0 when there is none ("12.5m" gives 12.5).
double CellNumber(const QString& text);
// The same for a text already in code-page bytes.
double CellNumber(QByteArrayView bytes);
inline double CellNumber(const QByteArray& bytes) {
    return CellNumber(QByteArrayView(bytes));
}
// The same, and whether the whole cell is that one finite number (what WholeCellNumber tells),
// from a single reading of the text.
double CellNumber(QByteArrayView bytes, bool& whole);

// A cell that holds a number and nothing else: all of it, white space at either end aside, reads
// as one finite number the way strtod reads it ("12.5m", "abc", "", "inf" and "nan" are none).
// The formats that have no place for text in a coordinate use it to leave such points out.
std::optional<double> WholeCellNumber(QByteArrayView bytes);
