/*
 * Lists the export choices by position and writes the per-point records of the text and DXF
 * layouts. The list functions give labels in the order of the PointLayout values, so a row's index
 * is the layout's value. The predicates group layouts by how they treat the coordinate system.
 * AppendPointRecord hands a layout to a RecordFormat template or to the DXF writer.
 */
#include "convert/PointLayout.h"

#include "convert/Dxf.h"

namespace PointLayouts {

QStringList OutputListEntries() {
    return {
        QStringLiteral("(1)  PT#,X,Y,Z,PCode"),
        QStringLiteral("(2)  PT#,Y,X,Z,PCode"),
        QStringLiteral("(3)  PT#,PCode,X,Y,Z"),
        QStringLiteral("(4)  PT#,PCode,Y,X,Z"),
        QStringLiteral("(5)  Num,PT#,PCode,Y,X,Z(KQ700)"),
        QStringLiteral("(6)  *.DXF"),
    };
}

QStringList OtherProgramEntries() {
    return {
        QStringLiteral("(7)  GeoJSON (*.geojson)"),
        QStringLiteral("(8)  LandXML 1.2 (*.xml)"),
        QStringLiteral("(9)  CSV name,code,x,y,z,kind (*.csv)"),
        QStringLiteral("(10)  DXF for CAD (layers, blocks, lines)"),
    };
}

QStringList GisFileEntries() {
    // The label number is taken from the enum value, so GeoPackage (10) reads "(11)".
    const auto entry = [](PointLayout layout, const char* text) {
        return QStringLiteral("(%1)  %2")
            .arg(static_cast<int>(layout) + 1)
            .arg(QLatin1String(text));
    };
    return {
        entry(PointLayout::GeoPackage, "GeoPackage for GIS (*.gpkg)"),
        entry(PointLayout::Shapefile, "Shapefile for GIS (*.shp)"),
        entry(PointLayout::Kml, "KML for globe viewers (*.kml)"),
    };
}

bool IsGisFile(PointLayout layout) {
    return layout == PointLayout::GeoPackage || layout == PointLayout::Shapefile ||
           layout == PointLayout::Kml;
}

bool NeedsCoordinateSystem(PointLayout layout) {
    return layout == PointLayout::GeoJson || layout == PointLayout::Kml;
}

bool UsesCoordinateSystem(PointLayout layout) {
    // LandXML only names the system in its header. Every other layout outside these groups returns
    // false.
    return NeedsCoordinateSystem(layout) || IsGisFile(layout) || layout == PointLayout::LandXml;
}

}  // namespace PointLayouts

QString FieldSeparator(int position) {
    switch (position) {
        case 0:
            return QStringLiteral(",");
        case 1:
            return QStringLiteral(" ");
        case 2:
            return QStringLiteral("\t");
        default:
            // Empty for a position such as -1, which means no selection.
            return {};
    }
}

void AppendPointRecord(RecordBuffer& out, const PointFields& p, PointLayout layout,
                       QByteArrayView s, int recordNumber, LineEnds ends) {
    // Fields and separators alternate; no separator after the last field, nothing aligned.
    static const RecordFormat kFiveFields("%s%s%s%s%s%s%s%s%s\n");
    // Both templates are parsed on the first call only, so each record is then a short run of
    // appends. For example, PtYXZCode with a comma and the fields 7, 100.5, 200.25, 3 and TREE
    // gives 7,200.25,100.5,3,TREE and a line feed, with the bytes copied as held.
    static const RecordFormat kNumberedFields("%d%s%s%s%s%s%s%s%s%s%s\n");
    switch (layout) {
        case PointLayout::PtXYZCode:
            kFiveFields.Append(out, {p.number, s, p.x, s, p.y, s, p.z, s, p.code}, ends);
            return;
        case PointLayout::PtYXZCode:
            kFiveFields.Append(out, {p.number, s, p.y, s, p.x, s, p.z, s, p.code}, ends);
            return;
        case PointLayout::PtCodeXYZ:
            kFiveFields.Append(out, {p.number, s, p.code, s, p.x, s, p.y, s, p.z}, ends);
            return;
        case PointLayout::PtCodeYXZ:
            kFiveFields.Append(out, {p.number, s, p.code, s, p.y, s, p.x, s, p.z}, ends);
            return;
        case PointLayout::NumPtCodeYXZ:
            kNumberedFields.Append(
                out, {recordNumber, s, p.number, s, p.code, s, p.y, s, p.x, s, p.z}, ends);
            return;
        case PointLayout::Dxf:
            Dxf::AppendPointEntities(out, p, ends);
            return;
        case PointLayout::GeoJson:
        case PointLayout::LandXml:
        case PointLayout::Csv:
        case PointLayout::DxfCad:
        case PointLayout::GeoPackage:
        case PointLayout::Shapefile:
        case PointLayout::Kml:
            // These layouts leave `out` unchanged, because the caller writes the whole file
            // itself.
            break;  // whole files, written by the export itself
    }
    // Any other position: no record.
}
