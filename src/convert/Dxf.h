#pragma once

#include <QByteArray>

#include <optional>

#include "convert/PointCoordinates.h"
#include "convert/RecordFormat.h"

// The DXF drawing of the coordinate export: only an ENTITIES section (no header, tables or
// handles; the layers NOKTA, NOKTA_NO and NOKTA_KOT exist by name only). Each point is a circle
// of radius 1 at (Y, X, Z) plus two labels beside it: the point number and, turned 45 degrees,
// the height. Drawing x is the east coordinate Y, drawing y the north coordinate X.
namespace Dxf {

// Opens the section and ends with the group code 0 whose value is the first entity's type.
inline constexpr char kHeader[] = "0\nSECTION\n2\nENTITIES\n0\n";
// Closes the section and the file; no line feed after EOF.
inline constexpr char kTrailer[] = "ENDSEC\n0\nEOF";

void AppendHeader(RecordBuffer& out, LineEnds ends);
void AppendTrailer(RecordBuffer& out, LineEnds ends);

// One point's circle and labels, ending with the group code 0 that introduces what follows.
// The circle and the z values are the texts as held; the labels sit at Y + 1 and X - 1 / X + 1,
// read from the texts as numbers (no number gives 0) and written with three decimals.
void AppendPointEntities(RecordBuffer& out, const PointFields& point, LineEnds ends);
// The same with X and Y already read as numbers (whole numbers: the walk's PointCoordinates).
void AppendPointEntities(RecordBuffer& out, const PointFields& point, const PointCoordinates& at,
                         LineEnds ends);

// Whether and how the export draws a point, so that a strict DXF reader reads every file.
enum class Fit {
    AsHeld,      // X, Y and Z are numbers written in plain decimals: the texts go in unchanged
    Rewritten,   // numbers, but a text a reader could not take as it stands: see FitPoint
    NotANumber,  // X, Y or Z is not a number (WholeCellNumber): the point is left out
};

// For Fit::Rewritten, `drawn` receives the point with each such coordinate written as its value
// (a number in another notation, hexadecimal for one) and line breaks in the point number turned
// into spaces: a line break inside a value would end the group early.
// `at` is the point's X, Y and Z as numbers (NumericCoordinates), none when they are not.
Fit FitPoint(const PointFields& point, const std::optional<PointCoordinates>& at,
             PointFields& drawn);

}  // namespace Dxf
