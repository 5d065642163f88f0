/*
 * Turns user text into a checked coordinate system. FindCoordinateSystem accepts "local" or
 * "EPSG:N", and FindEpsg asks PROJ's EPSG database for N, keeping it only when PROJ classes it as
 * a projected CRS. Every refusal comes back as a SystemLookup with no system and a message saying
 * why. Code and Caption give back the short and long text forms of an accepted system.
 */
#include "geo/CoordinateSystem.h"

#include "geo/Proj.h"

namespace Geo {

QString CoordinateSystem::Code() const {
    return IsLocal() ? QStringLiteral("local") : QStringLiteral("EPSG:%1").arg(epsg);
}

QString CoordinateSystem::Caption() const {
    return IsLocal() ? QString::fromLatin1(kLocalGridCaption)
                     : QStringLiteral("EPSG:%1 %2").arg(epsg).arg(name);
}

namespace {

SystemLookup Refused(QString error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

SystemLookup FindEpsg(int code) {
    // Zero and negatives are refused before PROJ is asked; a code of 0 would otherwise become the
    // local grid's marker value.
    if (code <= 0) {
        return Refused(QStringLiteral("EPSG:%1 is not a coordinate system PROJ knows.").arg(code));
    }
    // The context lives only for this call; crs is declared after it, so crs is destroyed first
    // while its context still exists.
    const ProjContext context = MakeProjContext();
    const ProjObject crs(proj_create_from_database(context.get(), "EPSG",
                                                   QByteArray::number(code).constData(),
                                                   PJ_CATEGORY_CRS, false, nullptr));
    if (!crs) {
        return Refused(QStringLiteral("EPSG:%1 is not a coordinate system PROJ knows.").arg(code));
    }
    const QString name = QString::fromUtf8(proj_get_name(crs.get()));
    // Only projected systems pass. EPSG:4326, a geographic 2D system, gets the degrees message,
    // and any other kind (a vertical or compound system, say) gets the general one.
    switch (proj_get_type(crs.get())) {
        case PJ_TYPE_PROJECTED_CRS:
            return {CoordinateSystem{code, name}, {}};
        case PJ_TYPE_GEOGRAPHIC_2D_CRS:
        case PJ_TYPE_GEOGRAPHIC_3D_CRS:
            return Refused(QStringLiteral("EPSG:%1 (%2) is a geographic system in degrees; X and "
                                          "Y are metres north and east: choose a projected "
                                          "system (a national grid or UTM).")
                               .arg(code)
                               .arg(name));
        default:
            return Refused(QStringLiteral("EPSG:%1 (%2) is not a projected coordinate system: "
                                          "choose a national grid or UTM.")
                               .arg(code)
                               .arg(name));
    }
}

SystemLookup FindCoordinateSystem(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0) {
        return {CoordinateSystem{}, {}};
    }
    if (trimmed.startsWith(QLatin1String("EPSG:"), Qt::CaseInsensitive)) {
        bool isNumber = false;
        // mid(5) skips the five characters of "EPSG:"; "EPSG:abc" or "EPSG:0" falls through to the
        // general refusal below instead of reaching FindEpsg.
        const int code = trimmed.mid(5).toInt(&isNumber);
        if (isNumber && code > 0) {
            return FindEpsg(code);
        }
    }
    // The message quotes the text as the user gave it, not the trimmed form.
    return Refused(QStringLiteral("\"%1\" is not a coordinate system: write EPSG: and its number "
                                  "(for example EPSG:32633), or local.")
                       .arg(text));
}

}  // namespace Geo
