#pragma once

#include <QDateTime>

#include "convert/PointCoordinates.h"
#include "convert/RecordFormat.h"
#include "convert/SurveyPoints.h"
#include "geo/CoordinateSystem.h"

// The points as a LandXML 1.2 file, for civil design programs: the Units (metric) and the
// Application (this program and its version), then CgPoints with one CgPoint per point whose
// attributes are the point number ("name") and code ("code") and whose text is "N E Z", that
// is X Y Z, with three decimals; with a project coordinate system, a CoordinateSystem element
// names its EPSG code. UTF-8.
namespace LandXml {

// The declaration and the opening of LandXML and CgPoints; `written` gives the file's date and
// time attributes (required by the schema).
void AppendHeader(RecordBuffer& out, const QDateTime& written, LineEnds ends,
                  const Geo::CoordinateSystem& system = {});
void AppendPoint(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
                 LineEnds ends);
void AppendTrailer(RecordBuffer& out, LineEnds ends);

// Appends code-page bytes as the UTF-8 value of an attribute in double quotes: markup
// characters as entities, line breaks and tabs as character references (so they survive
// attribute normalisation), characters XML 1.0 cannot hold as U+FFFD.
void AppendAttributeValue(RecordBuffer& out, QByteArrayView codePageText);

}  // namespace LandXml
