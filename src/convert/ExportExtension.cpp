/*
 * Maps each coordinate-export layout position to the file extensions it takes, and swaps a path's
 * extension when the user changes layout. An extension the user chose themselves is left alone.
 */
#include "convert/ExportExtension.h"

#include <QFileInfo>

#include "convert/PointLayout.h"

namespace ExportExtension {

QStringList For(int layout) {
    // Every position from 0 up to, but not including, Dxf is a text layout, and all of them share
    // these four extensions.
    if (layout >= 0 && layout < static_cast<int>(PointLayout::Dxf)) {
        return {QStringLiteral("xyz"), QStringLiteral("txt"), QStringLiteral("dat"),
                QStringLiteral("csv")};
    }
    switch (static_cast<PointLayout>(layout)) {
        case PointLayout::Dxf:
            return {QStringLiteral("dxf")};
        case PointLayout::GeoJson:
            return {QStringLiteral("geojson")};
        case PointLayout::LandXml:
            return {QStringLiteral("xml")};
        case PointLayout::Csv:
            return {QStringLiteral("csv")};
        default:
            return {};
    }
}

QString Follow(const QString& path, int oldLayout, int newLayout) {
    const QStringList wanted = For(newLayout);
    const QString suffix = QFileInfo(path).suffix();
    if (wanted.isEmpty() || suffix.isEmpty() ||
        !For(oldLayout).contains(suffix, Qt::CaseInsensitive) ||
        wanted.contains(suffix, Qt::CaseInsensitive)) {
        return path;
    }
    // The left part keeps the dot, so only the suffix changes. For example, "pts.xyz" moved from a
    // text layout to Dxf becomes "pts.dxf". "pts.csv" moved to Csv stays as it is, because Csv
    // takes csv.
    return path.left(path.size() - suffix.size()) + wanted.constFirst();
}

}  // namespace ExportExtension
