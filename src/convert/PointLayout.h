#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "convert/RecordFormat.h"

// The point-record layouts of coordinate files, by their zero-based position in the layout
// lists. Positions outside the list exist too (no selection is -1) and format no record.
enum class PointLayout : int {
    PtXYZCode = 0,     // (1) PT#,X,Y,Z,PCode
    PtYXZCode = 1,     // (2) PT#,Y,X,Z,PCode
    PtCodeXYZ = 2,     // (3) PT#,PCode,X,Y,Z
    PtCodeYXZ = 3,     // (4) PT#,PCode,Y,X,Z
    NumPtCodeYXZ = 4,  // (5) Num,PT#,PCode,Y,X,Z (KQ700): the record number first
    Dxf = 5,           // (6) the DXF entity group of each point
    // Whole files for other programs (GIS, civil design, spreadsheets): no per-point record of
    // their own; X, Y and Z must be numbers, points where they are not are left out.
    GeoJson = 6,  // (7) a GeoJSON FeatureCollection of points
    LandXml = 7,  // (8) LandXML 1.2 CgPoints
    Csv = 8,      // (9) CSV with the header name,code,x,y,z,kind
    // (10) DXF R12 for CAD programs: layers, symbols and line work from the code table. Written
    // by CadDrawing (src/codes), which knows the table; the coordinate export writes no record.
    DxfCad = 9,
    // Files for GIS programs written by GDAL (geo/GisFile.h), after every other entry.
    GeoPackage = 10,  // a GeoPackage points layer
    Shapefile = 11,   // a Shapefile's set of files
    Kml = 12,         // KML in WGS 84, for globe viewers
};

namespace PointLayouts {

inline constexpr int kOutputCount = 6;
// The six coordinate layouts and DXF, then the outputs for other programs.
inline constexpr int kAllOutputCount = 13;

// The export list: two spaces after the parenthesis.
QStringList OutputListEntries();
// The entries offered after those six, for positions 6 to 9.
QStringList OtherProgramEntries();
// The GIS files, offered last: "(N)  GeoPackage for GIS (*.gpkg)" and so on, N their position
// plus one.
QStringList GisFileEntries();
// The layouts GDAL writes (GeoPackage, Shapefile, KML).
bool IsGisFile(PointLayout layout);
// The layouts that hold WGS 84 longitude and latitude, so need a coordinate system.
bool NeedsCoordinateSystem(PointLayout layout);
// The layouts that transform or name the coordinate system (the text layouts, DXF and CSV
// write X and Y as they are).
bool UsesCoordinateSystem(PointLayout layout);

}  // namespace PointLayouts

// The text between output fields for a separator position: 0 comma, 1 space, 2 tab; any other
// position gives an empty text and the fields run together.
QString FieldSeparator(int position);

// One point as the layouts place it: the texts in code-page bytes, written exactly as held.
// X is the north coordinate, Y the east coordinate, Z the height.
struct PointFields {
    QByteArray number;
    QByteArray code;
    QByteArray x;
    QByteArray y;
    QByteArray z;
};

// Appends one record, its line feed included: a text line for layouts (1)-(5), the entity group
// for DXF, nothing for any other position. `recordNumber` is written by layout (5) only.
void AppendPointRecord(RecordBuffer& out, const PointFields& point, PointLayout layout,
                       QByteArrayView separator, int recordNumber, LineEnds ends);
