#include "geo/Wgs84Transform.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Geo {

namespace {

#if defined(__x86_64__)
__attribute__((target("avx"))) void ClearUpperVectorHalves() {
    _mm256_zeroupper();
}
#endif

// Code that leaves the upper halves of the AVX registers in use (Qt's seeded hash does, and
// nothing after it clears them) makes PROJ's SSE maths up to six times slower on the processors
// that track those halves: a million points took 1.1 s instead of 0.17 s. Clearing them before
// each call costs a cycle.
void PrepareForProj() {
#if defined(__x86_64__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) {
        ClearUpperVectorHalves();
    }
#endif
}

}  // namespace

Wgs84Transform::Wgs84Transform(const CoordinateSystem& system) : m_context(MakeProjContext()) {
    if (system.IsLocal()) {
        m_error = QStringLiteral("The local grid has no place on the earth.");
        return;
    }
    const QByteArray source = system.Code().toLatin1();
    const ProjObject raw(
        proj_create_crs_to_crs(m_context.get(), source.constData(), "EPSG:4326", nullptr));
    if (raw) {
        // Easting first and longitude first whatever order the systems define their axes in.
        m_transform.reset(proj_normalize_for_visualization(m_context.get(), raw.get()));
    }
    if (!m_transform) {
        m_error =
            QStringLiteral("PROJ finds no way from %1 to WGS 84: %2")
                .arg(system.Code(), QString::fromUtf8(proj_context_errno_string(
                                        m_context.get(), proj_context_errno(m_context.get()))));
    }
}

bool Wgs84Transform::ToLonLat(double north, double east, double height, LonLat& out) const {
    if (!m_transform) {
        return false;
    }
    PrepareForProj();
    const PJ_COORD in = proj_coord(east, north, height, 0);
    const PJ_COORD result = proj_trans(m_transform.get(), PJ_FWD, in);
    const double lon = result.xyzt.x;
    const double lat = result.xyzt.y;
    if (!std::isfinite(lon) || !std::isfinite(lat) || std::fabs(lat) > 90 || std::fabs(lon) > 180) {
        proj_errno_reset(m_transform.get());
        return false;
    }
    out = {lon, lat, result.xyzt.z};
    return true;
}

}  // namespace Geo
